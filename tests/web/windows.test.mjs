// The page's windows, menus, message box and keyboard, as on the desktop.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import { beeps, sharedSiteAndBrowser, shown, SPLASH_MS, value } from './harness.mjs';

const shared = sharedSiteAndBrowser();

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

// The messages the calculator may show, by name, as the desktop's tests
// read them too.
const MESSAGES = new Map(JSON.parse(readFileSync(new URL('../support/messages.json', import.meta.url), 'utf8'))
  .messages.map(({ name, text }) => [name, text]));
function message(name) {
  assert.ok(MESSAGES.has(name), `no message ${name} in tests/support/messages.json`);
  return MESSAGES.get(name);
}

async function choose(page, test) {
  await page.getByRole('radio', { name: test, exact: true }).click();
}

describe('the splash', () => {
  test('is shown alone for 4000 ms, then the calculator', async () => {
    const page = await shared.openPage();
    assert.equal(await shown(page, 'SplashWnd'), true);
    assert.equal(await shown(page, 'MainWnd'), false);
    await page.clock.runFor(SPLASH_MS - 1);
    assert.equal(await shown(page, 'SplashWnd'), true);
    assert.equal(await shown(page, 'MainWnd'), false);
    await page.clock.runFor(1);
    await page.locator('#MainWnd').waitFor();
    assert.equal(await shown(page, 'SplashWnd'), false);
    assert.equal(await focused(page), 'ZBtn');
  });

  for (const how of ['click', 'key']) {
    test(`a ${how} hides it early, and the calculator still comes at 4000 ms`, async () => {
      const page = await shared.openPage();
      await page.clock.runFor(1000);
      if (how === 'click') await page.locator('#SplashWnd').click();
      else await page.keyboard.press('x');
      assert.equal(await shown(page, 'SplashWnd'), false);
      assert.equal(await shown(page, 'MainWnd'), false);
      await page.clock.runFor(SPLASH_MS - 1001);
      assert.equal(await shown(page, 'MainWnd'), false);
      await page.clock.runFor(1);
      await page.locator('#MainWnd').waitFor();
      assert.equal(await beeps(page), 0);
    });
  }

  test('About shows it again until a click, and changes nothing else', async () => {
    const page = await shared.openCalculator();
    await choose(page, 't');
    await page.keyboard.type('10');
    await page.locator('#zEdit').fill('2.228');
    await page.keyboard.press('Enter');
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    await page.getByRole('menuitem', { name: 'About Sumora' }).click();
    assert.equal(await shown(page, 'SplashWnd'), true);
    await page.clock.runFor(60000);
    assert.equal(await shown(page, 'SplashWnd'), true);
    await page.locator('#SplashWnd').click();
    assert.equal(await shown(page, 'SplashWnd'), false);
    assert.deepEqual([await value(page, 'df1Edit'), await value(page, 'zEdit'), await value(page, 'pEdit')],
      ['10', '2.228', '.0500']);
  });
});

describe('the calculator window', () => {
  test('a refused key beeps once and leaves the field as it was', async () => {
    const page = await shared.openCalculator();
    await choose(page, 't');
    await page.keyboard.type('1');
    await page.keyboard.press('a');
    assert.equal(await value(page, 'df1Edit'), '1');
    assert.equal(await beeps(page), 1);
    // A key that inserts nothing is no key for the filter: no beep.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Control+A');
    assert.equal(await beeps(page), 1);
    // The result takes no text, but still beeps at a refused key.
    await page.locator('#zEdit').fill('2');
    await page.keyboard.press('Enter');
    await page.locator('#pEdit').focus();
    await page.keyboard.press('x');
    assert.equal(await beeps(page), 2);
    assert.equal(await value(page, 'pEdit'), '.2952');
  });

  test('the length limits hold', async () => {
    const page = await shared.openCalculator();
    await choose(page, 'F');
    await page.keyboard.type('123456');
    await page.locator('#zEdit').focus();
    await page.keyboard.type('1234567890');
    assert.deepEqual([await value(page, 'df1Edit'), await value(page, 'zEdit')], ['1234', '1234567']);
    assert.deepEqual(await page.evaluate(() => ['df1Edit', 'df2Edit', 'zEdit', 'pEdit']
      .map((id) => document.getElementById(id).maxLength)), [4, 4, 7, 9]);
  });

  // The checks in their order: the first that fails is the one shown, and
  // nothing changes but the focus.
  const CHECKS = [
    { test: null, dfs: [], statistic: null, message: 'NoTest' },
    { test: 'Z', dfs: [], statistic: '', message: 'EnterZ' },
    { test: 'Z', dfs: [], statistic: '9.5', message: 'ZRange' },
    { test: 't', dfs: [''], statistic: '', message: 'DfRange' },
    { test: 't', dfs: ['5'], statistic: '', message: 'EnterT' },
    { test: 't', dfs: ['5'], statistic: '-1', message: 'TRange' },
    { test: 'F', dfs: ['0', ''], statistic: '', message: 'NumeratorRange' },
    { test: 'F', dfs: ['3', ''], statistic: '', message: 'DenominatorRange' },
    { test: 'F', dfs: ['3', '4'], statistic: '', message: 'EnterF' },
    { test: 'F', dfs: ['3', '4'], statistic: '.5', message: 'FRange' },
    { test: 'Chi-Square', dfs: ['3'], statistic: '', message: 'EnterChi' },
    { test: 'Chi-Square', dfs: ['3'], statistic: '10000', message: 'ChiRange' },
  ];
  test('a failed check shows its message in a modal box, and Return or Escape closes it', async () => {
    const page = await shared.openCalculator();
    for (const [index, row] of CHECKS.entries()) {
      if (row.test !== null) await choose(page, row.test);
      for (const [i, df] of row.dfs.entries()) await page.locator(i === 0 ? '#df1Edit' : '#df2Edit').fill(df);
      if (row.statistic !== null) await page.locator('#zEdit').fill(row.statistic);
      const before = await page.evaluate(() => ['df1Edit', 'df2Edit', 'zEdit', 'pEdit']
        .map((id) => [document.getElementById(id).value, document.getElementById(id).hidden]));
      await page.getByRole('button', { name: 'Calculate' }).click();
      const box = page.getByRole('alertdialog');
      assert.equal(await box.isVisible(), true, row.message);
      assert.equal(await page.locator('#MessageText').textContent(), message(row.message));
      // Modal: a click on the window behind it reaches nothing.
      await page.locator('#ClearBtn').click({ force: true, timeout: 2000 }).catch(() => {});
      assert.equal(await box.isVisible(), true);
      await page.keyboard.press(index % 2 === 0 ? 'Enter' : 'Escape');
      assert.equal(await box.isVisible(), false);
      const afterwards = await page.evaluate(() => ['df1Edit', 'df2Edit', 'zEdit', 'pEdit']
        .map((id) => [document.getElementById(id).value, document.getElementById(id).hidden]));
      assert.deepEqual(afterwards, before, row.message);
      // The focus goes where Calculate put it: the statistic, where shown.
      assert.equal(await focused(page), row.test === null ? 'CalcBtn' : 'zEdit', row.message);
    }
    assert.equal(await beeps(page), 0);
  });

  test('Clear returns the form to no test', async () => {
    const page = await shared.openCalculator();
    await choose(page, 'F');
    await page.keyboard.type('3');
    await page.locator('#df2Edit').fill('4');
    await page.locator('#zEdit').fill('2');
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Clear' }).click();
    for (const id of ['df1Edit', 'df2Edit', 'Ntext', 'Dtext', 'df1Text', 'df2Text', 'zEdit', 'StaticText1', 'pEdit',
      'pText', 'TailText']) {
      assert.equal(await shown(page, id), false, id);
    }
    assert.equal(await shown(page, 'dfBox'), true);  // the box keeps its visibility
    assert.equal(await page.locator('[role="radio"][aria-checked="true"]').count(), 0);
    assert.deepEqual([await value(page, 'zEdit'), await value(page, 'pEdit')], ['', '']);
    await page.getByRole('button', { name: 'Calculate' }).click();
    assert.equal(await page.locator('#MessageText').textContent(), message('NoTest'));
    await page.keyboard.press('Enter');
  });

  test('the Information window: the same text, not modal, one at a time, edits gone once closed', async () => {
    const page = await shared.openCalculator();
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    const text = page.getByRole('textbox', { name: 'Information' });
    assert.equal(await shown(page, 'Qwindow'), true);
    assert.match(await text.inputValue(), /^Sumora\n\nThis program calculates the probability of Z, t, F, and Chi-square statistics\.\n/);
    assert.match(await text.inputValue(), /\n-{78}\nCopyright/);
    assert.equal((await text.inputValue()).split('\n').length, 14);
    assert.equal(await page.evaluate(() => document.querySelectorAll('#Qwindow').length), 1);
    await text.fill('my notes');
    // Not modal: the calculator still works beside it.
    await choose(page, 'Z');
    await page.keyboard.type('1.96');
    await page.keyboard.press('Enter');
    assert.equal(await value(page, 'pEdit'), '.0500');
    // A press on the calculator raises it over Information, and the picture
    // then brings the same window back to the front.
    assert.equal(await page.evaluate(() => document.elementFromPoint(
      ...(({ x, y, width, height }) => [x + width / 2, y + height / 2])(
        document.getElementById('Canvas2').getBoundingClientRect())).id), 'Canvas2');
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    assert.equal(await text.inputValue(), 'my notes');
    assert.equal(await focused(page), 'Qfld');
    await page.getByRole('button', { name: 'Close Information' }).click();
    assert.equal(await shown(page, 'Qwindow'), false);
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    assert.match(await text.inputValue(), /^Sumora\n/);
    // It scrolls vertically, never sideways: long lines wrap.
    assert.deepEqual(await text.evaluate((area) => [getComputedStyle(area).overflowY, area.scrollWidth <= area.clientWidth]),
      ['scroll', true]);
  });
});

describe('the calculator window keeps the focus', () => {
  // A part of the window that takes no focus leaves it where it was, as on
  // the desktop: About stays enabled and Return still runs Calculate.
  const PARTS = {
    'the "Value" caption': (page) => page.locator('#StaticText1').click(),
    'empty space': async (page) => {
      const box = await page.locator('#content').boundingBox();
      await page.mouse.click(box.x + 400, box.y + 300);
    },
    'the test group\'s frame': async (page) => {
      const box = await page.locator('#testBox').boundingBox();
      await page.mouse.click(box.x + box.width - 3, box.y + box.height - 3);
    },
    'the degrees-of-freedom frame': async (page) => {
      const box = await page.locator('#dfBox').boundingBox();
      await page.mouse.click(box.x + 5, box.y + box.height - 5);
    },
    'the title picture': (page) => page.locator('#Canvas1').click(),
    'the curve picture': (page) => page.locator('#Canvas3').click(),
    'the menu bar beside its menus': async (page) => {
      const box = await page.locator('#Menu').boundingBox();
      await page.mouse.click(box.x + box.width - 20, box.y + box.height / 2);
    },
  };
  test('after a click on any part of it that takes no focus', async () => {
    const page = await shared.openCalculator();
    await choose(page, 't');
    await page.keyboard.type('10');
    await page.locator('#zEdit').fill('2.228');
    for (const [part, click] of Object.entries(PARTS)) {
      await click(page);
      assert.equal(await focused(page), 'zEdit', part);
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      assert.equal(await page.getByRole('menuitem', { name: 'About Sumora' }).getAttribute('aria-disabled'), 'false',
        part);
      await page.keyboard.press('Escape');
      assert.equal(await focused(page), 'zEdit', part);
      await page.keyboard.press('Enter');
      assert.equal(await value(page, 'pEdit'), '.0500', part);
      await page.keyboard.press('Backspace');  // withdraws the result for the next part
      await page.keyboard.type('8');
    }
  });

  test('a press on it after the Information window had the focus brings the focus back', async () => {
    const page = await shared.openCalculator();
    await choose(page, 'Z');
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    assert.equal(await focused(page), 'Qfld');
    // The part of the test group's frame that Information leaves uncovered.
    const box = await page.locator('#testBox').boundingBox();
    await page.mouse.click(box.x + 3, box.y + box.height - 3);
    assert.equal(await focused(page), 'zEdit');
  });
});

describe('the menu bar', () => {
  test('File and Edit hold the desktop\'s entries and shortcuts', async () => {
    const page = await shared.openCalculator();
    const entries = (menu) => page.locator(`[role="menu"][aria-label="${menu}"] > *`).evaluateAll((items) =>
      items.map((item) => [item.getAttribute('role'), item.firstChild?.textContent ?? '',
        item.getAttribute('aria-keyshortcuts') ?? '']));
    assert.deepEqual(await page.getByRole('menubar').getByRole('menuitem').evaluateAll(
      (items) => items.filter((item) => item.hasAttribute('aria-haspopup')).map((item) => item.textContent)),
    ['File', 'Edit']);
    assert.deepEqual(await entries('File'), [['menuitem', 'Quit', 'Control+Q']]);
    assert.deepEqual(await entries('Edit'), [
      ['menuitem', 'Undo', 'Control+Z'], ['separator', '', ''], ['menuitem', 'Cut', 'Control+X'],
      ['menuitem', 'Copy', 'Control+C'], ['menuitem', 'Paste', 'Control+V'], ['menuitem', 'Clear', ''],
      ['menuitem', 'About Sumora', '']]);
  });

  test('the edit commands act on the focused field; Edit > Clear never clears the form', async () => {
    const page = await shared.openCalculator({ permissions: ['clipboard-read', 'clipboard-write'] });
    await choose(page, 'F');
    await page.keyboard.type('12');
    await page.keyboard.press('Shift+Home');
    const edit = async (entry) => {
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      await page.getByRole('menuitem', { name: entry }).click();
    };
    await edit('Copy');
    await page.locator('#df2Edit').focus();
    await edit('Paste');
    // The menu's Paste reads the clipboard asynchronously: the text arrives after the click returns.
    await page.waitForFunction(() => document.querySelector('#df2Edit').value !== '', null, { timeout: 5000 })
      .catch(() => {});
    assert.equal(await value(page, 'df2Edit'), '12');
    await page.locator('#df2Edit').press('Shift+ArrowLeft');
    await edit('Clear');
    assert.equal(await value(page, 'df2Edit'), '1');
    assert.equal(await shown(page, 'df2Edit'), true);
    // Nothing selected: Cut, Copy and Clear are off.
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    for (const entry of ['Cut', 'Copy', 'Clear']) {
      assert.equal(await page.getByRole('menuitem', { name: entry }).getAttribute('aria-disabled'), 'true', entry);
    }
    await page.keyboard.press('Escape');
    await edit('Undo');
    assert.equal(await value(page, 'df2Edit'), '12');
    // About belongs to the calculator window: off while Information is active.
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    assert.equal(await page.getByRole('menuitem', { name: 'About Sumora' }).getAttribute('aria-disabled'), 'true');
    await page.keyboard.press('Escape');
  });

  // Which entries are enabled, by where the focus was when the menu opened.
  // Quit is always enabled; Undo and Paste wherever the field takes edits,
  // since the page can know neither the field's undo nor the clipboard.
  const ENABLED = {
    'an empty field': {
      reach: (page) => choose(page, 'F'),
      on: ['Quit', 'Undo', 'Paste', 'About Sumora'],
    },
    'a field with text selected': {
      reach: async (page) => {
        await choose(page, 'F');
        await page.keyboard.type('12');
        await page.keyboard.press('Shift+Home');
      },
      on: ['Quit', 'Undo', 'Cut', 'Copy', 'Paste', 'Clear', 'About Sumora'],
    },
    'the read-only result, selected': {
      reach: async (page) => {
        await choose(page, 'Z');
        await page.keyboard.type('1.96');
        await page.keyboard.press('Enter');
        await page.locator('#pEdit').selectText();
      },
      on: ['Quit', 'Copy', 'About Sumora'],
    },
    'a push button': {
      reach: (page) => page.locator('#CalcBtn').focus(),
      on: ['Quit', 'About Sumora'],
    },
    'the Information text, selected': {
      reach: async (page) => {
        await page.getByRole('button', { name: 'Information', exact: true }).click();
        await page.locator('#Qfld').selectText();
      },
      on: ['Quit', 'Undo', 'Cut', 'Copy', 'Paste', 'Clear'],
    },
    'a radio button, after a click on a picture': {
      reach: (page) => page.locator('#Canvas1').click(),
      on: ['Quit', 'About Sumora'],
    },
    'no control, after a click beside the windows': {
      reach: (page) => page.mouse.click(5, 300),
      on: ['Quit'],
    },
  };
  for (const [where, { reach, on }] of Object.entries(ENABLED)) {
    test(`enabled entries with the focus on ${where}`, async () => {
      const page = await shared.openCalculator();
      await reach(page);
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      const enabled = await page.locator('#Menu [role="menu"] [role="menuitem"]').evaluateAll((items) => items
        .filter((item) => item.getAttribute('aria-disabled') === 'false').map((item) => item.firstChild.textContent));
      assert.deepEqual(enabled, on);
    });
  }

  test('a disabled entry does not light up under the pointer; an enabled one does', async () => {
    const page = await shared.openCalculator();
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    const background = (id) => page.locator(`#${id}`).evaluate((item) => getComputedStyle(item).backgroundColor);
    const plain = await page.locator('#Menu [role="menu"]:not([hidden])').evaluate(
      (menu) => getComputedStyle(menu).backgroundColor);
    await page.locator('#EditCut').hover();
    assert.equal(await page.locator('#EditCut').getAttribute('aria-disabled'), 'true');
    assert.equal(await background('EditCut'), 'rgba(0, 0, 0, 0)');
    assert.notEqual(await focused(page), 'EditCut');
    await page.locator('#About').hover();
    assert.notEqual(await background('About'), 'rgba(0, 0, 0, 0)');
    assert.notEqual(await background('About'), plain);
    await page.locator('#EditCopy').hover();
    assert.equal(await background('About'), 'rgba(0, 0, 0, 0)', 'the highlight leaves the enabled entry');
    // The keyboard still reaches it, and a disabled entry does nothing.
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), 'EditUndo');
    await page.keyboard.press('Escape');
  });

  test('menus open above every window, the About box included', async () => {
    const page = await shared.openCalculator();
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    await page.getByRole('menuitem', { name: 'About Sumora' }).click();
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    assert.equal(await shown(page, 'SplashWnd'), true);
    assert.equal(await shown(page, 'Qwindow'), true);
    for (const menu of ['Edit', 'File']) {
      await page.getByRole('menuitem', { name: menu }).click();
      const hidden = await page.locator('#Menu [role="menu"]:not([hidden]) > *').evaluateAll((entries) => entries
        .filter((entry) => {
          const { x, y, width, height } = entry.getBoundingClientRect();
          return !entry.contains(document.elementFromPoint(x + width / 2, y + height / 2));
        }).map((entry) => entry.id));
      assert.deepEqual(hidden, [], menu);
      assert.equal(await shown(page, 'SplashWnd'), true);
    }
    await page.getByRole('menuitem', { name: 'File' }).click();
    // With the menus closed the About box is over the calculator again.
    assert.equal(await page.evaluate(() => {
      const { x, y, width, height } = document.getElementById('SplashWnd').getBoundingClientRect();
      return document.getElementById('SplashWnd').contains(document.elementFromPoint(x + width / 2, y + height / 2));
    }), true);
  });

  test('the Information window behind the calculator still shows beside it', async () => {
    const page = await shared.openCalculator();
    await page.getByRole('button', { name: 'Information', exact: true }).click();
    // Moved by its title bar to stick out to the right of the calculator.
    const title = await page.locator('#QwindowTitle').boundingBox();
    await page.mouse.move(title.x + 5, title.y + 5);
    await page.mouse.down();
    await page.mouse.move(title.x + 155, title.y + 105, { steps: 5 });
    await page.mouse.up();
    await page.locator('#Canvas3').click();  // the calculator comes to the front
    const calculator = await page.locator('#MainWnd').boundingBox();
    const information = await page.locator('#Qwindow').boundingBox();
    assert.ok(information.x + information.width > calculator.x + calculator.width + 20);
    const beside = [calculator.x + calculator.width + 10, information.y + information.height / 2];
    assert.equal(await page.evaluate(([x, y]) => document.getElementById('Qwindow').contains(
      document.elementFromPoint(x, y)), beside), true);
    const covered = [calculator.x + calculator.width - 10, information.y + information.height / 2];
    assert.equal(await page.evaluate(([x, y]) => document.getElementById('MainWnd').contains(
      document.elementFromPoint(x, y)), covered), true);
  });

  test('works from the keyboard: F10, arrows, Return and Escape', async () => {
    const page = await shared.openCalculator();
    await choose(page, 'Z');
    await page.keyboard.press('F10');
    assert.equal(await focused(page), 'UntitledMenu2');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focused(page), 'UntitledMenu0');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), 'EditUndo');
    assert.equal(await page.locator('#UntitledMenu0').getAttribute('aria-expanded'), 'true');
    await page.keyboard.press('End');
    assert.equal(await focused(page), 'About');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'zEdit');
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');  // About Sumora
    assert.equal(await shown(page, 'SplashWnd'), true);
    await page.keyboard.press('Space');
    assert.equal(await shown(page, 'SplashWnd'), false);
    assert.equal(await focused(page), 'zEdit');
  });

  // Where two parts could hear the same key, the first in the page's key
  // order takes it: the splash before the menu bar, the menu bar's watch for
  // Alt alone before the message box.
  // Nor does the menu bar take the focus even for a moment (a box's close
  // gives the focus back later, which would hide it).
  const watchMenuBar = (page) => page.evaluate(() => {
    window.menuBarFocused = 0;
    document.getElementById('Menu').addEventListener('focusin', () => { window.menuBarFocused += 1; });
  });
  const nothingElse = async (page) => {
    assert.equal(await page.locator('#Menu [aria-expanded="true"]').count(), 0, 'an open menu');
    assert.equal(await page.evaluate(() => window.menuBarFocused), 0, 'the focus in the menu bar');
  };
  const showAbout = async (page) => {
    for (const step of ['F10', 'ArrowRight', 'ArrowUp', 'Enter']) await page.keyboard.press(step);  // Edit > About
    assert.equal(await shown(page, 'SplashWnd'), true);
  };
  for (const key of ['F10', 'Alt']) {
    test(`${key} on the About box only closes it`, async () => {
      const page = await shared.openCalculator();
      await choose(page, 'Z');
      await showAbout(page);
      await watchMenuBar(page);
      await page.keyboard.press(key);
      assert.equal(await shown(page, 'SplashWnd'), false);
      await nothingElse(page);
      assert.equal(await focused(page), 'zEdit');
    });
  }

  // Its Ctrl, pressed first, closes the splash; the Q still reaches the
  // program, as on the desktop.
  for (const splash of ['start-up splash', 'About box']) {
    test(`Ctrl+Q on the ${splash} ends the program`, async () => {
      const page = splash === 'About box' ? await shared.openCalculator() : await shared.openPage();
      if (splash === 'About box') await showAbout(page);
      else await page.clock.runFor(1000);
      await page.keyboard.press('Control+Q');
      assert.equal(await shown(page, 'Ended'), true);
      await page.clock.runFor(SPLASH_MS);
      for (const id of ['SplashWnd', 'MainWnd']) assert.equal(await shown(page, id), false, id);
    });
  }

  // The Enter that closes the box is not Alt let go alone, whichever of the
  // two keys comes up first.
  const altEnter = {
    'Enter up first': ['Alt', 'Enter', 'Enter', 'Alt'],
    'Alt up first': ['Alt', 'Enter', 'Alt', 'Enter'],
  };
  for (const [order, keys] of Object.entries(altEnter)) {
    test(`Alt+Enter in the message box closes it and leaves the menu bar alone (${order})`, async () => {
      const page = await shared.openCalculator();
      await page.getByRole('button', { name: 'Calculate' }).click();
      const box = page.getByRole('alertdialog');
      await box.waitFor();
      await watchMenuBar(page);
      const held = new Set();
      for (const key of keys) {
        if (held.delete(key)) await page.keyboard.up(key);
        else await page.keyboard.down(key).then(() => held.add(key));
      }
      assert.equal(await box.isVisible(), false);
      await nothingElse(page);
      assert.equal(await beeps(page), 0);
    });
  }

  for (const how of ['Ctrl+Q', 'File > Quit']) {
    test(`${how} closes every window`, async (t) => {
      const page = await shared.openCalculator();
      await page.getByRole('button', { name: 'Information', exact: true }).click();
      if (how === 'Ctrl+Q') {
        await page.keyboard.press('Control+Q');
      } else {
        await page.getByRole('menuitem', { name: 'File' }).click();
        await page.getByRole('menuitem', { name: 'Quit' }).click();
      }
      for (const id of ['MainWnd', 'Qwindow', 'SplashWnd']) assert.equal(await shown(page, id), false, id);
      assert.equal(await shown(page, 'Ended'), true);
      await page.getByRole('button', { name: 'Start Sumora again' }).click();
      await page.locator('#SplashWnd').waitFor();
    });
  }
});

test('Left and Right move through the test group as Up and Down do', async () => {
  const page = await shared.openCalculator();
  assert.equal(await focused(page), 'ZBtn');
  // Before a choice they only move the focus.
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(page), 'TBtn');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focused(page), 'ZBtn');
  assert.equal(await page.locator('[role="radio"][aria-checked="true"]').count(), 0);
  await page.keyboard.press('ArrowLeft');  // the first has none before it
  assert.equal(await focused(page), 'ZBtn');
  // After one, they choose, and the focus goes to the first field.
  await page.keyboard.press('Space');
  await page.locator('#ZBtn').focus();
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.locator('#TBtn').getAttribute('aria-checked'), 'true');
  assert.equal(await focused(page), 'df1Edit');
  await page.locator('#TBtn').focus();
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.locator('#ZBtn').getAttribute('aria-checked'), 'true');
  assert.equal(await focused(page), 'zEdit');
  assert.equal(await beeps(page), 0);
});

test('the whole flow from the keyboard alone', async (t) => {
  const page = await shared.openCalculator();
  const key = (name) => page.keyboard.press(name);
  await key('Space');  // Z, which has the focus
  assert.equal(await focused(page), 'zEdit');
  await page.keyboard.type('1.96');
  await key('Enter');
  assert.equal(await value(page, 'pEdit'), '.0500');
  for (let i = 0; i < 4; i += 1) await key('Shift+Tab');  // Information, Clear, Calculate, the test group
  assert.equal(await focused(page), 'ZBtn');
  await key('ArrowDown');  // t, and the focus in its first field
  assert.equal(await focused(page), 'df1Edit');
  await page.keyboard.type('10');
  for (let i = 0; i < 5; i += 1) await key('Tab');  // the group, Calculate, Clear, Information, the statistic
  assert.equal(await focused(page), 'zEdit');
  await page.keyboard.type('2.228');
  await key('Enter');
  assert.equal(await value(page, 'pEdit'), '.0500');
  assert.equal(await page.locator('#announcement').textContent(), 'p .0500, two-tailed');
  await key('Shift+Tab');
  await key('Enter');  // Information
  assert.equal(await focused(page), 'Qfld');
  await key('Shift+Tab');
  await key('Enter');  // its close button, in its title bar
  assert.equal(await shown(page, 'Qwindow'), false);
  assert.equal(await focused(page), 'Canvas2');
  await key('Shift+Tab');
  await key('Enter');  // Clear, a focused push button takes Return itself
  assert.equal(await page.locator('[role="radio"][aria-checked="true"]').count(), 0);
  await key('Control+Q');
  assert.equal(await shown(page, 'Ended'), true);
});

// What assistive tools meet: roles and names as on the desktop, the result
// announced, and no axe-core violation in any state of the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';

import { SPLASH_MS, calculateT, requires, sharedSiteAndBrowser } from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const shared = sharedSiteAndBrowser();

async function violations(page) {
  await page.clock.resume();  // axe-core waits on timers of its own
  // Run by the driver, not as an inline script or an eval, which the page's
  // policy refuses.
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

describe('axe-core finds no violation', () => {
  const STATES = {
    'the splash': async () => shared.openPage(),
    'the calculator with a result': async () => {
      const page = await shared.openCalculator();
      await calculateT(page);
      return page;
    },
    'the message box': async () => {
      const page = await shared.openCalculator();
      await page.getByRole('button', { name: 'Calculate' }).click();
      await page.getByRole('alertdialog').waitFor();
      return page;
    },
    'the Information window': async () => {
      const page = await shared.openCalculator();
      await page.getByRole('button', { name: 'Information', exact: true }).click();
      return page;
    },
    'an open menu': async () => {
      const page = await shared.openCalculator();
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      return page;
    },
    'the screen after Quit': async () => {
      const page = await shared.openCalculator();
      await page.keyboard.press('Control+Q');
      await page.getByRole('button', { name: 'Start Sumora again' }).waitFor();
      return page;
    },
    'a dark theme': async () => {
      const page = await shared.openCalculator({ colorScheme: 'dark' });
      await calculateT(page);
      await page.getByRole('menuitem', { name: 'File' }).click();
      return page;
    },
  };
  for (const [state, reach] of Object.entries(STATES)) {
    test(state, async (t) => {
      if (state === 'a dark theme' && !requires(t, 'darkScheme')) return;
      const page = await reach();
      assert.deepEqual(await violations(page), []);
    });
  }
});

test('controls carry the desktop\'s roles and names', async () => {
  const page = await shared.openCalculator();
  await page.getByRole('radio', { name: 'F', exact: true }).click();
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2');
  // With F the first field holds the numerator's degrees of freedom.
  assert.equal(await page.getByRole('textbox', { name: 'Degrees of freedom', exact: true }).count(), 0);
  await page.getByRole('textbox', { name: 'Numerator degrees of freedom', exact: true }).fill('3');
  await page.getByRole('textbox', { name: 'Denominator degrees of freedom', exact: true }).fill('4');
  await page.getByRole('button', { name: 'Calculate' }).click();
  for (const [role, name] of [['radio', 'Z'], ['radio', 't'], ['radio', 'F'], ['radio', 'Chi-Square'],
    ['button', 'Calculate'], ['button', 'Clear'], ['button', 'Information'], ['textbox', 'p'],
    ['radiogroup', 'Test Statistic'], ['group', 'Parameters'], ['menubar', 'Menu bar']]) {
    assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `${role} ${name}`);
  }
  assert.equal(await page.getByRole('radio', { name: 'F', exact: true }).getAttribute('aria-checked'), 'true');
  assert.equal(await page.getByRole('textbox', { name: 'p', exact: true }).getAttribute('readonly'), '');
  // Every one of the 24 controls is one element named by id.
  const ids = await page.locator('[data-control]').evaluateAll((all) => all.map((e) => e.id));
  assert.deepEqual(ids, ['dfBox', 'df1Edit', 'df2Edit', 'df1Text', 'df2Text', 'Ntext', 'Dtext', 'testBox', 'ZBtn',
    'TBtn', 'FBtn', 'XBtn', 'CalcBtn', 'ClearBtn', 'Canvas1', 'Canvas2', 'Canvas3', 'StaticText1', 'zEdit',
    'pText', 'pEdit', 'TailText', 'Separator1', 'Label1']);
});

// Landmark navigation finds the program in every state: the splash alone,
// the calculator, and the page after Quit.
test('the page has one main landmark in every state, round what is shown', async () => {
  const mainHolds = async (page, id) => {
    assert.equal(await page.getByRole('main').count(), 1);
    assert.equal(await page.getByRole('main').evaluate((main, shown) => main.contains(document.getElementById(shown)), id),
      true, id);
    assert.equal(await page.locator(`#${id}`).isVisible(), true, id);
  };
  const page = await shared.openPage();
  await mainHolds(page, 'SplashWnd');
  await page.clock.runFor(SPLASH_MS);
  await page.locator('#MainWnd').waitFor();
  await mainHolds(page, 'MainWnd');
  await page.keyboard.press('Control+Q');
  await page.getByRole('button', { name: 'Start Sumora again' }).waitFor();
  await mainHolds(page, 'Ended');
});

test('the first field is named the numerator\'s only while F is chosen', async () => {
  const page = await shared.openCalculator();
  const name = () => page.locator('#df1Edit').getAttribute('aria-label');
  for (const [test, expected] of [['t', 'Degrees of freedom'], ['F', 'Numerator degrees of freedom'],
    ['Chi-Square', 'Degrees of freedom'], ['F', 'Numerator degrees of freedom']]) {
    await page.getByRole('radio', { name: test, exact: true }).click();
    assert.equal(await name(), expected, test);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), expected, test);
  }
  await page.getByRole('button', { name: 'Clear' }).click();
  assert.equal(await name(), 'Degrees of freedom');
});

test('the result is announced with its meaning, and withdrawn with it', async () => {
  const page = await shared.openCalculator();
  const status = page.locator('#announcement[aria-live="polite"][aria-atomic="true"]');
  await calculateT(page);
  const description = () => page.locator('#pEdit').getAttribute('aria-description');
  assert.equal(await status.textContent(), 'p .0500, two-tailed');
  assert.equal(await description(), 'two-tailed');
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).press('1');
  assert.equal(await status.textContent(), '');
  assert.equal(await description(), null);
  await page.getByRole('radio', { name: 'Chi-Square' }).click();
  await page.keyboard.type('10');
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('18.307');
  await page.keyboard.press('Enter');
  assert.equal(await status.textContent(), 'p .0500');
  assert.equal(await description(), null);
});

// The colours an element shows, as getComputedStyle gives them: its text,
// its border, its outline and the background behind it (its own, or the
// nearest one under it that is not transparent).
function shownColours(element) {
  const style = getComputedStyle(element);
  const opaque = (colour) => !/^rgba\(.*, 0\)$/.test(colour) && colour !== 'transparent';
  let behind = element;
  while (behind && !opaque(getComputedStyle(behind).backgroundColor)) behind = behind.parentElement;
  return {
    text: style.color,
    border: style.borderTopColor,
    borderWidth: parseFloat(style.borderTopWidth),
    outline: style.outlineColor,
    outlineStyle: style.outlineStyle,
    outlineWidth: parseFloat(style.outlineWidth),
    background: behind ? getComputedStyle(behind).backgroundColor : 'rgb(255, 255, 255)',
    ownBackground: style.backgroundColor,
  };
}

// WCAG's contrast ratio of two colours written rgb(r, g, b).
function contrast(first, second) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

const colours = (page, selector) => page.locator(selector).evaluate(shownColours);

// What the screen shows of an element: the colours of its screenshot's
// pixels, rows of rgb(r, g, b), read back through a canvas in the page.
async function screenPixels(page, selector) {
  const png = await page.locator(selector).screenshot();
  return page.evaluate(async (data) => {
    // Decoded from its bytes: the page's policy lets it fetch nothing but the site.
    const bytes = Uint8Array.from(atob(data), (char) => char.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const context = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    context.drawImage(picture, 0, 0);
    const { data: rgba, width, height } = context.getImageData(0, 0, picture.width, picture.height);
    return Array.from({ length: height }, (_, y) => Array.from({ length: width }, (__, x) => {
      const i = (y * width + x) * 4;
      return `rgb(${rgba[i]}, ${rgba[i + 1]}, ${rgba[i + 2]})`;
    }));
  }, png.toString('base64'));
}

// How far a radio button's mark stands out: the contrast between the middle
// of its circle and the ground beside it.
async function markContrast(page, id) {
  const rows = await screenPixels(page, `#${id}`);
  const middle = Math.floor(rows.length / 2);
  return contrast(rows[middle][6], rows[0][0]);
}

// How many strokes of ink cross the middle line of an element's caption: a
// readable word crosses many, a solid block (text on a backplate of its own
// colour) only one per word.
async function strokesAcross(page, selector) {
  const rows = await screenPixels(page, selector);
  const line = rows[Math.floor(rows.length / 2)];
  const ground = line[1];
  let strokes = 0;
  let inInk = false;
  for (const pixel of line) {
    const ink = contrast(pixel, ground) >= 2;
    if (ink && !inInk) strokes += 1;
    inInk = ink;
  }
  return strokes;
}

describe('the open menu\'s highlight', () => {
  for (const colorScheme of ['light', 'dark']) {
    test(`reads at 4.5:1 or better (${colorScheme})`, async () => {
      const page = await shared.openCalculator({ colorScheme });
      await page.getByRole('radio', { name: 't', exact: true }).click();
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      await page.getByRole('menuitem', { name: 'About Sumora' }).hover();
      for (const selector of ['#UntitledMenu0', '#About']) {
        const { text, ownBackground } = await colours(page, selector);
        const ratio = contrast(text, ownBackground);
        assert.ok(ratio >= 4.5, `${selector}: ${text} on ${ownBackground} is ${ratio.toFixed(2)}:1`);
      }
    });
  }
});

// Forced colours (Windows' high contrast themes) replace the page's colours
// with a few system colours and drop its gradients and shadows: what carries
// meaning must still show.
describe('in forced colours', () => {
  for (const colorScheme of ['light', 'dark']) {
    test(`the chosen test, the focus, the fields, the buttons and the menus show (${colorScheme})`, async (t) => {
      if (!requires(t, 'forcedColors')) return;
      const page = await shared.openCalculator();
      await page.emulateMedia({ forcedColors: 'active', colorScheme });
      await page.getByRole('radio', { name: 'F', exact: true }).click();
      // The radio buttons' marks: the chosen one has its dot, the others are
      // empty.
      assert.ok(await markContrast(page, 'FBtn') >= 3, 'the chosen test shows its dot');
      for (const id of ['ZBtn', 'TBtn', 'XBtn']) assert.ok(await markContrast(page, id) < 1.5, `${id} shows none`);

      // The focus ring of the field the choice put the focus in.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'df1Edit');
      const ring = await colours(page, '#df1Edit');
      assert.notEqual(ring.outlineStyle, 'none');
      assert.ok(ring.outlineWidth >= 1 && contrast(ring.outline, ring.background) >= 3, JSON.stringify(ring));

      // Every field's border, and the buttons' borders and captions.
      for (const id of ['df1Edit', 'df2Edit', 'zEdit', 'CalcBtn', 'ClearBtn']) {
        const c = await colours(page, `#${id}`);
        assert.ok(c.borderWidth >= 1 && contrast(c.border, c.background) >= 3, `${id}: ${JSON.stringify(c)}`);
        assert.ok(contrast(c.text, c.background) >= 4.5, `${id}: ${JSON.stringify(c)}`);
      }
      await page.locator('#zEdit').fill('2');
      await page.locator('#df2Edit').fill('4');
      await page.locator('#df1Edit').fill('3');
      await page.keyboard.press('Enter');
      const result = await colours(page, '#pEdit');
      assert.ok(result.borderWidth >= 1 && contrast(result.border, result.background) >= 3, JSON.stringify(result));

      // The open menu: its frame, and the highlighted entry apart from the rest.
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      await page.getByRole('menuitem', { name: 'Paste' }).hover();
      const menu = await colours(page, '#Menu [role="menu"]:not([hidden])');
      assert.ok(menu.borderWidth >= 1 && contrast(menu.border, menu.background) >= 3, JSON.stringify(menu));
      const lit = await colours(page, '#EditPaste');
      const plain = await colours(page, '#EditUndo');
      assert.ok(contrast(lit.text, lit.background) >= 4.5, JSON.stringify(lit));
      assert.notEqual(lit.background, plain.background, 'the highlighted entry stands out');
      assert.ok(await strokesAcross(page, '#EditPaste') >= 6, 'the highlighted caption can be read');
      assert.ok(await strokesAcross(page, '#UntitledMenu0') >= 2, 'the open menu\'s title can be read');
      assert.ok(contrast(plain.text, plain.background) >= 4.5, JSON.stringify(plain));
    });
  }
});

// Every way text enters a field, played from the table the desktop window's
// test plays too: the page must do what the desktop does.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { beeps, launch, openCalculator, requires, serveSite, value } from './harness.mjs';

const table = JSON.parse(readFileSync(new URL('../support/input_routes.json', import.meta.url), 'utf8'));

let site;
let browser;
let page;
before(async () => {
  site = await serveSite();
  browser = await launch();
  page = await openCalculator(browser, site.url, { permissions: ['clipboard-read', 'clipboard-write'] });
  await page.getByRole('radio', { name: 'F', exact: true }).click();  // all three fields shown
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// Text dragged in from elsewhere on the page: a paragraph the test adds
// outside the windows, its text selected and dragged onto the field.
async function drop(field, text) {
  await page.evaluate((dragged) => {
    const source = document.createElement('p');
    source.id = 'dragSource';
    source.textContent = dragged;
    source.style.cssText = 'position: fixed; left: 10px; bottom: 10px; margin: 0; font-size: 20px';
    document.body.append(source);
    getSelection().selectAllChildren(source);
  }, text);
  const from = await page.locator('#dragSource').boundingBox();
  const to = await field.boundingBox();
  await page.mouse.move(from.x + 5, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width - 4, to.y + to.height / 2, { steps: 5 });
  await page.mouse.up();
  await page.evaluate(() => document.getElementById('dragSource').remove());
}

// Text from an input method, as the browser gets it from the system: one
// commit, or a composition shown and then committed.
async function byInputMethod(text, { composing }) {
  const session = await page.context().newCDPSession(page);
  if (composing) {
    await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await session.send('Input.insertText', { text });
  await session.detach();
}

// Where the focus goes from the field before the text comes.
async function moveFocus(where) {
  if (where === 'menu bar') {
    await page.keyboard.press('F10');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('role')), 'menuitem');
  } else {
    await page.locator(`#${where}`).focus();
    assert.equal(await page.evaluate(() => document.activeElement.id), where);
  }
}

describe('every route into a field', () => {
  for (const row of table.cases) {
    const elsewhere = row.focus === undefined ? '' : ` while ${row.focus} has the focus`;
    test(`${row.route} '${row.text}' into ${row.field} holding '${row.before}'${elsewhere}`, async (t) => {
      if ((row.route === 'ime' || row.route === 'composition') && !requires(t, 'cdp')) return;
      if (row.route === 'drop' && !requires(t, 'drag')) return;
      const field = page.locator(`#${row.field}`);
      await field.focus();
      await field.evaluate((input, text) => { input.value = text; }, row.before);
      await field.press('End');
      if (row.focus !== undefined) await moveFocus(row.focus);
      const beepsBefore = await beeps(page);
      switch (row.route) {
        case 'type':
          await page.keyboard.type(row.text);
          break;
        case 'ime':
        case 'composition':
          await byInputMethod(row.text, { composing: row.route === 'composition' });
          break;
        case 'paste':
          await page.evaluate((text) => navigator.clipboard.writeText(text), row.text);
          await page.keyboard.press('Control+V');
          break;
        case 'drop':
          await drop(field, row.text);
          break;
        default:
          assert.fail(`no route ${row.route}`);
      }
      assert.equal(await value(page, row.field), row.after);
      assert.equal(await beeps(page) - beepsBefore, row.beeps);
      if (row.focus === 'menu bar') await page.keyboard.press('Escape');
    });
  }
});

describe('the edits every route makes', () => {
  test('a change by any route withdraws a shown result', async (t) => {
    for (const route of ['type', 'paste', 'undo']) {
      if (route === 'undo' && !requires(t, 'undoKey')) break;
      // From empty fields, whatever the routes above left in them.
      for (const id of ['df1Edit', 'df2Edit', 'zEdit']) await page.locator(`#${id}`).fill('');
      await page.locator('#df1Edit').focus();
      await page.keyboard.type('5');
      await page.locator('#df2Edit').focus();
      await page.keyboard.type('5');
      await page.locator('#zEdit').focus();
      await page.keyboard.type('2');
      await page.keyboard.press('Enter');
      assert.equal(await page.locator('#pEdit').isVisible(), true, route);
      if (route === 'type') await page.keyboard.type('5');
      if (route === 'paste') {
        await page.evaluate(() => navigator.clipboard.writeText('1'));
        await page.keyboard.press('Control+V');
      }
      if (route === 'undo') await page.keyboard.press('Control+Z');
      assert.equal(await page.locator('#pEdit').isVisible(), false, route);
      assert.equal(await page.locator('#announcement').textContent(), '', route);
      await page.getByRole('radio', { name: 'F', exact: true }).click();
    }
  });

  // The browser would put such a commit in the field the caret was last in,
  // past that field's filter.
  const elsewhere = {
    'the menu bar': async () => {
      await page.keyboard.press('F10');
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('role')), 'menuitem');
    },
    'the page, after a click beside the windows': async () => {
      await page.mouse.click(5, 300);
      assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    },
  };
  for (const [where, moveFocusThere] of Object.entries(elsewhere)) {
    test(`a commit or a composition while ${where} has the focus lands in no field`, async (t) => {
      if (!requires(t, 'cdp')) return;
      for (const text of ['\u200e', 'x', '7']) {
        for (const composing of [false, true]) {
          await page.locator('#df1Edit').fill('');
          await page.locator('#df1Edit').focus();
          await moveFocusThere();
          await byInputMethod(text, { composing });
          assert.equal(await value(page, 'df1Edit'), '', `${JSON.stringify(text)}, composing: ${composing}`);
          await page.keyboard.press('Escape');
        }
      }
    });
  }

  test('the browser\'s undo takes back typing', async (t) => {
    if (!requires(t, 'undoKey')) return;
    await page.locator('#df2Edit').focus();
    await page.keyboard.type('12');
    await page.keyboard.press('Control+Z');
    assert.equal(await value(page, 'df2Edit'), '');
  });
});

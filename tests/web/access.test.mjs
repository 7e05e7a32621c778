// What assistive tools meet: roles and names as on the desktop, the result
// announced, and no axe-core violation in any state of the page.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';

import { calculateT, knownFault, requires, sharedSiteAndBrowser } from './harness.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const shared = sharedSiteAndBrowser();

async function violations(page) {
  await page.clock.resume();  // axe-core waits on timers of its own
  await page.addScriptTag({ path: axePath });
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
    'a dark theme': async () => {
      const page = await shared.openCalculator({ colorScheme: 'dark' });
      await calculateT(page);
      await page.getByRole('menuitem', { name: 'File' }).click();
      return page;
    },
  };
  const OPEN_MENU_FAULT = 'the open menu\'s title is white on the system colour Highlight, which is #3399FF in '
    + 'Firefox (about 2.9:1) and rgb(52, 132, 228) in WebKitGTK (about 3.8:1), under the 4.5:1 text needs '
    + '(axe-core color-contrast)';
  for (const [state, reach] of Object.entries(STATES)) {
    test(state, async (t) => {
      if (state === 'a dark theme' && !requires(t, 'darkScheme')) return;
      if (['an open menu', 'a dark theme'].includes(state) && knownFault(t, ['firefox', 'webkit'], OPEN_MENU_FAULT)) return;
      const page = await reach();
      assert.deepEqual(await violations(page), []);
    });
  }
});

test('controls carry the desktop\'s roles and names', async () => {
  const page = await shared.openCalculator();
  await page.getByRole('radio', { name: 'F', exact: true }).click();
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2');
  await page.getByRole('textbox', { name: 'Degrees of freedom', exact: true }).fill('3');
  await page.getByRole('textbox', { name: 'Denominator degrees of freedom' }).fill('4');
  await page.getByRole('button', { name: 'Calculate' }).click();
  for (const [role, name] of [['radio', 'Z'], ['radio', 't'], ['radio', 'F'], ['radio', 'Chi-Square'],
    ['button', 'Calculate'], ['button', 'Clear'], ['button', 'Information'], ['textbox', 'p'],
    ['radiogroup', 'Test Statistic'], ['menubar', 'Menu bar']]) {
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

test('the result is announced with its meaning, and withdrawn with it', async () => {
  const page = await shared.openCalculator();
  const status = page.getByRole('status');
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

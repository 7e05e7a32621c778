// The calculator in the page, used as a person uses it: clicks and keys.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { sharedSiteAndBrowser, shown, value } from './harness.mjs';

const shared = sharedSiteAndBrowser();

// Each test: radio caption, degrees of freedom, statistic, the written
// result, and whether "two-tailed" stands under it.
const RESULTS = [
  { test: 'Z', dfs: [], statistic: '1.96', p: '.0500', twoTailed: true },
  { test: 't', dfs: ['10'], statistic: '2.228', p: '.0500', twoTailed: true },
  { test: 'F', dfs: ['10', '10'], statistic: '2.978', p: '.0500', twoTailed: false },
  { test: 'Chi-Square', dfs: ['10'], statistic: '18.307', p: '.0500', twoTailed: false },
  { test: 'Z', dfs: [], statistic: '-9', p: '.0000', twoTailed: true },
  { test: 't', dfs: ['1'], statistic: '0', p: '.9999', twoTailed: true },
];

describe('results', () => {
  for (const row of RESULTS) {
    test(`${row.test} ${[...row.dfs, row.statistic].join(' ')} gives ${row.p}`, async () => {
      const page = await shared.openCalculator();
      await page.getByRole('radio', { name: row.test, exact: true }).click();
      // The choice puts the focus in the first field: type straight away.
      for (const df of row.dfs) {
        await page.keyboard.type(df);
        await page.keyboard.press('Tab');
      }
      await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill(row.statistic);
      await page.getByRole('button', { name: 'Calculate' }).click();
      assert.equal(await value(page, 'pEdit'), row.p);
      assert.equal(await shown(page, 'pText'), true);
      assert.equal(await shown(page, 'TailText'), row.twoTailed);
      assert.equal(await page.locator('#announcement').textContent(),
        `p ${row.p}${row.twoTailed ? ', two-tailed' : ''}`);
      assert.deepEqual(page.errors, []);
    });
  }
});

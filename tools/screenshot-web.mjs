// The web page's screenshot for the README, taken in headless Chromium:
//   node tools/screenshot-web.mjs [docs/screenshot-web.png]   (after cmake --build --preset web)
// The calculator with a t result, as docs/screenshot.png shows the desktop's.
import process from 'node:process';

import { launch, openCalculator, serveSite } from '../tests/web/harness.mjs';

const out = process.argv[2] ?? 'docs/screenshot-web.png';
const site = await serveSite();
const browser = await launch();
try {
  const page = await openCalculator(browser, site.url, { viewport: { width: 640, height: 460 } });
  await page.getByRole('radio', { name: 't', exact: true }).click();
  await page.keyboard.type('10');
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2.228');
  await page.getByRole('button', { name: 'Calculate' }).click();
  await page.locator('#stage').screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  await site.close();
}

// The web page's screenshot for the README, taken in headless Chromium:
//   node tools/screenshot-web.mjs [docs/screenshot-web.png]   (after cmake --build --preset web)
// The calculator with a t result, as docs/screenshot.png shows the desktop's.
import process from 'node:process';

import { calculateT, launch, openCalculator, serveSite } from '../tests/web/harness.mjs';

const out = process.argv[2] ?? 'docs/screenshot-web.png';
const site = await serveSite();
const browser = await launch();
try {
  const page = await openCalculator(browser, site.url, { viewport: { width: 640, height: 460 } });
  await calculateT(page);
  await page.locator('#stage').screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  await site.close();
}

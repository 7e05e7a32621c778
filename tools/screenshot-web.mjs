// The web page's screenshots for the README, taken in headless Chromium:
//   node tools/screenshot-web.mjs [DOCS]   (after cmake --build --preset web)
// The calculator with a t result, as docs/screenshot.png shows the desktop's:
// DOCS/screenshot-web.png on a desktop, DOCS/screenshot-phone.png on a
// 360 x 640 phone (touch, three device pixels to the CSS pixel).
import { join } from 'node:path';
import process from 'node:process';

import { calculateT, holdClock, passSplash } from './browser/session.mjs';
import { launch, serveSite } from './browser/site.mjs';

const docs = process.argv[2] ?? 'docs';
const SHOTS = [
  { file: 'screenshot-web.png', options: { viewport: { width: 640, height: 460 } }, part: '#stage' },
  {
    file: 'screenshot-phone.png',
    options: { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    part: null,
  },
];
const site = await serveSite();
const browser = await launch();
try {
  for (const { file, options, part } of SHOTS) {
    const page = await (await browser.newContext(options)).newPage();
    await holdClock(page);
    await page.goto(site.url);
    await passSplash(page);
    const result = await calculateT(page);
    if (result !== '.0500') throw new Error(`t of 2.228 with 10 degrees of freedom gave "${result}", not ".0500"`);
    const path = join(docs, file);
    await (part === null ? page.screenshot({ path }) : page.locator(part).screenshot({ path }));
    console.log(`wrote ${path}`);
    await page.context().close();
  }
} finally {
  await browser.close();
  await site.close();
}

// The web page's screenshots for the README, taken in headless Chromium:
//   node tools/screenshot-web.mjs [DOCS]   (after cmake --build --preset web)
// The calculator with a t result, as docs/screenshot.png shows the desktop's:
// DOCS/screenshot-web.png on a desktop, DOCS/screenshot-phone.png on a
// 360 x 640 phone (touch, three device pixels to the CSS pixel).
import { join } from 'node:path';
import process from 'node:process';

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
// The calculator once the splash's time is up, its clock held still by
// Playwright's (a shot the same from one run to the next) and moved on past
// the splash's 4000 ms.
async function openCalculator(browser, url, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const start = new Date('2026-12-14T12:00:00Z');
  await page.clock.install({ time: start });
  // Paused a minute on: it cannot be paused in its past, and it runs between
  // the two calls.
  await page.clock.pauseAt(new Date(start.getTime() + 60000));
  await page.goto(url);
  await page.locator('#SplashWnd').waitFor({ state: 'visible' });
  await page.clock.runFor(4000);
  await page.locator('#MainWnd').waitFor({ state: 'visible' });
  return page;
}

// t, 10 degrees of freedom, 2.228, Calculate: ".0500".
async function calculateT(page) {
  await page.getByRole('radio', { name: 't', exact: true }).click();
  await page.keyboard.type('10');
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2.228');
  await page.getByRole('button', { name: 'Calculate' }).click();
  const result = await page.locator('#pEdit').inputValue();
  if (result !== '.0500') throw new Error(`t of 2.228 with 10 degrees of freedom gave "${result}", not ".0500"`);
}

const site = await serveSite();
const browser = await launch();
try {
  for (const { file, options, part } of SHOTS) {
    const page = await openCalculator(browser, site.url, options);
    await calculateT(page);
    const path = join(docs, file);
    await (part === null ? page.screenshot({ path }) : page.locator(part).screenshot({ path }));
    console.log(`wrote ${path}`);
    await page.context().close();
  }
} finally {
  await browser.close();
  await site.close();
}

// The web page's cost, measured in Debian's headless Chromium:
//   node bench/web_page.mjs [rounds]    (after cmake --build --preset web)
// - the bytes of a first visit on a 1x and on a 2x screen: each file the
//   browser fetches (the page's requests and the service worker's), as the
//   server sends it with gzip, counted once;
// - the time from navigation to the splash painted (first contentful paint),
//   as a ratio against a page with one picture, alternating in one browser,
//   with the range that 95 % of resamples of the rounds give;
// - the time from Calculate to the result shown: the handler alone, and up
//   to the next painted frame.
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import process from 'node:process';

import { launch, serveSite, siteDir } from '../tools/browser/site.mjs';

// A paint waits for the next frame, at a moment that falls anywhere in the
// frame's 16.7 ms: a median of 41 rounds may say anything from 1.01 to 1.17
// for a ratio of 1.09, one of 101 from 1.03 to 1.15.
const rounds = Number(process.argv[2] ?? 101);
// What a first visit reached on a 2x screen (1x: 70.2 KB), with a little
// room; a file that grows past it shows as OVER.
const BUDGET = 87 * 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launch();

// 1. Bytes: a first visit, waited on until the service worker has kept what
// the page asked it to (no request for half a second).
async function firstVisit(scale) {
  const site = await serveSite();
  const context = await browser.newContext({ deviceScaleFactor: scale });
  const page = await context.newPage();
  await page.goto(site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  for (let count = -1; count !== site.log.length;) {
    count = site.log.length;
    await new Promise((wait) => setTimeout(wait, 500));
  }
  await context.close();
  await site.close();
  const bytes = new Map();
  for (const { path, bytes: sent } of site.log) bytes.set(path, Math.max(sent, bytes.get(path) ?? 0));
  return bytes;
}
const visits = [[1, await firstVisit(1)], [2, await firstVisit(2)]];
const paths = [...new Set(visits.flatMap(([, bytes]) => [...bytes.keys()]))]
  .sort((a, b) => Math.max(...visits.map(([, v]) => v.get(b) ?? 0)) - Math.max(...visits.map(([, v]) => v.get(a) ?? 0)));
console.log('First visit, each file fetched, gzipped:       1x       2x');
for (const path of paths) {
  console.log(`  ${path.padEnd(40)} ${visits.map(([, v]) => String(v.get(path) ?? '-').padStart(8)).join(' ')}`);
}
const totals = visits.map(([, v]) => [...v.values()].reduce((sum, n) => sum + n, 0));
console.log(`  total ${visits.map(([scale], i) => `${scale}x ${(totals[i] / 1024).toFixed(1)} KB`).join(', ')} ` +
  `(budget ${BUDGET / 1024} KB: ${Math.max(...totals) <= BUDGET ? 'within' : 'OVER'})`);

// 2. Navigation to the splash painted, against a page with one picture.
const reference = mkdtempSync(join(tmpdir(), 'sumora-reference-'));
copyFileSync(join(siteDir, 'SumoraSmTitle.png'), join(reference, 'SumoraSmTitle.png'));
writeFileSync(join(reference, 'index.html'),
  '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>One picture</title></head>' +
  '<body><img src="SumoraSmTitle.png" alt="Sumora"></body></html>\n');
// The site as a visitor gets it, as it is for the bytes above. Both
// pages are served cross-origin isolated: otherwise Chromium rounds paint
// times to 4 ms, and a median of such times jumps a whole step (a ratio of
// 1.0 or 1.17 from one run to the next) for a difference of a millisecond.
const isolated = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
const sumora = await serveSite(siteDir, 0, { headers: isolated });
const plain = await serveSite(reference, 0, { headers: isolated });
const firstPaint = async (url) => {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(url);
  const ms = await page.evaluate(() => new Promise((resolve, reject) => {
    if (!crossOriginIsolated) reject(new Error('the page is not cross-origin isolated: its paint times are coarsened'));
    new PerformanceObserver((list) => {
      const paint = list.getEntries().find((entry) => entry.name === 'first-contentful-paint');
      if (paint) resolve(paint.startTime);
    }).observe({ type: 'paint', buffered: true });
  }));
  await context.close();
  return ms;
};
const times = { sumora: [], plain: [] };
for (let i = 0; i < rounds; i += 1) {
  times.sumora.push(await firstPaint(sumora.url));
  times.plain.push(await firstPaint(plain.url));
}
// The ratio's spread: the same ratio of medians over rounds drawn again with
// replacement (a bootstrap), from a fixed seed so that it reads the same
// for the same times.
let seed = 1;
const draw = (values) => values.map(() => {
  seed = (seed * 48271) % 2147483647;
  return values[seed % values.length];
});
const resampled = Array.from({ length: 2000 }, () => median(draw(times.sumora)) / median(draw(times.plain)))
  .sort((a, b) => a - b);
console.log(`Navigation to the splash painted: ${median(times.sumora).toFixed(1)} ms, a page with one picture ` +
  `${median(times.plain).toFixed(1)} ms (medians of ${rounds}): ratio ${(median(times.sumora) / median(times.plain)).toFixed(2)} ` +
  `(${resampled[50].toFixed(2)} to ${resampled[1949].toFixed(2)})`);

// 3. Calculate to the result shown.
const context = await browser.newContext();
const page = await context.newPage();
await page.goto(sumora.url);
await page.locator('#MainWnd').waitFor({ timeout: 10000 });
await page.getByRole('radio', { name: 'F', exact: true }).click();
await page.locator('#df1Edit').fill('10');
await page.locator('#df2Edit').fill('10');
const samples = await page.evaluate(async (n) => {
  const handler = [];
  const painted = [];
  const statistic = document.getElementById('zEdit');
  for (let i = 0; i < n; i += 1) {
    statistic.value = String(1 + (i % 9));
    const start = performance.now();
    document.getElementById('CalcBtn').click();
    handler.push(performance.now() - start);
    await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));
    painted.push(performance.now() - start);
  }
  return { handler, painted };
}, rounds * 4);
console.log(`Calculate to the result shown (F, ${rounds * 4} rounds): handler ${median(samples.handler).toFixed(3)} ms, ` +
  `to the next painted frame ${median(samples.painted).toFixed(1)} ms (medians)`);

await browser.close();
await sumora.close();
await plain.close();
rmSync(reference, { recursive: true });

// The web page's cost, measured in Debian's headless Chromium:
//   node bench/web_page.mjs [rounds]    (after cmake --build --preset web)
// - the bytes of a first visit: every file of the site as the server sends
//   it with gzip (the service worker fetches them all on the first visit);
// - the time from navigation to the splash painted (first contentful paint),
//   as a ratio against a page with one picture, alternating in one browser;
// - the time from Calculate to the result shown: the handler alone, and up
//   to the next painted frame.
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import process from 'node:process';
import { gzipSync } from 'node:zlib';

import { launch, serveSite, siteDir } from '../tests/web/harness.mjs';

const rounds = Number(process.argv[2] ?? 15);
const BUDGET = 150 * 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

// 1. Bytes.
let total = 0;
const sizes = files(siteDir).map((path) => {
  const gz = gzipSync(readFileSync(path), { level: 9 }).length;
  total += gz;
  return [relative(siteDir, path), statSync(path).size, gz];
}).sort((a, b) => b[2] - a[2]);
console.log('First visit, every file of the site gzipped:');
for (const [name, size, gz] of sizes) console.log(`  ${name.padEnd(24)} ${String(size).padStart(7)} B  ${String(gz).padStart(6)} B gzipped`);
console.log(`  total ${(total / 1024).toFixed(1)} KB gzipped (budget ${BUDGET / 1024} KB: ${total <= BUDGET ? 'within' : 'OVER'})`);

// 2. Navigation to the splash painted, against a page with one picture.
const reference = mkdtempSync(join(tmpdir(), 'sumora-reference-'));
copyFileSync(join(siteDir, 'SumoraSmTitle.png'), join(reference, 'SumoraSmTitle.png'));
writeFileSync(join(reference, 'index.html'),
  '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>One picture</title></head>' +
  '<body><img src="SumoraSmTitle.png" alt="Sumora"></body></html>\n');
// The site as a visitor gets it: without the tests' watching script.
const sumora = await serveSite(undefined, 0, { watch: false });
const plain = await serveSite(reference, 0, { watch: false });
const browser = await launch();
const firstPaint = async (url) => {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(url);
  const ms = await page.evaluate(() => new Promise((resolve) => {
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
console.log(`Navigation to the splash painted: ${median(times.sumora).toFixed(1)} ms, a page with one picture ` +
  `${median(times.plain).toFixed(1)} ms (medians of ${rounds}): ratio ${(median(times.sumora) / median(times.plain)).toFixed(2)}`);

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

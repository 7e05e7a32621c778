// What every web test shares: the built site served on 127.0.0.1, Debian's
// Chromium driven headless by playwright-core, and the page's clock and
// sound watched through the browser itself (the page has no test hooks).
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createGzip } from 'node:zlib';

import { after, afterEach, before } from 'node:test';

import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteDir = resolve(process.env.SUMORA_SITE ?? join(here, '..', '..', 'build', 'web', 'site'));
export const SPLASH_MS = 4000;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// A static server of the site, as any static host serves it, with gzip for
// clients that ask. `sent` counts the bytes of each response body.
export async function serveSite(dir = siteDir, port = 0) {
  if (!existsSync(join(dir, 'index.html'))) throw new Error(`no site in ${dir}: build it with cmake --build --preset web`);
  const log = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(dir, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
    });
    let bytes = 0;
    const body = gzip ? createReadStream(file).pipe(createGzip({ level: 9 })) : createReadStream(file);
    body.on('data', (chunk) => { bytes += chunk.length; });
    body.on('end', () => log.push({ path, bytes }));
    body.pipe(response);
  });
  await new Promise((ready) => server.listen(port, '127.0.0.1', ready));
  const sockets = new Set();
  server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    log,
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise((done) => server.close(done));
    },
  };
}

// Chromium as the machine has it, with nothing fetched from elsewhere.
export function launch() {
  return chromium.launch({
    executablePath: process.env.SUMORA_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
}

// Counts the page's beeps: every tone the page starts through Web Audio.
function countBeeps() {
  window.beeps = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function countedStart(...args) {
    window.beeps += 1;
    return start.apply(this, args);
  };
}

// A fresh context and page on the site, its clock held so that the splash's
// 4000 ms pass when a test says. The context goes into `opened` (a Set),
// where one is given, as soon as it exists.
export async function openPage(browser, url, options = {}) {
  const { clock = true, opened, ...contextOptions } = options;
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...contextOptions });
  opened?.add(context);
  await context.addInitScript(countBeeps);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  if (clock) {
    // Held still from the start: the splash's time passes only as a test says.
    const start = new Date('2026-12-14T12:00:00Z');
    await page.clock.install({ time: start });
    await page.clock.pauseAt(new Date(start.getTime() + 1000));
  }
  await page.goto(url);
  return page;
}

// The calculator, once the splash's time is up.
export async function openCalculator(browser, url, options = {}) {
  const page = await openPage(browser, url, options);
  await page.locator('#SplashWnd').waitFor({ state: 'visible' });
  await page.clock.runFor(SPLASH_MS);
  await page.locator('#MainWnd').waitFor({ state: 'visible' });
  return page;
}

export const beeps = (page) => page.evaluate(() => window.beeps);
export const value = (page, id) => page.locator(`#${id}`).inputValue();
export const shown = (page, id) => page.locator(`#${id}`).isVisible();

// The session the screens, the accessibility checks and the README's
// screenshot share: t, 10 degrees of freedom, 2.228, Calculate. Returns the
// result (".0500").
export async function calculateT(page) {
  await page.getByRole('radio', { name: 't', exact: true }).click();
  await page.keyboard.type('10');
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2.228');
  await page.getByRole('button', { name: 'Calculate' }).click();
  return value(page, 'pEdit');
}

// The site served and a browser launched for the tests of one file: the
// returned object's `site` and `browser` are set before the first test and
// closed after the last. Its `openPage` and `openCalculator` open pages on
// the site whose contexts close after each test, whatever its outcome.
export function sharedSiteAndBrowser() {
  const opened = new Set();
  const shared = {
    site: null,
    browser: null,
    openPage: (options = {}) => openPage(shared.browser, shared.site.url, { ...options, opened }),
    openCalculator: (options = {}) => openCalculator(shared.browser, shared.site.url, { ...options, opened }),
  };
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launch();
  });
  afterEach(async () => {
    await Promise.all([...opened].map((context) => context.close()));
    opened.clear();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

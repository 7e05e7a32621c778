// After one visit the page works with the network gone, and installs as an
// app; a new build replaces the old cache. The service worker answers only
// its own origin, caches from the network, and leaves alone the caches of a
// copy of the site under another path of the origin.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { launch, reloadAndCalculateZ, serveSite, siteDir, supports } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The build's part of the name of the cache the site's worker fills; the
// name ends with the worker's scope.
const cacheName = (dir) => /const CACHE = `(\S+) \$\{SCOPE\}`/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];

// Until the page's answer, which may be a promise, is true (Playwright's
// waitForFunction takes a promise for true).
async function until(page, f, arg) {
  for (let i = 0; !await page.evaluate(f, arg); i += 1) {
    if (i === 600) throw new Error(`the page never answered true to ${f}`);
    await sleep(50);
  }
}

// The service worker of the site in `dir` written anew for what it holds.
const writeWorker = (dir) => execFileSync('cmake', ['-DSITE=' + dir, '-DVERSION=3.0',
  '-DTEMPLATE=' + fileURLToPath(new URL('../../web/page/sw.js.in', import.meta.url)),
  '-P', fileURLToPath(new URL('../../web/ServiceWorker.cmake', import.meta.url))]);

// The site in `dir` as the next build: its script changed, its worker anew.
function rebuild(dir) {
  writeFileSync(join(dir, 'main.js'), `${readFileSync(join(dir, 'main.js'), 'utf8')}\n`);
  writeWorker(dir);
}

// A copy of the built site in a new folder, removed when the test ends.
function copySite(t) {
  const copy = mkdtempSync(join(tmpdir(), 'sumora-site-'));
  t.after(() => rmSync(copy, { recursive: true }));
  cpSync(siteDir, copy, { recursive: true });
  return copy;
}

// A new context's page at `url` once the site's worker there is ready; the
// context closes when the test ends.
async function visit(t, url, contextOptions) {
  const context = await browser.newContext(contextOptions);
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  return { context, page };
}

test('after one visit the page works with its server stopped', async () => {
  const site = await serveSite();
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  // The service worker has cached every file and controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cached.names.length, 1);
  assert.equal(cached.names[0], `${cacheName(siteDir)} ${site.url}`);
  for (const file of ['/', '/index.html', '/main.js', '/sumora.wasm', '/manifest.webmanifest', '/icons/sumora-32.png']) {
    assert.ok(cached.files.includes(file), file);
  }
  // The page, fetched as './' alone, is kept under its file's name too.
  assert.deepEqual(site.log.filter((entry) => entry.path === '/index.html'), []);
  const [root, named] = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return Promise.all(['./', './index.html'].map(async (path) => (await cache.match(path)).text()));
  }, cached.names[0]);
  assert.equal(named, root);

  // The server stopped is the network gone for the page; where the driver
  // can, the network is cut as well.
  await site.close();
  if (supports('network')) await context.setOffline(true);
  assert.equal(await reloadAndCalculateZ(page), '.0500');
  await context.close();
});

// A PNG file's size and pixels, as RGBA rows: the 8-bit, non-interlaced
// truecolour, truecolour with alpha and palette images the icons are.
function readPng(file) {
  const data = readFileSync(file);
  assert.equal(data.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n', `${file}: not a PNG`);
  const chunks = {};
  for (let at = 8; at < data.length; at += 12 + data.readUInt32BE(at)) {
    const type = data.toString('latin1', at + 4, at + 8);
    chunks[type] = Buffer.concat([chunks[type] ?? Buffer.alloc(0), data.subarray(at + 8, at + 8 + data.readUInt32BE(at))]);
  }
  const width = chunks.IHDR.readUInt32BE(0);
  const height = chunks.IHDR.readUInt32BE(4);
  const [depth, colour, , , interlace] = chunks.IHDR.subarray(8);
  const channels = { 2: 3, 3: 1, 6: 4 }[colour];
  assert.ok(depth === 8 && channels && interlace === 0, `${file}: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  const raw = inflateSync(chunks.IDAT);
  const stride = width * channels;
  const rows = [];
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    assert.ok(filter <= 4, `${file}: row ${y} has filter ${filter}`);
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    const up = rows[y - 1]?.raw ?? Buffer.alloc(stride);
    for (let i = 0; i < stride; i += 1) {
      const a = i >= channels ? row[i - channels] : 0;
      const c = i >= channels ? up[i - channels] : 0;
      const b = up[i];
      const paeth = () => {
        const p = a + b - c;
        const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      row[i] = (row[i] + [0, a, b, (a + b) >> 1, filter === 4 ? paeth() : 0][filter]) & 255;
    }
    const rgba = [];
    for (let x = 0; x < width; x += 1) {
      if (colour === 3) {
        const index = row[x];
        rgba.push([...chunks.PLTE.subarray(3 * index, 3 * index + 3), chunks.tRNS?.[index] ?? 255]);
      } else {
        rgba.push([...row.subarray(x * channels, x * channels + 3), colour === 6 ? row[x * channels + 3] : 255]);
      }
    }
    rows.push({ raw: row, rgba });
  }
  return { width, height, pixel: (x, y) => rows[y].rgba[x] };
}

const manifest = () => JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));

test('the manifest names the program and its icons, and the page links it', async () => {
  const { name, display, icons } = manifest();
  assert.equal(name, 'Sumora');
  assert.equal(display, 'standalone');
  // Each icon is there, of the type and size it claims.
  for (const icon of icons) {
    if (icon.type === 'image/svg+xml') {
      assert.equal(icon.sizes, 'any');
      assert.match(readFileSync(join(siteDir, icon.src), 'utf8'), /^<svg [^>]*viewBox=/, icon.src);
    } else {
      assert.equal(icon.type, 'image/png', icon.src);
      const { width, height } = readPng(join(siteDir, icon.src));
      assert.equal(icon.sizes, `${width}x${height}`, icon.src);
    }
    // A maskable icon is its own picture: one offered for both purposes
    // shows its wide margin where the icon is shown unmasked.
    const purposes = (icon.purpose ?? 'any').split(/\s+/);
    assert.ok(!(purposes.includes('any') && purposes.includes('maskable')), icon.src);
  }
  // What Android's launcher and splash screen take: 192 and 512 pixels, and
  // a maskable icon.
  const plain = icons.filter((icon) => (icon.purpose ?? 'any') === 'any').map((icon) => icon.sizes);
  for (const sizes of ['192x192', '256x256', '512x512']) assert.ok(plain.includes(sizes), sizes);
  const maskable = icons.filter((icon) => icon.purpose === 'maskable');
  assert.ok(maskable.some((icon) => icon.sizes === '512x512'), 'a maskable icon of 512 pixels');
  assert.match(readFileSync(join(siteDir, 'index.html'), 'utf8'), /<link rel="manifest" href="manifest.webmanifest">/);
});

test("the maskable icon's mark lies within the circle every mask keeps, on an opaque background", () => {
  for (const icon of manifest().icons.filter((entry) => (entry.purpose ?? '').split(/\s+/).includes('maskable'))) {
    const { width, height, pixel } = readPng(join(siteDir, icon.src));
    // The safe zone: the centre circle whose diameter is 80 % of the icon's.
    const radius = 0.4 * width;
    const background = pixel(0, 0);
    assert.equal(background[3], 255, `${icon.src}: the background fills the square`);
    let outside = 0;
    let inside = 0;
    for (let y = 0; y < height; y += 1) {
      for (let x = 0; x < width; x += 1) {
        const differs = pixel(x, y).some((value, i) => value !== background[i]);
        if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > radius) outside += differs;
        else inside += differs;
      }
    }
    assert.equal(outside, 0, `${icon.src}: pixels outside the safe zone that are not the background`);
    assert.ok(inside > 0.05 * width * height, `${icon.src}: the mark is drawn`);
  }
});

test('a new build names a new cache, which replaces the old one', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'sumora-site-'));
  try {
    cpSync(siteDir, copy, { recursive: true });
    const write = () => writeWorker(copy);
    write();
    const before = cacheName(copy);
    assert.equal(before, cacheName(siteDir));
    assert.match(before, /^sumora-3\.0-[0-9a-f]{16}$/);
    // A visit to the old build, then the new build served at the same
    // address: once it is ready, its cache is the only one.
    const old = await serveSite(copy);
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(old.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await old.close();
    writeFileSync(join(copy, 'main.js'), `${readFileSync(join(copy, 'main.js'), 'utf8')}\n`);
    write();
    assert.notEqual(cacheName(copy), before);
    const renewed = await serveSite(copy, old.port);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, (name) => caches.keys().then((names) => names.join() === name), `${cacheName(copy)} ${renewed.url}`);
    await renewed.close();
    await context.close();
  } finally {
    rmSync(copy, { recursive: true });
  }
});

test("another origin's requests go to the network, not to the worker's cache", async (t) => {
  const other = createServer((request, response) => {
    response.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' }).end('from the network');
  });
  await new Promise((ready) => other.listen(0, '127.0.0.1', ready));
  t.after(() => new Promise((done) => other.close(done)));
  const copy = copySite(t);
  // A page of the site's origin under its worker, without the page's own
  // policy, which lets it reach no other origin.
  writeFileSync(join(copy, 'probe.html'), '<!DOCTYPE html><title>probe</title>');
  const site = await serveSite(copy);
  t.after(() => site.close());
  const { page } = await visit(t, site.url);
  await page.goto(`${site.url}probe.html`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // A copy in the worker's cache of each address, then each fetched: the
  // origin's own from the cache, another's from the network.
  for (const [url, expected] of [[`${site.url}planted.txt`, 'from the cache'],
    [`http://localhost:${other.address().port}/planted.txt`, 'from the network']]) {
    const seen = await page.evaluate(async (address) => {
      const [name] = await caches.keys();
      await (await caches.open(name)).put(address, new Response('from the cache'));
      return (await fetch(address)).text();
    }, url);
    assert.equal(seen, expected, url);
  }
});

test("a new build's worker caches its files from the network, not the build before's from the HTTP cache", async (t) => {
  const copy = copySite(t);
  writeWorker(copy);
  // A host that lets the browser keep every file for an hour.
  const cacheControl = 'max-age=3600';
  const old = await serveSite(copy, 0, { cacheControl });
  const { page } = await visit(t, old.url);
  await old.close();
  rebuild(copy);
  const renewed = await serveSite(copy, old.port, { cacheControl });
  t.after(() => renewed.close());
  const name = `${cacheName(copy)} ${renewed.url}`;
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await until(page, (n) => caches.keys().then((names) => names.join() === n), name);
  const cached = await page.evaluate(async (n) => (await (await caches.open(n)).match('main.js')).text(), name);
  assert.equal(cached, readFileSync(join(copy, 'main.js'), 'utf8'));
});

test("a copy of the site under another path of the origin keeps its cache when the site's worker starts", async (t) => {
  // The site at the origin's root, and another build of it under /b/.
  const root = copySite(t);
  const inner = join(root, 'b');
  cpSync(siteDir, inner, { recursive: true });
  rebuild(inner);
  const site = await serveSite(root);
  t.after(() => site.close());
  const { page } = await visit(t, `${site.url}b/`);
  await page.goto(site.url);
  // The root's worker controls the page once it has cleared its old caches.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const names = await page.evaluate(() => caches.keys());
  assert.deepEqual(names.sort(), [`${cacheName(root)} ${site.url}`, `${cacheName(inner)} ${site.url}b/`].sort());
});

// Waits until the site's cache holds every picture the page shows.
async function picturesCached(page, cache) {
  for (let tries = 0; tries < 100; tries += 1) {
    const cached = await page.evaluate(async (name) => {
      if (!(await caches.has(name))) return false;
      const cache = await caches.open(name);
      const sources = [...document.images].map((image) => image.currentSrc);
      return sources.length > 0 && (await Promise.all(sources.map((source) => cache.match(source)))).every(Boolean);
    }, cache);
    if (cached) return;
    await new Promise((wait) => setTimeout(wait, 100));
  }
  assert.fail('the pictures the page shows were never cached');
}

test('a screen fetches and keeps the pictures of its density only, and shows them offline', async (t) => {
  for (const [scale, own, other] of [[1, /^\/[^/@]+\.png$/, /@2x\.png$/], [2, /@2x\.png$/, /^\/[^/@]+(?<!@2x)\.png$/]]) {
    const site = await serveSite();
    t.after(() => site.close());
    const { context, page } = await visit(t, site.url, { deviceScaleFactor: scale });
    const cache = `${cacheName(siteDir)} ${site.url}`;
    await picturesCached(page, cache);
    const files = await page.evaluate(async (name) => (await (await caches.open(name)).keys())
      .map((request) => new URL(request.url).pathname), cache);
    const pictures = files.filter((file) => file.endsWith('.png') && !file.startsWith('/icons/'));
    assert.deepEqual(pictures.filter((file) => !own.test(file)), [], `${scale}x`);
    for (const name of ['Curve', 'SumoraSmTitle', 'SumoraTitle', 'q36']) {
      assert.ok(pictures.some((file) => file.startsWith(`/${name}`)), `${scale}x: ${name}`);
    }
    // Neither the other density nor any icon the manifest offers for
    // installing (every one but the tab's) was fetched.
    const fetched = site.log.map((entry) => entry.path);
    const installIcons = manifest().icons.map((icon) => `/${icon.src}`).filter((path) => path !== '/icons/sumora-32.png');
    assert.deepEqual(fetched.filter((path) => other.test(path) || installIcons.includes(path)), [], `${scale}x`);

    await site.close();
    if (supports('network')) await context.setOffline(true);
    await page.reload();
    const shown = await page.evaluate(() => Promise.all([...document.images].map((image) =>
      image.decode().then(() => new URL(image.currentSrc).pathname, () => `not shown: ${image.currentSrc}`))));
    assert.equal(shown.length, 5);
    for (const source of shown) assert.ok(own.test(source), `${scale}x: ${source}`);
  }
});

test('an icon fetched for installing the page is kept for offline use', async (t) => {
  const site = await serveSite();
  t.after(() => site.close());
  const { page } = await visit(t, site.url);
  await page.reload();
  assert.equal(await page.evaluate(async () => (await fetch('icons/sumora-256.png')).ok), true);
  // The worker keeps it once the browser has it: not before the fetch ends.
  await until(page, async (name) => (await (await caches.open(name)).match('icons/sumora-256.png')) !== undefined,
    `${cacheName(siteDir)} ${site.url}`);
});

// The built site served on 127.0.0.1 as any static host serves it, and one
// of three engines from Debian's packages launched with nothing fetched
// from elsewhere: chromium (the default) and firefox through playwright-core,
// webkit through WebDriver (webkit.mjs, which offers the same calls). The
// page's tests (tests/web/harness.mjs), its benchmark and the screenshot
// tool all start from here.
import { createReadStream, existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import process from 'node:process';
import { Readable } from 'node:stream';
import { fileURLToPath } from 'node:url';
import { createGzip } from 'node:zlib';

import { chromium, firefox } from 'playwright-core';

import { WebKitBrowser } from './webkit.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteDir = resolve(process.env.SUMORA_SITE ?? join(here, '..', '..', 'build', 'web', 'site'));

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// A static server of the site, with gzip for clients that ask. `log` counts
// the bytes of each response body. Every response may be revalidated at
// each use unless `cacheControl` says otherwise. `head`, where given, is put
// first into index.html's head, and `policy` (a Content-Security-Policy)
// sent with index.html.
export async function serveSite(dir = siteDir, port = 0, { cacheControl = 'no-cache', headers = {}, head = null, policy = null } = {}) {
  // Any other folder may hold a site further down (a release unpacked deep
  // inside what a host serves).
  if (dir === siteDir && !existsSync(join(dir, 'index.html'))) throw new Error(`no site in ${dir}: build it with cmake --build --preset web`);
  if (!existsSync(dir)) throw new Error(`no folder ${dir} to serve`);
  const log = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(dir, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const index = file === join(dir, 'index.html');
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': cacheControl,
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
      ...(index && policy !== null ? { 'Content-Security-Policy': policy } : {}),
      ...headers,
    });
    let bytes = 0;
    const content = index && head !== null
      ? Readable.from([readFileSync(file, 'utf8').replace('<head>', `<head>\n  ${head}`)])
      : createReadStream(file);
    // A file gone meanwhile (a copy of the site removed while the page's
    // service worker still fetches from it) ends that response, not the run.
    content.on('error', () => response.destroy());
    const body = gzip ? content.pipe(createGzip({ level: 9 })) : content;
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

// The engine named (chromium, firefox or webkit) as the machine has it.
export async function launch(name = 'chromium') {
  if (name === 'firefox') {
    return firefox.launch({ channel: 'moz-firefox', executablePath: process.env.SUMORA_FIREFOX ?? '/usr/bin/firefox-esr' });
  }
  if (name === 'webkit') return new WebKitBrowser();
  return chromium.launch({
    executablePath: process.env.SUMORA_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
}

// The released site, unpacked into a folder deep inside what a static server
// serves, works from there: after one visit its service worker, whose scope
// is that folder, has cached it, and with the server stopped the page still
// calculates (Chromium).
//   node tests/packaging/site_in_folder.mjs SERVED_ROOT PATH_OF_THE_SITE_UNDER_IT
import assert from 'node:assert/strict';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

import { launch, reloadAndCalculateZ } from '../web/harness.mjs';

const [root, folder] = process.argv.slice(2);
if (!root || !folder) throw new Error('usage: node site_in_folder.mjs SERVED_ROOT PATH_OF_THE_SITE_UNDER_IT');

// A plain static server: files by path, index.html for a folder, nothing else.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json' };
const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(response);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const sockets = new Set();
server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
const url = `http://127.0.0.1:${server.address().port}/${folder.replace(/^\/|\/$/g, '')}/`;

const browser = await launch('chromium');
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  const scope = await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope);
  assert.equal(scope, url, 'the service worker serves the site\'s own folder');
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  for (const socket of sockets) socket.destroy();
  await new Promise((done) => server.close(done));
  await context.setOffline(true);
  assert.equal(await reloadAndCalculateZ(page), '.0500');
  await context.close();
  console.log(`the site works offline from ${url}`);
} finally {
  await browser.close();
  server.close();
}

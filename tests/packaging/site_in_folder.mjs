// The released site, unpacked into a folder deep inside what a static server
// serves, works from there: after one visit its service worker, whose scope
// is that folder, has cached it, and with the server stopped the page still
// calculates (Chromium).
//   node tests/packaging/site_in_folder.mjs SERVED_ROOT PATH_OF_THE_SITE_UNDER_IT
import assert from 'node:assert/strict';

import { launch, reloadAndCalculateZ, serveSite } from '../web/harness.mjs';

const [root, folder] = process.argv.slice(2);
if (!root || !folder) throw new Error('usage: node site_in_folder.mjs SERVED_ROOT PATH_OF_THE_SITE_UNDER_IT');

// The page as released: without the tests' watching script.
const server = await serveSite(root, 0, { watch: false });
const url = `${server.url}${folder.replace(/^\/|\/$/g, '')}/`;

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
  await server.close();
  await context.setOffline(true);
  assert.equal(await reloadAndCalculateZ(page), '.0500');
  await context.close();
  console.log(`the site works offline from ${url}`);
} finally {
  await browser.close();
  await server.close();
}

// The page's Content-Security-Policy: as strict as the page allows, first in
// its head, and naming its inline style by the hash of the bytes built. That
// the page breaks it nowhere is checked after every test (harness.mjs); here,
// that a breach is heard in the engine in use.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { launch, openPage, serveSite, siteDir } from './harness.mjs';

const page = readFileSync(join(siteDir, 'index.html'), 'utf8');
const META = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;

test('the policy is the first thing in the head that the page loads, runs or styles by', () => {
  const head = /<head>([\s\S]*?)<\/head>/.exec(page)[1];
  const at = head.search(META);
  assert.notEqual(at, -1);
  for (const tag of ['<script', '<style', '<link']) {
    assert.ok(!head.includes(tag) || head.indexOf(tag) > at, `${tag} before the policy`);
  }
  assert.equal(page.match(/http-equiv="Content-Security-Policy"/g).length, 1);
});

test('the policy lets in the site, the module and the inline style alone', () => {
  const policy = new Map(META.exec(page)[1].split(';').map((part) => part.trim().split(/\s+/))
    .map(([name, ...sources]) => [name, sources]));
  const styles = [...page.matchAll(/<style>([\s\S]*?)<\/style>/g)]
    .map(([, text]) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`);
  assert.ok(styles.length > 0);
  assert.deepEqual(Object.fromEntries(policy), {
    'default-src': ["'self'"],
    'script-src': ["'self'", "'wasm-unsafe-eval'"],
    'style-src': styles,
    'object-src': ["'none'"],
    'frame-src': ["'none'"],
    // Not given by default-src: where a link or a form may point.
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
  });
});

let browser;
let copy;
let site;
before(async () => {
  // The built page with an inline script and an inline style attribute,
  // which the policy refuses.
  copy = mkdtempSync(join(tmpdir(), 'sumora-site-'));
  cpSync(siteDir, copy, { recursive: true });
  writeFileSync(join(copy, 'index.html'), page.replace('<body>',
    '<body>\n<p id="breach" style="color: red">.</p><script>document.title = "ran";</script>'));
  site = await serveSite(copy);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await site?.close();
  rmSync(copy, { recursive: true });
});

test('a breach of the policy is heard, and what it refused did not run', async () => {
  const contexts = new Set();
  const opened = await openPage(browser, site.url, { opened: contexts });
  // Each refused part by the directive that refused it (in CSP Level 3 its
  // -elem or -attr part), once for each policy of the page that refused it.
  const heard = new Set();
  for (let i = 0; i < 200 && heard.size < 2; i += 1) {
    // WebKit's page hands over what it heard with an answer.
    assert.equal(await opened.evaluate(() => document.title), 'Sumora');
    for (const text of opened.violations.splice(0)) heard.add(text.split(' ')[0].replace(/-(elem|attr)$/, ''));
    await sleep(25);
  }
  assert.deepEqual([...heard].sort(), ['script-src', 'style-src']);
  assert.notEqual(await opened.evaluate(() => getComputedStyle(document.getElementById('breach')).color), 'rgb(255, 0, 0)');
  for (const context of contexts) await context.close();
});

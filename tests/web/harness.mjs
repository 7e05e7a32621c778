// What every web test shares: the built site served on 127.0.0.1, one of
// three engines from Debian's packages (SUMORA_ENGINE: chromium, the
// default, and firefox driven by playwright-core; webkit by WebDriver through
// tools/browser/webkit.mjs, which offers the same calls), both from
// tools/browser/site.mjs, which the benchmark and the screenshot tool use
// too; and, the tests' own, the page's sound, errors and
// breaches of its Content-Security-Policy watched by a script the server
// puts into index.html (the page has no test hooks), its clock held by
// Playwright's or, in WebKit, by that script. A test fails if a page it
// opened reported a breach of the policy.
import { createHash } from 'node:crypto';
import process from 'node:process';

import { after, afterEach, before } from 'node:test';

import { SPLASH_MS, calculateT, holdClock, passSplash } from '../../tools/browser/session.mjs';
import { launch as launchEngine, serveSite as serveSiteAs, siteDir } from '../../tools/browser/site.mjs';

export { SPLASH_MS, calculateT, siteDir };

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const engine = process.env.SUMORA_ENGINE ?? 'chromium';
if (!ENGINES.includes(engine)) throw new Error(`SUMORA_ENGINE=${engine}: not one of ${ENGINES.join(', ')}`);

// What a test may need that not every engine's driver can do, and why not.
const LACKS = {
  chromium: {},
  firefox: {
    cdp: 'Firefox has no Chrome DevTools Protocol, through which an input method commits here',
    touch: 'Playwright\'s hasTouch taps do not take effect in its Firefox',
    coarsePointer: 'Playwright\'s hasTouch does not make the pointer coarse in its Firefox, which reports none headless',
    darkScheme: 'Playwright\'s colorScheme emulation does not take effect in its Firefox',
    drag: 'Playwright\'s mouse drags do not start a drag and drop in its Firefox',
    insertText: 'Playwright\'s fill and insertText in Firefox set the value with one untrusted input event, '
      + 'without the beforeinput that typing, pasting or an input method sends',
    forcedColors: 'Playwright\'s forcedColors emulation does not take effect in its Firefox',
    pointerPastEdge: 'Firefox\'s WebDriver BiDi moves the pointer only within the viewport',
    pa11y: 'pa11y drives Chromium alone, through puppeteer: it checks the page in the Chromium suite',
  },
  webkit: {
    cdp: 'WebKit has no Chrome DevTools Protocol, through which an input method commits here',
    touch: 'WebKit is driven through WebDriver classic here, without touch',
    coarsePointer: 'WebDriver classic cannot make the pointer a finger\'s',
    drag: 'WebDriver\'s pointer actions do not start a drag and drop in WebKitGTK',
    network: 'WebKit\'s WebDriver cannot cut the network',
    undoKey: 'WebKitGTK\'s MiniBrowser binds no key to undo: Ctrl+Z undoes nothing in any text field there, '
      + 'whether WebDriver or the X server sends it',
    forcedColors: 'WebDriver classic cannot emulate forced colours',
    pointerPastEdge: 'WebDriver moves the pointer only within the viewport',
    tinyViewport: 'MiniBrowser\'s window, even full-screen, is no narrower than 334 CSS pixels at scale 4',
    resizeViewport: 'WebKit\'s viewport is its X screen here, fixed for the context',
    pa11y: 'pa11y drives Chromium alone, through puppeteer: it checks the page in the Chromium suite',
  },
};
export const supports = (feature) => !(feature in LACKS[engine]);

// Inside a test: true where the engine can do what the test needs, else the
// test is skipped with the reason.
export function requires(t, ...features) {
  const missing = features.filter((feature) => !supports(feature));
  if (missing.length === 0) return true;
  t.skip(`${engine}: ${missing.map((feature) => LACKS[engine][feature]).join('; ')}`);
  return false;
}

// What the server puts first into index.html's head, for every engine: it
// counts the page's beeps (every tone started through Web Audio), keeps the
// errors the page throws and the reports of what its Content-Security-Policy
// refused (each also written to the console, where Playwright hears it),
// and, where the address ends in #sumora-clock=held, holds the page's timers
// still until a test lets time pass (runFor) or run (resume), as Playwright's
// clock does where the engine has init scripts.
function watch() {
  window.beeps = 0;
  if (window.OscillatorNode) {
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function countedStart(...args) {
      window.beeps += 1;
      return start.apply(this, args);
    };
  }
  const errors = [];
  addEventListener('error', (event) => errors.push(String(event.error?.stack ?? event.message)));
  addEventListener('unhandledrejection', (event) => errors.push(String(event.reason?.stack ?? event.reason)));
  const violations = [];
  addEventListener('securitypolicyviolation', (event) => {
    const text = `${event.effectiveDirective} refused ${event.blockedURI || 'an inline part'}`
      + ` (${event.sourceFile || location.href}:${event.lineNumber})`;
    violations.push(text);
    console.error(`Content-Security-Policy violation: ${text}`);
  });
  let clock = null;
  if (/[#&]sumora-clock=held\b/.test(location.hash)) {
    const real = Object.fromEntries(['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval']
      .map((name) => [name, window[name].bind(window)]));
    const timers = new Map();
    const released = new Map();
    let now = 0;
    let next = 1e9;
    let running = false;
    const add = (callback, delay, args, repeat) => {
      const id = next;
      next += 1;
      const wait = Math.max(0, Number(delay) || 0);
      timers.set(id, { callback, at: now + wait, args, every: repeat ? Math.max(1, wait) : 0 });
      return id;
    };
    const release = (id, timer) => {
      const fire = () => (typeof timer.callback === 'function' ? timer.callback(...timer.args) : 0);
      released.set(id, timer.every ? real.setInterval(fire, timer.every) : real.setTimeout(fire, timer.at - now));
    };
    const clear = (id) => {
      if (timers.delete(id)) return;
      if (released.has(id)) {
        real.clearTimeout(released.get(id));
        real.clearInterval(released.get(id));
        released.delete(id);
        return;
      }
      real.clearTimeout(id);
    };
    window.setTimeout = (callback, delay, ...args) => (running ? real.setTimeout(callback, delay, ...args)
      : add(callback, delay, args, false));
    window.setInterval = (callback, delay, ...args) => (running ? real.setInterval(callback, delay, ...args)
      : add(callback, delay, args, true));
    window.clearTimeout = clear;
    window.clearInterval = clear;
    clock = {
      async runFor(ms) {
        const end = now + ms;
        for (;;) {
          let due = null;
          for (const [id, timer] of timers) {
            if (timer.at <= end && (due === null || timer.at < due[1].at)) due = [id, timer];
          }
          if (due === null) break;
          const [id, timer] = due;
          now = timer.at;
          if (timer.every) timer.at += timer.every;
          else timers.delete(id);
          if (typeof timer.callback === 'function') timer.callback(...timer.args);
          await new Promise((done) => { real.setTimeout(done, 0); });
        }
        now = end;
      },
      resume() {
        running = true;
        for (const [id, timer] of timers) release(id, timer);
        timers.clear();
      },
    };
  }
  window.__sumora = { takeErrors: () => errors.splice(0), takeViolations: () => violations.splice(0), clock };
}
const WATCH_SCRIPT = `(${watch})();`;
const WATCH = `<script>${WATCH_SCRIPT}</script>`;
const VIOLATION = 'Content-Security-Policy violation: ';
// The script above comes before the page's own policy, which governs only
// what follows it. The server's policy lets that script in by its hash and,
// as every policy of a page holds at once, takes nothing from the page's.
const WATCH_POLICY = `script-src 'self' 'wasm-unsafe-eval' 'sha256-${
  createHash('sha256').update(WATCH_SCRIPT).digest('base64')}'`;

// The site served (tools/browser/site.mjs), with the script above in
// index.html unless `watch` is false.
export function serveSite(dir = siteDir, port = 0, { watch: watched = true, ...options } = {}) {
  return serveSiteAs(dir, port, { ...options, ...(watched ? { head: WATCH, policy: WATCH_POLICY } : {}) });
}

// Every page opened in a browser launched here, with the breaches of the
// policy it reported (`violations`): Playwright's pages hear them on the
// console, WebKit's with every answer from the page.
const pages = new Set();

// WebKit's page hands over its reports with an answer: one asked for.
async function hearFrom(page) {
  if (page.settle !== undefined && !page.isClosed()) await page.evaluate(() => 0).catch(() => {});
}

// After each test of any file: no page it opened (or one opened before, if
// still open) breached the policy. Only in a test file: a hook outside one
// would start node's test runner in a script (the monkey checks for itself).
const inTestFile = process.env.NODE_TEST_CONTEXT !== undefined || /\.test\.mjs$/.test(process.argv[1] ?? '');
if (inTestFile) {
  afterEach(async () => {
    const found = [];
    for (const page of pages) {
      await hearFrom(page);
      found.push(...page.violations.splice(0));
      if (page.isClosed()) pages.delete(page);
    }
    if (found.length > 0) throw new Error(`the page's Content-Security-Policy refused:\n  ${found.join('\n  ')}`);
  });
}

// The browser with its contexts' pages watched for breaches, those still
// unread taken as a context closes.
function watched(browser) {
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (...args) => {
    const context = await newContext(...args);
    const own = new Set();
    const newPage = context.newPage.bind(context);
    context.newPage = async () => {
      const page = await newPage();
      page.violations ??= [];
      page.on('console', (message) => {
        if (message.text().startsWith(VIOLATION)) page.violations.push(message.text().slice(VIOLATION.length));
      });
      own.add(page);
      pages.add(page);
      return page;
    };
    const close = context.close.bind(context);
    context.close = async (...closeArgs) => {
      for (const page of own) await hearFrom(page);
      return close(...closeArgs);
    };
    return context;
  };
  return browser;
}

// The engine (by default the one in use) as the machine has it, with
// nothing fetched from elsewhere, its pages watched.
export async function launch(name = engine) {
  return watched(await launchEngine(name));
}

// A fresh context and page on the site, its clock held so that the splash's
// 4000 ms pass when a test says. The context goes into `opened` (a Set),
// where one is given, as soon as it exists.
export async function openPage(browser, url, options = {}) {
  const { clock = true, opened, ...contextOptions } = options;
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...contextOptions });
  opened?.add(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  if (clock) await holdClock(page);
  await page.goto(url);
  return page;
}

// The calculator, once the splash's time is up.
export async function openCalculator(browser, url, options = {}) {
  const page = await openPage(browser, url, options);
  await passSplash(page);
  return page;
}

export const beeps = (page) => page.evaluate(() => window.beeps);
export const value = (page, id) => page.locator(`#${id}`).inputValue();
export const shown = (page, id) => page.locator(`#${id}`).isVisible();

// The page reloaded (offline, where a test has cut it off) until the
// calculator shows, then a Z of 1.96 calculated. Returns the result.
export async function reloadAndCalculateZ(page) {
  await page.reload();
  await page.locator('#MainWnd').waitFor({ timeout: SPLASH_MS + 5000 });
  await page.getByRole('radio', { name: 'Z', exact: true }).click();
  await page.keyboard.type('1.96');
  await page.keyboard.press('Enter');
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

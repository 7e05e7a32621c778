// WebKitGTK (Safari's engine) behind the small part of Playwright's API the
// page's tests use, driven by WebDriver classic: Debian's WebKitWebDriver and
// MiniBrowser, nothing downloaded. WebKit's driver serves one session a
// process and has no BiDi, so each context is its own X server (sized to the
// viewport, the window full-screen in it), window manager, driver and
// session; everything in the page is read by scripts run in it, and the
// clock is the one the test server puts into index.html.
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import process from 'node:process';
import { setTimeout as sleep } from 'node:timers/promises';

import { Builder, Key } from 'selenium-webdriver';
import { Origin } from 'selenium-webdriver/lib/input.js';

const MINIBROWSER = process.env.SUMORA_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const DRIVER = process.env.SUMORA_WEBKITDRIVER ?? 'WebKitWebDriver';
const TIMEOUT = 30000;

// Every process started here ends with this one, however it ends.
const children = new Set();
process.on('exit', () => { for (const child of children) child.kill('SIGKILL'); });
function start(command, args, env, stdio = 'ignore') {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio });
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}
async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((done) => child.once('exit', done));
  child.kill('SIGTERM');
  await Promise.race([exited, sleep(3000).then(() => child.kill('SIGKILL'))]);
}

async function freePort() {
  const server = createServer();
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// An X server whose one screen is `width` x `height`: the number it chose.
async function startX(width, height) {
  const x = start('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {}, ['ignore', 'ignore', 'ignore', 'pipe']);
  let text = '';
  for await (const chunk of x.stdio[3]) {
    text += chunk;
    if (text.includes('\n')) break;
  }
  if (!/^\d+\n/.test(text)) throw new Error('Xvfb did not start');
  return { process: x, display: `:${text.trim()}` };
}

// ----- what runs in the page -----

// Elements by a chain of steps, each a CSS selector or a role with an
// accessible name, as Playwright finds them (hidden elements are not in the
// accessibility tree, so no role finds them).
function resolve(steps) {
  const hidden = (element) => {
    for (let e = element; e; e = e.parentElement) {
      if (e.getAttribute('aria-hidden') === 'true') return true;
    }
    return !element.checkVisibility({ visibilityProperty: true });
  };
  const implicitRole = (e) => {
    const tag = e.localName;
    const type = (e.getAttribute('type') ?? 'text').toLowerCase();
    if (tag === 'button') return 'button';
    if (tag === 'input') {
      if (['button', 'submit', 'reset', 'image'].includes(type)) return 'button';
      if (type === 'radio') return 'radio';
      if (type === 'checkbox') return 'checkbox';
      if (['text', 'search', 'email', 'tel', 'url', 'number', ''].includes(type)) return 'textbox';
      return '';
    }
    if (tag === 'textarea') return 'textbox';
    if (tag === 'img') return e.getAttribute('alt') === '' ? 'presentation' : 'img';
    if (tag === 'dialog') return 'dialog';
    if (tag === 'output') return 'status';
    if (tag === 'main') return 'main';
    if (tag === 'a' && e.hasAttribute('href')) return 'link';
    return '';
  };
  const role = (e) => e.getAttribute('role')?.trim().split(/\s+/)[0] || implicitRole(e);
  const textOf = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent;
    if (node.nodeType !== Node.ELEMENT_NODE || node.getAttribute('aria-hidden') === 'true') return '';
    if (node.localName === 'img') return node.getAttribute('alt') ?? '';
    return [...node.childNodes].map(textOf).join('');
  };
  const name = (e) => {
    const labelledBy = e.getAttribute('aria-labelledby');
    if (labelledBy) {
      return labelledBy.split(/\s+/).map((id) => document.getElementById(id)).filter(Boolean).map(textOf).join(' ');
    }
    if (e.getAttribute('aria-label')) return e.getAttribute('aria-label');
    if (e.labels?.length) return [...e.labels].map(textOf).join(' ');
    if (e.localName === 'img') return e.getAttribute('alt') ?? '';
    if (['button', 'radio', 'checkbox', 'menuitem', 'link', 'tab', 'option', 'heading', 'cell']
      .includes(role(e))) return textOf(e);
    return e.getAttribute('title') ?? '';
  };
  const normal = (text) => text.replace(/\s+/g, ' ').trim();
  let scopes = [document];
  for (const step of steps) {
    const found = new Set();
    for (const scope of scopes) {
      if (step.css !== undefined) {
        for (const e of scope.querySelectorAll(step.css)) found.add(e);
        continue;
      }
      for (const e of scope.querySelectorAll('*')) {
        if (role(e) !== step.role || hidden(e)) continue;
        if (step.name !== undefined) {
          const have = normal(name(e));
          const want = normal(step.name);
          if (step.exact ? have !== want : !have.toLowerCase().includes(want.toLowerCase())) continue;
        }
        found.add(e);
      }
    }
    scopes = [...found];
  }
  return scopes;
}

// What a script in the page answers, as JSON can carry it.
function plain(value, depth = 0) {
  if (value === null || value === undefined || typeof value !== 'object') {
    return typeof value === 'function' || typeof value === 'symbol' ? undefined : value;
  }
  if (depth > 20 || value instanceof Node || value instanceof Window) return null;
  if (Array.isArray(value)) return value.map((item) => plain(item, depth + 1));
  if (Object.getPrototypeOf(value) !== Object.prototype && !(value instanceof Error)) return {};
  return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, plain(v, depth + 1)]));
}

// The script every call runs: resolve the steps (or none), call the given
// function with the elements found, and answer with its value and the
// page's new errors.
const RUNNER = `
const done = arguments[arguments.length - 1];
const [steps, source, arg, mode] = arguments;
const resolve = ${resolve};
const plain = ${plain};
(async () => {
  const f = (0, eval)('(' + source + ')');
  if (steps === null) return typeof f === 'function' ? f(arg) : f;
  const elements = resolve(steps);
  if (mode === 'all') return f(elements, arg);
  if (elements.length === 0) throw new Error('no element');
  return f(elements[0], arg);
})().then((value) => done({ value: plain(value), errors: window.__sumora?.takeErrors() ?? [] }),
  (error) => done({ error: String(error?.message ?? error), missing: error?.message === 'no element',
    errors: window.__sumora?.takeErrors() ?? [] }));
`;

// A script's answer lost to the page's unloading.
const navigated = (error) => error.name === 'NoSuchFrameError' || /unload|navigat/i.test(error.message);

// ----- keys -----

const KEYS = {
  Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Insert: Key.INSERT,
  F1: Key.F1, F2: Key.F2, F3: Key.F3, F4: Key.F4, F5: Key.F5, F6: Key.F6, F7: Key.F7, F8: Key.F8, F9: Key.F9,
  F10: Key.F10, F11: Key.F11, F12: Key.F12, Space: ' ', Minus: '-', Period: '.', Slash: '/', Comma: ',',
  Equal: '=', Semicolon: ';', Quote: "'", Backquote: '`', Backslash: '\\', BracketLeft: '[', BracketRight: ']',
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Meta: Key.META, ControlOrMeta: Key.CONTROL,
};
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'ControlOrMeta']);

function keyOf(name) {
  if (KEYS[name] !== undefined) return KEYS[name];
  if (/^Key[A-Z]$/.test(name)) return name.slice(3).toLowerCase();
  if (/^Digit\d$/.test(name)) return name.slice(5);
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for '${name}'`);
}

// ----- the Playwright-like objects -----

class Locator {
  constructor(page, steps) {
    this.page = page;
    this.steps = steps;
  }

  locator(css) { return new Locator(this.page, [...this.steps, { css }]); }

  getByRole(role, { name, exact = false } = {}) {
    return new Locator(this.page, [...this.steps, { role, name, exact }]);
  }

  // The function run on the first element found, waiting for one to exist.
  async #run(f, arg, { timeout = TIMEOUT } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let answer = { missing: true };
      try {
        answer = await this.page.call(this.steps, f, arg, 'one');
      } catch (error) {
        if (!navigated(error) || Date.now() > deadline) throw error;
      }
      if (!answer.missing) return this.page.settle(answer);
      if (Date.now() > deadline) throw new Error(`no element for ${JSON.stringify(this.steps)} in ${timeout} ms`);
      await sleep(30);
    }
  }

  evaluate(f, arg) { return this.#run(f, arg); }

  async evaluateAll(f, arg) { return this.page.settle(await this.page.call(this.steps, f, arg, 'all')); }

  count() { return this.evaluateAll((elements) => elements.length); }

  async isVisible() {
    return this.evaluateAll((elements) => elements.length > 0 && (() => {
      const box = elements[0].getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(elements[0]).visibility !== 'hidden';
    })());
  }

  async waitFor({ state = 'visible', timeout = TIMEOUT } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const seen = await this.evaluateAll((elements) => {
        if (elements.length === 0) return 'detached';
        const box = elements[0].getBoundingClientRect();
        return box.width > 0 && box.height > 0 && getComputedStyle(elements[0]).visibility !== 'hidden'
          ? 'visible' : 'hidden';
      }).catch((error) => {
        if (navigated(error) && Date.now() <= deadline) return 'loading';
        throw error;
      });
      if (seen === state || (state === 'attached' && seen !== 'detached') || (state === 'hidden' && seen === 'detached')) {
        return;
      }
      if (Date.now() > deadline) throw new Error(`${JSON.stringify(this.steps)} not ${state} in ${timeout} ms`);
      await sleep(30);
    }
  }

  inputValue() { return this.#run((e) => e.value); }

  textContent() { return this.#run((e) => e.textContent); }

  getAttribute(name) { return this.#run((e, n) => e.getAttribute(n), name); }

  focus() { return this.#run((e) => e.focus()); }

  selectText() {
    return this.#run((e) => {
      e.focus();
      if (typeof e.select === 'function') e.select();
      else getSelection().selectAllChildren(e);
    });
  }

  async boundingBox() {
    return this.#run((e) => {
      const box = e.getBoundingClientRect();
      return box.width === 0 && box.height === 0 ? null : { x: box.x, y: box.y, width: box.width, height: box.height };
    });
  }

  // The point a click goes to: the middle of the element, scrolled into
  // view; unless forced, only once the element there is this one (not
  // covered by another) and it is enabled.
  async #target({ force = false, timeout = TIMEOUT } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const point = await this.#run((e, forced) => {
        const box0 = e.getBoundingClientRect();
        if (box0.top < 0 || box0.left < 0 || box0.bottom > innerHeight || box0.right > innerWidth) {
          e.scrollIntoView({ block: 'center', inline: 'center' });
        }
        const box = e.getBoundingClientRect();
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        if (forced) return { x, y };
        if (box.width === 0 || box.height === 0 || getComputedStyle(e).visibility === 'hidden') return null;
        if (e.disabled) return null;
        const top = document.elementFromPoint(x, y);
        return top !== null && (e === top || e.contains(top)) ? { x, y } : null;
      }, force, { timeout });
      if (point !== null) return point;
      if (Date.now() > deadline) throw new Error(`${JSON.stringify(this.steps)} cannot take a click in ${timeout} ms`);
      await sleep(30);
    }
  }

  async click(options = {}) {
    const { x, y } = await this.#target(options);
    await this.page.mouse.click(x, y);
  }

  async hover(options = {}) {
    const { x, y } = await this.#target(options);
    await this.page.mouse.move(x, y);
  }

  async tap() { throw new Error('WebKit is driven without touch here'); }

  // The field's text selected and replaced by typing (Playwright inserts
  // it at once, which WebDriver cannot).
  async fill(text) {
    await this.#run((e) => {
      e.focus();
      if (typeof e.select === 'function') e.select();
      else getSelection().selectAllChildren(e);
    });
    if (text === '') await this.page.keyboard.press('Delete');
    else await this.page.keyboard.type(text);
  }

  async press(key) {
    await this.focus();
    await this.page.keyboard.press(key);
  }

  async type(text) {
    await this.focus();
    await this.page.keyboard.type(text);
  }

  async screenshot(options = {}) {
    const box = await this.boundingBox();
    return this.page.screenshot({ ...options, clip: box });
  }
}

class Keyboard {
  constructor(page) { this.page = page; }

  async press(combination) {
    const parts = combination === '+' ? ['+'] : combination.split(/\+(?!$)/);
    const mods = parts.slice(0, -1);
    let last = parts.at(-1);
    for (const mod of mods) if (!MODIFIERS.has(mod)) throw new Error(`no modifier '${mod}'`);
    // A letter with Control or Alt is the letter's key, as Playwright presses it.
    if (mods.some((m) => m !== 'Shift') && /^[A-Z]$/.test(last) && !mods.includes('Shift')) last = last.toLowerCase();
    const key = keyOf(last);
    let actions = this.page.driver.actions({ async: true });
    for (const mod of mods) actions = actions.keyDown(KEYS[mod]);
    actions = actions.keyDown(key).keyUp(key);
    for (const mod of [...mods].reverse()) actions = actions.keyUp(KEYS[mod]);
    await actions.perform();
    await this.page.afterInput();
  }

  async type(text) {
    let actions = this.page.driver.actions({ async: true });
    for (const char of text) actions = actions.keyDown(char).keyUp(char);
    await actions.perform();
    await this.page.afterInput();
  }

  async down(key) { await this.page.driver.actions({ async: true }).keyDown(keyOf(key)).perform(); }

  async up(key) { await this.page.driver.actions({ async: true }).keyUp(keyOf(key)).perform(); }

  // Text as an input method commits it: no keys, one insertion where the
  // caret is.
  async insertText(text) {
    await this.page.evaluate((t) => { document.execCommand('insertText', false, t); }, text);
  }
}

class Mouse {
  constructor(page) { this.page = page; }

  #pointer() { return this.page.driver.actions({ async: true }); }

  async move(x, y, { steps = 1 } = {}) {
    const from = this.page.pointer;
    let actions = this.#pointer();
    for (let i = 1; i <= steps; i += 1) {
      actions = actions.move({
        x: Math.round(from.x + ((x - from.x) * i) / steps), y: Math.round(from.y + ((y - from.y) * i) / steps),
        origin: Origin.VIEWPORT,
      });
    }
    await actions.perform();
    this.page.pointer = { x, y };
  }

  async down() { await this.#pointer().press().perform(); }

  async up() {
    await this.#pointer().release().perform();
    await this.page.afterInput();
  }

  async click(x, y) {
    await this.#pointer().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).press().release().perform();
    this.page.pointer = { x, y };
    await this.page.afterInput();
  }
}

// The clock the test server's script holds in the page (see harness.mjs).
class Clock {
  constructor(page) {
    this.page = page;
    this.held = false;
  }

  async install() { this.held = true; }

  async pauseAt() { this.held = true; }

  async runFor(ms) {
    if (!this.page.clockHeld) throw new Error('the page was opened with its clock running');
    await this.page.evaluate((t) => window.__sumora.clock.runFor(t), ms);
  }

  async resume() {
    if (this.page.clockHeld) await this.page.evaluate(() => window.__sumora.clock.resume());
  }
}

class Page {
  constructor(context, driver) {
    this.contextObject = context;
    this.driver = driver;
    this.errors = [];
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.clock = new Clock(this);
    this.clockHeld = false;
    this.pointer = { x: 0, y: 0 };
  }

  context() { return this.contextObject; }

  isClosed() { return this.contextObject.driver === null; }

  on() {}  // the page's errors arrive with every answer from the page instead

  locator(css) { return new Locator(this, [{ css }]); }

  getByRole(role, options) { return new Locator(this, []).getByRole(role, options); }

  async call(steps, f, arg, mode) {
    const source = typeof f === 'function' ? f.toString() : `() => (${f})`;
    return this.driver.executeAsyncScript(RUNNER, steps, source, arg === undefined ? null : arg, mode);
  }

  settle(answer) {
    this.errors.push(...answer.errors.map((text) => new Error(text)));
    if (answer.error !== undefined) throw new Error(answer.error);
    return answer.value;
  }

  async evaluate(f, arg) { return this.settle(await this.call(null, f, arg, 'page')); }

  async waitForFunction(f, arg, { timeout = TIMEOUT, polling = 30 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(f, arg);
      } catch (error) {
        if (!navigated(error) || Date.now() > deadline) throw error;
      }
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waitForFunction: not true in ${timeout} ms`);
      await sleep(typeof polling === 'number' ? polling : 30);
    }
  }

  waitForTimeout(ms) { return sleep(ms); }

  async goto(url) {
    this.clockHeld = this.clock.held;
    await this.driver.get(this.clockHeld ? `${url.split('#')[0]}#sumora-clock=held` : url);
    await this.loaded();
  }

  async reload() {
    await this.driver.navigate().refresh();
    await this.loaded();
  }

  // WebKit's driver may answer a navigation before the page's modules ran:
  // wait for the load event, as Playwright does.
  async loaded() {
    await this.waitForFunction(() => document.readyState === 'complete', null, { timeout: 60000 });
  }

  async addScriptTag({ path, content }) {
    const text = content ?? readFileSync(path, 'utf8');
    await this.evaluate((t) => {
      const script = document.createElement('script');
      script.textContent = t;
      document.head.append(script);
    }, text);
  }

  // After a key or a click: the page has handled it and painted, or, where
  // it started loading a page anew, the new page has loaded.
  async afterInput() {
    try {
      await this.driver.executeAsyncScript(
        'const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done()));');
    } catch (error) {
      if (!navigated(error)) throw error;
      await this.loaded();
    }
  }

  async screenshot({ path, clip } = {}) {
    await this.afterInput();
    let png = Buffer.from(await this.driver.takeScreenshot(), 'base64');
    if (clip) {
      throw new Error('WebKit screenshots here are of the whole viewport');
    }
    if (path) writeFileSync(path, png);
    return png;
  }

  viewportSize() { return this.contextObject.viewport; }

  async setViewportSize() {
    throw new Error('WebKit\'s viewport is its X screen here, fixed for the context: open one with the viewport');
  }

  async close() { await this.contextObject.close(); }
}

class Context {
  constructor(options) {
    this.options = options;
    this.viewport = options.viewport ?? { width: 1280, height: 720 };
    this.processes = [];
    this.driver = null;
    this.page = null;
  }

  async open() {
    const { deviceScaleFactor = 1, colorScheme, locale = 'en-US', permissions = [] } = this.options;
    const scale = Math.round(deviceScaleFactor);
    if (scale !== deviceScaleFactor) throw new Error('WebKitGTK scales by whole numbers only');
    const { width, height } = this.viewport;
    const x = await startX(width * scale, height * scale);
    this.processes.push(x.process);
    this.display = x.display;
    const env = {
      DISPLAY: x.display, GDK_BACKEND: 'x11', GDK_SCALE: String(scale),
      // WebKit takes the page's language from the locale's name.
      LANG: `${locale.replace('-', '_')}.UTF-8`, LANGUAGE: locale.replace('-', '_'), LC_ALL: '', ...(colorScheme === 'dark' ? { GTK_THEME: 'Adwaita:dark' } : {}),
    };
    // A window manager, so that the window can be full-screen.
    this.processes.push(start('openbox', ['--sm-disable'], env));
    const port = await freePort();
    this.processes.push(start(DRIVER, [`--port=${port}`, '--host=127.0.0.1', '--replace-on-new-session'], env));
    const server = `http://127.0.0.1:${port}`;
    for (let i = 0; ; i += 1) {
      try {
        if ((await fetch(`${server}/status`)).ok) break;
      } catch {
        if (i > 200) throw new Error('WebKitWebDriver did not start');
      }
      await sleep(25);
    }
    const args = ['--automation', '--full-screen'];
    if (permissions.some((p) => p.startsWith('clipboard'))) args.push('--javascript-can-access-clipboard=true');
    this.driver = await new Builder().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args },
    }).build();
    await this.driver.manage().setTimeouts({ script: 120000, pageLoad: 60000 });
    // The window manager makes the window full-screen once it runs: wait
    // until the viewport is the screen.
    for (let i = 0; ; i += 1) {
      const size = await this.driver.executeScript('return [innerWidth, innerHeight];');
      if (size[0] === width && size[1] === height) break;
      if (i > 100) throw new Error(`WebKit's viewport is ${size.join(' x ')}, not ${width} x ${height}`);
      await sleep(50);
    }
    return this;
  }

  async newPage() {
    if (this.page !== null) throw new Error('WebKit is driven one page a context');
    this.page = new Page(this, this.driver);
    return this.page;
  }

  pages() { return this.page === null ? [] : [this.page]; }

  async setOffline() { throw new Error('WebKit\'s WebDriver cannot cut the network'); }

  async addInitScript() { throw new Error('WebKit\'s WebDriver has no init scripts: the test server adds them'); }

  async close() {
    await this.driver?.quit().catch(() => {});
    this.driver = null;
    for (const child of this.processes.reverse()) await stop(child);
    this.processes = [];
  }
}

// The browser: contexts, each with its own processes.
export class WebKitBrowser {
  constructor() { this.contexts = new Set(); }

  async newContext(options = {}) {
    const context = new Context(options);
    this.contexts.add(context);
    try {
      return await context.open();
    } catch (error) {
      await context.close();
      throw error;
    }
  }

  async newPage(options) { return (await this.newContext(options)).newPage(); }

  async close() {
    for (const context of this.contexts) await context.close();
    this.contexts.clear();
  }
}

// WebKitGTK (Safari's engine) behind the small part of Playwright's API the
// page's tests use, driven by WebDriver classic: Debian's WebKitWebDriver and
// MiniBrowser, nothing downloaded. WebKit's driver serves one session a
// process and has no BiDi, so each context is its own X server (sized to the
// viewport, the window full-screen in it), window manager, driver and
// session. Elements are found, and their roles and accessible names
// computed, by the driver's own commands; what they hold is read by scripts
// run in the page; the clock is the one the test server puts into
// index.html.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import process from 'node:process';
import { setTimeout as sleep } from 'node:timers/promises';

import { Builder, By, Key } from 'selenium-webdriver';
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

// The script a call runs: the given function (its source written into the
// script, which the driver runs whatever the page's Content-Security-Policy,
// where an eval in the page would be refused) with the elements found (or
// none), answering with its value, the page's new errors and the new reports
// of what its policy refused. The elements come last and one argument each:
// WebKit's driver turns element references into elements only at the
// arguments' top level.
const runner = (source) => `
const done = arguments[arguments.length - 1];
const [arg, mode, ...elements] = [...arguments].slice(0, -1);
const plain = ${plain};
const news = () => ({ errors: window.__sumora?.takeErrors() ?? [], violations: window.__sumora?.takeViolations() ?? [] });
(async () => {
  const f = (${source});
  if (mode === 'page') return f(arg);
  return mode === 'all' ? f(elements, arg) : f(elements[0], arg);
})().then((value) => done({ value: plain(value), ...news() }),
  (error) => done({ error: String(error?.message ?? error), ...news() }));
`;

// Of the given elements, those an assistive tool can meet, as Playwright's
// role queries take them: rendered, not invisible and not under
// aria-hidden. WebKit's driver answers a role for some elements out of that
// (a closed dialog, a window with the hidden attribute, a button under
// aria-hidden or invisible), so it is asked only about these.
const SHOWN = `return [...arguments].filter((element) => {
  for (let e = element; e; e = e.parentElement) if (e.getAttribute('aria-hidden') === 'true') return false;
  return element.checkVisibility({ visibilityProperty: true });
});`;

// ----- the driver's answers -----

// A lost answer: the page unloaded, or an element found went from it.
const navigated = (error) => error.name === 'NoSuchFrameError' || /unload|navigat/i.test(error.message);
const retryable = (error) => navigated(error) || error.name === 'StaleElementReferenceError';

// The element's role as the driver computes it, by the name Playwright's
// queries use (WebKit answers ARIA's newer name for img, image); '' for one
// it has none for.
async function roleOf(element) {
  try {
    const role = await element.getAriaRole();
    return role === 'image' ? 'img' : role;
  } catch (error) {
    if (error.name !== 'WebDriverError') throw error;
    return '';
  }
}

const normal = (text) => text.replace(/\s+/g, ' ').trim();

// ----- keys -----

const KEYS = {
  Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  Home: Key.HOME, End: Key.END, F10: Key.F10, Space: ' ', Minus: '-', Period: '.', Slash: '/', Comma: ',',
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT,
};
const MODIFIERS = new Set(['Shift', 'Control', 'Alt']);

function keyOf(name) {
  if (KEYS[name] !== undefined) return KEYS[name];
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for '${name}'`);
}

// ----- the Playwright-like objects -----

class Locator {
  constructor(page, steps) {
    this.page = page;
    this.steps = steps;
  }

  getByRole(role, { name, exact = false } = {}) {
    return new Locator(this.page, [...this.steps, { role, name, exact }]);
  }

  // The elements of the chain of steps, in document order, or only the
  // first (`one`): each step's elements found by the driver (by CSS) in the
  // one element the step before found, and for a role, those shown whose
  // role and accessible name, as the driver computes them, are the ones
  // asked for (matched as Playwright matches them).
  async #find(one) {
    const { driver } = this.page;
    let scope = driver;
    for (const [index, { css = '*', role, name, exact }] of this.steps.entries()) {
      let found = await scope.findElements(By.css(css));
      const last = index === this.steps.length - 1;
      if (role !== undefined) {
        const matching = [];
        for (const element of await driver.executeScript(SHOWN, ...found)) {
          if (one && last && matching.length === 1) break;
          if (await roleOf(element) !== role) continue;
          if (name !== undefined) {
            const have = normal(await element.getAccessibleName());
            const want = normal(name);
            if (exact ? have !== want : !have.toLowerCase().includes(want.toLowerCase())) continue;
          }
          matching.push(element);
        }
        found = matching;
      }
      if (last || found.length === 0) return one ? found.slice(0, 1) : found;
      if (found.length > 1) throw new Error(`${JSON.stringify(this.steps)}: step ${index} finds more than one element`);
      [scope] = found;
    }
    return [];
  }

  // The function run on the elements found, or on the first (`one`, waiting
  // for one to exist); asked anew where an element found went from the page
  // before the function ran.
  async #call(f, arg, one, { timeout = TIMEOUT } = {}) {
    const { answer } = await this.page.until(async () => {
      const elements = await this.#find(one);
      return one && elements.length === 0 ? null
        : { answer: await this.page.call(f, arg, one ? 'one' : 'all', elements) };
    }, timeout, `no element for ${JSON.stringify(this.steps)}`);
    return this.page.settle(answer);
  }

  #run(f, arg, options) { return this.#call(f, arg, true, options); }

  evaluate(f, arg) { return this.#run(f, arg); }

  evaluateAll(f, arg) { return this.#call(f, arg, false); }

  count() { return this.evaluateAll((elements) => elements.length); }

  isVisible() {
    return this.evaluateAll((elements) => elements.length > 0 && (() => {
      const box = elements[0].getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(elements[0]).visibility !== 'hidden';
    })());
  }

  async waitFor({ state = 'visible', timeout = TIMEOUT } = {}) {
    if (state !== 'visible') throw new Error(`waitFor: only 'visible' here, not '${state}'`);
    await this.page.until(() => this.isVisible(), timeout, `${JSON.stringify(this.steps)} not visible`);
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

  boundingBox() {
    return this.#run((e) => {
      const box = e.getBoundingClientRect();
      return box.width === 0 && box.height === 0 ? null : { x: box.x, y: box.y, width: box.width, height: box.height };
    });
  }

  // The point a click goes to: the middle of the element, scrolled into
  // view; unless forced, only once the element there is this one (not
  // covered by another) and it is enabled.
  #target({ force = false, timeout = TIMEOUT } = {}) {
    return this.page.until(() => this.#run((e, forced) => {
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
    }, force, { timeout }), timeout, `${JSON.stringify(this.steps)} cannot take a click`);
  }

  async click(options = {}) {
    const { x, y } = await this.#target(options);
    await this.page.mouse.click(x, y);
  }

  async hover(options = {}) {
    const { x, y } = await this.#target(options);
    await this.page.mouse.move(x, y);
  }

  // The field's text selected and replaced by typing (Playwright inserts
  // it at once, which WebDriver cannot).
  async fill(text) {
    await this.selectText();
    if (text === '') await this.page.keyboard.press('Delete');
    else await this.page.keyboard.type(text);
  }

  async press(key) {
    await this.focus();
    await this.page.keyboard.press(key);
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

  // A key held and let go in two steps, as Playwright's down and up: the
  // driver keeps it pressed between its actions.
  async down(name) { await this.#keys((actions) => actions.keyDown(keyOf(name))); }

  async up(name) { await this.#keys((actions) => actions.keyUp(keyOf(name))); }

  async #keys(add) {
    await add(this.page.driver.actions({ async: true })).perform();
    await this.page.afterInput();
  }

  async type(text) {
    let actions = this.page.driver.actions({ async: true });
    for (const char of text) actions = actions.keyDown(char).keyUp(char);
    await actions.perform();
    await this.page.afterInput();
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

// The clock the test server's script holds in the page (see
// tests/web/harness.mjs, which serves the site with it).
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
    this.violations = [];
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.clock = new Clock(this);
    this.clockHeld = false;
    this.pointer = { x: 0, y: 0 };
  }

  isClosed() { return this.contextObject.driver === null; }

  on() {}  // the page's errors arrive with every answer from the page instead

  locator(css) { return new Locator(this, [{ css }]); }

  getByRole(role, options) { return new Locator(this, []).getByRole(role, options); }

  // A string is a script of statements, run for what it does.
  call(f, arg, mode, elements = []) {
    const source = typeof f === 'function' ? f.toString() : `() => {\n${f}\n}`;
    return this.driver.executeAsyncScript(runner(source), arg === undefined ? null : arg, mode, ...elements);
  }

  settle(answer) {
    this.errors.push(...answer.errors.map((text) => new Error(text)));
    this.violations.push(...answer.violations);
    if (answer.error !== undefined) throw new Error(answer.error);
    return answer.value;
  }

  // The condition's first true value, asked every 30 ms, through answers
  // lost to a page that unloads or changes as it is asked.
  until(condition, timeout, message) {
    return this.driver.wait(() => condition().catch((error) => {
      if (retryable(error)) return null;
      throw error;
    }), timeout, message, 30);
  }

  async evaluate(f, arg) { return this.settle(await this.call(f, arg, 'page')); }

  waitForFunction(f, arg, { timeout = TIMEOUT } = {}) {
    return this.until(() => this.evaluate(f, arg), timeout, 'waitForFunction: not true');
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

  viewportSize() { return this.contextObject.viewport; }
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

  async close() {
    for (const context of this.contexts) await context.close();
    this.contexts.clear();
  }
}

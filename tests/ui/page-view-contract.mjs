// Runs the view contract's cases on the web page's calculator view, without
// a browser:
//   node --no-warnings tests/ui/page-view-contract.mjs PROGRAM.wasm SITE/index.html
// PROGRAM is the contract's test program (PageViewContractTest.cpp), which
// holds the page module's own C++ (its bridge and view). The page's side is
// the page's own script, unchanged: bridge.js marshals the module's calls,
// view.js carries them out, controls.js and text-entry.js (through the key
// order of keys.js) carry the user's clicks and keys to the form. Under it lies the page's markup as the site
// writes it, parsed into a small fake document; and a fake browser of the
// few behaviours the script leaves to it: the fields' maximum length
// against the user, the insertion of accepted text, focus.
import { readFileSync } from 'node:fs';
import process from 'node:process';
import { WASI } from 'node:wasi';

// GoogleTest's flags come from the environment (GTEST_FILTER and the rest).
const [program, pagePath] = process.argv.slice(2);
if (!program || !pagePath) {
  console.error('usage: page-view-contract.mjs PROGRAM.wasm SITE/index.html');
  process.exit(2);
}
const markup = readFileSync(pagePath, 'utf8');

// ----- the fake document -----

const listenersOf = new WeakMap();

class FakeNode {
  constructor(tag = '') {
    this.tagName = tag.toUpperCase();
    this.parentNode = null;
    this.childNodes = [];
    this.attributes = new Map();
  }

  getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
  hasAttribute(name) { return this.attributes.has(name); }
  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  removeAttribute(name) { this.attributes.delete(name); }

  get hidden() { return this.hasAttribute('hidden'); }
  set hidden(hide) { if (hide) this.setAttribute('hidden', ''); else this.removeAttribute('hidden'); }
  get id() { return this.getAttribute('id') ?? ''; }
  get tabIndex() { return Number(this.getAttribute('tabindex') ?? 0); }
  set tabIndex(index) { this.setAttribute('tabindex', index); }
  get dataset() {
    const data = {};
    for (const [name, value] of this.attributes) {
      if (name.startsWith('data-')) data[name.slice(5).replace(/-(\w)/g, (_, c) => c.toUpperCase())] = value;
    }
    return data;
  }

  get textContent() {
    return this.childNodes.map((child) => (typeof child === 'string' ? child : child.textContent)).join('');
  }
  set textContent(text) {
    this.childNodes = text === '' ? [] : [String(text)];
  }

  append(child) {
    if (typeof child !== 'string') child.parentNode = this;
    this.childNodes.push(child);
  }
  *elements() {
    for (const child of this.childNodes) {
      if (typeof child === 'string') continue;
      yield child;
      yield* child.elements();
    }
  }
  contains(other) {
    for (let node = other; node !== null; node = node.parentNode) if (node === this) return true;
    return false;
  }
  // Selectors of tags and [attribute]s, comma-separated: all the script asks.
  matches(selectors) {
    return selectors.split(',').map((s) => s.trim()).some((selector) => {
      const attribute = /^\[([\w-]+)\]$/.exec(selector);
      return attribute ? this.hasAttribute(attribute[1]) : this.tagName === selector.toUpperCase();
    });
  }
  closest(selectors) {
    for (let node = this; node instanceof FakeNode && node.tagName !== ''; node = node.parentNode) {
      if (node.matches(selectors)) return node;
    }
    return null;
  }
  querySelectorAll(selectors) { return [...this.elements()].filter((element) => element.matches(selectors)); }

  addEventListener(type, listener, options = false) {
    const capture = options === true || options?.capture === true;
    if (!listenersOf.has(this)) listenersOf.set(this, []);
    listenersOf.get(this).push({ type, listener, capture });
  }

  focus() {
    const shown = this.closest('[hidden]') === null;
    const focusable = this.tagName === 'INPUT' || this.tagName === 'TEXTAREA' || this.tagName === 'BUTTON'
      || this.hasAttribute('tabindex');
    if (shown && focusable) document.activeElement = this;
  }
}

class FakeInput extends FakeNode {
  #value = '';
  constructor(tag) {
    super(tag);
    this.selectionStart = 0;
    this.selectionEnd = 0;
  }
  // Set by the script, a value keeps no maximum length, as in a browser.
  get value() { return this.#value; }
  set value(text) {
    this.#value = String(text);
    this.selectionStart = this.selectionEnd = this.#value.length;
  }
  get readOnly() { return this.hasAttribute('readonly'); }
  get maxLength() { return this.hasAttribute('maxlength') ? Number(this.getAttribute('maxlength')) : -1; }
  setRangeText(text, start, end) {
    this.value = this.#value.slice(0, start) + text + this.#value.slice(end);
    this.selectionStart = this.selectionEnd = start + text.length;
  }
}

// An event's way: capture from the window down, the target, bubbling up.
function dispatch(target, properties) {
  let stopped = false;
  const event = {
    target,
    defaultPrevented: false,
    isComposing: false,
    ctrlKey: false,
    metaKey: false,
    ...properties,
    preventDefault() { this.defaultPrevented = true; },
    stopPropagation() { stopped = true; },
  };
  const path = [];
  for (let node = target; node !== null; node = node.parentNode) path.push(node);
  path.push(fakeWindow);
  const run = (node, phase) => {
    for (const { type, listener, capture } of listenersOf.get(node) ?? []) {
      if (stopped || type !== event.type) continue;
      if ((phase === 'capture' && !capture) || (phase === 'bubble' && capture)) continue;
      listener.call(node, event);
    }
  };
  for (const node of path.slice(1).reverse()) run(node, 'capture');
  run(target, 'target');
  for (const node of path.slice(1)) run(node, 'bubble');
  return event;
}

const voidTags = new Set(['area', 'br', 'hr', 'img', 'input', 'link', 'meta', 'source', 'wbr']);
const rawTextTags = new Set(['textarea', 'script', 'style']);

function decode(text) {
  return text.replace(/&(#x[\da-f]+|#\d+|amp|lt|gt|quot|apos);/gi, (_, name) => {
    if (name[0] === '#') return String.fromCodePoint(Number(name[1] === 'x' || name[1] === 'X' ? `0${name.slice(1)}` : name.slice(1)));
    return { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" }[name.toLowerCase()];
  });
}

// The document of the page's markup: its body's elements, as the site
// writes them.
function parse(html) {
  const root = new FakeNode('');
  const body = new FakeNode('body');
  root.append(body);
  const start = html.search(/<body[\s>]/i);
  const source = html.slice(html.indexOf('>', start) + 1, html.search(/<\/body>/i));
  const token = /<!--[\s\S]*?-->|<\/([\w-]+)\s*>|<([\w-]+)((?:\s+[^\s=>/]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+))?)*)\s*\/?>|[^<]+/g;
  const attribute = /([^\s=>/]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g;
  let open = body;
  for (let match; (match = token.exec(source)) !== null;) {
    const [whole, closing, tag, attributes] = match;
    if (whole.startsWith('<!--')) continue;
    if (closing !== undefined) {
      const name = closing.toUpperCase();
      let node = open;
      while (node !== body && node.tagName !== name) node = node.parentNode;
      if (node !== body) open = node.parentNode;
      continue;
    }
    if (tag === undefined) {
      open.append(decode(whole));
      continue;
    }
    const name = tag.toLowerCase();
    const element = name === 'input' || name === 'textarea' ? new FakeInput(name) : new FakeNode(name);
    for (const [, key, double, single, bare] of (attributes ?? '').matchAll(attribute)) {
      element.setAttribute(key.toLowerCase(), decode(double ?? single ?? bare ?? ''));
    }
    if (name === 'input') element.value = element.getAttribute('value') ?? '';
    open.append(element);
    if (rawTextTags.has(name)) {
      const end = source.toLowerCase().indexOf(`</${name}`, token.lastIndex);
      const text = decode(source.slice(token.lastIndex, end));
      if (element instanceof FakeInput) element.value = text;
      else element.append(text);
      token.lastIndex = source.indexOf('>', end) + 1;
    } else if (!voidTags.has(name)) {
      open = element;
    }
  }
  const fake = root;
  fake.body = body;
  fake.activeElement = body;
  fake.getElementById = (id) => [...body.elements()].find((element) => element.id === id) ?? null;
  return fake;
}

// ----- the fake browser -----

let document;
let fakeWindow;
const page = { messages: [], beeps: 0, controls: [] };

globalThis.HTMLInputElement = FakeInput;
globalThis.HTMLTextAreaElement = class {};
// The beep's tone: each one started is a beep.
globalThis.AudioContext = class {
  destination = {};
  currentTime = 0;
  createOscillator() {
    return { frequency: { value: 0 }, connect: (node) => node, start: () => { page.beeps += 1; }, stop() {} };
  }
  createGain() { return { gain: { value: 0 }, connect: (node) => node }; }
};
// Nothing of the page's script here reads a selection but the one left by
// a field losing the focus, which the fake never reports.
globalThis.getSelection = () => ({ anchorNode: null, anchorOffset: 0, removeAllRanges() {} });

// Text inserted as the browser does after an uncancelled beforeinput: in
// place of the selection, cut to the field's maximum length; an input
// event follows where anything changed.
function insert(field, text) {
  const room = field.maxLength < 0 ? Infinity
    : field.maxLength - (field.value.length - (field.selectionEnd - field.selectionStart));
  const kept = text.slice(0, Math.max(room, 0));
  if (kept === '' && field.selectionStart === field.selectionEnd) return;
  field.setRangeText(kept, field.selectionStart, field.selectionEnd);
  dispatch(field, { type: 'input', inputType: 'insertText', data: kept });
}

const keyNames = { '\b': 'Backspace', '\t': 'Tab' };

// One key press on the field, as a browser delivers it.
function typeKey(field, key) {
  const keyDown = dispatch(field, { type: 'keydown', key: keyNames[key] ?? key });
  if (keyDown.defaultPrevented || key === '\t' || field.readOnly) return;
  if (key === '\b') {
    if (field.value === '') return;
    const before = dispatch(field, { type: 'beforeinput', inputType: 'deleteContentBackward', data: null });
    if (before.defaultPrevented) return;
    if (field.selectionStart === field.selectionEnd) field.selectionStart -= 1;
    field.setRangeText('', field.selectionStart, field.selectionEnd);
    dispatch(field, { type: 'input', inputType: 'deleteContentBackward', data: null });
    return;
  }
  const before = dispatch(field, { type: 'beforeinput', inputType: 'insertText', data: key });
  if (!before.defaultPrevented) insert(field, key);
}

// Ctrl+V over the whole text, as a person pastes into a field.
function paste(field, text) {
  field.focus();
  field.selectionStart = 0;
  field.selectionEnd = field.value.length;
  const keyDown = dispatch(field, { type: 'keydown', key: 'v', ctrlKey: true });
  if (keyDown.defaultPrevented || field.readOnly) return;
  const before = dispatch(field, { type: 'beforeinput', inputType: 'insertFromPaste', data: text });
  if (!before.defaultPrevented) insert(field, text);
}

// A press of the mouse on the control: it takes the focus, then the click.
function click(control) {
  control.focus();
  dispatch(control, { type: 'click' });
}

// ----- the page's script over it -----

const pageScript = (name) => new URL(`../../web/page/${name}`, import.meta.url);
const { Sumora } = await import(pageScript('bridge.js'));
const { calculatorView } = await import(pageScript('view.js'));
const { calculatorControls } = await import(pageScript('controls.js'));
const { keyOrder } = await import(pageScript('keys.js'));
const { textEntry } = await import(pageScript('text-entry.js'));

const sumora = new Sumora();
let view = null;

// A fresh page for each case: its calculator window's part wired as main.js
// wires it, the window up (main.js shows it after the splash), and each
// message recorded where the page would open its box.
function resetPage() {
  document = parse(markup);
  globalThis.document = document;
  fakeWindow = new FakeNode('');
  globalThis.window = fakeWindow;
  page.messages = [];
  page.beeps = 0;
  page.controls = [];
  for (const element of document.querySelectorAll('[data-control]')) page.controls[Number(element.dataset.control)] = element;
  const keys = keyOrder(fakeWindow);
  const controls = calculatorControls({ sumora, keys, openInformation() {} });
  textEntry({ sumora, keys });
  view = calculatorView({
    sumora,
    updateRadioTabStop: controls.updateTabStop,
    showMessage: (text) => page.messages.push(text),
  });
  document.getElementById('MainWnd').hidden = false;
}

// ----- the test program -----

const testFlags = Object.fromEntries(Object.entries(process.env).filter(([name]) => name.startsWith('GTEST_')));
const wasi = new WASI({ version: 'preview1', args: [program], env: testFlags, returnOnExit: true });
let instance = null;
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const memory = () => new Uint8Array(instance.exports.memory.buffer);
const textAt = (pointer, length) => decoder.decode(memory().subarray(pointer, pointer + length));
const writeText = (text, buffer, capacity) => {
  const encoded = encoder.encode(text);
  memory().set(encoded.subarray(0, Math.min(capacity, encoded.length)), buffer);
  return encoded.length;
};
const control = (code) => page.controls[code];

const probes = {
  reset: resetPage,
  visible: (code) => (control(code).hidden ? 0 : 1),
  value: (code) => (control(code).getAttribute('aria-checked') === 'true' ? 1 : 0),
  focus: () => page.controls.indexOf(document.activeElement),
  messageCount: () => page.messages.length,
  beeps: () => page.beeps,
  message: (index, buffer, capacity) => writeText(page.messages[index], buffer, capacity),
  announcement: (buffer, capacity) => writeText(document.getElementById('announcement').textContent, buffer, capacity),
  resultDescription: (buffer, capacity) =>
    writeText(document.getElementById('pEdit').getAttribute('aria-description') ?? '', buffer, capacity),
  accessibleName: (code, buffer, capacity) =>
    writeText(control(code).getAttribute('aria-label') ?? control(code).textContent, buffer, capacity),
  type: (code, key, length) => typeKey(control(code), textAt(key, length)),
  paste: (code, text, length) => paste(control(code), textAt(text, length)),
  click: (code) => click(control(code)),
};

// bridge.js loads the page's module by fetching it and instantiating it
// with its own imports, then initialises it. Here the module is the test
// program: its imports get node's WASI, for the test's output, in place of
// the page's stubs, and the probes besides; its initialisation is WASI's.
const bytes = readFileSync(program);
globalThis.fetch = async () => new Response(bytes, { headers: { 'Content-Type': 'application/wasm' } });
WebAssembly.instantiateStreaming = async (response, imports) => {
  const module = await WebAssembly.compile(await (await response).arrayBuffer());
  instance = await WebAssembly.instantiate(module,
    { ...imports, wasi_snapshot_preview1: wasi.wasiImport, test_page: probes });
  return { module, instance: { exports: { ...instance.exports, _initialize: () => wasi.initialize(instance) } } };
};
// Each case's page has a view of its own; the module keeps the one it was
// loaded with.
const currentView = new Proxy({}, { get: (_, name) => (...args) => view[name](...args) });
await sumora.load('sumora.wasm', currentView);
process.exitCode = instance.exports.run_tests();

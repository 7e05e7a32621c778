// Runs the view contract's cases (tests/support/ViewContract.h) on the web
// page's calculator view, in a real DOM under node:
//   node --no-warnings tests/web/view-contract.mjs PROGRAM.wasm SITE/index.html
// PROGRAM is the contract's test program (PageViewContractTest.cpp), which
// holds the page module's own C++ (its bridge and view). The page's side is
// the page's own script, unchanged: bridge.js marshals the module's calls,
// view.js carries them out, controls.js and text-entry.js (through the key
// order of keys.js) carry the user's clicks and keys to the form. They run
// on jsdom's document of the site's index.html, fresh for each case: its
// HTML parser, event dispatch (capture, target, bubble), focus and `hidden`
// are the DOM's own, and accessible names are computed by
// dom-accessibility-api.
//
// jsdom renders nothing and so performs no default action of a user's
// input. What a browser does after an uncancelled event is imitated here,
// and no more: a press focuses what it lands on, a key inserts or deletes
// text (within the field's maxlength), Ctrl+A selects and Ctrl+V pastes;
// and an element that is not rendered (it or a box around it is hidden)
// takes no focus. Each user's step sends the events a browser sends, in its
// order, through the DOM's dispatch.
import { readFileSync } from 'node:fs';
import process from 'node:process';
import { WASI } from 'node:wasi';

// The globals that are node's own, before any page lends it its window's.
const nodeGlobals = new Set(Object.getOwnPropertyNames(globalThis));

let JSDOM;
let VirtualConsole;
let computeAccessibleName;
let computeAccessibleDescription;
try {
  ({ JSDOM, VirtualConsole } = await import('jsdom'));
  ({ computeAccessibleName, computeAccessibleDescription } = await import('dom-accessibility-api'));
} catch (error) {
  console.error(`${error.message}\nThe page's test packages are missing (package.json at the top of the tree): tools/install-deps.sh test installs them.`);
  process.exit(1);
}

// GoogleTest's flags come from the environment (GTEST_FILTER and the rest).
const [program, pagePath] = process.argv.slice(2);
if (!program || !pagePath) {
  console.error('usage: view-contract.mjs PROGRAM.wasm SITE/index.html');
  process.exit(2);
}
const markup = readFileSync(pagePath, 'utf8');

// ----- the page -----

const page = { dom: null, messages: [], beeps: 0, controls: [], uncaught: [] };
const current = () => page.dom.window;

// What the page logs goes to the output. An exception that a listener of
// the page's let escape, which the DOM reports and goes on past as a
// browser does, is kept and thrown once the user's step is over: it ends
// the run within the case that caused it.
const virtualConsole = new VirtualConsole().sendTo(console, { omitJSDOMErrors: true });
virtualConsole.on('jsdomError', (error) => {
  if (error.type === 'unhandled exception') page.uncaught.push(error.detail ?? error);
  else console.error(error);
});
const step = (action) => (...args) => {
  action(...args);
  const [error] = page.uncaught.splice(0);
  if (error !== undefined) throw error;
};

// Rendered: neither it nor a box around it is hidden (the page hides by
// the attribute alone).
const rendered = (element) => element.closest('[hidden]') === null;

// The page's scripts are written for a browser's global scope: each name
// the window has and node's global lacks (document, HTMLInputElement,
// getSelection ...) reads from the current case's window.
let lent = false;
function lendGlobals(window) {
  if (lent) return;
  lent = true;
  for (const name of Object.getOwnPropertyNames(window)) {
    if (nodeGlobals.has(name)) continue;
    Object.defineProperty(globalThis, name, {
      configurable: true,
      get() {
        const value = current()[name];
        // A method called as a bare global still needs its window.
        return typeof value === 'function' && /^[a-z]/.test(name) ? value.bind(current()) : value;
      },
    });
  }
}

// The audio device: each tone started is a beep.
function audioContext() {
  return class AudioContext {
    destination = {};
    currentTime = 0;
    createOscillator() {
      return { frequency: { value: 0 }, connect: (node) => node, start: () => { page.beeps += 1; }, stop() {} };
    }
    createGain() { return { gain: { value: 0 }, connect: (node) => node }; }
  };
}

function newDocument() {
  page.dom?.window.close();
  page.dom = new JSDOM(markup, { virtualConsole });
  const { window } = page.dom;
  window.AudioContext = audioContext();
  // A browser focuses nothing that it does not render.
  const focus = window.HTMLElement.prototype.focus;
  window.HTMLElement.prototype.focus = function focusIfRendered(options) {
    if (rendered(this)) focus.call(this, options);
  };
  lendGlobals(window);
  return window.document;
}

// ----- a user at it, as a browser delivers the user's input -----

const bubbling = { bubbles: true, cancelable: true, composed: true };
// Dispatched: true unless a listener cancelled it.
const send = (target, Type, type, properties = {}) =>
  target.dispatchEvent(new (current()[Type])(type, { ...bubbling, view: current(), ...properties }));

const isTextField = (element) => element.tagName === 'INPUT' || element.tagName === 'TEXTAREA';
const isEditable = (element) => isTextField(element) && !element.readOnly && !element.disabled;

// Text the user gives the field: beforeinput, then unless it was cancelled
// the browser's insertion in place of the selection, no longer than the
// field's maxlength leaves room for (in UTF-16 units, as maxlength counts),
// then input where anything changed.
function insert(field, text, inputType) {
  if (!send(field, 'InputEvent', 'beforeinput', { inputType, data: text })) return;
  const { selectionStart: start, selectionEnd: end } = field;
  const room = field.maxLength < 0 ? Infinity : field.maxLength - (field.value.length - (end - start));
  const kept = text.slice(0, Math.max(room, 0));
  if (kept === '' && start === end) return;
  field.setRangeText(kept, start, end, 'end');
  send(field, 'InputEvent', 'input', { cancelable: false, inputType, data: kept });
}

function deleteBackward(field) {
  let { selectionStart: start, selectionEnd: end } = field;
  if (start === end) {
    if (start === 0) return;  // nothing before the caret: no edit begins
    start -= /[\uDC00-\uDFFF]/.test(field.value[start - 1]) && start > 1 ? 2 : 1;
  }
  const inputType = 'deleteContentBackward';
  if (!send(field, 'InputEvent', 'beforeinput', { inputType, data: null })) return;
  field.setRangeText('', start, end, 'end');
  send(field, 'InputEvent', 'input', { cancelable: false, inputType, data: null });
}

// One key pressed and let go where the focus is: keydown, keypress for a
// key that gives a character, the key's default unless either was
// cancelled, keyup.
function press(key, defaultAction, modifiers = {}) {
  const { document } = current();
  const target = document.activeElement ?? document.body;
  const init = { key, ...modifiers };
  let proceed = send(target, 'KeyboardEvent', 'keydown', init);
  if (proceed && [...key].length === 1 && !modifiers.ctrlKey) proceed = send(target, 'KeyboardEvent', 'keypress', init);
  if (proceed) defaultAction(target);
  send(document.activeElement ?? document.body, 'KeyboardEvent', 'keyup', init);
}

// The field takes the focus first, as a user would give it, if it has not.
function focusField(field) {
  if (current().document.activeElement !== field) field.focus();
}

// One key into the field: a character, or "\b" for Backspace.
function typeKey(field, key) {
  focusField(field);
  if (key === '\b') {
    press('Backspace', (target) => { if (isEditable(target)) deleteBackward(target); });
  } else if (key === '\t') {
    // Tab's default, the move to the next control in the tab order, is a
    // layout's: no case may count on it here.
    throw new Error('Tab is not a key this driver imitates');
  } else {
    press(key, (target) => { if (isEditable(target)) insert(target, key, 'insertText'); });
  }
}

// Ctrl+A, then Ctrl+V: the text pasted over the field's whole text. Between
// the key and the insertion the browser fires paste at the focused element
// (jsdom has no ClipboardEvent: a plain event, carrying the text).
function paste(field, text) {
  focusField(field);
  press('a', (target) => { if (isTextField(target)) target.select(); }, { ctrlKey: true });
  press('v', (target) => {
    const event = new (current().Event)('paste', bubbling);
    const types = ['text/plain'];
    event.clipboardData = { types, getData: (type) => (types.includes(type) ? text : '') };
    if (target.dispatchEvent(event) && isEditable(target)) insert(target, text, 'insertFromPaste');
  }, { ctrlKey: true });
}

// A press of the mouse on the control and its release there: mousedown,
// whose default focuses the nearest element that takes the focus (or
// leaves none focused), mouseup, click. jsdom has no PointerEvent: no
// pointer events go first.
function click(control) {
  const { document } = current();
  const mouse = { button: 0, buttons: 1, detail: 1 };
  if (send(control, 'MouseEvent', 'mousedown', mouse)) {
    let taker = control;
    for (; taker !== null; taker = taker.parentElement) {
      taker.focus();
      if (document.activeElement === taker) break;
    }
    if (taker === null) document.activeElement?.blur();
  }
  send(control, 'MouseEvent', 'mouseup', { ...mouse, buttons: 0 });
  send(control, 'MouseEvent', 'click', { ...mouse, buttons: 0 });
}

// ----- the page's script over it -----

const pageScript = (name) => import(new URL(`../../web/page/${name}`, import.meta.url));
const pageModules = await Promise.all(['bridge.js', 'view.js', 'controls.js', 'keys.js', 'text-entry.js'].map(pageScript));
const [{ Sumora }, { calculatorView }, { calculatorControls }, { keyOrder }, { textEntry }] = pageModules;

const sumora = new Sumora();
let view = null;

// A fresh page for each case: its calculator window's part wired as main.js
// wires it, the window up (main.js shows it after the splash), and each
// message recorded where the page would open its box.
function resetPage() {
  const document = newDocument();
  page.messages = [];
  page.beeps = 0;
  page.controls = [];
  page.uncaught = [];
  for (const element of document.querySelectorAll('[data-control]')) page.controls[Number(element.dataset.control)] = element;
  const keys = keyOrder(current());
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
const byId = (id) => current().document.getElementById(id);

const probes = {
  reset: resetPage,
  visible: (code) => (rendered(control(code)) ? 1 : 0),
  value: (code) => (control(code).getAttribute('aria-checked') === 'true' ? 1 : 0),
  focus: () => page.controls.indexOf(current().document.activeElement),
  messageCount: () => page.messages.length,
  beeps: () => page.beeps,
  message: (index, buffer, capacity) => writeText(page.messages[index], buffer, capacity),
  announcement: (buffer, capacity) => writeText(byId('announcement').textContent, buffer, capacity),
  resultDescription: (buffer, capacity) => writeText(computeAccessibleDescription(byId('pEdit')), buffer, capacity),
  // The name it carries, whether shown or not, as a hidden widget keeps its
  // own on the desktop.
  accessibleName: (code, buffer, capacity) =>
    writeText(computeAccessibleName(control(code), { hidden: true }), buffer, capacity),
  type: step((code, key, length) => typeKey(control(code), textAt(key, length))),
  paste: step((code, text, length) => paste(control(code), textAt(text, length))),
  click: step((code) => click(control(code))),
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
page.dom?.window.close();

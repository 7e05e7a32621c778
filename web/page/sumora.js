// Sumora in the browser: the page's side of the calculator window, the
// splash and Information windows, the menu bar and the message box. What the
// calculator does is the C++ form in sumora.wasm, the same as on the desktop;
// this file carries the page's events to it and carries out what it asks of
// its view (sumora.wasm imports the functions of `view` below).

const $ = (id) => document.getElementById(id);
const mainWnd = $('MainWnd');
const splashWnd = $('SplashWnd');
const qwindow = $('Qwindow');
const qfld = $('Qfld');
const messageBox = $('MessageBox');

// The controls by code (the order the module counts them in) and by name.
const controls = [];
for (const element of document.querySelectorAll('[data-control]')) controls[Number(element.dataset.control)] = element;
const codeOf = (element) => Number(element.dataset.control);
const fields = ['df1Edit', 'df2Edit', 'zEdit'].map($);
const pEdit = $('pEdit');
const canvas2 = $('Canvas2');
const radios = ['ZBtn', 'TBtn', 'FBtn', 'XBtn'].map($);
const informationText = qfld.value;

const SPLASH_MILLISECONDS = 4000;

// ----- the module -------------------------------------------------------
let exports = null;
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const bytes = () => new Uint8Array(exports.memory.buffer);
const textAt = (pointer, length) => decoder.decode(bytes().subarray(pointer, pointer + length));

// What the form may do to the window (the calculator view).
const view = {
  text(code, buffer, capacity) {
    const encoded = encoder.encode(controls[code].value ?? '');
    bytes().set(encoded.subarray(0, Math.min(capacity, encoded.length)), buffer);
    return encoded.length;
  },
  setText(code, pointer, length) {
    const field = controls[code];
    const text = textAt(pointer, length);
    if (field.value === text) return;
    field.value = text;
    exports.sumora_text_change(code);  // as a user's edit raises it
  },
  setVisible(code, visible) {
    controls[code].hidden = !visible;
    if (controls[code] === pEdit && !visible) withdrawResult();
  },
  setValue(code, selected) {
    controls[code].setAttribute('aria-checked', String(Boolean(selected)));
    updateRadioTabStop();
  },
  setFocus(code) {
    const field = controls[code];
    if (isShown(field)) field.focus();
  },
  showMessage(pointer, length) { showMessage(textAt(pointer, length)); },
  beep() { beep(); },
};

async function loadModule() {
  const response = await fetch('sumora.wasm');
  const module = await WebAssembly.compile(await response.arrayBuffer());
  // The C library's few system calls are never made by the calculator;
  // each answers "not supported" should one be.
  const system = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    if (from === 'wasi_snapshot_preview1') system[name] = () => 52;
  }
  const instance = await WebAssembly.instantiate(module, { sumora: view, wasi_snapshot_preview1: system });
  exports = instance.exports;
  exports._initialize();
}

function action(element) { exports.sumora_action(codeOf(element)); }

// The key's text through the field's filter: true when it is refused (the
// form has beeped).
function refused(field, text) {
  const encoded = encoder.encode(text);
  const buffer = exports.sumora_key_buffer(encoded.length);  // may grow the memory: view it afterwards
  bytes().set(encoded, buffer);
  return exports.sumora_key_down(codeOf(field)) !== 0;
}

// ----- sound ------------------------------------------------------------
let audio = null;

// The system beep: a short tone.
function beep() {
  audio ??= new AudioContext();
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.frequency.value = 880;
  volume.gain.value = 0.15;
  tone.connect(volume).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.08);
}

// ----- windows ----------------------------------------------------------
const isShown = (element) => !element.hidden && element.closest('[hidden]') === null;
let focusBeforeSplash = null;

function hideSplash() {
  if (splashWnd.hidden) return;
  splashWnd.hidden = true;
  if (focusBeforeSplash && isShown(focusBeforeSplash)) focusBeforeSplash.focus();
  focusBeforeSplash = null;
}

function showSplash() {
  if (!splashWnd.hidden) return;
  focusBeforeSplash = document.activeElement;
  splashWnd.hidden = false;
  splashWnd.focus();
}

// The splash's timer: the splash goes and the calculator comes.
async function splashTimer() {
  hideSplash();
  if (exports === null) await moduleLoaded;
  if (!mainWnd.hidden || ended) return;
  mainWnd.hidden = false;
  exports.sumora_open();
  radios[0].focus();
}

// The calculator and Information windows stack as on a desktop: the one
// last pressed or focused is on top. The splash stays above both.
function raise(window) {
  mainWnd.classList.toggle('front', window === mainWnd);
  qwindow.classList.toggle('front', window === qwindow);
}
for (const window of [mainWnd, qwindow]) {
  window.addEventListener('mousedown', () => raise(window), true);
  window.addEventListener('focusin', () => raise(window));
}

// The Information window moves by its title bar, as a window does.
const titleBar = qwindow.querySelector('.titlebar');
titleBar.addEventListener('pointerdown', (event) => {
  if (event.target !== titleBar && event.target.id !== 'QwindowTitle') return;
  const start = { x: event.clientX, y: event.clientY, left: qwindow.offsetLeft, top: qwindow.offsetTop };
  const scale = Number(getComputedStyle(document.documentElement).getPropertyValue('--scale')) || 1;
  titleBar.setPointerCapture(event.pointerId);
  const move = (moved) => {
    qwindow.style.left = `${start.left + (moved.clientX - start.x) / scale}px`;
    qwindow.style.top = `${Math.max(0, start.top + (moved.clientY - start.y) / scale)}px`;
  };
  titleBar.addEventListener('pointermove', move);
  titleBar.addEventListener('pointerup', () => titleBar.removeEventListener('pointermove', move), { once: true });
});

function openInformation() {
  if (qwindow.hidden) {
    qfld.value = informationText;  // a closed window keeps no edits
    qfld.scrollTop = 0;
    qwindow.hidden = false;
  }
  raise(qwindow);
  qfld.focus();
}

function closeInformation() {
  qwindow.hidden = true;
  canvas2.focus();
}

// The message box is modal: Return, Escape or OK close it, and the focus
// goes back where it was.
let focusBeforeMessage = null;
function showMessage(text) {
  focusBeforeMessage = document.activeElement;
  $('MessageText').textContent = text;
  messageBox.showModal();
  $('MessageOK').focus();
}
messageBox.addEventListener('close', () => {
  if (focusBeforeMessage && isShown(focusBeforeMessage)) focusBeforeMessage.focus();
  focusBeforeMessage = null;
});
$('MessageOK').addEventListener('click', () => messageBox.close());
messageBox.addEventListener('keydown', (event) => {
  if (event.key === 'Enter') {
    event.preventDefault();
    messageBox.close();
  }
});

// A page cannot end its browser's tab: Quit closes every window of the
// program, as on the desktop, and the page offers to start it again. An
// installed app's own window closes.
let ended = false;
function quit() {
  if (ended) return;
  ended = true;
  closeMenus(false);
  if (messageBox.open) messageBox.close();
  for (const window of [mainWnd, qwindow, splashWnd]) window.hidden = true;
  for (const field of fields) field.value = '';
  window.close();
  $('Ended').hidden = false;
  $('StartAgain').focus();
}
$('StartAgain').addEventListener('click', () => location.reload());

// ----- the calculator window's controls ---------------------------------
function withdrawResult() {
  $('announcement').textContent = '';
  pEdit.removeAttribute('aria-description');
}

// Screen readers hear the answer without the focus moving ("p .0500,
// two-tailed").
function announceResult() {
  const tail = $('TailText');
  const twoTailed = isShown(tail);
  let summary = `${$('pText').textContent} ${pEdit.value}`;
  if (twoTailed) {
    summary += `, ${tail.textContent}`;
    pEdit.setAttribute('aria-description', tail.textContent);
  }
  $('announcement').textContent = summary;
}

function calculate() {
  action($('CalcBtn'));
  if (isShown(pEdit)) announceResult();
}

// One Tab stop in the test group: the chosen test, or Z before any choice.
function updateRadioTabStop() {
  const chosen = radios.find((radio) => radio.getAttribute('aria-checked') === 'true');
  for (const radio of radios) radio.tabIndex = radio === (chosen ?? radios[0]) ? 0 : -1;
}

function choose(radio) {
  for (const other of radios) other.setAttribute('aria-checked', String(other === radio));
  updateRadioTabStop();
  action(radio);
}

for (const radio of radios) {
  radio.addEventListener('click', () => choose(radio));
  radio.addEventListener('keydown', (event) => {
    if (event.key === ' ') {
      event.preventDefault();
      choose(radio);
      return;
    }
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') event.preventDefault();
    if (step === undefined) return;
    event.preventDefault();
    // The buttons stand in a column: Up and Down reach a neighbour, and
    // choose it once a test is chosen; the choice puts the focus in its
    // first field, as every other route does.
    const next = radios[radios.indexOf(radio) + step];
    if (next === undefined) return;
    if (radios.some((r) => r.getAttribute('aria-checked') === 'true')) choose(next);
    else next.focus();
  });
}
$('CalcBtn').addEventListener('click', calculate);
$('ClearBtn').addEventListener('click', () => action($('ClearBtn')));

canvas2.addEventListener('mousedown', (event) => {
  event.preventDefault();
  openInformation();
});
canvas2.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    event.stopPropagation();
    openInformation();
  }
});

// Return anywhere in the window runs Calculate; a focused push button takes
// it itself.
$('content').addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || event.target.tagName === 'BUTTON' || event.isComposing) return;
  event.preventDefault();
  calculate();
});

// Every route by which text enters a field, decided in one place. Typed
// keys and text an input method commits go through the field's filter
// character by character, as the desktop's keys do: a refused one beeps and
// is left out. Paste, drop, autofill, undo and deletion are the standard
// edit commands, which take the text as it is (the browser keeps the length
// limit); the number is read by the same rules at Calculate.
const composing = new Map();

function insertKept(field, kept, start, end) {
  const room = field.maxLength - (field.value.length - (end - start));
  field.setRangeText(kept.slice(0, Math.max(room, 0)), start, end, 'end');
}

function filtered(field, text) {
  let kept = '';
  for (const character of text) if (!refused(field, character)) kept += character;
  return kept;
}

function onBeforeInput(event) {
  const field = event.target;
  if (event.inputType === 'insertText' && event.data !== null && !pasting) {
    const kept = filtered(field, event.data);
    if (kept === event.data) return;
    event.preventDefault();
    if (kept !== '') {
      insertKept(field, kept, field.selectionStart, field.selectionEnd);
      exports.sumora_text_change(codeOf(field));
    }
  }
}

const isTextField = (element) => element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;

// Text aimed at what is not a text field inserts nothing. A commit that
// arrives while the menu bar or the page itself has the focus is such text:
// the browser would put it in the field the caret was last in, past that
// field's filter. Chromium announces it as beforeinput on a menu title but
// only as the older textInput on the page's body.
for (const type of ['beforeinput', 'textInput']) {
  document.addEventListener(type, (event) => {
    if (!isTextField(event.target)) event.preventDefault();
  }, true);
}

for (const field of fields) {
  field.addEventListener('beforeinput', onBeforeInput);
  field.addEventListener('input', (event) => {
    if (!event.isComposing) exports.sumora_text_change(codeOf(field));
  });
  field.addEventListener('compositionstart', () => {
    composing.set(field, { value: field.value, start: field.selectionStart, end: field.selectionEnd });
  });
  field.addEventListener('compositionend', (event) => {
    const before = composing.get(field);
    composing.delete(field);
    if (before === undefined) return;
    const kept = filtered(field, event.data ?? '');
    if (kept !== event.data) {
      field.value = before.value;
      insertKept(field, kept, before.start, before.end);
    }
    if (field.value !== before.value) exports.sumora_text_change(codeOf(field));
  });
}

// The read-only result takes no text, but its filter still answers a
// refused key with a beep.
pEdit.addEventListener('keydown', (event) => {
  if ([...event.key].length !== 1 || event.ctrlKey || event.metaKey) return;
  refused(pEdit, event.key);
});

// ----- the menu bar -----------------------------------------------------
const menuBar = $('Menu');
const titles = [...menuBar.querySelectorAll('[aria-haspopup]')];
let focusBeforeMenu = null;  // the control the edit commands act on

const popupOf = (title) => title.nextElementSibling;
const itemsOf = (title) => [...popupOf(title).querySelectorAll('[role="menuitem"]')];
const isEditable = (element) => isTextField(element) && !element.readOnly && isShown(element);
const hasSelection = (element) => isTextField(element) && element.selectionStart !== element.selectionEnd;

// Which entries can act now, on the control that had the focus.
function refreshEnabledStates() {
  const target = focusBeforeMenu;
  const editable = isEditable(target);
  const enabled = {
    FileQuit: true,
    EditUndo: editable,
    EditCut: editable && hasSelection(target),
    EditCopy: hasSelection(target),
    EditPaste: editable,
    EditClear: editable && hasSelection(target),
    // About belongs to the calculator window: enabled while it is active.
    About: target !== null && mainWnd.contains(target) && isShown(mainWnd),
  };
  for (const [name, on] of Object.entries(enabled)) $(name)?.setAttribute('aria-disabled', String(!on));
}

function openMenu(title, focusItem) {
  if (focusBeforeMenu === null) {
    const active = document.activeElement;
    focusBeforeMenu = active && !menuBar.contains(active) ? active : null;
  }
  for (const other of titles) if (other !== title) closeMenu(other);
  refreshEnabledStates();
  title.setAttribute('aria-expanded', 'true');
  popupOf(title).hidden = false;
  if (focusItem) itemsOf(title)[0]?.focus();
  else title.focus();
}

function closeMenu(title) {
  title.setAttribute('aria-expanded', 'false');
  popupOf(title).hidden = true;
}

function closeMenus(restoreFocus) {
  for (const title of titles) closeMenu(title);
  const back = focusBeforeMenu;
  focusBeforeMenu = null;
  if (restoreFocus && back && isShown(back)) back.focus();
  else if (restoreFocus && menuBar.contains(document.activeElement)) document.activeElement.blur();
}

function focusMenuBar() {
  const active = document.activeElement;
  focusBeforeMenu = active && !menuBar.contains(active) ? active : null;
  titles[0].focus();
}

async function runCommand(item) {
  if (item.getAttribute('aria-disabled') === 'true') return;
  const target = focusBeforeMenu;
  closeMenus(true);
  switch (item.id) {
    case 'FileQuit': return quit();
    case 'About': return showSplash();
    case 'EditUndo': return void document.execCommand('undo');
    case 'EditCut': return void document.execCommand('cut');
    case 'EditCopy': return void document.execCommand('copy');
    case 'EditClear': return void document.execCommand('delete');
    case 'EditPaste': return paste(target);
    default: return undefined;
  }
}

// Paste from the menu: the clipboard's text, as Ctrl+V brings it.
let pasting = false;
async function paste(target) {
  let text;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    return;  // the browser did not let the page read the clipboard
  }
  if (!isEditable(target) || text === '') return;
  target.focus();
  pasting = true;
  try {
    document.execCommand('insertText', false, text);
  } finally {
    pasting = false;
  }
}

for (const title of titles) {
  title.addEventListener('mousedown', (event) => {
    event.preventDefault();
    if (title.getAttribute('aria-expanded') === 'true') closeMenus(true);
    else openMenu(title, false);
  });
  for (const item of itemsOf(title)) {
    item.addEventListener('mousedown', (event) => event.preventDefault());
    item.addEventListener('click', () => runCommand(item));
    item.addEventListener('mouseenter', () => item.focus());
  }
}
menuBar.addEventListener('mouseover', (event) => {
  const title = event.target.closest('[aria-haspopup]');
  const open = titles.find((t) => t.getAttribute('aria-expanded') === 'true');
  if (title && open && title !== open) openMenu(title, false);
});

menuBar.addEventListener('keydown', (event) => {
  const title = titles.find((t) => t === event.target || popupOf(t).contains(event.target));
  if (title === undefined) return;
  const inPopup = event.target !== title;
  const items = itemsOf(title);
  const index = titles.indexOf(title);
  const neighbour = (step) => titles[(index + step + titles.length) % titles.length];
  switch (event.key) {
    case 'ArrowRight':
    case 'ArrowLeft': {
      const next = neighbour(event.key === 'ArrowRight' ? 1 : -1);
      if (inPopup || title.getAttribute('aria-expanded') === 'true') openMenu(next, inPopup);
      else next.focus();
      break;
    }
    case 'ArrowDown':
    case 'ArrowUp':
      if (!inPopup) {
        openMenu(title, true);
        if (event.key === 'ArrowUp') items.at(-1)?.focus();
      } else {
        const step = event.key === 'ArrowDown' ? 1 : -1;
        items[(items.indexOf(event.target) + step + items.length) % items.length].focus();
      }
      break;
    case 'Home':
    case 'End':
      if (inPopup) (event.key === 'Home' ? items[0] : items.at(-1)).focus();
      break;
    case 'Enter':
    case ' ':
      if (inPopup) runCommand(event.target);
      else openMenu(title, true);
      break;
    case 'Escape':
      if (inPopup) {
        closeMenu(title);
        title.focus();
      } else {
        closeMenus(true);
      }
      break;
    case 'Tab':
      closeMenus(true);
      break;
    default:
      return;
  }
  event.preventDefault();
  event.stopPropagation();
});

// A press anywhere else closes an open menu.
document.addEventListener('mousedown', (event) => {
  if (!menuBar.contains(event.target) && titles.some((t) => t.getAttribute('aria-expanded') === 'true')) {
    closeMenus(false);
  }
}, true);

// ----- keys for the whole program ---------------------------------------
let altAlone = false;
document.addEventListener('keydown', (event) => {
  if (ended) return;
  // A key on the splash only dismisses it.
  if (!splashWnd.hidden) {
    event.preventDefault();
    event.stopPropagation();
    hideSplash();
    return;
  }
  altAlone = event.key === 'Alt';
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'q') {
    event.preventDefault();
    event.stopPropagation();
    quit();
  } else if (event.key === 'F10' && !event.shiftKey && isShown(mainWnd)) {
    event.preventDefault();
    focusMenuBar();
  }
}, true);
// Alt pressed and let go alone goes to the menu bar, as on the desktop.
document.addEventListener('keyup', (event) => {
  if (event.key === 'Alt' && altAlone && isShown(mainWnd) && !messageBox.open) {
    event.preventDefault();
    if (menuBar.contains(document.activeElement)) closeMenus(true);
    else focusMenuBar();
  }
  altAlone = false;
}, true);

splashWnd.addEventListener('mousedown', (event) => {
  event.preventDefault();
  hideSplash();
});
qwindow.querySelector('.close').addEventListener('click', closeInformation);

// ----- the screen -------------------------------------------------------
// The windows keep their layout and scale down evenly to fit a smaller
// viewport.
const STAGE_WIDTH = 602;   // the calculator window and its border
const STAGE_HEIGHT = 426;  // its menu bar, content and border
function fit() {
  // Rounded down, so that no part of a pixel sticks out.
  const scale = Math.floor(Math.min(1, window.innerWidth / STAGE_WIDTH, window.innerHeight / STAGE_HEIGHT) * 1000) / 1000;
  document.documentElement.style.setProperty('--scale', String(scale));
}
window.addEventListener('resize', fit);
fit();

// ----- start ------------------------------------------------------------
const moduleLoaded = loadModule();
splashWnd.focus();
setTimeout(() => { if (!ended) splashTimer(); }, SPLASH_MILLISECONDS);
updateRadioTabStop();

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

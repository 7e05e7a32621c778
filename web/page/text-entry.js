// Every route by which text enters a field, decided in one place. Typed
// keys and text an input method commits go through the field's filter in
// sumora.wasm character by character, as the desktop's keys do: a refused
// one beeps and is left out. Paste, drop, autofill, undo and deletion are
// the standard edit commands, which take the text as it is (the browser
// keeps the length limit); the number is read by the same rules at
// Calculate.
import { codeOf, isEditable, isTextField } from './dom.js';

// `keys` is the page's key order (keys.js), in which the result field
// hears its keys.
export function textEntry({ sumora, keys }) {
  const fields = document.querySelectorAll('[data-kind="text-field"]');
  const composing = new Map();  // field -> its text and selection when a composition began
  let pasting = false;          // the menu's Paste inserts past the filter, as Ctrl+V does

  const refused = (field, text) => sumora.keyDown(codeOf(field), text);
  const changed = (field) => sumora.textChanged(codeOf(field));

  function filtered(field, text) {
    let kept = '';
    for (const character of text) if (!refused(field, character)) kept += character;
    return kept;
  }

  function insertKept(field, kept, start, end) {
    const room = field.maxLength - (field.value.length - (end - start));
    field.setRangeText(kept.slice(0, Math.max(room, 0)), start, end, 'end');
  }

  function onBeforeInput(event) {
    const field = event.target;
    if (event.inputType !== 'insertText' || event.data === null || pasting) return;
    const kept = filtered(field, event.data);
    if (kept === event.data) return;
    event.preventDefault();
    if (kept !== '') {
      insertKept(field, kept, field.selectionStart, field.selectionEnd);
      changed(field);
    }
  }

  // Text aimed at what is not a text field inserts nothing. A commit that
  // arrives while the menu bar or the page itself has the focus is such
  // text: the browser would put it in the field the caret was last in, past
  // that field's filter. Chromium announces it as beforeinput on a menu
  // title but only as the older textInput on the page's body.
  for (const type of ['beforeinput', 'textInput']) {
    document.addEventListener(type, (event) => {
      if (!isTextField(event.target)) event.preventDefault();
    }, true);
  }
  // A composition goes where the page's caret is, not where the focus is:
  // begun on a button, a radio button, the menu bar or the page, it would
  // move the focus back into the field the caret was left in and insert its
  // text there unfiltered. The caret leaves with the focus; the field keeps
  // its own selection for when the focus comes back. (The page shows a
  // field's caret as a point just before the field.)
  document.addEventListener('focusout', (event) => {
    const field = event.target;
    if (!isTextField(field) || isTextField(event.relatedTarget)) return;
    const selection = getSelection();
    const caretIn = selection.anchorNode === field.parentNode
      && field.parentNode.childNodes[selection.anchorOffset] === field;
    if (caretIn) selection.removeAllRanges();
  }, true);

  for (const field of fields) {
    field.addEventListener('beforeinput', onBeforeInput);
    field.addEventListener('input', (event) => {
      if (!event.isComposing) changed(field);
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
      if (field.value !== before.value) changed(field);
    });
  }

  // The read-only result takes no text, but its filter still answers a
  // refused key with a beep. The key goes on: the field inserts nothing.
  keys.take('result field', {
    keydown(event) {
      const { target } = event;
      if (target.dataset?.kind === 'result-field' && [...event.key].length === 1 && !event.ctrlKey && !event.metaKey) {
        refused(target, event.key);
      }
      return false;
    },
  });

  // Paste from the menu into `target`: the clipboard's text, as Ctrl+V
  // brings it.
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

  return { paste };
}

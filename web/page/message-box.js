// The modal message box of one line, in which the calculator reports a
// failed check. Return, Escape (the dialog's own) or OK close it, and the
// focus goes back where it was.
import { byId, isShown } from './dom.js';

export function messageBox({ keys }) {
  const box = byId('MessageBox');
  let focusBefore = null;

  function show(text) {
    focusBefore = document.activeElement;
    byId('MessageText').textContent = text;
    box.showModal();
    byId('MessageOK').focus();
  }

  box.addEventListener('close', () => {
    if (focusBefore && isShown(focusBefore)) focusBefore.focus();
    focusBefore = null;
  });
  byId('MessageOK').addEventListener('click', () => box.close());
  keys.take('message box', {
    keydown(event) {
      if (event.key !== 'Enter' || !box.contains(event.target)) return false;
      box.close();
      return true;
    },
  });

  return {
    show,
    closeForQuit() {
      if (box.open) box.close();
    },
    get open() { return box.open; },
  };
}

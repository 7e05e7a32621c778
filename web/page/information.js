// The Information window: the program's text, in one window at a time that
// is not modal and moves by its title bar. Edits to the text live only as
// long as the window is open.
import { movableByTitleBar } from './dragging.js';
import { byId } from './dom.js';

// `raise` brings the window to the front; `closed` follows its close button.
export function informationWindow({ raise, closed }) {
  const information = byId('Qwindow');
  const field = byId('Qfld');
  const text = field.value;
  const closeButton = information.querySelector('.close');

  // Taken by its title bar, the window is the active one, as a desktop's
  // is: its text has the focus.
  movableByTitleBar(information, {
    titleBar: information.querySelector('.titlebar'),
    closeButton,
    activate: () => field.focus({ preventScroll: true }),
  });

  // A window wholly in the viewport stays where it is; any other moves the
  // least that brings it into view, its top left first where it is larger
  // than the viewport.
  function bringIntoView() {
    const rect = information.getBoundingClientRect();
    const left = Math.max(Math.min(rect.left, innerWidth - rect.width), 0);
    const top = Math.max(Math.min(rect.top, innerHeight - rect.height), 0);
    if (left === rect.left && top === rect.top) return;
    information.style.left = `${information.offsetLeft + left - rect.left}px`;
    information.style.top = `${information.offsetTop + top - rect.top}px`;
  }

  // Open already, it comes to the front as it is.
  function open() {
    if (information.hidden) {
      field.value = text;  // a closed window keeps no edits
      field.scrollTop = 0;
      information.hidden = false;
    }
    raise();
    bringIntoView();
    field.focus({ preventScroll: true });
  }

  // The focus leaves before the window goes, which a screen reader can then
  // follow as it does any focus change.
  closeButton.addEventListener('click', () => {
    closed();
    information.hidden = true;
  });

  return {
    open,
    closeForQuit() { information.hidden = true; },
  };
}

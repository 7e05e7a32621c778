// The splash: the program's first window, shown alone for its time, and
// later its About box. A key or a press on it only dismisses it, and the
// focus goes back where it was.
import { byId, isShown } from './dom.js';

export function splashWindow({ keys }) {
  const splash = byId('SplashWnd');
  let focusBefore = null;
  let timer = null;

  function hide() {
    if (splash.hidden) return;
    splash.hidden = true;
    if (focusBefore && isShown(focusBefore)) focusBefore.focus();
    focusBefore = null;
  }

  function show() {
    if (!splash.hidden) return;
    focusBefore = document.activeElement;
    splash.hidden = false;
    splash.focus();
  }

  // At start the page shows the splash already: it takes the keys, and
  // after its time it goes and `timeUp` follows, whether or not a key or a
  // press dismissed it earlier.
  function start(timeUp) {
    splash.focus();
    timer = setTimeout(() => {
      timer = null;
      hide();
      timeUp();
    }, Number(splash.dataset.milliseconds));
  }

  // Quit closes it for good: its time, if still running, never comes.
  function closeForQuit() {
    clearTimeout(timer);
    timer = null;
    splash.hidden = true;
  }

  keys.take('splash', {
    keydown() {
      if (splash.hidden) return false;
      hide();
      return true;
    },
  });
  // The press must not reach what lies under the splash once it is gone,
  // nor move the focus: the default of a pointer's press is cancelled,
  // which also keeps a tap's mouse events from following.
  splash.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    hide();
  });
  splash.addEventListener('mousedown', (event) => event.preventDefault());

  return { start, show, closeForQuit };
}

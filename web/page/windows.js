// The program's windows inside the page: the splash, the calculator window
// and the Information window stacked as on a desktop, the modal message
// box, and the end of the program. Nothing is scaled to fit the viewport:
// the style sheet reflows the windows where it is narrow, and a window is
// kept where it can be seen and reached.
import { byId, isShown } from './dom.js';

export function programWindows() {
  const calculator = byId('MainWnd');
  const splash = byId('SplashWnd');
  const information = byId('Qwindow');
  const informationField = byId('Qfld');
  const informationText = informationField.value;
  const messageBox = byId('MessageBox');
  let focusBeforeSplash = null;
  let focusBeforeMessage = null;
  let ended = false;

  // ----- the splash -----
  function hideSplash() {
    if (splash.hidden) return;
    splash.hidden = true;
    if (focusBeforeSplash && isShown(focusBeforeSplash)) focusBeforeSplash.focus();
    focusBeforeSplash = null;
  }

  function showSplash() {
    if (!splash.hidden) return;
    focusBeforeSplash = document.activeElement;
    splash.hidden = false;
    splash.focus();
  }

  // At start the splash shows alone for its time; then it goes, and the
  // calculator comes once `ready` (the module) is: `opened` follows.
  function start(ready, opened) {
    splash.focus();
    setTimeout(async () => {
      if (ended) return;
      hideSplash();
      await ready;
      if (!calculator.hidden || ended) return;
      calculator.hidden = false;
      opened();
    }, Number(splash.dataset.milliseconds));
  }

  // A key or a press on the splash only dismisses it.
  window.addEventListener('keydown', (event) => {
    if (ended || splash.hidden) return;
    event.preventDefault();
    event.stopPropagation();
    hideSplash();
  }, true);
  // The press must not reach what lies under the splash once it is gone,
  // nor move the focus: the default of a pointer's press is cancelled,
  // which also keeps a tap's mouse events from following.
  splash.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    hideSplash();
  });
  splash.addEventListener('mousedown', (event) => event.preventDefault());

  // ----- stacking and moving -----
  // The calculator and Information windows stack as on a desktop: the one
  // last pressed or focused is on top. The splash stays above both. The
  // calculator stacks with no level of its own (so that its menus rise
  // above every window): only the Information window moves above or below.
  function raise(frame) {
    information.classList.toggle('front', frame === information);
  }
  for (const frame of [calculator, information]) {
    frame.addEventListener('pointerdown', () => raise(frame), true);
    frame.addEventListener('focusin', () => raise(frame));
  }

  // The Information window moves by its title bar, as a window does, by
  // mouse, pen or finger. However far it is dragged, 40 pixels of its
  // title bar beside the close button stay in the viewport, where it can be
  // taken again, and the bar stays between the viewport's top and bottom.
  const titleBar = information.querySelector('.titlebar');
  const closeButton = information.querySelector('.close');
  const KEPT_IN_VIEW = 40;
  function moveInformationBy(dx, dy, from = information.getBoundingClientRect()) {
    // The part of the bar the window is taken by, and the bar's foot,
    // measured from the window's edges.
    const now = information.getBoundingClientRect();
    const bar = titleBar.getBoundingClientRect();
    const gripStart = bar.left - now.left;
    const gripEnd = closeButton.getBoundingClientRect().left - now.left;
    const barFoot = bar.bottom - now.top;
    const keep = Math.min(KEPT_IN_VIEW, innerWidth);
    const left = Math.min(Math.max(from.left + dx, keep - gripEnd), innerWidth - keep - gripStart);
    const top = Math.min(Math.max(from.top + dy, 0), Math.max(innerHeight - barFoot, 0));
    if (left === now.left && top === now.top) return;  // the style sheet's place stands while it will do
    information.style.left = `${information.offsetLeft + left - now.left}px`;
    information.style.top = `${information.offsetTop + top - now.top}px`;
  }
  titleBar.addEventListener('pointerdown', (event) => {
    if (event.target !== titleBar && event.target.id !== 'QwindowTitle') return;
    // Taken by its title bar, the window is the active one, as a desktop's
    // is: its text has the focus.
    informationField.focus({ preventScroll: true });
    const from = { x: event.clientX, y: event.clientY, rect: information.getBoundingClientRect() };
    titleBar.setPointerCapture(event.pointerId);
    const move = (moved) => moveInformationBy(moved.clientX - from.x, moved.clientY - from.y, from.rect);
    const stop = () => {
      titleBar.removeEventListener('pointermove', move);
      titleBar.removeEventListener('pointerup', stop);
      titleBar.removeEventListener('pointercancel', stop);
    };
    titleBar.addEventListener('pointermove', move);
    titleBar.addEventListener('pointerup', stop);
    titleBar.addEventListener('pointercancel', stop);
  });
  // A mouse's press on the bar selects nothing and leaves the focus in the
  // text (it still closes an open menu, as any press elsewhere does).
  titleBar.addEventListener('mousedown', (event) => {
    if (event.target !== closeButton) event.preventDefault();
  });
  // A viewport that shrinks (a turned phone, a zoom) keeps the title bar
  // in reach too.
  window.addEventListener('resize', () => {
    if (!information.hidden) moveInformationBy(0, 0);
  });

  // A window wholly in the viewport stays where it is; any other moves the
  // least that brings it into view, its top left first where it is larger
  // than the viewport.
  function bringIntoView(frame) {
    const rect = frame.getBoundingClientRect();
    const left = Math.max(Math.min(rect.left, innerWidth - rect.width), 0);
    const top = Math.max(Math.min(rect.top, innerHeight - rect.height), 0);
    if (left === rect.left && top === rect.top) return;
    frame.style.left = `${frame.offsetLeft + left - rect.left}px`;
    frame.style.top = `${frame.offsetTop + top - rect.top}px`;
  }

  // ----- the Information window -----
  function openInformation() {
    if (information.hidden) {
      informationField.value = informationText;  // a closed window keeps no edits
      informationField.scrollTop = 0;
      information.hidden = false;
    }
    raise(information);
    bringIntoView(information);
    informationField.focus({ preventScroll: true });
  }

  information.querySelector('.close').addEventListener('click', () => {
    information.hidden = true;
    byId('Canvas2').focus();
  });

  // ----- the message box -----
  // Modal: Return, Escape or OK close it, and the focus goes back where it
  // was.
  function showMessage(text) {
    focusBeforeMessage = document.activeElement;
    byId('MessageText').textContent = text;
    messageBox.showModal();
    byId('MessageOK').focus();
  }
  messageBox.addEventListener('close', () => {
    if (focusBeforeMessage && isShown(focusBeforeMessage)) focusBeforeMessage.focus();
    focusBeforeMessage = null;
  });
  byId('MessageOK').addEventListener('click', () => messageBox.close());
  messageBox.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      messageBox.close();
    }
  });

  // ----- the end -----
  // Quit closes every window of the program, as on the desktop, and the page
  // offers to start it again. Only an installed app's own window closes:
  // in a tab, whether a script may close it differs by browser and by how
  // the tab was opened, so no engine is asked to.
  function quit() {
    if (ended) return;
    ended = true;
    if (messageBox.open) messageBox.close();
    for (const frame of [calculator, information, splash]) frame.hidden = true;
    byId('stage').hidden = true;  // and the room they took, so the end stands at the top
    for (const field of calculator.querySelectorAll('input:not([readonly])')) field.value = '';
    if (matchMedia('(display-mode: standalone), (display-mode: minimal-ui)').matches) window.close();
    byId('Ended').hidden = false;
    byId('StartAgain').focus();
  }
  byId('StartAgain').addEventListener('click', () => location.reload());

  // ----- the screen -----
  // A phone's on-screen keyboard takes the lower part of the viewport: the
  // field being typed into scrolls back into what is left of it.
  function keepFieldInView() {
    const field = document.activeElement;
    if (!(field instanceof HTMLInputElement) || !calculator.contains(field)) return;
    const rect = field.getBoundingClientRect();
    const visible = window.visualViewport ?? { offsetTop: 0, height: innerHeight };
    if (rect.top < visible.offsetTop || rect.bottom > visible.offsetTop + visible.height) {
      field.scrollIntoView({ block: 'nearest' });
    }
  }
  window.visualViewport?.addEventListener('resize', keepFieldInView);
  window.addEventListener('resize', keepFieldInView);

  return {
    start,
    showSplash,
    openInformation,
    showMessage,
    quit,
    get ended() { return ended; },
    get calculatorShown() { return isShown(calculator); },
    get messageOpen() { return messageBox.open; },
    // The calculator window is the active one: shown, with `element` in it.
    isCalculatorActive: (element) => element !== null && calculator.contains(element) && isShown(calculator),
  };
}

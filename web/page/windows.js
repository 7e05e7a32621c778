// The program's windows inside the page: the splash, the calculator window
// and the Information window stacked as on a desktop, the modal message
// box, and the end of the program. The stage that holds them scales down
// evenly to fit a smaller viewport.
import { byId, isShown } from './dom.js';

export function programWindows() {
  const calculator = byId('MainWnd');
  const splash = byId('SplashWnd');
  const information = byId('Qwindow');
  const informationField = byId('Qfld');
  const informationText = informationField.value;
  const messageBox = byId('MessageBox');
  const rootStyle = () => getComputedStyle(document.documentElement);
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
  splash.addEventListener('mousedown', (event) => {
    event.preventDefault();
    hideSplash();
  });

  // ----- stacking and moving -----
  // The calculator and Information windows stack as on a desktop: the one
  // last pressed or focused is on top. The splash stays above both.
  function raise(frame) {
    calculator.classList.toggle('front', frame === calculator);
    information.classList.toggle('front', frame === information);
  }
  for (const frame of [calculator, information]) {
    frame.addEventListener('mousedown', () => raise(frame), true);
    frame.addEventListener('focusin', () => raise(frame));
  }

  // The Information window moves by its title bar, as a window does.
  const titleBar = information.querySelector('.titlebar');
  titleBar.addEventListener('pointerdown', (event) => {
    if (event.target !== titleBar && event.target.id !== 'QwindowTitle') return;
    const from = { x: event.clientX, y: event.clientY, left: information.offsetLeft, top: information.offsetTop };
    const scale = Number(rootStyle().getPropertyValue('--scale')) || 1;
    titleBar.setPointerCapture(event.pointerId);
    const move = (moved) => {
      information.style.left = `${from.left + (moved.clientX - from.x) / scale}px`;
      information.style.top = `${Math.max(0, from.top + (moved.clientY - from.y) / scale)}px`;
    };
    titleBar.addEventListener('pointermove', move);
    titleBar.addEventListener('pointerup', () => titleBar.removeEventListener('pointermove', move), { once: true });
  });

  // ----- the Information window -----
  function openInformation() {
    if (information.hidden) {
      informationField.value = informationText;  // a closed window keeps no edits
      informationField.scrollTop = 0;
      information.hidden = false;
    }
    raise(information);
    informationField.focus();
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
  // A page cannot end its browser's tab: Quit closes every window of the
  // program, as on the desktop, and the page offers to start it again. An
  // installed app's own window closes.
  function quit() {
    if (ended) return;
    ended = true;
    if (messageBox.open) messageBox.close();
    for (const frame of [calculator, information, splash]) frame.hidden = true;
    for (const field of calculator.querySelectorAll('input:not([readonly])')) field.value = '';
    window.close();
    byId('Ended').hidden = false;
    byId('StartAgain').focus();
  }
  byId('StartAgain').addEventListener('click', () => location.reload());

  // ----- the screen -----
  // The windows keep their layout and scale down evenly, rounded down so
  // that no part of a pixel sticks out.
  function fit() {
    const style = rootStyle();
    const width = parseFloat(style.getPropertyValue('--stage-width'));
    const height = parseFloat(style.getPropertyValue('--stage-height'));
    const scale = Math.floor(Math.min(1, innerWidth / width, innerHeight / height) * 1000) / 1000;
    document.documentElement.style.setProperty('--scale', String(scale));
  }
  window.addEventListener('resize', fit);
  fit();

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

// The calculator window's own controls: the test group, the push buttons,
// the information picture and Return, carried to the form in sumora.wasm as
// the desktop window carries their events.
import { byId, codeOf, isShown } from './dom.js';

export function calculatorControls({ sumora, openInformation }) {
  const radios = ['ZBtn', 'TBtn', 'FBtn', 'XBtn'].map(byId);
  const calculate = byId('CalcBtn');
  const clear = byId('ClearBtn');
  const information = byId('Canvas2');
  const action = (element) => sumora.action(codeOf(element));
  const isChosen = (radio) => radio.getAttribute('aria-checked') === 'true';

  // One Tab stop in the test group: the chosen test, or Z before any choice.
  function updateTabStop() {
    const chosen = radios.find(isChosen);
    for (const radio of radios) radio.tabIndex = radio === (chosen ?? radios[0]) ? 0 : -1;
  }

  function choose(radio) {
    for (const other of radios) other.setAttribute('aria-checked', String(other === radio));
    updateTabStop();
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
      const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
      if (step === undefined) return;
      event.preventDefault();
      // The buttons stand in a column: Up and Down, and Left and Right as
      // they do, reach a neighbour, and choose it once a test is chosen; the
      // choice puts the focus in its first field, as every other route does.
      const next = radios[radios.indexOf(radio) + step];
      if (next === undefined) return;
      if (radios.some(isChosen)) choose(next);
      else next.focus();
    });
  }
  calculate.addEventListener('click', () => action(calculate));
  clear.addEventListener('click', () => action(clear));

  information.addEventListener('mousedown', (event) => {
    event.preventDefault();
    openInformation();
  });
  information.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      event.stopPropagation();
      openInformation();
    }
  });

  // A press on a part of the window that takes no focus (a caption, a
  // frame, a picture, empty space, the menu bar beside its menus) leaves the
  // focus where it was, as on the desktop. Coming from another window, or
  // from none, the focus goes back to the control that last had it here.
  const calculatorWindow = byId('MainWnd');
  const menuBar = byId('Menu');
  let lastFocused = null;
  calculatorWindow.addEventListener('focusin', (event) => {
    if (!menuBar.contains(event.target)) lastFocused = event.target;
  });
  calculatorWindow.addEventListener('mousedown', (event) => {
    if (event.target.closest('input, textarea, button, [tabindex]') !== null) return;
    event.preventDefault();
    if (!calculatorWindow.contains(document.activeElement) && lastFocused !== null && isShown(lastFocused)) {
      lastFocused.focus();
    }
  });

  // Return anywhere in the window runs Calculate; a focused push button
  // takes it itself.
  byId('content').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.target.tagName === 'BUTTON' || event.isComposing) return;
    event.preventDefault();
    action(calculate);
  });

  updateTabStop();
  return { updateTabStop, focusFirstTest: () => radios[0].focus() };
}

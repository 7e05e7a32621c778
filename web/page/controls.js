// The calculator window's own controls: the test group, the push buttons,
// the information picture and Return, carried to the form in sumora.wasm as
// the desktop window carries their events.
import { byId, codeOf, isShown } from './dom.js';

// `keys` is the page's key order (keys.js), in which these controls take
// their keys; `openInformation` opens the Information window.
export function calculatorControls({ sumora, keys, openInformation }) {
  const radios = [...document.querySelectorAll('[data-kind="radio-button"]')];
  const calculate = byId('CalcBtn');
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

  for (const radio of radios) radio.addEventListener('click', () => choose(radio));
  const pushButtons = document.querySelectorAll('[data-kind="push-button"]');
  for (const button of pushButtons) button.addEventListener('click', () => action(button));

  // A key on a radio button: true when it took it.
  function radioKey(radio, key) {
    if (key === ' ') {
      choose(radio);
      return true;
    }
    const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[key];
    if (step === undefined) return false;
    // The buttons stand in a column: Up and Down, and Left and Right as
    // they do, reach a neighbour, and choose it once a test is chosen; the
    // choice puts the focus in its first field, as every other route does.
    // The first has none before it and the last none after: the arrow is
    // still taken, and scrolls nothing.
    const next = radios[radios.indexOf(radio) + step];
    if (next === undefined) return true;
    if (radios.some(isChosen)) choose(next);
    else next.focus();
    return true;
  }

  information.addEventListener('mousedown', (event) => {
    event.preventDefault();
    openInformation();
  });
  keys.take('calculator controls', {
    keydown(event) {
      if (radios.includes(event.target)) return radioKey(event.target, event.key);
      // The picture is a button: Return and Space open the window, and
      // Return runs no Calculate.
      if (event.target !== information || (event.key !== 'Enter' && event.key !== ' ')) return false;
      openInformation();
      return true;
    },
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
  const content = byId('content');
  keys.take('calculator Return', {
    keydown(event) {
      if (event.key !== 'Enter' || !content.contains(event.target)) return false;
      if (event.target.tagName === 'BUTTON' || event.isComposing) return false;
      action(calculate);
      return true;
    },
  });

  updateTabStop();
  return {
    updateTabStop,
    focusFirstTest: () => radios[0].focus(),
    focusInformationButton: () => information.focus(),
  };
}

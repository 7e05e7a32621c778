// The program's life, as the desktop's application object runs it: the
// splash alone for its time, then the calculator window; Quit closes every
// window, and the page offers to start the program again. The windows only
// show and hide themselves; which of them are open when is decided here.
import { byId, isShown } from './dom.js';

// `calculator` is the calculator window's frame; `splash`, `information`
// and `messages` the other windows, each closed by its closeForQuit.
export function programLife({ calculator, splash, information, messages }) {
  let ended = false;

  // The calculator comes when the splash's time is up and `ready` (the
  // module) is: `opened` follows.
  function start(ready, opened) {
    splash.start(async () => {
      await ready;
      if (!calculator.hidden || ended) return;
      calculator.hidden = false;
      opened();
    });
  }

  // Quit closes every window of the program, as on the desktop, and the
  // page offers to start it again. Only an installed app's own window
  // closes: in a tab, whether a script may close it differs by browser and
  // by how the tab was opened, so no engine is asked to.
  function quit() {
    if (ended) return;
    ended = true;
    messages.closeForQuit();
    calculator.hidden = true;
    information.closeForQuit();
    splash.closeForQuit();
    byId('stage').hidden = true;  // and the room they took, so the end stands at the top
    for (const field of calculator.querySelectorAll('input:not([readonly])')) field.value = '';
    if (matchMedia('(display-mode: standalone), (display-mode: minimal-ui)').matches) window.close();
    byId('Ended').hidden = false;
    byId('StartAgain').focus();
  }
  byId('StartAgain').addEventListener('click', () => location.reload());

  return {
    start,
    quit,
    get ended() { return ended; },
    get calculatorShown() { return isShown(calculator); },
    // The calculator window is the active one: shown, with `element` in it.
    isCalculatorActive: (element) => element !== null && calculator.contains(element) && isShown(calculator),
  };
}

// The calculator window as the C++ form sees it (its CalculatorView): what
// the form asks of the page, by control code, carried out on the page's
// elements.
import { byId, codeOf, isShown } from './dom.js';

// `sumora` hears of text the view sets, as of a user's edit;
// `updateRadioTabStop` keeps the test group's Tab stop on its choice;
// `showMessage` is the message box.
export function calculatorView({ sumora, updateRadioTabStop, showMessage }) {
  const controls = [];
  for (const element of document.querySelectorAll('[data-control]')) controls[codeOf(element)] = element;
  const result = byId('pEdit');
  const announcement = byId('announcement');
  let audio = null;

  return {
    text: (code) => controls[code].value ?? '',
    setText(code, text) {
      const field = controls[code];
      if (field.value === text) return;
      field.value = text;
      sumora.textChanged(code);  // as a user's edit raises it
    },
    setVisible(code, visible) { controls[code].hidden = !visible; },
    setValue(code, selected) {
      controls[code].setAttribute('aria-checked', String(selected));
      updateRadioTabStop();
    },
    setFocus(code) {
      const field = controls[code];
      if (isShown(field)) field.focus();
    },
    showMessage,
    // The system beep: a short tone.
    beep() {
      audio ??= new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 880;
      volume.gain.value = 0.15;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    },
    // Screen readers hear the result without the focus moving; the result
    // field's description says what it adds to its name. Empty: withdrawn.
    // The announcement is a plain live region, not a status: Orca 48 drops
    // a text change that comes within 0.1 s of another from the same page
    // unless a plain live region made it, and in Firefox the result field's
    // own change comes just before.
    announce(summary, description) {
      announcement.textContent = summary;
      if (description === '') result.removeAttribute('aria-description');
      else result.setAttribute('aria-description', description);
    },
    setAccessibleName(code, name) { controls[code].setAttribute('aria-label', name); },
  };
}

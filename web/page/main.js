// Sumora in the browser. What the calculator does is the C++ form in
// sumora.wasm, the same as on the desktop; these modules carry the page's
// events to it and carry out what it asks of its window. This one wires
// them together and starts the program: the splash, then the calculator.
import { Sumora } from './bridge.js';
import { calculatorControls } from './controls.js';
import { menuBar } from './menu-bar.js';
import { textEntry } from './text-entry.js';
import { calculatorView } from './view.js';
import { programWindows } from './windows.js';

const sumora = new Sumora();
const windows = programWindows();
const controls = calculatorControls({ sumora, openInformation: windows.openInformation });
const { paste } = textEntry({ sumora });
menuBar({ windows, paste });

const view = calculatorView({ sumora, updateRadioTabStop: controls.updateTabStop, showMessage: windows.showMessage });
windows.start(sumora.load('sumora.wasm', view), () => {
  sumora.open();
  controls.focusFirstTest();
});

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

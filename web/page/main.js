// Sumora in the browser. What the calculator does is the C++ form in
// sumora.wasm, the same as on the desktop; these modules carry the page's
// events to it and carry out what it asks of its window. This one wires
// them together and starts the program: the splash, then the calculator.
// The program's windows are parts of the page, none scaled to fit the
// viewport: the style sheet reflows them where it is narrow, and a window
// is kept where it can be seen and reached.
import { Sumora } from './bridge.js';
import { calculatorControls } from './controls.js';
import { byId } from './dom.js';
import { informationWindow } from './information.js';
import { keyOrder } from './keys.js';
import { menuBar } from './menu-bar.js';
import { messageBox } from './message-box.js';
import { programLife } from './program.js';
import { keepTypingInView } from './screen-keyboard.js';
import { splashWindow } from './splash.js';
import { windowStacking } from './stacking.js';
import { textEntry } from './text-entry.js';
import { calculatorView } from './view.js';

const keys = keyOrder();
const sumora = new Sumora();
const calculator = byId('MainWnd');

const splash = splashWindow({ keys });
const stacking = windowStacking({ calculator, information: byId('Qwindow') });
// Closed, the Information window leaves the focus on the picture that opens
// it (`controls` is made below, long before a close can come).
const information = informationWindow({
  raise: stacking.raiseInformation,
  closed: () => controls.focusInformationButton(),
});
const messages = messageBox({ keys });
const program = programLife({ calculator, splash, information, messages });
keepTypingInView(calculator);

const controls = calculatorControls({ sumora, keys, openInformation: information.open });
const { paste } = textEntry({ sumora, keys });
menuBar({ keys, program, messageOpen: () => messages.open, showAbout: splash.show, paste });

const view = calculatorView({ sumora, updateRadioTabStop: controls.updateTabStop, showMessage: messages.show });
program.start(sumora.load('sumora.wasm', view), () => {
  sumora.open();
  controls.focusFirstTest();
});

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
  // The service worker keeps the pictures at this screen's density, as the
  // browser chose them from each srcset, once they are loaded; a new worker
  // that takes over is told again.
  const loaded = new Promise((done) => (document.readyState === 'complete' ? done() : addEventListener('load', done, { once: true })));
  const keepPictures = () => loaded.then(() => navigator.serviceWorker.ready).then((registration) =>
    registration.active?.postMessage({ keep: [...document.images].map((image) => image.currentSrc).filter(Boolean) }));
  keepPictures();
  navigator.serviceWorker.addEventListener('controllerchange', keepPictures);
}

// Random use of the page, checked as it goes:
//   node tests/web/monkey.mjs SEED SECONDS
// in the engine SUMORA_ENGINE names (chromium by default, firefox or webkit).
// Every action is drawn from SEED, so a seed replays the same run. Every 25
// actions it checks that the page has thrown nothing, that a shown result
// reads "." and four digits, and that the degrees-of-freedom fields hold only
// digits unless something was pasted into them since a test selection
// emptied them. The program may end only where the monkey chose File > Quit
// (by a key on the focused entry or a click on it); the monkey then starts it
// again. At the end Ctrl+Q must close every window. On the first
// failure it prints the seed, the action number and the last 30 actions,
// and exits 1.
import process from 'node:process';

import { engine, launch, openPage, serveSite, SPLASH_MS, supports } from './harness.mjs';

const [seedText, secondsText] = process.argv.slice(2);
if (seedText === undefined || secondsText === undefined) {
  console.error('usage: node tests/web/monkey.mjs SEED SECONDS');
  process.exit(2);
}
const seed = Number(seedText);
const seconds = Number(secondsText);

// mulberry32: a small seeded generator, the same sequence for a seed.
let state = seed >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const CONTROLS = ['ZBtn', 'TBtn', 'FBtn', 'XBtn', 'df1Edit', 'df2Edit', 'zEdit', 'pEdit', 'CalcBtn', 'ClearBtn',
  'Canvas2', 'Qfld', 'Canvas1', 'dfBox', 'testBox'];
const RADIOS = ['ZBtn', 'TBtn', 'FBtn', 'XBtn'];
const DF_FIELDS = ['df1Edit', 'df2Edit'];
const KEYS = [...'0123456789abcxyz', 'Minus', 'Period', 'Slash', 'Comma', 'Space', 'Enter', 'Escape', 'Tab',
  'Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'F10'];
// Text an input method commits, which no key of a US keyboard types.
const COMMITS = ['é', '٣', '1x2', '５', '\u200e'];
const MODIFIERS = ['', '', '', 'Shift+', 'Control+', 'Alt+'];
const CLIPBOARDS = ['2.5', '12', '-1.96', 'abc', '', '1e3', '\u200f\u0661\u0662\u200e', '1234567890123',
  `${'1234567890 '.repeat(50)}\n`.repeat(20)];
const EDIT_ENTRIES = ['Undo', 'Cut', 'Copy', 'Paste', 'Clear', 'About Sumora'];

class Failure extends Error {}

const history = [];
let count = 0;
function log(text) {
  count += 1;
  history.push(`${count}: ${text}`);
  if (history.length > 30) history.shift();
}

const site = await serveSite();
const browser = await launch();
let page;
const tainted = new Set();  // df fields pasted into since a selection emptied them
let exitCode = 0;
try {
  page = await openPage(browser, site.url, { clock: false, permissions: ['clipboard-read', 'clipboard-write'] });
  await page.locator('#MainWnd').waitFor({ timeout: SPLASH_MS + 10000 });
  const focusedField = () => page.evaluate(() => document.activeElement?.id ?? '');
  let quitChosen = false;  // the last action chose File > Quit
  let startedAgain = 0;
  // An open File menu may lie over the point meant.
  const clickAt = async (x, y) => {
    quitChosen ||= await page.evaluate(([px, py]) => Boolean(document.elementFromPoint(px, py)?.closest('#FileQuit')),
      [x, y]);
    await page.mouse.click(x, y);
  };
  const taintFocused = async () => {
    const id = await focusedField();
    if (DF_FIELDS.includes(id)) tainted.add(id);
  };

  const actions = {
    async control() {
      const id = pick(CONTROLS);
      log(`click ${id}`);
      const box = await page.locator(`#${id}`).boundingBox();
      if (box === null || box.width < 3 || box.height < 3) return;
      await clickAt(box.x + 1 + random() * (box.width - 2), box.y + 1 + random() * (box.height - 2));
      if (RADIOS.includes(id)) {
        for (const field of DF_FIELDS) {
          if (await page.locator(`#${field}`).inputValue() === '') tainted.delete(field);
        }
      }
    },
    async key() {
      const key = pick(MODIFIERS) + pick(KEYS);
      log(`key ${key}`);
      quitChosen = /(^|\+)(Enter|Space)$/.test(key) && await focusedField() === 'FileQuit';
      if (key === 'Control+z' || key === 'Control+y') await taintFocused();
      await page.keyboard.press(key);
      if (key === 'Control+z' || key === 'Control+y') await taintFocused();
    },
    async commit() {
      const text = pick(COMMITS);
      log(`commit ${JSON.stringify(text)} as an input method does`);
      await page.keyboard.insertText(text);
    },
    async clipboard() {
      const text = pick(CLIPBOARDS);
      log(`clipboard: ${JSON.stringify(text.slice(0, 20))}${text.length > 20 ? '...' : ''}`);
      await page.evaluate((t) => navigator.clipboard.writeText(t), text).catch(() => {});
    },
    async paste() {
      const id = pick([...DF_FIELDS, 'zEdit', 'Qfld']);
      log(`paste into ${id} by Ctrl+V`);
      const box = await page.locator(`#${id}`).boundingBox();
      if (box !== null && await page.locator(`#${id}`).isVisible()) {
        await clickAt(box.x + box.width / 2, box.y + box.height / 2);
      }
      // Counted where the focus really is: a window on top takes the click,
      // and Ctrl alone dismisses the splash, which gives the focus back to
      // the field it came from before V pastes there.
      await taintFocused();
      await page.keyboard.press('Control+V');
      await taintFocused();
    },
    async menu() {
      const title = pick(['File', 'Edit']);
      log(`open the ${title} menu`);
      await page.getByRole('menuitem', { name: title, exact: true }).click({ timeout: 1000 }).catch(() => {});
      if (title === 'Edit' && random() < 0.7) {
        const entry = pick(EDIT_ENTRIES);
        log(`choose Edit > ${entry}`);
        await page.getByRole('menuitem', { name: entry, exact: true }).click({ timeout: 500, force: true })
          .catch(() => {});
        // The command acts on the field the focus goes back to, which may be
        // one left for the menu bar by F10 before this menu opened.
        if (entry === 'Paste' || entry === 'Undo') await taintFocused();
        await page.waitForTimeout(20);  // the clipboard is read asynchronously
      } else {
        log('close the menu with Escape');
        await page.keyboard.press('Escape');
      }
    },
    async anywhere() {
      const x = random() * 800;
      const y = random() * 600;
      log(`click the page at ${Math.round(x)},${Math.round(y)}`);
      await clickAt(x, y);
    },
  };
  // Commits only where the driver sends them as an input method does: by
  // the DevTools protocol.
  const weights = { control: 34, key: 30, commit: supports('cdp') ? 4 : 0, clipboard: 6, paste: 12, menu: 7,
    anywhere: 7 };
  const names = Object.entries(weights).flatMap(([name, weight]) => Array(weight).fill(name));

  const check = async () => {
    if (page.errors.length > 0) throw new Failure(`the page threw: ${page.errors[0].stack ?? page.errors[0]}`);
    if (page.violations.length > 0) throw new Failure(`the page's Content-Security-Policy refused ${page.violations[0]}`);
    const seen = await page.evaluate(() => ({
      result: document.getElementById('pEdit').value,
      resultShown: !document.getElementById('pEdit').hidden,
      df: { df1Edit: document.getElementById('df1Edit').value, df2Edit: document.getElementById('df2Edit').value },
      calculator: !document.getElementById('MainWnd').hidden,
    }));
    if (!seen.calculator) throw new Failure('the calculator window is gone');
    if (seen.resultShown && !/^\.\d{4}$/.test(seen.result)) throw new Failure(`the result field shows '${seen.result}'`);
    for (const [id, text] of Object.entries(seen.df)) {
      if (!tainted.has(id) && !/^\d*$/.test(text)) throw new Failure(`${id} holds '${text}' without a paste into it`);
    }
  };

  const ended = async () => {
    if (page.isClosed()) throw new Failure('the browser tab closed; it should have said that Sumora has quit');
    return page.evaluate(() => ['MainWnd', 'Qwindow', 'SplashWnd']
      .every((id) => document.getElementById(id).hidden) && !document.getElementById('Ended').hidden);
  };
  const startAgain = async () => {
    if (!quitChosen) throw new Failure('the program ended, though nothing chose File > Quit');
    startedAgain += 1;
    tainted.clear();
    log('start again');
    await page.locator('#StartAgain').click();
    await page.locator('#MainWnd').waitFor({ timeout: SPLASH_MS + 10000 });
  };

  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    quitChosen = false;
    await actions[pick(names)]();
    if (await ended()) await startAgain();
    if (await page.locator('#MessageBox').evaluate((box) => box.open)) {
      const key = pick(['Enter', 'Escape']);
      log(`answer the message box with ${key}`);
      await page.keyboard.press(key);
    }
    if (count % 25 === 0) await check();
  }
  await check();
  log('Ctrl+Q');
  await page.keyboard.press('Control+Q');
  if (!await ended()) throw new Failure('Ctrl+Q did not close every window');
  console.log(`page monkey: seed ${seed}, ${count} actions in ${seconds} s (started again: ${startedAgain}): passed`);
} catch (error) {
  console.log(`FAIL: ${error instanceof Failure ? error.message : error.stack}`);
  console.log(`seed ${seed}, action ${count}; the last ${history.length} actions:`);
  for (const line of history) console.log(`  ${line}`);
  exitCode = 1;
} finally {
  await browser.close();
  await site.close();
}
process.exit(exitCode);

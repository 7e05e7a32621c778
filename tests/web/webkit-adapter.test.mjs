// The WebKit adapter (tools/browser/webkit.mjs) against Chromium on the same page in the
// same states: WebKit's driver gives every element of Chromium's
// accessibility tree Chromium's role and accessible name, and the adapter's
// role queries, whose walk over the page is its own, find the elements
// Playwright's find in Chromium. It runs in the suite's WebKit run.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By } from 'selenium-webdriver';

import { engine, launch, openPage, serveSite, SPLASH_MS } from './harness.mjs';

// Each state is reached from the one before it by CSS selectors and keys
// alone, so that getting there rests on nothing under test.
const STATES = {
  'the splash': async () => {},
  'F with a result, the Edit menu open': async (page) => {
    await page.clock.runFor(SPLASH_MS);
    await page.locator('#MainWnd').waitFor();
    await page.locator('#FBtn').click();
    await page.locator('#df1Edit').fill('3');
    await page.locator('#df2Edit').fill('4');
    await page.locator('#zEdit').fill('2');
    await page.keyboard.press('Enter');
    await page.locator('#UntitledMenu0').click();
  },
  'Z with a result, the Information window and the File menu open': async (page) => {
    await page.keyboard.press('Escape');
    await page.locator('#ZBtn').click();
    await page.locator('#zEdit').fill('1.96');
    await page.keyboard.press('Enter');
    await page.locator('#Canvas2').click();
    await page.locator('#UntitledMenu2').click();
  },
  'the message box': async (page) => {
    await page.keyboard.press('Escape');
    await page.locator('#Qwindow .close').click();
    await page.locator('#ClearBtn').click();
    await page.locator('#CalcBtn').click();
  },
  'the screen after Quit': async (page) => {
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+Q');
  },
  // WebKit's driver still gives the first three a role. The styles are set
  // through the object model: the page's policy refuses style attributes.
  'with buttons added, hidden from assistive tools in each way': async (page) => {
    await page.evaluate(() => {
      const ended = document.getElementById('Ended');
      ended.insertAdjacentHTML('beforeend', `
      <button aria-hidden="true">Hidden 1</button>
      <div aria-hidden="true"><button>Hidden 2</button></div>
      <button>Hidden 3</button>
      <button hidden>Hidden 4</button>
      <div><button>Hidden 5</button></div>`);
      const [third, , fifth] = [...ended.children].slice(-3);
      third.style.visibility = 'hidden';
      fifth.style.display = 'none';
    });
  },
};

// Queries by name, as the page's tests make them, each found alike in both
// engines in every state.
const BY_NAME = {
  'a part of the name, in any case': (page) => page.getByRole('button', { name: 'information' }),
  'the whole name, in its case': (page) => page.getByRole('button', { name: 'Information', exact: true }),
  'the whole name, in another case': (page) => page.getByRole('textbox',
    { name: 'value of the test statistic', exact: true }),
  'a name that two controls share a part of': (page) => page.getByRole('textbox', { name: 'Degrees of freedom' }),
  'within a role\'s element': (page) => page.getByRole('menubar').getByRole('menuitem'),
  'within a CSS selector\'s element': (page) => page.locator('#Qwindow').getByRole('button'),
  'a window by its name': (page) => page.getByRole('dialog', { name: 'sumora' }),
};

// A role by the name Playwright's queries use: both engines call ARIA's img
// by its newer name, image. Roles with no meaning of their own, which no
// test asks for, are '': Chromium says "generic" or leaves the element out
// of its tree where WebKit says '' or "none", and a legend, which has no
// ARIA role, is Chromium's "Legend" and WebKit's ''.
const NO_ROLE = new Set(['', 'generic', 'none', 'presentation', 'Legend']);
const roleName = (role) => (NO_ROLE.has(role) ? '' : role.replace(/^image$/, 'img'));

// An element as both engines' lists show it: its tag and id.
const label = (tag, id) => (id ? `${tag}#${id}` : tag);

// Every element in the body, in document order, with the role and name
// Chromium's accessibility tree gives it ('' where it holds none).
async function chromiumElements(page) {
  const session = await page.context().newCDPSession(page);
  const { root } = await session.send('DOM.getDocument', { depth: -1 });
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const tree = new Map(nodes.filter((node) => !node.ignored).map((node) => [node.backendDOMNodeId, node]));
  const elements = [];
  const walk = (node, inBody) => {
    for (const child of node.children ?? []) {
      if (child.nodeType !== 1) continue;
      if (inBody) elements.push(child);
      walk(child, inBody || child.localName === 'body');
    }
  };
  walk(root, false);
  return elements.map((node) => {
    const attributes = node.attributes ?? [];
    const id = attributes.includes('id') ? attributes[attributes.indexOf('id') + 1] : '';
    const seen = tree.get(node.backendNodeId);
    const role = roleName(seen?.role?.value ?? '');
    return { element: label(node.localName, id), role, name: role ? seen.name?.value ?? '' : '' };
  });
}

// The same from WebKit's driver, asked about every element, in the tree or
// not ('' where it has no answer).
async function webkitElements(page) {
  const { driver } = page;
  const elements = await driver.findElements(By.css('body *'));
  const labels = await driver.executeScript(`return [...document.querySelectorAll('body *')]
    .map((e) => (e.id ? e.localName + '#' + e.id : e.localName));`);
  const answers = [];
  for (const [index, element] of elements.entries()) {
    const role = roleName(await element.getAriaRole().catch(() => ''));
    const name = role ? await element.getAccessibleName().catch(() => '') : '';
    answers.push({ element: labels[index], role, name });
  }
  return answers;
}

// The elements a query finds, by tag and id.
const found = (locator) => locator.evaluateAll((elements) => elements
  .map((e) => (e.id ? `${e.localName}#${e.id}` : e.localName)));

const skip = engine !== 'webkit' && 'it checks the WebKit adapter, which only SUMORA_ENGINE=webkit drives';
describe('the WebKit adapter answers as Chromium does', { skip }, () => {
  let site;
  const browsers = {};
  const pages = {};
  before(async () => {
    site = await serveSite();
    for (const name of ['chromium', 'webkit']) {
      browsers[name] = await launch(name);
      pages[name] = await openPage(browsers[name], site.url);
    }
  });
  after(async () => {
    for (const browser of Object.values(browsers)) await browser.close();
    await site?.close();
  });

  for (const [state, reach] of Object.entries(STATES)) {
    test(state, async () => {
      for (const page of Object.values(pages)) await reach(page);
      const chromium = await chromiumElements(pages.chromium);
      const webkit = await webkitElements(pages.webkit);
      assert.deepEqual(webkit.map((e) => e.element), chromium.map((e) => e.element), 'the same page in both');

      // Every element Chromium's tree holds with a role: WebKit's driver
      // gives it the same role and name. (Elements out of the tree it may
      // still answer for: the adapter's walk leaves those out, below.)
      const differing = chromium.map((mine, index) => [mine, webkit[index]])
        .filter(([mine, theirs]) => mine.role && (mine.role !== theirs.role || mine.name !== theirs.name))
        .map(([mine, theirs]) => `${mine.element}: Chromium ${mine.role} "${mine.name}", `
          + `WebKit ${theirs.role} "${theirs.name}"`);
      assert.deepEqual(differing, []);

      // Every role either engine gives an element, and the queries by name:
      // the adapter's walk finds what Playwright's finds in Chromium.
      const roles = [...new Set([...chromium, ...webkit].map((e) => e.role).filter(Boolean))].sort();
      const queries = {
        ...Object.fromEntries(roles.map((role) => [`role ${role}`, (page) => page.getByRole(role)])),
        ...BY_NAME,
      };
      const unlike = [];
      for (const [query, locate] of Object.entries(queries)) {
        const [inChromium, inWebkit] = [await found(locate(pages.chromium)), await found(locate(pages.webkit))];
        if (JSON.stringify(inChromium) !== JSON.stringify(inWebkit)) {
          unlike.push(`${query}: Chromium ${inChromium.join(' ')}; WebKit ${inWebkit.join(' ')}`);
        }
      }
      assert.deepEqual(unlike, []);
    });
  }
});

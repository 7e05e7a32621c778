// The page on any screen: small, zoomed, dark, high-density, in German.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { calculateT, requires, sharedSiteAndBrowser, supports, value } from './harness.mjs';

const shared = sharedSiteAndBrowser();

// Whether anything sticks out sideways, and the content's size on the page:
// the windows are never scaled, they reflow.
async function fits(page) {
  return page.evaluate(() => {
    const content = document.getElementById('content').getBoundingClientRect();
    return {
      sideways: document.scrollingElement.scrollWidth > innerWidth,
      content: [Math.round(content.width), Math.round(content.height) > 0],
    };
  });
}

test('a 360 x 640 phone: the window reflows to the width and still works', async () => {
  const page = await shared.openCalculator({ viewport: { width: 360, height: 640 }, hasTouch: supports('touch') });
  assert.deepEqual(await fits(page), { sideways: false, content: [358, true] });
  assert.equal(await calculateT(page), '.0500');
  await page.getByRole('button', { name: 'Information', exact: true }).click();
  assert.equal(await page.locator('#Qwindow').isVisible(), true);
});

test('a tap on a touch screen works as a click', async (t) => {
  if (!requires(t, 'touch')) return;
  const page = await shared.openCalculator({ viewport: { width: 360, height: 640 }, hasTouch: true });
  await page.getByRole('button', { name: 'Information', exact: true }).tap();
  assert.equal(await page.locator('#Qwindow').isVisible(), true);
});

test('200 % browser zoom: half the CSS pixels at twice the density, the window at its full size, still usable', async () => {
  const page = await shared.openCalculator({ viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 });
  assert.deepEqual(await fits(page), { sideways: false, content: [600, true] });
  assert.equal(await calculateT(page), '.0500');
  await page.getByRole('menuitem', { name: 'Edit' }).click();
  assert.equal(await page.getByRole('menuitem', { name: 'About Sumora' }).isVisible(), true);
});

test('high-density screens get the @2x pictures', async () => {
  for (const [scale, suffix] of [[1, '.png'], [2, '@2x.png']]) {
    const page = await shared.openCalculator({ deviceScaleFactor: scale });
    const sources = await page.locator('#content img').evaluateAll((images) => images.map((i) => i.currentSrc));
    assert.equal(sources.length, 3);
    for (const source of sources) assert.ok(source.endsWith(suffix) && (scale === 2 || !source.includes('@2x')), source);
  }
});

test('a dark theme: the menu bar follows it, the window keeps its own light colours', async (t) => {
  if (!requires(t, 'darkScheme')) return;
  const page = await shared.openCalculator({ colorScheme: 'dark' });
  await calculateT(page);
  const colours = await page.evaluate(() => Object.fromEntries(['Menu', 'content', 'df1Edit', 'pEdit', 'Qfld', 'TailText']
    .map((id) => {
      const style = getComputedStyle(document.getElementById(id));
      return [id, [style.backgroundColor, style.color]];
    })));
  assert.notEqual(colours.Menu[0], 'rgb(255, 255, 255)');
  assert.deepEqual(colours.content, ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
  assert.deepEqual(colours.df1Edit, ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
  assert.deepEqual(colours.pEdit, ['rgb(255, 255, 255)', 'rgb(200, 0, 0)']);
  assert.equal(colours.TailText[1], 'rgb(118, 118, 118)');
});

test('numbers are written with a point in a German browser', async (t) => {
  const page = await shared.openCalculator({ locale: 'de-DE' });
  assert.equal(await page.evaluate(() => navigator.language), 'de-DE');
  assert.equal(await calculateT(page), '.0500');
  if (!requires(t, 'insertText')) return;
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2,5');
  await page.getByRole('button', { name: 'Calculate' }).click();
  // The comma is refused as it is on the desktop, whatever the language.
  assert.equal(await value(page, 'zEdit'), '25');
});

test('at full size the windows keep the desktop\'s sizes, and the splash its place and credit', async () => {
  const page = await shared.openCalculator();
  await page.getByRole('button', { name: 'Information', exact: true }).click();
  await page.locator('#Canvas2').focus();  // About belongs to the calculator window
  await page.getByRole('menuitem', { name: 'Edit' }).click();
  await page.getByRole('menuitem', { name: 'About Sumora' }).click();
  // Left, top, width and height on the stage (the calculator window).
  const boxes = await page.evaluate(() => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    return Object.fromEntries(['stage', 'content', 'SplashWnd', 'Qwindow', 'Qfld'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return [id, [box.left - stage.left, box.top - stage.top, box.width, box.height]];
    }));
  });
  assert.deepEqual(boxes, {
    stage: [0, 0, 602, 426],
    content: [1, 25, 600, 400],
    SplashWnd: [125, 124, 350, 200],
    Qwindow: [110, 0, 477, 424],
    Qfld: [111, 25, 475, 398],
  });
  assert.deepEqual(await page.locator('.splash-credit').evaluate((credit) =>
    [getComputedStyle(credit).fontSize, getComputedStyle(credit).color]), ['11px', 'rgb(153, 0, 2)']);
});

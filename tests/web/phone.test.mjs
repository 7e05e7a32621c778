// The page on a phone and zoomed in: below the calculator window's width the
// same controls reflow for a finger, nothing is scaled, nothing scrolls
// sideways, and every window fits and can be handled by touch.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { requires, sharedSiteAndBrowser, shown, supports, value } from './harness.mjs';

const shared = sharedSiteAndBrowser();

// Phones as Playwright emulates them, and browser zoom on a 1280 x 720
// viewport as what it is to the page: fewer CSS pixels at a higher density.
const SCREENS = {
  'a 360 x 640 phone': { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  'a 390 x 844 phone': { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  '200 % zoom': { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 },
  '400 % zoom': { viewport: { width: 320, height: 180 }, deviceScaleFactor: 4 },
  'a 1024 x 768 tablet': { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  'a phone turned sideways': { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};
// Those narrower than the calculator window (602 pixels framed), and the
// touch screens wider than it: all take the arrangement for fingers.
const NARROW = ['a 360 x 640 phone', 'a 390 x 844 phone', '400 % zoom'];
const WIDE_TOUCH = ['a 1024 x 768 tablet', 'a phone turned sideways'];

const TAP_TARGETS = ['#ZBtn', '#TBtn', '#FBtn', '#XBtn', '#df1Edit', '#df2Edit', '#zEdit', '#pEdit', '#CalcBtn',
  '#ClearBtn', '#Canvas2', '#Menu [role="menuitem"]'];
const FIELDS = ['#df1Edit', '#df2Edit', '#zEdit', '#pEdit', '#Qfld'];
const CAPTIONS = ['#content span', '#content legend:not(.unseen)', '#content button', '#Menu [role="menuitem"]', '#QwindowTitle',
  '.splash-credit', '#MessageText', '#MessageOK', '#Ended p', '#StartAgain'];

// F with both degrees of freedom and a result: every field shown.
async function fillF(page, how = 'click') {
  await page.getByRole('radio', { name: 'F', exact: true })[how]();
  await page.keyboard.type('3');
  await page.locator('#df2Edit').fill('4');
  await page.locator('#zEdit').fill('2');
  await page.getByRole('button', { name: 'Calculate' })[how]();
  assert.equal(await value(page, 'pEdit'), '.2564');
}

// What sticks out sideways: the page's scroll width beyond the viewport, and
// every shown element of a window that reaches past either side.
function sideways(page) {
  return page.evaluate(() => {
    const outside = [...document.querySelectorAll('.window *, .window, dialog[open], dialog[open] *, #Ended *')]
      .filter((element) => element.checkVisibility({ visibilityProperty: true }))
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.width > 0 && (box.left < -0.5 || box.right > innerWidth + 0.5);
      })
      .map((element) => element.id || element.className || element.tagName);
    const page = document.scrollingElement;  // clientWidth leaves out a vertical scroll bar
    return { scroll: page.scrollWidth - page.clientWidth, outside };
  });
}

// Each shown element of the selectors whose rectangle is smaller than a
// finger (44 x 44) or lies past the viewport's sides or top.
function smallOrOutside(page, selectors) {
  return page.evaluate((list) => [...document.querySelectorAll(list.join(','))]
    .filter((element) => element.checkVisibility({ visibilityProperty: true }))
    .map((element) => {
      const box = element.getBoundingClientRect();
      const size = `${Math.round(box.width)}x${Math.round(box.height)}`;
      const fits = box.width >= 44 && box.height >= 44 && box.left >= -0.5 && box.right <= innerWidth + 0.5 &&
        box.top + scrollY >= -0.5;
      return fits ? '' : `${element.id || element.textContent} ${size} at ${Math.round(box.left)},${Math.round(box.top)}`;
    })
    .filter(Boolean), selectors);
}

// Shown elements whose text is smaller than `least` CSS pixels.
function smallText(page, selectors, least) {
  return page.evaluate(([list, size]) => [...document.querySelectorAll(list.join(','))]
    .filter((element) => element.checkVisibility({ visibilityProperty: true }))
    .map((element) => [element.id || element.textContent.trim(), parseFloat(getComputedStyle(element).fontSize)])
    .filter(([, px]) => px < size)
    .map(([name, px]) => `${name} ${px}px`), [selectors, least]);
}

// Pairs of controls that overlap, hidden ones too, since a hidden control
// keeps its cell: none may lie on another but its own group box.
function overlaps(page) {
  return page.evaluate(() => {
    const controls = [...document.querySelectorAll('[data-control]')];
    const pairs = [];
    for (const [i, a] of controls.entries()) {
      for (const b of controls.slice(i + 1)) {
        if (a.contains(b) || b.contains(a)) continue;
        const p = a.getBoundingClientRect();
        const q = b.getBoundingClientRect();
        const width = Math.min(p.right, q.right) - Math.max(p.left, q.left);
        const height = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
        if (width > 0.5 && height > 0.5) pairs.push(`${a.id}/${b.id}`);
      }
    }
    return pairs;
  });
}

// Whether the element lies wholly in the viewport.
const inView = (page, selector) => page.locator(selector).evaluate((element) => {
  const box = element.getBoundingClientRect();
  return box.left >= -0.5 && box.top >= -0.5 && box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5;
});

describe('every width from 320 pixels up: nothing sideways', () => {
  for (const [screen, options] of Object.entries(SCREENS)) {
    test(screen, async (t) => {
      if (options.viewport.width < 334 && !requires(t, 'tinyViewport')) return;
      const page = await shared.openPage(options);
      await page.locator('#SplashWnd').waitFor();
      assert.deepEqual(await sideways(page), { scroll: 0, outside: [] }, 'the splash');
      await page.clock.runFor(4000);
      await page.locator('#MainWnd').waitFor();
      await fillF(page);
      assert.deepEqual(await sideways(page), { scroll: 0, outside: [] }, 'the calculator');
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      assert.deepEqual(await sideways(page), { scroll: 0, outside: [] }, 'the Edit menu');
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: 'Information', exact: true }).click();
      assert.deepEqual(await sideways(page), { scroll: 0, outside: [] }, 'the Information window');
      await page.getByRole('button', { name: 'Close Information' }).click();
      await page.locator('#df2Edit').fill('');
      await page.getByRole('button', { name: 'Calculate' }).click();
      assert.deepEqual(await sideways(page), { scroll: 0, outside: [] }, 'the message box');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Control+Q');
      assert.deepEqual(await sideways(page), { scroll: 0, outside: [] }, 'the end');
      assert.deepEqual(page.errors, []);
    });
  }
});

// The splash's pictures shrink with a narrow window: each carries its own
// size, so that the page keeps their room, in proportion, before they load.
test('the splash\'s pictures carry the sizes of their files', async () => {
  const page = await shared.openPage(SCREENS['a 360 x 640 phone']);
  const pictures = page.locator('#SplashWnd img');
  await pictures.evaluateAll((all) => Promise.all(all.map((picture) => picture.decode())));
  assert.deepEqual(await pictures.evaluateAll((all) => all.map((picture) => [
    picture.getAttribute('src'), Number(picture.getAttribute('width')), Number(picture.getAttribute('height')),
    picture.naturalWidth, picture.naturalHeight])), [
    ['Curve.png', 110, 66, 110, 66], ['SumoraSmTitle.png', 310, 44, 310, 44]]);
});

describe('narrower than the calculator window or under a finger: a finger\'s sizes, readable text, no overlap', () => {
  for (const screen of [...NARROW, ...WIDE_TOUCH]) {
    test(screen, async (t) => {
      if (SCREENS[screen].viewport.width < 334 && !requires(t, 'tinyViewport')) return;
      // A wide screen is a finger's where the browser says the pointer is.
      if (WIDE_TOUCH.includes(screen) && !requires(t, 'coarsePointer')) return;
      const page = await shared.openCalculator(SCREENS[screen]);
      await fillF(page);
      if (WIDE_TOUCH.includes(screen)) {
        // As wide as the desktop's window at the most, in the middle.
        const { x: left, width } = await page.locator('#MainWnd').boundingBox();
        assert.ok(width <= 602 && Math.abs(left - (SCREENS[screen].viewport.width - width) / 2) <= 1,
          `${width} wide at ${left}`);
      }
      assert.deepEqual(await smallOrOutside(page, TAP_TARGETS), []);
      assert.deepEqual(await smallText(page, FIELDS, 16), []);
      assert.deepEqual(await smallText(page, CAPTIONS, 12), []);
      assert.deepEqual(await overlaps(page), []);
      // Z shows "two-tailed", the one caption F leaves hidden.
      await page.getByRole('radio', { name: 'Z', exact: true }).click();
      await page.locator('#zEdit').fill('1.96');
      await page.keyboard.press('Enter');
      assert.equal(await shown(page, 'TailText'), true);
      assert.deepEqual(await smallText(page, CAPTIONS, 12), []);
      // No double-tap zoom on what a finger taps; the title bar is dragged.
      assert.deepEqual(await page.locator(TAP_TARGETS.join(',')).evaluateAll((all) => all
        .map((element) => getComputedStyle(element).touchAction).filter((action) => action !== 'manipulation')), []);
      for (const menu of ['File', 'Edit']) {
        await page.getByRole('menuitem', { name: menu }).click();
        assert.deepEqual(await smallOrOutside(page, ['#Menu [role="menu"]:not([hidden]) [role="menuitem"]']), [], menu);
        await page.keyboard.press('Escape');
      }
      await page.getByRole('button', { name: 'Information', exact: true }).click();
      assert.equal(await inView(page, '#Qwindow'), true);
      assert.deepEqual(await smallOrOutside(page, ['#Qwindow .close']), []);
      assert.deepEqual(await smallText(page, FIELDS, 16), []);
      assert.equal(await page.locator('#Qwindow .titlebar').evaluate((bar) => getComputedStyle(bar).touchAction), 'none');
      await page.getByRole('button', { name: 'Close Information' }).click();
      await page.getByRole('radio', { name: 'F', exact: true }).click();
      await page.getByRole('button', { name: 'Calculate' }).click();
      assert.equal(await inView(page, '#MessageBox'), true);
      assert.deepEqual(await smallOrOutside(page, ['#MessageOK']), []);
      assert.deepEqual(await smallText(page, CAPTIONS, 12), []);
      await page.keyboard.press('Enter');
      await page.getByRole('menuitem', { name: 'Edit' }).click();
      await page.getByRole('menuitem', { name: 'About Sumora' }).click();
      assert.deepEqual(await smallText(page, CAPTIONS, 12), [], 'the splash');
      assert.equal(await page.locator('#SplashWnd').evaluate((splash) => {
        const box = splash.getBoundingClientRect();
        return box.left >= 0 && box.right <= innerWidth;
      }), true);
    });
  }
});

describe('by touch alone', () => {
  for (const screen of ['a 360 x 640 phone', 'a 390 x 844 phone']) {
    test(`${screen}: a t calculation, Information, the message box, the menus and Quit`, async (t) => {
      if (!requires(t, 'touch')) return;
      const page = await shared.openCalculator(SCREENS[screen]);
      await page.getByRole('radio', { name: 't', exact: true }).tap();
      assert.equal(await page.evaluate(() => document.activeElement.id), 'df1Edit');
      assert.equal(await page.locator('#df1Edit').getAttribute('inputmode'), 'numeric');
      await page.keyboard.type('10');
      await page.locator('#zEdit').tap();
      await page.keyboard.type('2.228');
      await page.getByRole('button', { name: 'Calculate' }).tap();
      assert.equal(await value(page, 'pEdit'), '.0500');
      assert.equal(await shown(page, 'TailText'), true);

      await page.getByRole('button', { name: 'Information', exact: true }).tap();
      assert.equal(await shown(page, 'Qwindow'), true);
      assert.equal(await inView(page, '#Qwindow'), true);
      await page.getByRole('button', { name: 'Close Information' }).tap();
      assert.equal(await shown(page, 'Qwindow'), false);

      await page.getByRole('button', { name: 'Clear' }).tap();
      assert.equal(await page.locator('[role="radio"][aria-checked="true"]').count(), 0);
      await page.getByRole('button', { name: 'Calculate' }).tap();
      assert.equal(await page.getByRole('alertdialog').isVisible(), true);
      await page.getByRole('button', { name: 'OK' }).tap();
      assert.equal(await page.getByRole('alertdialog').isVisible(), false);

      await page.getByRole('menuitem', { name: 'Edit' }).tap();
      await page.getByRole('menuitem', { name: 'About Sumora' }).tap();
      assert.equal(await shown(page, 'SplashWnd'), true);
      await page.locator('#SplashWnd').tap();
      assert.equal(await shown(page, 'SplashWnd'), false);
      // The tap on the splash reached nothing under it.
      assert.equal(await page.locator('[role="radio"][aria-checked="true"]').count(), 0);

      await page.getByRole('menuitem', { name: 'File' }).tap();
      await page.getByRole('menuitem', { name: 'Quit' }).tap();
      assert.equal(await shown(page, 'Ended'), true);
      assert.deepEqual(page.errors, []);
    });
  }

  test('the keyboard\'s rise leaves the field being typed into in view', async (t) => {
    if (!requires(t, 'touch', 'resizeViewport')) return;
    const page = await shared.openCalculator(SCREENS['a 360 x 640 phone']);
    await page.getByRole('radio', { name: 'Z', exact: true }).tap();
    await page.locator('#zEdit').tap();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'zEdit');
    // An on-screen keyboard of 340 pixels leaves 300 of the 640.
    await page.setViewportSize({ width: 360, height: 300 });
    await page.waitForFunction(() => innerHeight === 300);
    await page.waitForFunction(() => document.getElementById('zEdit').getBoundingClientRect().bottom <= innerHeight,
      null, { timeout: 2000 }).catch(() => {});
    assert.equal(await inView(page, '#zEdit'), true);
  });
});

describe('the Information window by its title bar', () => {
  // The part of the title bar a window is dragged by, beside its close
  // button, as far as it lies in the viewport.
  const grip = (page) => page.locator('#Qwindow .titlebar').evaluate((bar) => {
    const box = bar.getBoundingClientRect();
    const close = bar.querySelector('.close').getBoundingClientRect();
    const left = Math.max(box.left, 0);
    const right = Math.min(close.left, innerWidth);
    return { left, right, across: right - left, whole: box.top >= 0 && box.bottom <= innerHeight, y: box.top + box.height / 2 };
  });

  // Drags the title bar by (dx, dy) with a mouse or a finger, from the
  // middle of its part in view.
  async function drag(page, how, dx, dy) {
    const bar = await grip(page);
    const from = { x: (bar.left + bar.right) / 2, y: bar.y };
    const steps = 8;
    if (how === 'mouse') {
      // Where the driver keeps the pointer in the viewport, the drag ends at
      // its edge, which still takes the bar past it.
      const { width, height } = page.viewportSize();
      const within = (value, size) => (supports('pointerPastEdge') ? value : Math.min(Math.max(value, 0), size - 1));
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(within(from.x + dx, width), within(from.y + dy, height), { steps });
      await page.mouse.up();
      return;
    }
    const touch = await page.context().newCDPSession(page);
    const point = (i) => [{ x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }];
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    for (let i = 1; i <= steps; i += 1) await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i) });
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  const WAYS = {
    'by mouse on the desktop': { how: 'mouse', options: {} },
    'by finger on a phone': { how: 'touch', options: SCREENS['a 360 x 640 phone'] },
  };
  for (const [way, { how, options }] of Object.entries(WAYS)) {
    test(`${way}: it moves, keeps 40 pixels of title bar in view, and "?" brings it back whole`, async (t) => {
      if (how === 'touch' && !requires(t, 'cdp')) return;
      const page = await shared.openCalculator(options);
      await page.getByRole('button', { name: 'Information', exact: true }).click();
      const before = await page.locator('#Qwindow').boundingBox();
      await drag(page, how, 20, 30);
      const moved = await page.locator('#Qwindow').boundingBox();
      assert.deepEqual([Math.round(moved.x - before.x), Math.round(moved.y - before.y)], [20, 30]);
      if (how === 'mouse') {
        // Taken by its title bar, the window is the active one, and an open
        // menu closes, as at any press elsewhere. (Below the calculator,
        // which an open menu brings to the front.)
        await drag(page, how, 0, 400);
        await page.getByRole('menuitem', { name: 'Edit' }).click();
        await drag(page, how, 0, 10);
        assert.equal(await page.locator('#Menu [role="menu"]:not([hidden])').count(), 0);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'Qfld');
      }
      const { width, height } = page.viewportSize();
      for (const [dx, dy] of [[-3 * width, 0], [3 * width, 0], [0, -3 * height], [0, 3 * height]]) {
        await drag(page, how, dx, dy);
        const kept = await grip(page);
        assert.ok(kept.across >= 39.5 && kept.whole, `after ${dx}, ${dy}: ${JSON.stringify(kept)}`);
      }
      await drag(page, how, -3 * width, 0);
      // The calculator on top, then "?" brings Information to the front,
      // wholly in view.
      await page.locator('#CalcBtn').focus();
      await page.getByRole('button', { name: 'Information', exact: true }).click();
      assert.equal(await inView(page, '#Qwindow'), true);
      assert.equal(await page.evaluate(() => {
        const box = document.getElementById('Qfld').getBoundingClientRect();
        return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2).id;
      }), 'Qfld');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Qfld');
    });
  }
});

describe('the same controls, the same order, at every width', () => {
  test('the tab order is the desktop\'s', async () => {
    const screens = [{}, SCREENS['a 360 x 640 phone'], ...(supports('tinyViewport') ? [SCREENS['400 % zoom']] : [])];
    for (const options of screens) {
      const page = await shared.openCalculator(options);
      await fillF(page);
      await page.locator('#df1Edit').focus();
      const order = [];
      for (let i = 0; i < 7; i += 1) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepEqual(order, ['df2Edit', 'FBtn', 'CalcBtn', 'ClearBtn', 'Canvas2', 'zEdit', 'pEdit'],
        JSON.stringify(options.viewport));
    }
  });

  // The content's left and top on the page, and Calculate's place in it.
  const places = (page) => page.evaluate(() => {
    const content = document.getElementById('content').getBoundingClientRect();
    const button = document.getElementById('CalcBtn').getBoundingClientRect();
    const title = document.getElementById('UntitledMenu2') ?? document.querySelector('#Menu [aria-haspopup]');
    return {
      content: [content.width, content.height],
      calculate: [button.left - content.left, button.top - content.top, button.width, button.height],
      menuTitleHeight: title.getBoundingClientRect().height,
    };
  });

  test('from the calculator window\'s width up, its desktop places at full size; one pixel less, the reflow', async (t) => {
    if (!requires(t, 'resizeViewport')) return;
    for (const width of [602, 640]) {
      const page = await shared.openCalculator({ viewport: { width, height: 360 }, deviceScaleFactor: 2 });
      assert.deepEqual(await places(page), { content: [600, 400], calculate: [50, 350, 100, 30], menuTitleHeight: 23 },
        `${width}`);
    }
    const page = await shared.openCalculator({ viewport: { width: 601, height: 360 } });
    const narrow = await places(page);
    assert.ok(narrow.menuTitleHeight >= 44 && narrow.calculate[3] >= 44, JSON.stringify(narrow));
    // The browser's zoom stands: the viewport narrowed further leaves the
    // text at its size.
    const before = await smallText(page, CAPTIONS, 16);
    await page.setViewportSize({ width: 320, height: 360 });
    assert.deepEqual(await smallText(page, CAPTIONS, 16), before);
    assert.deepEqual(await smallText(page, FIELDS, 16), []);
  });

  test('"Sumora has quit." stands at the top', async () => {
    for (const options of [{}, SCREENS['a 360 x 640 phone']]) {
      const page = await shared.openCalculator(options);
      await page.keyboard.press('Control+Q');
      const top = await page.locator('#Ended p').evaluate((line) => line.getBoundingClientRect().top);
      assert.ok(top < 100, `${top}`);
    }
  });

  test('at 360 pixels the longest message keeps to two balanced lines and fits', async () => {
    const page = await shared.openCalculator(SCREENS['a 360 x 640 phone']);
    await page.getByRole('radio', { name: 'F', exact: true }).click();
    await page.keyboard.type('3');
    await page.getByRole('button', { name: 'Calculate' }).click();
    assert.equal(await page.locator('#MessageText').textContent(),
      'Denominator degrees of freedom should range from 1 to 9999.');
    assert.equal(await inView(page, '#MessageBox'), true);
    // Each line's width; no line left with a word or two.
    const lines = await page.locator('#MessageText').evaluate((text) => {
      const range = document.createRange();
      range.selectNodeContents(text);
      const rows = new Map();
      for (const box of range.getClientRects()) rows.set(Math.round(box.top), (rows.get(Math.round(box.top)) ?? 0) + box.width);
      return [...rows.values()];
    });
    assert.ok(lines.length <= 2 && Math.min(...lines) >= Math.max(...lines) / 2, JSON.stringify(lines));
  });
});

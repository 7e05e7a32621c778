// What checkers that nobody here wrote say of the page: pa11y with both its
// runners, HTML_CodeSniffer and axe-core, at WCAG 2 AA, in Debian's Chromium,
// in each state a person meets, one after the other in one visit, on a
// desktop and on a phone. Any error they report fails; their warnings and
// notices ask for a person's judgement and are left to one.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import process from 'node:process';
import { after, before, describe, test } from 'node:test';

import pa11y from 'pa11y';

import { engine, requires, serveSite } from './harness.mjs';

// The puppeteer that pa11y itself drives the browser with.
const puppeteer = createRequire(createRequire(import.meta.url).resolve('pa11y'))('puppeteer');

const SPLASH_WAIT_MS = 10000;  // the splash's 4 s and the module, on a busy machine

let site;
let browser;
before(async () => {
  if (engine !== 'chromium') return;
  site = await serveSite();
  browser = await puppeteer.launch({
    executablePath: process.env.SUMORA_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// What pa11y reports as errors on the page as it stands now: it neither
// loads nor reloads it. `options` are pa11y's beyond its defaults.
async function errors(page, viewport, options = {}) {
  const { issues } = await pa11y(site.url, {
    browser, page, ignoreUrl: true, viewport, runners: ['htmlcs', 'axe'], standard: 'WCAG2AA', timeout: 30000,
    ...options,
  });
  return issues.filter((issue) => issue.type === 'error')
    .map((issue) => `${issue.runner} ${issue.code} at ${issue.selector}: ${issue.message}`);
}

const SCREENS = {
  'a desktop': { width: 800, height: 600 },
  'a 360 x 640 phone': { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

// Each state from the one before it, and pa11y's options there.
const STATES = [
  ['the splash', async (page) => { await page.waitForSelector('#SplashWnd', { visible: true }); }],
  ['the calculator', async (page) => { await page.waitForSelector('#MainWnd', { visible: true, timeout: SPLASH_WAIT_MS }); }],
  ['a t result', async (page) => {
    await page.click('#TBtn');
    await page.keyboard.type('10');  // the choice put the focus in the degrees of freedom
    await page.click('#zEdit');
    await page.keyboard.type('2.228');
    await page.click('#CalcBtn');
    await page.waitForFunction(() => document.querySelector('#pEdit').value === '.0500');
  }],
  ['the message box', async (page) => {
    await page.click('#zEdit', { count: 3 });
    await page.keyboard.press('Backspace');
    await page.click('#CalcBtn');
    await page.waitForSelector('#MessageBox[open]');
  }],
  ['the Information window', async (page) => {
    await page.keyboard.press('Escape');
    await page.waitForSelector('#MessageBox:not([open])');
    await page.click('#Canvas2');
    await page.waitForSelector('#Qwindow', { visible: true });
  // The window stands over the calculator's controls, whose contrast axe then
  // cannot measure and leaves for a person to review, which pa11y counts as
  // an error; here those count as warnings. What axe finds wrong still fails.
  }, { levelCapWhenNeedsReview: 'warning' }],
  ['the screen after Quit', async (page) => {
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyQ');
    await page.keyboard.up('Control');
    await page.waitForSelector('#Ended', { visible: true });
  }],
];

describe('pa11y (HTML_CodeSniffer and axe-core, WCAG 2 AA) reports no error', () => {
  for (const [screen, viewport] of Object.entries(SCREENS)) {
    test(`on ${screen}`, async (t) => {
      if (!requires(t, 'pa11y')) return;
      const page = await browser.newPage();
      try {
        await page.setViewport(viewport);
        await page.goto(site.url);
        const found = [];
        for (const [state, reach, options] of STATES) {
          await reach(page);
          found.push(...(await errors(page, viewport, options)).map((error) => `${state}: ${error}`));
        }
        assert.deepEqual(found, []);
      } finally {
        await page.close();
      }
    });
  }
});

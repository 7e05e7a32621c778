// Steps on the page that its tests (tests/web/harness.mjs) and the
// screenshot tool share: the page's clock held, the splash's time passed,
// and the session the screenshots show.
export const SPLASH_MS = 4000;

// Held still from the start, before the page loads: the splash's time then
// passes only as the caller says.
export async function holdClock(page) {
  const start = new Date('2026-12-14T12:00:00Z');
  await page.clock.install({ time: start });
  // Paused a minute on: the clock runs between the two calls, longer than
  // a second on a busy machine, and it cannot be paused in its past.
  await page.clock.pauseAt(new Date(start.getTime() + 60000));
}

// The splash shown, its time run out, and the calculator shown.
export async function passSplash(page) {
  await page.locator('#SplashWnd').waitFor({ state: 'visible' });
  await page.clock.runFor(SPLASH_MS);
  await page.locator('#MainWnd').waitFor({ state: 'visible' });
}

// t, 10 degrees of freedom, 2.228, Calculate. Returns the result (".0500").
export async function calculateT(page) {
  await page.getByRole('radio', { name: 't', exact: true }).click();
  await page.keyboard.type('10');
  await page.getByRole('textbox', { name: 'Value of the test statistic' }).fill('2.228');
  await page.getByRole('button', { name: 'Calculate' }).click();
  return page.locator('#pEdit').inputValue();
}

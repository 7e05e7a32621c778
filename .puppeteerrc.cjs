// pa11y drives Debian's chromium through puppeteer: no browser is
// downloaded when the packages install.
module.exports = { skipDownload: true };

// SPDX-License-Identifier: GPL-3.0-or-later
// Firefox through Debian's firefox-esr and puppeteer-core over WebDriver BiDi,
// headless; nothing is downloaded. Playwright cannot drive Firefox ESR.
import puppeteer from 'puppeteer-core';

export const name = 'Firefox';

const executablePath = process.env.FIREFOX ?? '/usr/bin/firefox-esr';

// `language` is a BCP 47 tag such as el-GR; it becomes the language the
// browser asks pages in, which navigator.language reports. `timeZone`, an
// IANA name such as Europe/Athens, is the one the browser tells the time in.
// `colorScheme` 'dark' is a system set dark, as pages see it.
export async function launch({ language, timeZone, colorScheme = 'light' }) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath,
    headless: true,
    env: { ...process.env, ...(timeZone && { TZ: timeZone }) },
    extraPrefsFirefox: {
      'intl.accept_languages': `${language}, ${language.split('-')[0]}`,
      // 0 is dark, 1 light: what prefers-color-scheme reports to pages.
      'layout.css.prefers-color-scheme.content-override': colorScheme === 'dark' ? 0 : 1,
    },
  });
  try {
    return { ...(await tab(browser)), close: () => browser.close() };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

// A tab of `browser`, as the flows drive it.
async function tab(browser) {
  const page = await browser.newPage();
  page.setDefaultTimeout(30_000);
  // What the page reported, from its first script on.
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));

  const find = async (selector) => {
    const handle = await page.$(selector);
    if (!handle) throw new Error(`no element matches ${selector}`);
    return handle;
  };
  return {
    name,
    open: (url) => page.goto(String(url)),
    reload: () => page.reload(),
    // The history's step alone: page.goBack() also waits for a navigation,
    // which a step within the page (a view) never reports.
    back: () => page.mainFrame().browsingContext.traverseHistory(-1),
    // Scrolled into view, then a mouse click at its middle.
    click: async (selector) => (await find(selector)).click(),
    // Selected whole and deleted, then typed key by key.
    fill: async (selector, text) => {
      await (await find(selector)).focus();
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.press('Backspace');
      await page.keyboard.type(text);
    },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    setViewport: (size) => page.setViewport(size),
    errors: () => errors.splice(0),
    log: () => '',
    openTab: () => tab(browser),
    close: () => page.close(),
  };
}

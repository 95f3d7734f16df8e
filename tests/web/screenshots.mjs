// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the page on a phone (390×844, at scale 2 to keep the files small) for the README: the
// calculator after 12,5 kg of DEPON, in Greek and in English. Serve build/web
// first (scripts/web.sh does); usage: node tests/web/screenshots.mjs docs [URL]
import { chromium } from '@playwright/test';

import { chromiumLaunchOptions } from './support.js';

const [outDir = '.', url = 'http://127.0.0.1:8080/'] = process.argv.slice(2);
const browser = await chromium.launch(chromiumLaunchOptions);
for (const [locale, name] of [['el-GR', 'web-phone-greek'], ['en-US', 'web-phone-english']]) {
  const context = await browser.newContext({
    locale,
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    serviceWorkers: 'block',
  });
  const page = await context.newPage();
  await page.goto(`${url}#calculator`);
  await page.locator('#weight').fill('12,5');
  await page.locator('[data-medicine="0"]').tap();
  await page.locator('#dose:not(:empty)').waitFor();
  // Chromium keeps a tapped button pressed for a moment after the tap.
  await page.waitForFunction(() => !document.querySelector(':active'));
  await page.locator('#weight').blur();
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: `${outDir}/${name}.png` });
  await context.close();
}
await browser.close();

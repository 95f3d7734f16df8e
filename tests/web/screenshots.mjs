// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the page on a phone (390×844, at scale 2 to keep the files small) for the README: the
// calculator after 12,5 kg of DEPON, in Greek and in English, and in Greek on a
// phone set dark; and for docs/web.md
// the warning before a second paracetamol, the question of the child, the
// record of doses given and another phone's preview of them, on Athens' clock. Serve build/web first (scripts/web.sh does); usage:
// node tests/web/screenshots.mjs docs [URL]
import { chromium } from '@playwright/test';

import { chromiumLaunchOptions, keepSent } from './support.js';

const [outDir = '.', url = 'http://127.0.0.1:8080/'] = process.argv.slice(2);
const browser = await chromium.launch(chromiumLaunchOptions);
const phone = (options) =>
  browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, serviceWorkers: 'block', ...options });
for (const [locale, name, colorScheme] of [
  ['el-GR', 'web-phone-greek', 'light'],
  ['en-US', 'web-phone-english', 'light'],
  ['el-GR', 'web-phone-dark', 'dark'],
]) {
  const context = await phone({ locale, colorScheme });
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

// DEPON given to Μαρία at 12:30, Panadol tapped at 14:30 for Νίκος: the
// question of the child, the warning; then the record; and on a second
// phone, the preview of the shared message's doses.
const context = await phone({ locale: 'el-GR', timezoneId: 'Europe/Athens' });
await context.addInitScript(keepSent);
const page = await context.newPage();
const settled = () => page.waitForFunction(() => !document.querySelector(':active'));
await page.clock.setFixedTime(new Date('2026-12-15T12:30:00+02:00'));
await page.goto(`${url}#calculator`);
await page.locator('#weight').fill('10');
await page.locator('[data-medicine="0"]').tap();
await page.locator('#give').tap();
await page.locator('#child-name').fill('Μαρία');
await page.locator('#new-child [type="submit"]').tap();
await page.locator('#give-note:not(:empty)').waitFor();
await page.clock.setFixedTime(new Date('2026-12-15T14:30:00+02:00'));
await page.locator('[data-medicine="1"]').tap();
await page.locator('#dose-notice.warning').waitFor();
await settled();
await page.locator('#result').evaluate((result) => result.scrollIntoView({ block: 'end' }));
await page.screenshot({ path: `${outDir}/web-phone-warning.png` });
await page.locator('#give').tap();
await page.locator('#which-child').waitFor();
await page.locator('#child-name').fill('Νίκος');
await settled();
await page.screenshot({ path: `${outDir}/web-phone-child.png` });
await page.locator('#new-child [type="submit"]').tap();
await page.locator('#give-note:has-text("14:30")').waitFor();
await page.locator('.to-record').tap();
await page.locator('#record-list .record-entry').nth(1).waitFor();
await settled();
await page.screenshot({ path: `${outDir}/web-phone-record.png` });
await page.locator('#share').tap();
await page.waitForFunction(() => self.sent.length > 0);
const link = (await page.evaluate(() => self.sent[0])).split('\n').at(-1).replace(/^.*#add=/, `${url}#add=`);
const other = await phone({ locale: 'el-GR', timezoneId: 'Europe/Athens' });
const second = await other.newPage();
await second.clock.setFixedTime(new Date('2026-12-15T15:00:00+02:00'));
await second.goto(link);
await second.locator('#shared-title:focus').waitFor();
await second.screenshot({ path: `${outDir}/web-phone-preview.png` });
await other.close();
await context.close();
await browser.close();

// SPDX-License-Identifier: GPL-3.0-or-later
// Every browser test runs with these checks around it: no request leaves the
// page's origin (a saved file may read only itself and data: addresses), and
// the page reports no error, a refused Content-Security-Policy included.
import { test as base, expect } from '@playwright/test';

import { siteDir } from './support.js';

export { nativeDoseTable } from './cases.js';

export { expect };

export const test = base.extend({
  // Errors a test brings about on purpose (a module that fails to load), as
  // patterns of the browser's words.
  expectedErrors: [[], { option: true }],
  guarded: [
    async ({ context, baseURL, expectedErrors }, use) => {
      const requests = [];
      const errors = [];
      context.on('request', (request) => requests.push(request.url()));
      context.on('weberror', (error) => errors.push(String(error.error())));
      context.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      await use();
      const origin = new URL(baseURL).origin;
      const foreign = requests.filter((address) => {
        const url = new URL(address);
        if (url.protocol === 'data:' || url.protocol === 'blob:') return false;
        if (url.protocol === 'file:') return !decodeURIComponent(url.pathname).startsWith(siteDir);
        return url.origin !== origin;
      });
      expect(foreign, 'requests that left the origin').toEqual([]);
      const unexpected = errors.filter((error) => !expectedErrors.some((pattern) => pattern.test(error)));
      expect(unexpected, 'errors the page reported').toEqual([]);
    },
    { auto: true },
  ],
});

// Taps on a touch screen, clicks elsewhere.
export async function press(locator, testInfo) {
  if (testInfo.project.use.hasTouch) await locator.tap();
  else await locator.click();
}

export async function openCalculator(page, testInfo) {
  await page.goto('./');
  await press(page.locator('.enter'), testInfo);
  await expect(page.locator('#calculator')).toBeVisible();
}

// «Το έδωσα τώρα», then the child it was given to: a name, chosen where
// the page offers it and typed where it does not, or null for none.
export async function giveTo(page, testInfo, child = null) {
  await press(page.locator('#give'), testInfo);
  const dialog = page.locator('#which-child');
  await expect(dialog).toBeVisible();
  await expect(dialog.locator('#which-child-cancel')).toBeFocused();
  if (child === null) return press(dialog.locator('[data-child-answer="none"]'), testInfo);
  const offered = dialog.locator('#child-choices').getByRole('button', { name: child, exact: true });
  if (await offered.count()) return press(offered, testInfo);
  await dialog.locator('#child-name').fill(child);
  return press(dialog.getByRole('button', { name: 'Καταγραφή', exact: true }), testInfo);
}

// The record's tests share these steps, on Playwright's clock.
// Athens' clock on a winter day (UTC+2).
export const athens = (time) => new Date(`2026-12-15T${time}:00+02:00`);
// A text of texts.json with its {fields} filled in.
export const fill = (template, values) => template.replace(/\{(\w+)\}/g, (_, key) => values[key]);
export const entries = (page) => page.locator('#record-list .record-entry');
const medicineIndex = { depon: 0, panadol: 1, augmentin: 3, algofren: 4 };

// A tap on `which` for `weight`, and its dose.
export async function tap(page, testInfo, which, weight = '10') {
  if ((await page.locator('#weight').inputValue()) !== weight) await page.locator('#weight').fill(weight);
  await press(page.locator(`[data-medicine="${medicineIndex[which]}"]`), testInfo);
  await expect(page.locator('#dose')).not.toHaveText('');
}

// Records a dose of `which` at `time` (or the page's time, for null) for
// `child` (null for none), with no question, and gives what the page said.
export async function give(page, testInfo, which, time, child = null) {
  if (time !== null) await page.clock.setFixedTime(time);
  await tap(page, testInfo, which);
  await giveTo(page, testInfo, child);
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
  await expect(page.locator('#give')).toBeHidden();
  return page.locator('#give-note').textContent();
}

export async function openRecord(page, testInfo) {
  await press(page.locator('.to-record'), testInfo);
  await expect(page.locator('#record')).toBeVisible();
}

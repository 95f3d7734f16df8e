// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator as a parent uses it: the doses against the desktop's, the
// comma, the separator of the browser's language, overflow, Ξανά, and what
// screen readers hear.
import { expect, nativeDoseTable, openCalculator, press, test } from './fixtures.js';

// Typed as a parent might; on the page a comma is a decimal point too, so the
// desktop reads the same weight with a point.
const weights = ['10', '12,5', '7.3kg', '0', '3,25', ' 25.75 ', '1e1', 'abc', '-4', '0,015', '100000000', '2,5,7'];
const desktopWeights = weights.map((typed) => typed.replaceAll(',', '.'));

// The wait each medicine's rule shows, in button order; Algofren leaves the
// message of the medicine before it (Augmentin's) as it was.
const messageAfter = ['4 ώρες', '4 ώρες', '4 ώρες', '12 ώρες', '12 ώρες', '4 ώρες'];

for (const [language, separator] of [['el-GR', ','], ['en-US', '.']]) {
  test.describe(`in ${language}`, () => {
    test.use({ locale: language });

    test('every medicine gives the desktop dose for each typed weight', async ({ page }, testInfo) => {
      const expected = nativeDoseTable(desktopWeights, separator);
      await openCalculator(page, testInfo);
      await expect(page.locator('#weight')).toBeFocused();
      const medicines = page.locator('[data-medicine]');
      await expect(medicines).toHaveCount(6);
      for (const [row, typed] of weights.entries()) {
        const [read, ...doses] = expected[row];
        await page.locator('#weight').fill(typed);
        for (const [medicine, dose] of doses.entries()) {
          await press(medicines.nth(medicine), testInfo);
          const what = `${typed} kg, medicine ${medicine}`;
          await expect(page.locator('#dose'), what).toHaveText(dose);
          await expect(page.locator('#unit'), what).toHaveText('ml');
          await expect(page.locator('#weight-read'), what).toHaveText(`για ${read} κιλά`);
          await expect(page.locator('#message'), what).toContainText(messageAfter[medicine]);
        }
      }
    });
  });
}

test('12,5 reads as 12.5, and the live region says the dose, then the message only when it is new', async ({ page }, testInfo) => {
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('12,5');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  const message = await page.locator('#message').textContent();
  expect(message).toContain('4 ώρες');
  await expect(page.locator('#announcement')).toHaveText(`Δόση φαρμάκου 7,8125 ml για 12,5 κιλά. ${message}`);
  await press(page.locator('[data-medicine="1"]'), testInfo);
  await expect(page.locator('#announcement')).toHaveText('Δόση φαρμάκου 6 ml για 12,5 κιλά');
  // The same dose again is announced again: the region's text changes.
  const spoken = () => page.locator('#announcement').evaluate((region) => region.textContent);
  const before = await spoken();
  await press(page.locator('[data-medicine="1"]'), testInfo);
  await expect.poll(spoken).not.toBe(before);
  await expect(page.locator('#announcement')).toHaveText('Δόση φαρμάκου 6 ml για 12,5 κιλά');
});

test('an overflow shows the Greek sentence in place of the dose, 1,000 times, and the page goes on', async ({ page }, testInfo) => {
  test.skip(testInfo.project.name !== 'desktop', 'one profile is enough for the module itself');
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('1e39');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText(/^Το βάρος που δώσατε είναι πολύ μεγάλο/);
  await expect(page.locator('#unit')).toBeHidden();
  await expect(page.locator('#weight-read')).toBeEmpty();
  await expect(page.locator('#announcement')).toHaveText(await page.locator('#dose').textContent());

  // Each click's dose is computed before the next click.
  const overflows = await page.evaluate(async () => {
    const dose = document.getElementById('dose');
    const buttons = document.querySelectorAll('[data-medicine]');
    let count = 0;
    for (let i = 0; i < 1000; ++i) {
      dose.textContent = '';
      buttons[i % buttons.length].click();
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (dose.textContent.startsWith('Το βάρος')) ++count;
    }
    return count;
  });
  expect(overflows).toBe(1000);

  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('6,25');
  await expect(page.locator('#unit')).toBeVisible();
});

test('Ξανά empties the weight, the dose, the message and the live region', async ({ page }, testInfo) => {
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="3"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('2,67');
  await press(page.locator('#clear'), testInfo);
  for (const id of ['#weight-read', '#dose', '#message', '#announcement']) await expect(page.locator(id)).toBeEmpty();
  await expect(page.locator('#weight')).toHaveValue('');
  await expect(page.locator('#weight')).toBeFocused();
  await expect(page.locator('#unit')).toBeHidden();
});

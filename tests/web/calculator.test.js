// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator as a parent uses it: the doses against the desktop's, the
// comma, the separator of the browser's language, a weight read as the box
// shows it, what the result names, the chosen medicine, overflow, Ξανά, an
// edited weight, what screen readers hear, and a dose that stays whole on
// one line.
import { desktopWeights, givesDose, languages, overflowSentence, overflowWeight, waitAfter, weights } from './cases.js';
import { expect, nativeDoseTable, openCalculator, press, test } from './fixtures.js';
import { texts } from './support.js';

const medicineNames = texts.medicines.map((medicine) => medicine.name);

// Which medicine's button is marked pressed, as the index of each "true".
const pressedMedicines = (page) =>
  page.locator('[data-medicine]').evaluateAll((buttons) =>
    buttons.filter((button) => button.getAttribute('aria-pressed') === 'true').map((button) => Number(button.dataset.medicine)),
  );

// The page as most browsers run it, and without WebAssembly (iOS's Lockdown
// Mode), where the same C++ runs as plain JavaScript: on the phone profile,
// where such browsers are.
const engines = [
  { name: '', phoneOnly: false },
  { name: ' without WebAssembly', phoneOnly: true, init: () => delete globalThis.WebAssembly },
];

for (const [language, separator] of languages) {
  for (const engine of engines) {
    test.describe(`in ${language}${engine.name}`, () => {
      test.use({ locale: language });
      if (engine.phoneOnly) test.skip(({ viewport }) => viewport.width !== 390, 'the phone profile is enough');

      test('every medicine gives the desktop dose for each typed weight, and names what it computed', async ({ page }, testInfo) => {
        const expected = nativeDoseTable(desktopWeights, separator);
        if (engine.init) await page.addInitScript(engine.init);
        await openCalculator(page, testInfo);
        await expect(page.locator('#weight')).toBeFocused();
        const medicines = page.locator('[data-medicine]');
        await expect(medicines).toHaveCount(texts.medicines.length);
        for (const [row, typed] of weights.entries()) {
          const [read, ...doses] = expected[row];
          await page.locator('#weight').fill(typed);
          for (const [medicine, dose] of doses.entries()) {
            await press(medicines.nth(medicine), testInfo);
            const what = `${typed} kg, medicine ${medicine}`;
            expect(await pressedMedicines(page), what).toEqual([medicine]);
            await expect(page.locator('#dose-medicine'), what).toHaveText(medicineNames[medicine]);
            await expect(page.locator('#dose-ingredient'), what).toHaveText(texts.medicines[medicine].ingredient);
            if (!givesDose(read, separator)) {
              // No dose and no wait: the sentence asking for the weight, said too.
              await expect(page.locator('#problem'), what).toHaveText(texts.page.noWeight);
              await expect(page.locator('#announcement'), what).toHaveText(`${medicineNames[medicine]}: ${texts.page.noWeight}`);
              for (const id of ['#dose', '#weight-read']) await expect(page.locator(id), what).toBeHidden();
              await expect(page.locator('#message'), what).toBeEmpty();
              continue;
            }
            await expect(page.locator('#problem'), what).toBeHidden();
            await expect(page.locator('#dose'), what).toHaveText(dose);
            await expect(page.locator('#unit'), what).toHaveText('ml');
            await expect(page.locator('#weight-read'), what).toHaveText(`για ${read} κιλά`);
            await expect(page.locator('#message'), what).toContainText(waitAfter[medicine]);
            if (!waitAfter[medicine]) await expect(page.locator('#message'), what).toBeEmpty();
          }
        }
        await expect(page.locator('#page-problem')).toBeHidden();
      });
    });
  }
}

// The page's script runs once the body is read; a button painted before it
// is tapped here as soon as the parser makes it, with the weight already in
// its box: the dose comes once the script has run.
test("a tap made before the page's script has run is answered, with the weight typed", async ({ page }) => {
  const [[, depon]] = nativeDoseTable(['10'], ',');
  await page.addInitScript(() => {
    new MutationObserver((_, observer) => {
      const weight = document.getElementById('weight');
      const button = document.querySelector('[data-medicine="0"]');
      if (!weight || !button) return;
      observer.disconnect();
      weight.value = '10';
      // While the body is still read, the page's module script has not run.
      self.tappedEarly = document.readyState === 'loading';
      button.click();
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto('./#calculator');
  await expect(page.locator('#dose')).toHaveText(depon);
  await expect(page.locator('#weight-read')).toHaveText('για 10 κιλά');
  expect(await page.evaluate(() => self.tappedEarly)).toBe(true);
});

test('a tap on a medicine takes the focus out of the weight box, so that the keyboard closes', async ({ page }, testInfo) => {
  await openCalculator(page, testInfo);
  await expect(page.locator('#weight')).toHaveAttribute('enterkeyhint', 'done');
  await page.locator('#weight').fill('10');
  await expect(page.locator('#weight')).toBeFocused();
  // As Safari taps: the button itself takes no focus.
  await page.locator('[data-medicine="0"]').evaluate((button) => button.click());
  await expect(page.locator('#dose')).toHaveText('6,25');
  await expect(page.locator('#weight')).not.toBeFocused();
  await expect(page.locator('[data-medicine="0"]')).toBeFocused();
});

test('12,5 reads as 12.5, and the live region names the medicine, the dose and the weight, and the wait when it is new', async ({ page }, testInfo) => {
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('12,5');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  const message = await page.locator('#message').textContent();
  expect(message).toContain('4 ώρες');
  await expect(page.locator('#announcement')).toHaveText(`Δόση φαρμάκου DEPON, παρακεταμόλη: 7,8125 ml για 12,5 κιλά. ${message}`);
  await press(page.locator('[data-medicine="1"]'), testInfo);
  await expect(page.locator('#announcement')).toHaveText('Δόση φαρμάκου Panadol, παρακεταμόλη: 6 ml για 12,5 κιλά');
  // The same dose again is announced again: the region's text changes.
  const spoken = () => page.locator('#announcement').evaluate((region) => region.textContent);
  const before = await spoken();
  // Animations held still, so that a short one is still there to be seen.
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Animation.enable');
  await devtools.send('Animation.setPlaybackRate', { playbackRate: 0 });
  await page.evaluate(() => document.getAnimations().forEach((animation) => animation.cancel()));
  await press(page.locator('[data-medicine="1"]'), testInfo);
  await expect.poll(spoken).not.toBe(before);
  // And it is seen to be answered: the result fades in anew.
  const fades = () => page.locator('#result').evaluate((result) => result.getAnimations().length);
  expect(await fades()).toBe(1);
  await expect(page.locator('#announcement')).toHaveText('Δόση φαρμάκου Panadol, παρακεταμόλη: 6 ml για 12,5 κιλά');
  // Algofren names no wait, and shows none of another medicine's. A new
  // dose is seen to change by itself: it does not fade.
  await page.evaluate(() => document.getAnimations().forEach((animation) => animation.cancel()));
  await press(page.locator('[data-medicine="4"]'), testInfo);
  await expect(page.locator('#announcement')).toHaveText('Δόση φαρμάκου Algofren, ιβουπροφαίνη: 6,25 ml για 12,5 κιλά');
  await expect(page.locator('#message')).toBeEmpty();
  expect(await fades()).toBe(0);
  await devtools.send('Animation.setPlaybackRate', { playbackRate: 1 });
});

// Each weight as typed, with characters that show nothing or spaces of
// other kinds, and the text the box shows for it.
const unseen = [
  ['a zero-width space', '1\u200b2', '12'],
  ['marks of writing direction', '\u200e12,5\u200f', '12,5'],
  ['a byte order mark', '\ufeff10', '10'],
  ['directional isolates', '\u20661\u2067\u20682\u2069,5', '12,5'],
  ['a soft hyphen', '1\u00ad5', '15'],
  ['a non-breaking space', '1\u00a02', '1 2'],
  ['a narrow non-breaking space', '12\u202f5', '12 5'],
  ['a line separator', '2\u2028,5', '2 ,5'],
];

test('a weight reads as the box shows it, whatever it holds that shows nothing', async ({ page }, testInfo) => {
  test.skip(testInfo.project.name !== 'phone', 'the reading is the same on every screen');
  await openCalculator(page, testInfo);
  const tap = async (typed) => {
    await page.locator('#weight').fill(typed);
    await press(page.locator('[data-medicine="0"]'), testInfo);
  };
  for (const [name, typed, shown] of unseen) {
    await tap(shown);
    await expect(page.locator('#dose'), `${name}: "${shown}"`).toBeVisible();
    const dose = await page.locator('#dose').textContent();
    const weight = await page.locator('#weight-read').textContent();
    await tap(typed);
    // The box keeps what was typed: only its reading leaves out what shows nothing.
    await expect(page.locator('#weight'), name).toHaveValue(typed);
    await expect(page.locator('#dose'), name).toHaveText(dose);
    await expect(page.locator('#weight-read'), name).toHaveText(weight);
  }
});

test('an overflow shows the Greek sentence in place of the dose, 1,000 times, and the page goes on', async ({ page }, testInfo) => {
  test.skip(testInfo.project.name !== 'desktop', 'one profile is enough for the module itself');
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill(overflowWeight);
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#problem')).toHaveText(overflowSentence);
  await expect(page.locator('#dose-medicine')).toHaveText('DEPON');
  for (const id of ['#dose', '#weight-read']) await expect(page.locator(id)).toBeHidden();
  await expect(page.locator('#announcement')).toHaveText(`DEPON: ${await page.locator('#problem').textContent()}`);

  // Each click's dose is computed before the next click.
  const overflows = await page.evaluate(async () => {
    const problem = document.getElementById('problem');
    const buttons = document.querySelectorAll('[data-medicine]');
    let count = 0;
    for (let i = 0; i < 1000; ++i) {
      problem.textContent = '';
      buttons[i % buttons.length].click();
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (problem.textContent.startsWith('Το βάρος')) ++count;
    }
    return count;
  });
  expect(overflows).toBe(1000);

  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('6,25');
  await expect(page.locator('#unit')).toBeVisible();
  await expect(page.locator('#problem')).toBeHidden();
});

// What must be empty once the result is gone: nothing of the last dose is
// left to see or to hear, and no medicine is marked.
async function expectNoResult(page) {
  for (const id of ['#dose-medicine', '#dose', '#weight-read', '#message', '#problem', '#announcement']) {
    await expect(page.locator(id), id).toBeEmpty();
  }
  await expect(page.locator('#unit')).toBeHidden();
  expect(await pressedMedicines(page)).toEqual([]);
}

test('Ξανά empties the weight and the whole result, and the cursor goes back to the weight', async ({ page }, testInfo) => {
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="3"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('2,67');
  await press(page.locator('#clear'), testInfo);
  await expectNoResult(page);
  await expect(page.locator('#weight')).toHaveValue('');
  await expect(page.locator('#weight')).toBeFocused();
});

test('editing the weight after a dose empties the result, so no dose stands beside another weight', async ({ page }, testInfo) => {
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('6,25');
  await page.locator('#weight').press('End');
  await page.keyboard.type('0');
  await expectNoResult(page);
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('62,5');
  await expect(page.locator('#weight-read')).toHaveText('για 100 κιλά');
  await page.locator('#weight').press('End');
  await page.keyboard.press('Backspace');
  await expectNoResult(page);
});

test('the chosen medicine stays marked, in forced colours too', async ({ page }, testInfo) => {
  test.skip(testInfo.project.name !== 'desktop', 'the mark is the same on every screen');
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="2"]'), testInfo);
  // Long after the tap, with the pointer elsewhere.
  await page.mouse.move(0, 0);
  expect(await pressedMedicines(page)).toEqual([2]);
  for (const forcedColors of ['none', 'active']) {
    await page.emulateMedia({ forcedColors });
    // A frame is the border and, where shadows are drawn, an inset shadow
    // of the border's colour: its thickness is both together.
    const frames = await page.locator('[data-medicine]').evaluateAll((buttons) =>
      buttons.map((button) => {
        const style = getComputedStyle(button);
        const inset = style.boxShadow.includes('inset') && style.boxShadow.startsWith(style.borderTopColor);
        const spread = inset ? Number.parseFloat(style.boxShadow.match(/([\d.]+)px inset/)[1]) : 0;
        return `${Number.parseFloat(style.borderTopWidth) + spread}px ${style.borderTopStyle} ${style.borderTopColor}`;
      }),
    );
    expect(new Set(frames.filter((_, index) => index !== 2)).size, forcedColors).toBe(1);
    expect(frames[2], forcedColors).not.toBe(frames[0]);
    expect(Number.parseFloat(frames[2]), forcedColors).toBeGreaterThanOrEqual(3);
  }
});

// Weights whose dose and weight read are the longest the result can show,
// 12 characters each, and the medicine that gives them (a negative weight,
// one character longer, gives no dose).
const longest = [
  ['16777215', 0],
  ['1e-40', 0],
  ['33554431', 1],
];

test('the dose and the weight read each stay whole on one line, at 100 % and 200 % text', async ({ page }, testInfo) => {
  const expected = nativeDoseTable(longest.map(([typed]) => typed), ',');
  await openCalculator(page, testInfo);
  for (const textSize of ['100%', '200%']) {
    await page.evaluate((size) => {
      document.documentElement.style.fontSize = size;
    }, textSize);
    for (const [row, [typed, medicine]] of longest.entries()) {
      const [weight, ...doses] = expected[row];
      const dose = doses[medicine];
      expect(`${dose}|${weight}`).toMatch(/^.{12}\|.{12}$/);
      const what = `${typed} kg, medicine ${medicine}, text at ${textSize}`;
      await page.locator('#weight').fill(typed);
      await press(page.locator(`[data-medicine="${medicine}"]`), testInfo);
      await expect(page.locator('#dose'), what).toHaveText(dose);
      await expect(page.locator('#weight-read'), what).toHaveText(`για ${weight} κιλά`);
      // After the frame that fits them.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const lines = await page.locator('.fit-line').evaluateAll((elements) =>
        elements.map((line) => {
          const range = document.createRange();
          range.selectNodeContents(line);
          const boxes = [...range.getClientRects()].filter((box) => box.width > 0);
          const bounds = line.getBoundingClientRect();
          return {
            text: line.textContent,
            // Boxes on one line all cross one horizontal band.
            oneLine: Math.max(...boxes.map((box) => box.top)) < Math.min(...boxes.map((box) => box.bottom)),
            inside: boxes.every((box) => box.left >= bounds.left - 0.5 && box.right <= bounds.right + 0.5),
          };
        }),
      );
      for (const line of lines) expect(line, what).toMatchObject({ oneLine: true, inside: true });
    }
  }
});

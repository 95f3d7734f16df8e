// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the doses given: «Το έδωσα τώρα», the next dose's time, the
// warning before a second dose of the same ingredient, the view of the
// week's doses (correction, removal, sharing), and what the browser's
// storage may do to it. The clock is Playwright's, in Athens' time zone.
import { expect, openCalculator, press, test } from './fixtures.js';
import { texts } from './support.js';

test.skip(({ viewport }) => viewport.width !== 390, 'the page itself: the phone profile is enough');
test.use({ timezoneId: 'Europe/Athens' });

const words = texts.page.record;
const medicine = { depon: 0, panadol: 1, augmentin: 3, algofren: 4 };
// Athens' clock on a winter day (UTC+2).
const athens = (time) => new Date(`2026-12-15T${time}:00+02:00`);

async function tap(page, testInfo, which, weight = '10') {
  if ((await page.locator('#weight').inputValue()) !== weight) await page.locator('#weight').fill(weight);
  await press(page.locator(`[data-medicine="${medicine[which]}"]`), testInfo);
  await expect(page.locator('#dose')).not.toHaveText('');
}

// Records a dose of `which` at `time`, and gives what the page said.
async function give(page, testInfo, which, time, weight = '10') {
  await page.clock.setFixedTime(time);
  await tap(page, testInfo, which, weight);
  await press(page.locator('#give'), testInfo);
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
  await expect(page.locator('#give')).toBeHidden();
  return page.locator('#give-note').textContent();
}

async function start(page, testInfo, time) {
  await page.clock.setFixedTime(time);
  await openCalculator(page, testInfo);
}

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('dosologia.record') ?? 'null'));
const entries = (page) => page.locator('#record-list .record-entry');

async function openRecord(page, testInfo) {
  await press(page.locator('.to-record'), testInfo);
  await expect(page.locator('#record')).toBeVisible();
}

test.describe('the next dose\'s time', () => {
  const cases = [
    { name: 'four hours, the same day', which: 'depon', at: athens('12:30'), said: 'Καταγράφηκε: DEPON 6,25 ml στις 12:30. Η επόμενη δόση όχι πριν από τις 16:30.' },
    { name: 'four hours, past midnight', which: 'depon', at: athens('22:30'), said: 'Καταγράφηκε: DEPON 6,25 ml στις 22:30. Η επόμενη δόση όχι πριν από αύριο στις 02:30.' },
    { name: 'twelve hours, past midnight', which: 'augmentin', at: athens('20:05'), said: /^Καταγράφηκε: Augmentin [\d,]+ ml στις 20:05\. Η επόμενη δόση όχι πριν από αύριο στις 08:05\.$/ },
    { name: 'no wait: recorded, and no time given', which: 'algofren', at: athens('09:00'), said: /^Καταγράφηκε: Algofren [\d,]+ ml στις 09:00\.$/ },
    // Four real hours: the clocks go forward at 03:00 on 28 March 2027 and
    // back at 04:00 on 25 October 2026.
    { name: 'the night the clocks go forward', which: 'depon', at: new Date('2027-03-28T01:30:00+02:00'), said: /όχι πριν από τις 06:30\.$/ },
    { name: 'the night the clocks go back', which: 'depon', at: new Date('2026-10-25T01:30:00+03:00'), said: /όχι πριν από τις 04:30\.$/ },
  ];
  for (const { name, which, at, said } of cases) {
    test(name, async ({ page }, testInfo) => {
      await start(page, testInfo, at);
      const note = await give(page, testInfo, which, at);
      expect(note).toEqual(typeof said === 'string' ? said : expect.stringMatching(said));
      // Heard as it is seen, and kept as an instant.
      await expect(page.locator('#announcement')).toHaveText(note);
      expect((await stored(page)).doses).toMatchObject([{ at: at.getTime(), weight: '10' }]);
    });
  }
});

test('a second paracetamol within four hours is warned of before it is given, and asked again; no warning across ingredients or after the wait', async ({
  page,
}, testInfo) => {
  await start(page, testInfo, athens('12:30'));
  await give(page, testInfo, 'depon', athens('12:30'));
  const notice = page.locator('#dose-notice');

  await page.clock.setFixedTime(athens('14:30'));
  await tap(page, testInfo, 'panadol', '12,5');
  const warning = 'Προσοχή: δόθηκε DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά στις 12:30. Μην δώσετε παρακεταμόλη πριν από τις 16:30.';
  await expect(notice.locator('p')).toHaveText([warning, 'Δόσεις με παρακεταμόλη που καταγράφηκαν τις τελευταίες 24 ώρες: 1.']);
  await expect(notice).toHaveClass(/warning/);
  await expect(page.locator('#dose-medicine')).toHaveText('Panadol');
  await expect(page.locator('#announcement')).toContainText(warning);
  // Above the dose.
  const [noticeBox, doseBox] = await Promise.all([notice.boundingBox(), page.locator('#dose').boundingBox()]);
  expect(noticeBox.y + noticeBox.height).toBeLessThanOrEqual(doseBox.y);

  // Asked again: no records nothing, yes records.
  for (const answer of ['#ask-no', '#ask-yes']) {
    await press(page.locator('#give'), testInfo);
    await expect(page.locator('#ask')).toBeVisible();
    await expect(page.locator('#ask-no')).toBeFocused();
    await press(page.locator(answer), testInfo);
    await expect(page.locator('#ask')).toBeHidden();
  }
  await expect(page.locator('#give-note')).toHaveText(/^Καταγράφηκε: Panadol [\d,]+ ml στις 14:30\. Η επόμενη δόση όχι πριν από τις 18:30\.$/);
  expect((await stored(page)).doses.map((dose) => dose.medicine)).toEqual(['Depon', 'Panadol']);

  // Another ingredient: nothing to say.
  await tap(page, testInfo, 'algofren');
  await expect(notice).toBeHidden();
  await expect(page.locator('#give')).toBeVisible();

  // After the wait of both: no warning, the doses of the last 24 hours named.
  await page.clock.setFixedTime(athens('18:30'));
  await tap(page, testInfo, 'depon');
  await expect(notice).not.toHaveClass(/warning/);
  await expect(notice.locator('p')).toHaveText([
    /^Δόθηκε Panadol \(παρακεταμόλη\) [\d,]+ ml για 12,5 κιλά στις 14:30\.$/,
    'Δόθηκε DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά στις 12:30.',
    'Δόσεις με παρακεταμόλη που καταγράφηκαν τις τελευταίες 24 ώρες: 2.',
  ]);
  // The next day, once 24 hours have passed since both: nothing.
  await page.clock.setFixedTime(new Date(athens('14:30').getTime() + 24 * 3_600_000));
  await tap(page, testInfo, 'panadol');
  await expect(notice).toBeHidden();
});

test('the record view lists the week newest first, corrects a time to an earlier one only, and removes one or all', async ({ page }, testInfo) => {
  await start(page, testInfo, athens('12:30'));
  // Eight days ago: kept, but no longer shown.
  await give(page, testInfo, 'algofren', new Date(athens('12:00').getTime() - 8 * 24 * 3_600_000));
  await give(page, testInfo, 'algofren', new Date(athens('23:40').getTime() - 24 * 3_600_000));
  await give(page, testInfo, 'depon', athens('12:30'));
  await openRecord(page, testInfo);
  await expect(page.locator('#record-title')).toBeFocused();
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 12:30', 'Χθες 23:40']);
  await expect(entries(page).first().locator('.entry-what')).toHaveText('DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά');

  // 11:00 is earlier today; 13:00, later than the dose was recorded, is yesterday's.
  for (const [typed, shown] of [
    ['11:00', 'Σήμερα 11:00'],
    ['13:00', 'Χθες 13:00'],
  ]) {
    await press(entries(page).locator('[data-record="correct"]').first(), testInfo);
    await entries(page).first().locator('input[type="time"]').fill(typed);
    await press(entries(page).first().getByRole('button', { name: words.save }), testInfo);
    await expect(page.locator('#record-status')).toHaveText(`Η ώρα διορθώθηκε: DEPON ${shown === 'Σήμερα 11:00' ? 'στις 11:00' : 'χθες στις 13:00'}.`);
    await expect(entries(page).locator('.entry-when')).toContainText([shown]);
  }
  await expect(entries(page).locator('.entry-when')).toHaveText(['Χθες 23:40', 'Χθες 13:00']);
  // The corrected time is what the warning counts from: 13:00 yesterday is
  // more than four hours ago.
  await page.goBack();
  await tap(page, testInfo, 'panadol');
  await expect(page.locator('#dose-notice')).not.toHaveClass(/warning/);

  await openRecord(page, testInfo);
  await press(entries(page).locator('[data-record="remove"]').first(), testInfo);
  await expect(page.locator('#record-status')).toHaveText('Διαγράφηκε: Algofren χθες στις 23:40.');
  await expect(entries(page).locator('.entry-what strong')).toHaveText(['DEPON']);
  await expect(entries(page).locator('[data-record="remove"]')).toBeFocused();

  for (const [answer, left] of [
    ['#ask-no', 1],
    ['#ask-yes', 0],
  ]) {
    await press(page.locator('#remove-all'), testInfo);
    await expect(page.locator('#ask-question')).toHaveText(words.confirmRemoveAll);
    await press(page.locator(answer), testInfo);
    await expect(entries(page)).toHaveCount(left);
  }
  await expect(page.locator('#record-empty')).toBeVisible();
  expect((await stored(page)).doses).toEqual([]);
});

test.describe('«Αποστολή» sends the last 24 hours as plain text', () => {
  const expected = [
    'Δόσεις που δόθηκαν τις τελευταίες 24 ώρες:',
    'Τρίτη 15/12 12:30: DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά',
    'Δευτέρα 14/12 20:00: Algofren (ιβουπροφαίνη) 5 ml για 10 κιλά',
  ].join('\n');
  // The page's way out: the share sheet where the phone has one, else the
  // clipboard, else the text to copy by hand.
  const ways = [
    { name: 'through the share sheet', share: true, clipboard: true, said: words.shared },
    { name: 'copied where there is no share sheet', share: false, clipboard: true, said: words.copied },
    { name: 'shown to copy where the clipboard is refused', share: false, clipboard: false, said: words.copyFailed },
  ];
  for (const { name, share, clipboard, said } of ways) {
    test(name, async ({ page }, testInfo) => {
      await page.addInitScript(
        ({ share, clipboard }) => {
          self.sent = [];
          const keep = (text) => (clipboard ? (self.sent.push(text), Promise.resolve()) : Promise.reject(new DOMException('refused', 'NotAllowedError')));
          Object.defineProperty(navigator, 'share', { value: share ? ({ text }) => (self.sent.push(text), Promise.resolve()) : undefined });
          Object.defineProperty(navigator, 'clipboard', { value: { writeText: keep } });
        },
        { share, clipboard },
      );
      await start(page, testInfo, athens('12:30'));
      await give(page, testInfo, 'algofren', new Date(athens('12:00').getTime() - 25 * 3_600_000));
      await give(page, testInfo, 'algofren', athens('20:00').getTime() - 24 * 3_600_000);
      await give(page, testInfo, 'depon', athens('12:30'));
      await openRecord(page, testInfo);
      await press(page.locator('#share'), testInfo);
      await expect(page.locator('#record-status')).toHaveText(said);
      if (clipboard) {
        expect(await page.evaluate(() => self.sent)).toEqual([expected]);
        await expect(page.locator('#share-text')).toBeHidden();
      } else {
        await expect(page.locator('#share-text')).toHaveValue(expected);
        await expect(page.locator('#share-text')).toBeFocused();
      }
    });
  }
});

test('a dose recorded in the future is shown as such and blocks nothing', async ({ page }, testInfo) => {
  await start(page, testInfo, athens('18:00'));
  await give(page, testInfo, 'depon', athens('18:00'));
  // The clock set back two hours.
  await page.clock.setFixedTime(athens('16:00'));
  await tap(page, testInfo, 'panadol');
  await expect(page.locator('#dose-notice')).toBeHidden();
  await openRecord(page, testInfo);
  await expect(entries(page).locator('.entry-future')).toHaveText(words.future);
});

test.describe('what the storage holds that cannot be read is set aside, and the rest kept', () => {
  const valid = { id: 'a', medicine: 'Depon', name: 'DEPON', ingredient: 'παρακεταμόλη', dose: '6,25', unit: 'ml', weight: '10', at: athens('12:30').getTime() };
  const cases = [
    { name: 'damaged entries beside a valid one', value: JSON.stringify({ format: 1, doses: [valid, { id: 'b', at: 'noon' }, 'DEPON', null] }), kept: 1, setAside: 3 },
    { name: 'a value that is not JSON', value: '{"format":1,"doses":[{"id"', kept: 0, setAside: 1 },
    { name: 'a format this version does not know', value: JSON.stringify({ format: 99, doses: [valid] }), kept: 0, setAside: 1 },
  ];
  for (const { name, value, kept, setAside } of cases) {
    test(name, async ({ page }, testInfo) => {
      const errors = [];
      page.on('pageerror', (error) => errors.push(error));
      await page.clock.setFixedTime(athens('13:00'));
      await page.goto('./');
      await page.evaluate((value) => localStorage.setItem('dosologia.record', value), value);
      await page.goto('./#record');
      await expect(page.locator('#record-problem')).toHaveText(words.damaged);
      await expect(entries(page)).toHaveCount(kept);
      const aside = await page.evaluate(() => JSON.parse(localStorage.getItem('dosologia.record.setAside')));
      expect(aside).toHaveLength(setAside);
      // The calculator goes on, recording too; the parent is told only once.
      await openCalculator(page, testInfo);
      await expect(page.locator('#record-problem')).toBeHidden();
      await give(page, testInfo, 'algofren', athens('13:00'));
      expect((await stored(page)).doses).toHaveLength(kept + 1);
      expect(errors).toEqual([]);
    });
  }
});

test('where the browser refuses storage, the dose is given as before and the button says the record cannot be kept', async ({ page }, testInfo) => {
  await page.addInitScript(() =>
    Object.defineProperty(self, 'localStorage', {
      get() {
        throw new DOMException('refused', 'SecurityError');
      },
    }),
  );
  await openCalculator(page, testInfo);
  await tap(page, testInfo, 'depon');
  await expect(page.locator('#dose')).toHaveText('6,25');
  await expect(page.locator('#give')).toBeDisabled();
  await expect(page.locator('#give-note')).toHaveText(words.cannotKeep);
  await openRecord(page, testInfo);
  await expect(page.locator('#record .record-cannot-keep')).toBeVisible();
  await expect(page.locator('#share')).toBeHidden();
});

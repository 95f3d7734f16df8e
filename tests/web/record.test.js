// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the doses given: «Το έδωσα τώρα», the next dose's time, the
// warning before a second dose of the same ingredient, the view of the
// week's doses (correction, removal, sharing), and what the browser's
// storage may do to it. The clock is Playwright's, in Athens' time zone.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { athens, entries, expect, fill, give, giveTo, openCalculator, openRecord, press, tap, test } from './fixtures.js';
import { startChromium, storedDoses, texts } from './support.js';

test.skip(({ viewport }) => viewport.width !== 390, 'the page itself: the phone profile is enough');
test.use({ timezoneId: 'Europe/Athens' });

const words = texts.page.record;

async function start(page, testInfo, time) {
  await page.clock.setFixedTime(time);
  await openCalculator(page, testInfo);
}

const stored = (page) => page.evaluate(storedDoses);
// What an earlier version kept in localStorage, as it kept it.
const storedEarlier = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('dosologia.record') ?? 'null'));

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
      expect(await stored(page)).toMatchObject([{ at: at.getTime(), weight: '10' }]);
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
    await giveTo(page, testInfo);
    await expect(page.locator('#ask')).toBeVisible();
    await expect(page.locator('#ask-no')).toBeFocused();
    await press(page.locator(answer), testInfo);
    await expect(page.locator('#ask')).toBeHidden();
  }
  await expect(page.locator('#give-note')).toHaveText(/^Καταγράφηκε: Panadol [\d,]+ ml στις 14:30\. Η επόμενη δόση όχι πριν από τις 18:30\.$/);
  expect((await stored(page)).map((dose) => dose.medicine)).toEqual(['Depon', 'Panadol']);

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

test('the record view lists the week newest first; a removal leaves its place with «Αναίρεση», so that a double tap removes one', async ({ page }, testInfo) => {
  await page.clock.install({ time: athens('12:30') });
  await page.clock.pauseAt(athens('12:30'));
  await openCalculator(page, testInfo);
  // Eight days ago: kept, but no longer shown.
  await give(page, testInfo, 'algofren', new Date(athens('12:00').getTime() - 8 * 24 * 3_600_000));
  await give(page, testInfo, 'algofren', new Date(athens('23:40').getTime() - 24 * 3_600_000));
  await give(page, testInfo, 'augmentin', new Date(athens('08:00')));
  await give(page, testInfo, 'depon', athens('12:30'));
  await openRecord(page, testInfo);
  await expect(page.locator('#record-title')).toBeFocused();
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 12:30', 'Σήμερα 08:00', 'Χθες 23:40']);
  await expect(entries(page).first().locator('.entry-what')).toHaveText('DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά');

  // Two taps 150 ms apart on the same spot: the second finds no button.
  const removeButton = entries(page).nth(1).locator('[data-record="remove"]');
  const box = await removeButton.boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(150);
  await page.touchscreen.tap(x, y);
  const removedSentence = 'Διαγράφηκε: Augmentin στις 08:00.';
  await expect(page.locator('#record-status')).toHaveText(removedSentence);
  await expect(entries(page).nth(1)).toHaveText(`${words.undo}${removedSentence}`);
  await expect.poll(async () => (await stored(page)).map((dose) => dose.medicine)).toEqual(['Algofren', 'Algofren', 'Depon']);
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 12:30', 'Χθες 23:40']);

  // Undone: back as it was, in its place.
  await press(entries(page).nth(1).locator('[data-record="undo"]'), testInfo);
  await expect(page.locator('#record-status')).toHaveText('Η διαγραφή αναιρέθηκε: Augmentin στις 08:00.');
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 12:30', 'Σήμερα 08:00', 'Χθες 23:40']);
  await expect(entries(page).nth(1).locator('[data-record="remove"]')).toBeFocused();
  expect(await stored(page)).toHaveLength(4);

  // Not undone in time: the place closes, and the focus goes to the next dose.
  await press(entries(page).first().locator('[data-record="remove"]'), testInfo);
  // Heard, and at hand for a keyboard or a screen reader.
  await expect(entries(page).first().locator('[data-record="undo"]')).toBeFocused();
  await page.clock.runFor(10_000);
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 08:00', 'Χθες 23:40']);
  await expect(entries(page).first().locator('[data-record="remove"]')).toBeFocused();
  expect((await stored(page)).map((dose) => dose.medicine)).toEqual(['Algofren', 'Algofren', 'Augmentin']);

  for (const [answer, left] of [
    ['#ask-no', 2],
    ['#ask-yes', 0],
  ]) {
    await press(page.locator('#remove-all'), testInfo);
    await expect(page.locator('#ask-question')).toHaveText(words.confirmRemoveAll);
    await press(page.locator(answer), testInfo);
    await expect(entries(page)).toHaveCount(left);
  }
  await expect(page.locator('#record-empty')).toHaveText('Δεν έχει καταγραφεί καμία δόση τις τελευταίες 7 ημέρες.');
  expect(await stored(page)).toEqual([]);
});

// A dose is listed for 7 days and kept for 31, so that a clock set a few
// days wrong loses nothing: a minute either side of each. Doses are let go
// as a new one is kept, so the newest is given last.
test('the view lists 7 days, and the record keeps 31 and then lets go', async ({ page }, testInfo) => {
  const now = athens('12:30').getTime();
  const ago = (days, minutes) => new Date(now - days * 24 * 3_600_000 - minutes * 60_000);
  const [letGo, kept, notShown, shown] = [ago(31, 1), ago(31, -1), ago(7, 1), ago(7, -1)];
  await start(page, testInfo, letGo);
  for (const at of [letGo, kept, notShown, shown, new Date(now)]) await give(page, testInfo, 'algofren', at);
  await openRecord(page, testInfo);
  await expect(page.locator('.record-week')).toHaveText('Οι δόσεις των τελευταίων 7 ημερών, η πιο πρόσφατη πρώτη.');
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 12:30', 'Τρίτη 8/12 12:31']);
  expect((await stored(page)).map((dose) => dose.at)).toEqual([kept, notShown, shown, new Date(now)].map((at) => at.getTime()));
});

test.describe('a correction takes the time typed, today or, where that is later than now, the day before', () => {
  const at = (text) => new Date(text);
  const cases = [
    // The button was pressed before the dose was given.
    { name: 'later the same day', recorded: athens('14:00'), now: athens('14:30'), typed: '14:20', shown: 'Σήμερα 14:20', kept: athens('14:20') },
    { name: 'earlier the same day', recorded: athens('14:00'), now: athens('14:30'), typed: '11:00', shown: 'Σήμερα 11:00', kept: athens('11:00') },
    { name: 'later than now: the day before', recorded: athens('14:00'), now: athens('14:30'), typed: '15:00', shown: 'Χθες 15:00', kept: at('2026-12-14T15:00:00+02:00') },
    // The clocks go back at 04:00 on 25 October 2026: 03:10 happens twice,
    // and the one nearer the dose is meant, 30 minutes before it, not 90.
    {
      name: 'the night the clocks go back: the hour nearer the recorded one',
      recorded: at('2026-10-25T03:40:00+02:00'),
      now: at('2026-10-25T03:50:00+02:00'),
      typed: '03:10',
      shown: 'Σήμερα 03:10',
      kept: at('2026-10-25T03:10:00+02:00'),
      warning: 'πριν από τις 07:10',
    },
    // The clocks go forward at 03:00 on 28 March 2027: 03:30 never was.
    { name: 'the night the clocks go forward: an hour that was not is refused', recorded: at('2027-03-28T10:00:00+03:00'), now: at('2027-03-28T10:30:00+03:00'), typed: '03:30', refused: true },
    // Before the change by the clock, it is the day before's, which was.
    { name: 'the night the clocks go forward, before the change: the day before', recorded: at('2027-03-28T02:20:00+02:00'), now: at('2027-03-28T02:30:00+02:00'), typed: '03:30', shown: 'Χθες 03:30', kept: at('2027-03-27T03:30:00+02:00') },
  ];
  for (const { name, recorded, now, typed, shown, kept, refused, warning } of cases) {
    test(name, async ({ page }, testInfo) => {
      await start(page, testInfo, recorded);
      await give(page, testInfo, 'depon', recorded);
      await page.clock.setFixedTime(now);
      await openRecord(page, testInfo);
      const entry = entries(page).first();
      await press(entry.locator('[data-record="correct"]'), testInfo);
      await expect(entry.locator('input[type="time"]')).toBeFocused();
      await entry.locator('input[type="time"]').fill(typed);
      await press(entry.getByRole('button', { name: words.save }), testInfo);
      if (refused) {
        const sentence = words.skippedTime.replace('{time}', typed);
        await expect(entry.locator('.entry-problem')).toHaveText(sentence);
        await expect(page.locator('#record-status')).toHaveText(sentence);
        await expect(entry.locator('input[type="time"]')).toHaveAttribute('aria-invalid', 'true');
        expect((await stored(page))[0].at).toBe(recorded.getTime());
        return;
      }
      await expect(entry.locator('.entry-when')).toHaveText(shown);
      await expect(page.locator('#record-status')).toHaveText(new RegExp(`^Η ώρα διορθώθηκε: DEPON .*${typed}\\.$`));
      expect((await stored(page))[0].at).toBe(kept.getTime());
      await expect(entry.locator('[data-record="correct"]')).toBeFocused();
      // What the warning counts from.
      if (warning) {
        await page.goBack();
        await tap(page, testInfo, 'panadol');
        await expect(page.locator('#dose-notice')).toContainText(warning);
      }
    });
  }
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
  // Ending with the link that adds them to the other phone's record.
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const message = (baseURL) => new RegExp(`^${escape(expected)}\n\n${escape(words.shareLinkIntro)}\n${escape(baseURL)}#add=D1\\.[A-Za-z0-9_-]+\\.[0-9a-f]{8}$`);
  for (const { name, share, clipboard, said } of ways) {
    test(name, async ({ page, baseURL }, testInfo) => {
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
        expect(await page.evaluate(() => self.sent)).toEqual([expect.stringMatching(message(baseURL))]);
        await expect(page.locator('#share-text')).toBeHidden();
      } else {
        await expect(page.locator('#share-text')).toHaveValue(message(baseURL));
        await expect(page.locator('#share-text')).toBeFocused();
      }
    });
  }
});

test('a dose recorded in the future is named at a tap, with its time, as something to check, and blocks nothing', async ({ page }, testInfo) => {
  await start(page, testInfo, athens('18:00'));
  await give(page, testInfo, 'depon', athens('18:00'));
  // The clock set back two hours.
  await page.clock.setFixedTime(athens('16:00'));
  await tap(page, testInfo, 'panadol');
  const notice = page.locator('#dose-notice');
  await expect(notice.locator('p')).toHaveText([fill(words.futureDose, { medicine: 'DEPON', ingredient: 'παρακεταμόλη', dose: '6,25 ml', weight: '10', at: 'στις 18:00' })]);
  await expect(notice).not.toHaveClass(/warning/);
  await expect(page.locator('#announcement')).toContainText('στις 18:00, ώρα που δεν έχει έρθει ακόμη');
  // Given without a question.
  await giveTo(page, testInfo);
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε: Panadol');
  await expect(page.locator('#ask')).toBeHidden();
  await openRecord(page, testInfo);
  await expect(entries(page).locator('.entry-future')).toHaveText([words.future]);
});

const earlierDose = (id, medicine, name, time) => ({ id, medicine, name, ingredient: 'παρακεταμόλη', dose: '6,25', unit: 'ml', weight: '10', at: athens(time).getTime() });

// The page once, so that it has made its database, then `value` where an
// earlier version kept the record, and the page again.
async function withEarlierRecord(page, value) {
  await page.goto('./');
  await page.evaluate((value) => localStorage.setItem('dosologia.record', value), value);
  await page.goto('about:blank');
  await page.goto('./#record');
}

test('a record kept by the earlier version is read whole, moved, and warned of', async ({ page }, testInfo) => {
  await page.clock.setFixedTime(athens('13:00'));
  const earlier = [earlierDose('lk1-a', 'Depon', 'DEPON', '11:00'), earlierDose('lk2-b', 'Panadol', 'Panadol', '12:30')];
  await withEarlierRecord(page, JSON.stringify({ format: 1, doses: earlier }));
  await expect(entries(page).locator('.entry-when')).toHaveText(['Σήμερα 12:30', 'Σήμερα 11:00']);
  await expect(page.locator('#record-problem')).toBeHidden();
  // Moved at this version's first start, and no longer kept where it was.
  expect((await stored(page)).map((dose) => dose.id)).toEqual(['lk1-a', 'lk2-b']);
  expect(await storedEarlier(page)).toBeNull();
  await openCalculator(page, testInfo);
  await tap(page, testInfo, 'depon');
  await expect(page.locator('#dose-notice')).toContainText('Μην δώσετε παρακεταμόλη πριν από τις 16:30.');
  await giveTo(page, testInfo);
  await press(page.locator('#ask-yes'), testInfo);
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
  expect((await stored(page)).map((dose) => dose.id)).toEqual(['lk1-a', 'lk2-b', expect.any(String)]);
});

test.describe('what the storage holds that cannot be read is set aside, and the rest kept', () => {
  const valid = earlierDose('a', 'Depon', 'DEPON', '12:30');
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
      await withEarlierRecord(page, value);
      await expect(page.locator('#record-problem')).toHaveText(words.damaged);
      await expect(entries(page)).toHaveCount(kept);
      const aside = await page.evaluate(() => JSON.parse(localStorage.getItem('dosologia.record.setAside')));
      expect(aside).toHaveLength(setAside);
      // The calculator goes on, recording too; the parent is told only once.
      await openCalculator(page, testInfo);
      await expect(page.locator('#record-problem')).toBeHidden();
      await give(page, testInfo, 'algofren', athens('13:00'));
      expect(await stored(page)).toHaveLength(kept + 1);
      expect(errors).toEqual([]);
    });
  }
});

// IndexedDB refused, as some private modes and saved pages do.
const refuseDatabase = () =>
  Object.defineProperty(self, 'indexedDB', {
    get() {
      throw new DOMException('refused', 'SecurityError');
    },
  });

test('where the browser refuses all storage, the dose is given as before and the button says the record cannot be kept', async ({ page }, testInfo) => {
  await page.addInitScript(refuseDatabase);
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

// Another app of the same host fills localStorage up, to the last character.
const fillLocalStorage = (page) =>
  page.evaluate(() => {
    let index = 0;
    for (let size = 256 << 10; size >= 1; size >>= 1) {
      const block = 'x'.repeat(size);
      try {
        for (;;) localStorage.setItem(`another-app.${index++}`, block);
      } catch {}
    }
  });

test.describe('storage that is full hides nothing it holds, and says why this dose was not kept', () => {
  const cases = [
    {
      name: 'IndexedDB over its quota, localStorage full too',
      fill: async (page) => {
        await fillLocalStorage(page);
        // As the browser ends a write past the quota. Chromium's own quota,
        // set small, holds back only a database that grows a file.
        await page.addInitScript(() => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function (...args) {
            const request = put.apply(this, args);
            Object.defineProperty(this.transaction, 'error', { value: new DOMException('quota', 'QuotaExceededError') });
            this.transaction.abort();
            return request;
          };
        });
      },
      count: async (page) => (await stored(page)).length,
    },
    {
      name: 'localStorage full, where IndexedDB is refused',
      init: refuseDatabase,
      fill: fillLocalStorage,
      count: async (page) => (await storedEarlier(page)).doses.length,
    },
  ];
  for (const { name, init, fill, count } of cases) {
    test(name, async ({ page }, testInfo) => {
      if (init) await page.addInitScript(init);
      await start(page, testInfo, athens('12:30'));
      await give(page, testInfo, 'depon', athens('12:30'));
      await fill(page);
      await page.reload();
      await page.clock.setFixedTime(athens('14:30'));
      await tap(page, testInfo, 'panadol');
      await expect(page.locator('#dose-notice')).toContainText('Μην δώσετε παρακεταμόλη πριν από τις 16:30.');
      await expect(page.locator('#give')).toBeEnabled();
      await giveTo(page, testInfo);
      await press(page.locator('#ask-yes'), testInfo);
      const said = words.notKept.full.replace('{time}', '14:30');
      await expect(page.locator('#give-note')).toHaveText(said);
      await expect(page.locator('#announcement')).toHaveText(said);
      expect(await count(page)).toBe(1);
      await openRecord(page, testInfo);
      await expect(entries(page).locator('.entry-what strong')).toHaveText(['DEPON']);
    });
  }
});

test('a tap before the record is read shows the dose at once, then the warning and the button together', async ({ page }, testInfo) => {
  await start(page, testInfo, athens('12:30'));
  await give(page, testInfo, 'depon', athens('12:30'));
  // The database slow to open, as while a first visit's is made.
  await page.addInitScript(() => {
    const open = IDBFactory.prototype.open;
    const held = new Promise((resolve) => (globalThis.openRecord = resolve));
    IDBFactory.prototype.open = function (...args) {
      const request = open.apply(this, args);
      let handler = null;
      Object.defineProperty(request, 'onsuccess', { set: (set) => (handler = set), get: () => handler });
      request.addEventListener('success', (event) => held.then(() => handler?.call(request, event)));
      return request;
    };
  });
  await page.reload();
  await page.clock.setFixedTime(athens('14:30'));
  await tap(page, testInfo, 'panadol');
  await expect(page.locator('#dose')).toHaveText('5');
  await expect(page.locator('.give')).toBeHidden();
  await expect(page.locator('#dose-notice')).toBeHidden();
  await expect(page.locator('#announcement')).toBeEmpty();
  await page.evaluate(() => globalThis.openRecord());
  await expect(page.locator('#dose-notice')).toHaveClass(/warning/);
  await expect(page.locator('#give')).toBeVisible();
  await expect(page.locator('#announcement')).toHaveText(/^Προσοχή: δόθηκε DEPON .* Panadol, παρακεταμόλη: 5 ml για 10 κιλά/);
});

test.describe('two tabs of the page', () => {
  async function twoTabs(page, context, testInfo) {
    await start(page, testInfo, athens('12:30'));
    const other = await context.newPage();
    await openCalculator(other, testInfo);
    return other;
  }

  test('tapped at once, neither records a dose too soon without asking, and neither loses one', async ({ page, context }, testInfo) => {
    const other = await twoTabs(page, context, testInfo);
    // DEPON in one, Panadol in the other, while neither has a record; then
    // Algofren beside them, another ingredient.
    await tap(page, testInfo, 'depon');
    await tap(other, testInfo, 'panadol');
    await Promise.all([giveTo(page, testInfo), giveTo(other, testInfo)]);
    // One is recorded; the other asks, with the warning of the first.
    const whichAsks = async () => ((await page.locator('#ask').isVisible()) ? 'page' : (await other.locator('#ask').isVisible()) ? 'other' : 'neither');
    await expect.poll(whichAsks).not.toBe('neither');
    const [asking, recorded] = (await whichAsks()) === 'page' ? [page, other] : [other, page];
    await expect(recorded.locator('#give-note')).toContainText('Καταγράφηκε');
    await expect(asking.locator('#dose-notice')).toHaveClass(/warning/);
    await expect(asking.locator('#dose-notice')).toContainText('Μην δώσετε παρακεταμόλη πριν από τις 16:30.');
    expect(await stored(page)).toHaveLength(1);
    await press(asking.locator('#ask-yes'), testInfo);
    await expect(asking.locator('#give-note')).toContainText('Καταγράφηκε');
    // Another ingredient in both at the same instant: both kept.
    await tap(page, testInfo, 'algofren');
    await tap(other, testInfo, 'augmentin');
    await Promise.all([giveTo(page, testInfo), giveTo(other, testInfo)]);
    for (const tab of [page, other]) await expect(tab.locator('#give-note')).toContainText('Καταγράφηκε');
    expect((await stored(page)).map((dose) => dose.medicine).sort()).toEqual(['Algofren', 'Augmentin', 'Depon', 'Panadol']);
  });

  test('a change in one shows in the other: a dose not yet given is warned of, and the record view follows', async ({ page, context }, testInfo) => {
    const other = await twoTabs(page, context, testInfo);
    await tap(other, testInfo, 'panadol');
    await expect(other.locator('#dose-notice')).toBeHidden();
    await give(page, testInfo, 'depon', athens('12:30'));
    await expect(other.locator('#dose-notice')).toContainText('Μην δώσετε παρακεταμόλη πριν από τις 16:30.');
    await openRecord(other, testInfo);
    await expect(entries(other).locator('.entry-what strong')).toHaveText(['DEPON']);
    await openRecord(page, testInfo);
    await press(entries(page).first().locator('[data-record="remove"]'), testInfo);
    await expect(entries(other)).toHaveCount(0);
  });
});

test('a dose said to be recorded is kept by a browser killed right after', async ({ baseURL }) => {
  const profile = mkdtempSync(join(tmpdir(), 'dosologia-killed-'));
  try {
    const first = await startChromium(profile);
    try {
      const page = await first.page();
      await page.goto(baseURL);
      await page.click('.enter');
      await page.locator('#weight').fill('10');
      await page.click('[data-medicine="0"]');
      await page.click('#give');
      await page.click('[data-child-answer="none"]');
      await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
    } finally {
      await first.kill();
    }
    const second = await startChromium(profile);
    try {
      const page = await second.page();
      await page.goto(`${baseURL}#record`);
      await expect(entries(page).locator('.entry-what')).toHaveText([/^DEPON \(παρακεταμόλη\) 6[,.]25 ml /]);
    } finally {
      await second.kill();
    }
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test('5,000 doses: the view lists a few at a time, and a tap names a few and counts the rest', async ({ page }, testInfo) => {
  await start(page, testInfo, athens('12:30'));
  // One a minute back from now, DEPON and Panadol by turns: 3.5 days.
  await page.evaluate(
    ({ now, count }) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('dosologia', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('doses', { keyPath: 'id' });
        request.onsuccess = () => {
          const transaction = request.result.transaction('doses', 'readwrite');
          const table = transaction.objectStore('doses');
          for (let index = 0; index < count; ++index) {
            const [medicine, name] = index % 2 ? ['Panadol', 'Panadol'] : ['Depon', 'DEPON'];
            table.put({ id: `seed-${index}`, medicine, name, ingredient: 'παρακεταμόλη', dose: '6,25', unit: 'ml', weight: '10', at: now - (index + 1) * 60_000 });
          }
          transaction.oncomplete = () => resolve();
          transaction.onerror = () => reject(transaction.error);
        };
      }),
    { now: athens('12:30').getTime(), count: 5_000 },
  );
  await page.reload();
  await tap(page, testInfo, 'depon');
  const lines = page.locator('#dose-notice p');
  // The warning, three doses named, the rest counted, and the day's count.
  await expect(lines).toHaveCount(6);
  await expect(lines.nth(0)).toHaveText(/^Προσοχή: δόθηκε DEPON .* στις 12:29\. Μην δώσετε παρακεταμόλη πριν από τις 16:29\.$/);
  await expect(lines.nth(4)).toHaveText('Οι υπόλοιπες (1435) φαίνονται στις «Δόσεις που δόθηκαν».');
  await expect(lines.nth(5)).toHaveText('Δόσεις με παρακεταμόλη που καταγράφηκαν τις τελευταίες 24 ώρες: 1439.');

  await openRecord(page, testInfo);
  await expect(entries(page)).toHaveCount(20);
  await expect(page.locator('#record-more')).toHaveText('Προηγούμενες δόσεις (4980 ακόμη)');
  await press(page.locator('#record-more'), testInfo);
  await expect(entries(page)).toHaveCount(40);
  await expect(entries(page).nth(20).locator('button').first()).toBeFocused();
  await expect(entries(page).nth(20).locator('.entry-when')).toHaveText('Σήμερα 12:09');
});

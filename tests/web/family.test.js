// SPDX-License-Identifier: GPL-3.0-or-later
// The family's record: each dose for a child by name, warnings and questions
// child by child, the record view's names, and the other carer's doses
// added from one message, by its link or pasted, previewed first, every
// dose computed again here, and a message that cannot be read refused whole
// with nothing kept. The clock is Playwright's, in Athens' time zone.
import { join } from 'node:path';
import { crc32 } from 'node:zlib';

import { athens, entries, expect, fill, give, giveTo, openCalculator, openRecord, press, tap, test } from './fixtures.js';
import { keepSent, siteDir, storedDoses, texts } from './support.js';

test.skip(({ viewport }) => viewport.width !== 390, 'the page itself: the phone profile is enough');
test.use({ timezoneId: 'Europe/Athens' });

const words = texts.page.record;
// What «Αποστολή» gave, kept by keepSent.
const firstSent = (page) => page.evaluate(() => self.sent[0]);

test('two children on one phone: each warning names its child, and only the same child is asked about', async ({ page }, testInfo) => {
  await page.clock.setFixedTime(athens('12:30'));
  await openCalculator(page, testInfo);
  await give(page, testInfo, 'depon', athens('12:30'), 'Μαρία');
  await expect(page.locator('#give-note')).toHaveText('Καταγράφηκε για το παιδί «Μαρία»: DEPON 6,25 ml στις 12:30. Η επόμενη δόση όχι πριν από τις 16:30.');

  // Νίκος an hour later: warned of Μαρία's dose, but not asked.
  await page.clock.setFixedTime(athens('13:30'));
  await tap(page, testInfo, 'panadol');
  const warning = 'Προσοχή: στο παιδί «Μαρία» δόθηκε DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά στις 12:30. Μην του δώσετε παρακεταμόλη πριν από τις 16:30.';
  await expect(page.locator('#dose-notice p')).toHaveText([warning, 'Δόσεις με παρακεταμόλη στο παιδί «Μαρία» τις τελευταίες 24 ώρες: 1.']);
  await expect(page.locator('#announcement')).toContainText(warning);
  await press(page.locator('#give'), testInfo);
  // Nothing chosen for the parent: «Άκυρο» has the focus, Μαρία is offered.
  await expect(page.locator('#which-child-cancel')).toBeFocused();
  await expect(page.locator('#child-choices button')).toHaveText(['Μαρία']);
  await page.locator('#child-name').fill('  Νίκος ');
  await press(page.getByRole('button', { name: words.childRecord, exact: true }), testInfo);
  await expect(page.locator('#give-note')).toHaveText(/^Καταγράφηκε για το παιδί «Νίκος»: Panadol 5 ml στις 13:30\./);
  await expect(page.locator('#ask')).toBeHidden();

  // A second paracetamol for Μαρία is asked about; «Άκυρο» records nothing.
  await page.clock.setFixedTime(athens('14:00'));
  await tap(page, testInfo, 'depon');
  await expect(page.locator('#dose-notice p').filter({ hasText: 'Προσοχή' })).toHaveCount(2);
  await giveTo(page, testInfo, 'Μαρία');
  await expect(page.locator('#ask-question')).toHaveText(fill(words.confirmGiveChild, { ingredient: 'παρακεταμόλη', child: 'Μαρία' }));
  await press(page.locator('#ask-no'), testInfo);
  expect(await page.evaluate(storedDoses)).toHaveLength(2);
  // A dose without a name may be any child's: asked too.
  await giveTo(page, testInfo, null);
  await expect(page.locator('#ask-question')).toHaveText(fill(words.confirmGive, { ingredient: 'παρακεταμόλη' }));
  await press(page.locator('#ask-yes'), testInfo);
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε: DEPON');
  expect((await page.evaluate(storedDoses)).map((dose) => dose.child ?? null)).toEqual(['Μαρία', 'Νίκος', null]);

  // The record view: each dose's child, one child's doses alone, a name
  // corrected, and a name removed, its doses kept without one.
  await openRecord(page, testInfo);
  await expect(entries(page).locator('.entry-child')).toHaveText([words.noName, 'Νίκος', 'Μαρία']);
  await page.locator('#record-child').selectOption('Μαρία');
  await expect(entries(page).locator('.entry-child')).toHaveText(['Μαρία']);
  await page.locator('#record-child').selectOption('*');
  const child = (name) => page.locator('.child-entry', { has: page.locator('.child-name', { hasText: name }) });
  await press(child('Μαρία').locator('[data-record="rename-child"]'), testInfo);
  await child('Μαρία').locator('input').fill('Μαίρη');
  await press(child('Μαρία').getByRole('button', { name: words.save, exact: true }), testInfo);
  await expect(page.locator('#record-status')).toHaveText(fill(words.renamed, { child: 'Μαίρη' }));
  await press(child('Νίκος').locator('[data-record="remove-name"]'), testInfo);
  await expect(page.locator('#ask-question')).toHaveText(fill(words.confirmRemoveName, { child: 'Νίκος' }));
  await press(page.locator('#ask-yes'), testInfo);
  await expect(entries(page).locator('.entry-child')).toHaveText([words.noName, words.noName, 'Μαίρη']);
  await expect(page.locator('.child-name')).toHaveText(['Μαίρη']);
  expect(await page.evaluate(storedDoses)).toHaveLength(3);
});

test('a name typed with what would break its line or its direction is kept without it, and still travels in the link', async ({ page }, testInfo) => {
  await page.addInitScript(keepSent);
  await page.clock.setFixedTime(athens('12:30'));
  await openCalculator(page, testInfo);
  await give(page, testInfo, 'depon', athens('12:30'), '\u202eΜαρία\u0007\u2066');
  expect((await page.evaluate(storedDoses))[0].child).toBe('Μαρία');
  await openRecord(page, testInfo);
  await press(page.locator('#share'), testInfo);
  await expect(page.locator('#record-status')).toHaveText(words.copied);
  expect(await firstSent(page)).toMatch(/#add=D1\./);
});

test('a message whose doses its code cannot carry says that it has no link', async ({ page }, testInfo) => {
  // A browser in Arabic writes the weight with its own separator, «12٫5».
  await page.addInitScript(() => Object.defineProperty(Navigator.prototype, 'language', { get: () => 'ar-EG' }));
  await page.addInitScript(keepSent);
  await page.clock.setFixedTime(athens('12:30'));
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('12,5');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#weight-read')).toHaveText('για 12٫5 κιλά');
  await giveTo(page, testInfo, 'Μαρία');
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
  await openRecord(page, testInfo);
  await press(page.locator('#share'), testInfo);
  await expect(page.locator('#record-status')).toHaveText(words.copied);
  const message = await firstSent(page);
  expect(message.split('\n').at(-1)).toBe(words.shareNoLink);
  expect(message).not.toMatch(/#add=/);
});

test('a name with markup is shown as text, and runs nothing', async ({ page }, testInfo) => {
  const name = '<img src=x onerror="document.title=1">';
  await page.clock.setFixedTime(athens('12:30'));
  await openCalculator(page, testInfo);
  await give(page, testInfo, 'depon', athens('12:30'), name);
  await tap(page, testInfo, 'panadol');
  await expect(page.locator('#dose-notice p').first()).toContainText(`«${name}»`);
  await press(page.locator('#give'), testInfo);
  await expect(page.locator('#child-choices button')).toHaveText([name]);
  await press(page.locator('#which-child-cancel'), testInfo);
  await openRecord(page, testInfo);
  await expect(entries(page).locator('.entry-child')).toHaveText([name]);
  // The page's own pictures are the only images.
  expect(await page.locator('img:not(.picture)').count()).toBe(0);
  expect(await page.locator('img[src="x"]').count()).toBe(0);
  expect(await page.title()).not.toBe('1');
});

// The message the first phone sends, as its clipboard receives it.
async function sentMessage(page, testInfo) {
  await page.addInitScript(keepSent);
  await page.clock.setFixedTime(athens('12:30'));
  await openCalculator(page, testInfo);
  await give(page, testInfo, 'depon', athens('12:30'), 'Μαρία');
  await give(page, testInfo, 'algofren', athens('13:00'), null);
  await openRecord(page, testInfo);
  await press(page.locator('#share'), testInfo);
  await expect(page.locator('#record-status')).toHaveText(words.copied);
  return firstSent(page);
}

const preview = (page) => page.locator('#shared-list .record-entry');

test('two phones: the shared message opens on the other, shows its doses before anything is kept, adds them once, and its warning follows', async ({
  page,
  browser,
  baseURL,
}, testInfo) => {
  const message = await sentMessage(page, testInfo);
  const lines = message.split('\n');
  expect(lines.slice(0, 3)).toEqual([
    'Δόσεις που δόθηκαν τις τελευταίες 24 ώρες:',
    'Τρίτη 15/12 13:00, χωρίς όνομα: Algofren (ιβουπροφαίνη) 5 ml για 10 κιλά',
    'Τρίτη 15/12 12:30, Μαρία: DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά',
  ]);
  expect(lines.at(-2)).toBe(words.shareLinkIntro);
  const link = lines.at(-1);
  expect(link).toMatch(new RegExp(`^${baseURL}#add=D1\\.[A-Za-z0-9_-]+\\.[0-9a-f]{8}$`));

  const other = await browser.newContext({ ...testInfo.project.use, baseURL, timezoneId: 'Europe/Athens', locale: 'el-GR' });
  try {
    const phone = await other.newPage();
    await phone.clock.setFixedTime(athens('13:30'));
    await phone.goto(link);
    await expect(phone.locator('#shared-title')).toBeFocused();
    // The part after # is gone: a reload asks nothing.
    expect(new URL(phone.url()).hash).toBe('#record');
    await expect(preview(phone).locator('.entry-child')).toHaveText([words.noName, 'Μαρία']);
    await expect(preview(phone).locator('.entry-what')).toHaveText(['Algofren (ιβουπροφαίνη) 5 ml για 10 κιλά', 'DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά']);
    await expect(preview(phone).locator('.entry-when')).toHaveText(['Σήμερα 13:00', 'Σήμερα 12:30']);
    expect(await phone.evaluate(storedDoses)).toEqual([]);
    await press(phone.locator('#shared-add'), testInfo);
    await expect(phone.locator('#record-status')).toHaveText(fill(words.added, { count: '2' }));
    await expect(entries(phone).locator('.entry-from')).toHaveText([words.fromOther, words.fromOther]);

    await phone.goBack();
    await openCalculator(phone, testInfo);
    await tap(phone, testInfo, 'panadol');
    await expect(phone.locator('#dose-notice p').first()).toHaveText(
      'Προσοχή: στο παιδί «Μαρία» δόθηκε DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά στις 12:30. Μην του δώσετε παρακεταμόλη πριν από τις 16:30.',
    );

    // The same link again: each dose is here already, and none is added twice.
    await phone.goto(link);
    await expect(preview(phone).locator('.entry-here')).toHaveText([words.alreadyHere, words.alreadyHere]);
    await press(phone.locator('#shared-add'), testInfo);
    await expect(phone.locator('#record-status')).toHaveText(words.addedNone);
    expect(await phone.evaluate(storedDoses)).toHaveLength(2);
  } finally {
    await other.close();
  }
});

test('the saved single file, which has no address, sends the code alone, and its paste adds the doses', async ({ page }, testInfo) => {
  await page.addInitScript(keepSent);
  await page.clock.setFixedTime(athens('12:30'));
  await page.goto(`file://${join(siteDir, 'dosologia.html')}#calculator`);
  await give(page, testInfo, 'depon', athens('12:30'), 'Μαρία');
  await openRecord(page, testInfo);
  await press(page.locator('#share'), testInfo);
  await expect(page.locator('#record-status')).toHaveText(words.copied);
  const message = await firstSent(page);
  const lines = message.split('\n');
  expect(lines.at(-2)).toBe(words.shareCodeIntro);
  expect(lines.at(-1)).toMatch(/^D1\.[A-Za-z0-9_-]+\.[0-9a-f]{8}$/);
  // The other phone: the site, with nothing recorded.
  await page.goto('./#record');
  await press(page.locator('#add-from-other'), testInfo);
  await page.locator('#paste-text').fill(message);
  await press(page.getByRole('button', { name: words.pasteShow, exact: true }), testInfo);
  await expect(preview(page).locator('.entry-child')).toHaveText(['Μαρία']);
  await press(page.locator('#shared-add'), testInfo);
  await expect(page.locator('#record-status')).toHaveText(fill(words.added, { count: '1' }));
});

// A code as the page writes it, of entries [id, child, medicine, weight, at].
const code = (entries, tag = 'D1.') => {
  const body = `${tag}${Buffer.from(JSON.stringify(entries)).toString('base64url')}`;
  return `${body}.${crc32(body).toString(16).padStart(8, '0')}`;
};
const at = athens('12:30').getTime();
const good = [['a1', 'Μαρία', 'Depon', '10', at]];

test.describe('a message that cannot be read is refused whole, with nothing kept', () => {
  const whole = `Δόσεις:\nhttp://example.invalid/#add=${code(good)}`;
  const cases = [
    { name: 'cut short', text: whole.slice(0, -12), reason: 'damaged' },
    { name: 'altered', text: whole.replace(/#add=D1\.(.)/, (all, first) => `#add=D1.${first === 'A' ? 'B' : 'A'}`), reason: 'damaged' },
    { name: 'a later format', text: code(good, 'D2.'), reason: 'later' },
    { name: 'not this format', text: 'Δόσεις που δόθηκαν: DEPON 6,25 ml', reason: 'none' },
    { name: 'an unknown medicine', text: code([['a1', 'Μαρία', 'Aspirin', '10', at]]), reason: 'medicine' },
    // Read by the dose module as no weight: the rules give no dose for it.
    { name: 'a weight the rules do not take', text: code([['a1', 'Μαρία', 'Depon', '0', at]]), reason: 'weight' },
    { name: 'an instant more than a day ahead', text: code([['a1', null, 'Depon', '10', at + 25 * 3_600_000]]), reason: 'future' },
    { name: 'more than 200 doses', text: code(Array.from({ length: 201 }, (_, index) => [`a${index}`, null, 'Depon', '10', at])), reason: 'tooMany' },
    { name: 'over 64 KB', text: `${'Δ'.repeat(40_000)} ${code(good)}`, reason: 'tooLong' },
  ];
  for (const { name, text, reason } of cases) {
    test(name, async ({ page }, testInfo) => {
      const errors = [];
      page.on('pageerror', (error) => errors.push(error));
      await page.clock.setFixedTime(athens('13:00'));
      await page.goto('./#record');
      await press(page.locator('#add-from-other'), testInfo);
      await expect(page.locator('#paste-text')).toBeFocused();
      await page.locator('#paste-text').fill(text);
      await press(page.getByRole('button', { name: words.pasteShow, exact: true }), testInfo);
      await expect(page.locator('#shared-refused')).toHaveText(words.refused[reason]);
      await expect(page.locator('#record-status')).toHaveText(words.refused[reason]);
      await expect(page.locator('#shared-preview')).toBeHidden();
      expect(await page.evaluate(storedDoses)).toEqual([]);
      expect(errors).toEqual([]);
    });
  }

  test('the paste of a whole message gives the same preview as its link', async ({ page }, testInfo) => {
    await page.clock.setFixedTime(athens('13:00'));
    await page.goto('./#record');
    await press(page.locator('#add-from-other'), testInfo);
    await page.locator('#paste-text').fill(`Δόσεις που δόθηκαν τις τελευταίες 24 ώρες:\n…\n${words.shareLinkIntro}\nhttp://127.0.0.1:1/#add=${code(good)}\n`);
    await press(page.getByRole('button', { name: words.pasteShow, exact: true }), testInfo);
    await expect(preview(page).locator('.entry-what')).toHaveText(['DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά']);
    await press(page.locator('#shared-add'), testInfo);
    expect(await page.evaluate(storedDoses)).toMatchObject([{ id: 'a1', child: 'Μαρία', medicine: 'Depon', dose: '6,25', weight: '10', at, from: 'other' }]);
  });
});

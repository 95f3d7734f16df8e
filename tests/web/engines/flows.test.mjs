// SPDX-License-Identifier: GPL-3.0-or-later
// A parent's flows through the built site in WebKit and Firefox, each with
// the browser in Greek and in English, on a phone-sized page: the doses
// against the desktop's, the comma, overflow and recovery, what screen
// readers hear, the views and back, offline, the saved single file, and axe;
// no dose for a weight that is not one, and the dose without WebAssembly; a
// dose given, recorded, warned of before a second one, listed and removed.
// Run with `node --test engines/` in tests/web, after scripts/web.sh --build
// (and the native dose-table of the dev preset).
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { desktopWeights, givesDose, languages, nativeDoseTable, overflowSentence, overflowWeight, waitAfter, weights } from '../cases.js';
import { buildSite, nextVersion, serveSwitchableSite, siteDir, texts, withVersion } from '../support.js';
import * as firefox from './firefox.js';
import { startSite, waitFor } from './harness.js';
import * as webkit from './webkit.js';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const medicines = texts.medicines.map((medicine) => medicine.name);
const heading = texts.calculator.doseHeading;
const phone = { width: 390, height: 844 };
// Greece's, where the parents are: away from UTC, a time shown in UTC rather
// than the phone's own would show.
const timeZone = 'Europe/Athens';

// What the page shows, read in the page in one go, with the doses its
// IndexedDB holds (null where it cannot be read).
async function pageState() {
  const element = (selector) => document.querySelector(selector);
  const text = (selector) => element(selector)?.textContent ?? null;
  const shown = (selector) => element(selector)?.checkVisibility() ?? false;
  const all = (selector) => [...document.querySelectorAll(selector)];
  return {
    view: ['welcome', 'calculator', 'credits', 'record'].filter((id) => shown(`#${id}`)).join(),
    focused: document.activeElement?.id ?? '',
    // A record entry's button has an action rather than an id.
    focusedAction: document.activeElement?.dataset?.record ?? '',
    weight: element('#weight')?.value,
    medicine: text('#dose-medicine'),
    dose: text('#dose'),
    unit: shown('#unit') ? text('#unit') : '',
    weightRead: text('#weight-read'),
    message: text('#message'),
    problem: shown('#problem') ? text('#problem') : '',
    announcement: text('#announcement'),
    pageProblem: shown('#page-problem') ? text('#page-problem') : '',
    pressed: [...document.querySelectorAll('[data-medicine]')].map((button) => button.getAttribute('aria-pressed')).join(),
    version: text('.version'),
    // The record of doses given: what the calculator says of it, the
    // question before a second dose, the view's list, and what is stored.
    notice: shown('#dose-notice') ? all('#dose-notice p').map((line) => line.textContent).join('\n') : '',
    warning: element('#dose-notice')?.classList.contains('warning') ?? false,
    give: shown('#give'),
    given: text('#give-note'),
    asking: element('#ask')?.open ? text('#ask-question') : '',
    childAsked: element('#which-child')?.open ?? false,
    childChoices: all('#child-choices button').map((button) => button.textContent).join(),
    preview: shown('#shared-preview') ? all('#shared-list .record-entry').map((entry) => entry.textContent) : [],
    entries: all('#record-list .record-entry').map((entry) => ({
      when: entry.querySelector('.entry-when')?.textContent,
      at: entry.querySelector('time')?.dateTime,
      what: entry.querySelector('.entry-what')?.textContent,
      // The buttons shown: the time's correction keeps its own hidden until asked for.
      actions: [...entry.querySelectorAll('[data-record]')]
        .filter((button) => button.checkVisibility())
        .map((button) => button.dataset.record),
    })),
    recordEmpty: shown('#record-empty'),
    recordStatus: text('#record-status'),
    stored: await new Promise((resolve) => {
      // The page's database, never made here: none is no dose.
      const request = indexedDB.open('dosologia');
      request.onupgradeneeded = () => request.transaction.abort();
      request.onerror = () => resolve(request.error?.name === 'AbortError' ? [] : null);
      request.onsuccess = () => {
        const all = request.result.transaction('doses').objectStore('doses').getAll();
        all.onsuccess = () => {
          request.result.close();
          resolve(all.result.sort((one, other) => one.at - other.at));
        };
        all.onerror = () => resolve(null);
      };
    }),
    // "reload" where the page reloaded itself.
    loaded: performance.getEntriesByType('navigation')[0]?.type,
  };
}

// Each wanted field is a string the page must show exactly, a pattern, or
// a check of the field (given the whole state too).
function matches(value, wanted, state) {
  if (wanted instanceof RegExp) return wanted.test(value ?? '');
  if (typeof wanted === 'function') return wanted(value, state);
  return value === wanted;
}

// Waits until the page shows every wanted field; else fails with what differed.
async function until(driver, what, wanted, timeout = 10_000) {
  let wrong = [];
  let state = null;
  return waitFor(
    async () => {
      state = await driver.evaluate(pageState);
      wrong = Object.entries(wanted)
        .filter(([key, value]) => !matches(state[key], value, state))
        .map(([key, value]) => `${key} is ${JSON.stringify(state[key])}, wanted ${value}`);
      return wrong.length === 0 && state;
    },
    {
      what,
      timeout,
      describe: (last) => (last instanceof Error ? String(last) : `${wrong.join('; ')}\npage showed: ${JSON.stringify(state, null, 1)}`),
    },
  );
}

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const inOrder = (...words) => new RegExp(words.map(escape).join('[^]*'));
const pressedOnly = (medicine) => medicines.map((_, index) => String(index === medicine)).join();
const versionLabel = (version) => texts.page.versionLabel.replace('{version}', version);

// A text with its {fields} filled in; as a pattern, a field may be one of several texts.
const fill = (template, values) => template.replace(/\{(\w+)\}/g, (_, key) => values[key]);
const fillPattern = (template, values) =>
  template
    .split(/\{(\w+)\}/)
    .map((part, index) => (index % 2 ? `(?:${[values[part]].flat().map(escape).join('|')})` : escape(part)))
    .join('');
// The record's words for `time` on the day before, the same day or the next:
// a flow may run across midnight.
const aroundToday = (phrases, time) =>
  [phrases.yesterday, phrases.today, phrases.tomorrow].filter(Boolean).map((phrase) => fill(phrase, { time }));

// Once what fades in has settled, axe, injected into the page as it is.
async function axeViolations(page) {
  // A new dose fades in: axe would measure its contrast half-faded.
  await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished)));
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const results = await window.axe.run(document);
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// The other sites the flows serve: the next patch version of this build, a
// copy whose dose module is missing, as a broken host would leave it, and
// this build as a browser without WebAssembly (iOS's Lockdown Mode) runs it.
let work;
let nextSite;
let brokenSite;
let withoutWasmSite;
before(() => {
  work = mkdtempSync(join(tmpdir(), 'dosologia-engines-'));
  nextSite = buildSite(join(work, 'next'), withVersion(nextVersion));
  withoutWasmSite = buildSite(join(work, 'without-wasm'), undefined, { pageStart: 'delete globalThis.WebAssembly;' });
  brokenSite = join(work, 'broken');
  cpSync(siteDir, brokenSite, { recursive: true });
  for (const name of readdirSync(brokenSite).filter((file) => file.endsWith('.wasm'))) rmSync(join(brokenSite, name));
});
after(() => rmSync(work, { recursive: true, force: true }));

// Listens in the page for what goes wrong after it has loaded, a refused
// Content-Security-Policy included; the drivers add what they hear.
function watchErrors() {
  if (window.dosologiaErrors) return;
  window.dosologiaErrors = [];
  addEventListener('error', (event) => window.dosologiaErrors.push(String(event.message)));
  addEventListener('unhandledrejection', (event) => window.dosologiaErrors.push(`unhandled: ${event.reason}`));
  document.addEventListener('securitypolicyviolation', (event) =>
    window.dosologiaErrors.push(`refused by ${event.violatedDirective}: ${event.blockedURI}`),
  );
}

// The driver as the flows use it: every page it leaves is asked for errors.
function browse(driver) {
  const errors = [];
  const collect = async () => {
    errors.push(...driver.errors());
    errors.push(...((await driver.evaluate(() => window.dosologiaErrors?.splice(0) ?? []).catch(() => [])) ?? []));
  };
  // A driver may report a navigation done while the old page is still
  // shown: the old page is marked, and the new one awaited.
  const arrive = async (go) => {
    await collect();
    await driver.evaluate(() => (window.dosologiaLeft = true)).catch(() => {});
    await go();
    await waitFor(() => driver.evaluate(() => !window.dosologiaLeft && document.readyState === 'complete'), {
      what: 'the new page to load',
    });
    await driver.evaluate(watchErrors);
  };
  return {
    ...driver,
    open: (url) => arrive(() => driver.open(url)),
    reload: () => arrive(() => driver.reload()),
    fill: async (selector, text) => {
      await driver.fill(selector, text);
      assert.equal(await driver.evaluate((css) => document.querySelector(css).value, selector), text, `typed into ${selector}`);
    },
    errors: async () => {
      await collect();
      return errors.splice(0);
    },
    // Another tab of the same browser and profile.
    openTab: async () => browse(await driver.openTab()),
  };
}

// The record is the browser's, kept between flows: emptied, the page's
// database closing its connection to let it go.
async function emptyRecord(page, url) {
  await page.open(url);
  await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        localStorage.clear();
        const request = indexedDB.deleteDatabase('dosologia');
        request.onsuccess = resolve;
        request.onerror = () => reject(request.error);
      }),
  );
}

// The weight put in the box as a paste puts it, where a tab without the
// keyboard's focus cannot be typed into.
const pasteWeight = (page, weight) =>
  page.evaluate((typed) => {
    const box = document.querySelector('#weight');
    box.value = typed;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }, weight);

async function openCalculator(page, url) {
  await page.open(url);
  await page.click('.enter');
  await until(page, 'the calculator', { view: 'calculator' });
}

// One medicine's dose for the weight in the box.
async function choose(page, medicine, wanted) {
  await page.click(`[data-medicine="${medicine}"]`);
  // The failure shows the weight in the box among what the page showed.
  return until(page, `the dose of ${medicines[medicine]}`, {
    medicine: medicines[medicine],
    pressed: pressedOnly(medicine),
    problem: '',
    unit: 'ml',
    ...wanted,
  });
}

// The sentence asking for the weight, for a weight of 0 or less: no dose,
// no wait, said to screen readers too.
async function asksForWeight(page, medicine) {
  await page.click(`[data-medicine="${medicine}"]`);
  return until(page, `${medicines[medicine]} asking for the weight`, {
    medicine: medicines[medicine],
    pressed: pressedOnly(medicine),
    problem: texts.page.noWeight,
    dose: '',
    unit: '',
    weightRead: '',
    message: '',
    announcement: `${medicines[medicine]}: ${texts.page.noWeight}`,
  });
}

async function doseFor(page, typed, medicine, wanted) {
  await page.fill('#weight', typed);
  return choose(page, medicine, wanted);
}

// For the flows of one describe: the site served and the engine launched on
// a phone's screen before them, both stopped after them; `take` receives
// the site, the driver and the page as the flows drive it.
function useEngine(engine, options, take) {
  let site;
  let driver;
  before(async () => {
    site = await startSite();
    driver = await engine.launch(options);
    await driver.setViewport(phone);
    take({ site, driver, page: browse(driver) });
  });
  after(async () => {
    try {
      await driver?.close();
    } finally {
      await site?.stop();
    }
  });
}

for (const engine of [webkit, firefox]) {
  for (const [language, separator] of languages) {
    describe(`${engine.name} in ${language}`, () => {
      let site;
      let driver;
      let page;
      useEngine(engine, { language, timeZone }, (opened) => ({ site, driver, page } = opened));

      // A flow that fails says what the page showed, and WebKit what its driver logged.
      const flow = (title, body) =>
        test(title, { timeout: 120_000 }, async () => {
          try {
            await body();
            assert.deepEqual(await page.errors(), [], 'errors the page reported');
          } catch (error) {
            const state = await driver?.evaluate(pageState).catch((reason) => `unreadable: ${reason}`);
            error.message += `\nat the end the page showed: ${JSON.stringify(state, null, 1)}\n${driver?.log() ?? ''}`;
            throw error;
          }
        });

      flow("the browser reports its language and time zone, the page its separator, and the page is a phone's size", async () => {
        await page.open(site.url);
        const seen = await page.evaluate(() => ({
          language: navigator.language,
          timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone,
          formatted: (1.5).toLocaleString(navigator.language),
          width: document.documentElement.clientWidth,
          height: window.innerHeight,
        }));
        assert.deepEqual(seen, { language, timeZone, formatted: `1${separator}5`, ...phone });
      });

      flow('every medicine gives the desktop dose for each typed weight', async () => {
        const expected = nativeDoseTable(desktopWeights, separator);
        await openCalculator(page, site.url);
        for (const [row, typed] of weights.entries()) {
          const [read, ...doses] = expected[row];
          await page.fill('#weight', typed);
          for (const [medicine, dose] of doses.entries()) {
            if (!givesDose(read, separator)) {
              await asksForWeight(page, medicine);
              continue;
            }
            await choose(page, medicine, {
              dose,
              weightRead: `για ${read} κιλά`,
              // Algofren's rule names no wait, and no other medicine's stays beside its dose.
              message: waitAfter[medicine] ? (shown) => shown.includes(waitAfter[medicine]) : '',
            });
          }
        }
      });

      flow('an empty box, letters or a minus sign give no dose and no wait, but ask for the weight', async () => {
        await openCalculator(page, site.url);
        await doseFor(page, '10', 0, { dose: `6${separator}25`, message: /4 ώρες/ });
        for (const typed of ['', 'abc', '-5']) {
          await page.fill('#weight', typed);
          await asksForWeight(page, 0);
        }
      });

      flow('a tap on a medicine takes the focus out of the weight box, so that the keyboard closes', async () => {
        await openCalculator(page, site.url);
        await page.fill('#weight', '10');
        await until(page, 'the cursor in the weight box', { focused: 'weight' });
        await choose(page, 0, { dose: `6${separator}25`, focused: (focused) => focused !== 'weight' });
      });

      flow('without WebAssembly the same C++, as plain JavaScript, gives the desktop doses', async () => {
        const host = await serveSwitchableSite(withoutWasmSite);
        try {
          await page.open(`${host.url}#calculator`);
          assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined');
          // DEPON's 6,25 for 10 kg, and Augmentin's rounding on the double.
          const expected = nativeDoseTable(['10', '7.3'], separator);
          for (const [row, typed] of ['10', '7,3kg'].entries()) {
            const [read, ...doses] = expected[row];
            await page.fill('#weight', typed);
            for (const medicine of [0, 3]) {
              await choose(page, medicine, { dose: doses[medicine], weightRead: `για ${read} κιλά`, pageProblem: '' });
            }
          }
        } finally {
          await host.stop();
        }
      });

      flow('12,5 reads as 12.5, an overflow shows its sentence in place of the dose, and 10 kg then gives the dose', async () => {
        const [[, deponAt12and5]] = nativeDoseTable(['12.5'], separator);
        await openCalculator(page, site.url);
        await doseFor(page, '12,5', 0, { dose: deponAt12and5, weightRead: `για 12${separator}5 κιλά` });

        await page.fill('#weight', overflowWeight);
        await page.click('[data-medicine="0"]');
        await until(page, 'the overflow sentence', {
          medicine: medicines[0],
          problem: overflowSentence,
          dose: '',
          unit: '',
          weightRead: '',
          announcement: (spoken, state) => spoken.includes(state.problem),
        });

        await doseFor(page, '10', 0, { dose: `6${separator}25`, weightRead: 'για 10 κιλά' });
      });

      flow('the live region says the medicine, the dose and the weight, and the wait only when it is new', async () => {
        const [[read, depon, panadol]] = nativeDoseTable(['12.5'], separator);
        await openCalculator(page, site.url);
        const first = await doseFor(page, '12,5', 0, { dose: depon, message: /4 ώρες/ });
        await until(page, "DEPON's words", {
          announcement: inOrder(heading, medicines[0], depon, 'ml', `για ${read} κιλά`, first.message),
        });

        // Panadol's wait is DEPON's: not said again.
        await page.click('[data-medicine="1"]');
        const second = await until(page, "Panadol's words", {
          dose: panadol,
          announcement: (spoken) =>
            inOrder(heading, medicines[1], panadol, 'ml', `για ${read} κιλά`).test(spoken) && !spoken.includes(first.message),
        });

        // The same dose again is announced again: the region's text changes, not its words.
        await page.click('[data-medicine="1"]');
        const words = (text) => text.replace(/\s+/g, ' ').trim();
        await until(page, 'the same words, changed', {
          announcement: (spoken) => spoken !== second.announcement && words(spoken) === words(second.announcement),
        });
      });

      flow('Είσοδος, Aρχική and the credits lead between the views, and history back returns to welcome', async () => {
        await page.open(site.url);
        await until(page, 'welcome', { view: 'welcome' });
        await page.click('.enter');
        await until(page, 'the calculator, the cursor in the weight box', { view: 'calculator', focused: 'weight' });
        await page.click('#calculator .home');
        await until(page, 'welcome from the calculator', { view: 'welcome' });
        await page.click('.to-credits');
        await until(page, 'the credits with the version', {
          view: 'credits',
          version: texts.page.versionLabel.replace('{version}', texts.page.version),
        });
        await page.click('#credits .home');
        await until(page, 'welcome from the credits', { view: 'welcome' });
        await page.click('.enter');
        await until(page, 'the calculator again', { view: 'calculator' });
        await page.back();
        await until(page, 'welcome after history back', { view: 'welcome' });
      });

      // Each view as a parent reaches it; the calculator with a dose and its wait.
      const views = {
        welcome: () => page.open(site.url),
        calculator: async () => {
          await openCalculator(page, site.url);
          await doseFor(page, '10', 0, { dose: `6${separator}25`, message: /4 ώρες/ });
        },
        credits: async () => {
          await page.open(site.url);
          await page.click('.to-credits');
          await until(page, 'the credits', { view: 'credits' });
        },
      };
      for (const [name, reach] of Object.entries(views)) {
        flow(`${name}: axe finds no violations`, async () => {
          await reach();
          await until(page, name, { view: name });
          assert.deepEqual(await axeViolations(page), []);
        });
      }

      // The record's words are Greek in any browser: one language is enough.
      if (language === languages[0][0]) {
        flow('a dose given is recorded with the next time, warned of before a second paracetamol, listed and removed', async () => {
          const words = texts.page.record;
          const [[weight, depon, panadol]] = nativeDoseTable(['10'], separator);
          const [{ id, ingredient }] = texts.medicines;
          const waitHours = Number.parseInt(waitAfter[0], 10);
          await emptyRecord(page, site.url);
          await openCalculator(page, site.url);
          await doseFor(page, '10', 0, { dose: depon, notice: '', give: true, given: '' });

          const before = await page.evaluate(() => Date.now());
          await page.click('#give');
          await page.click('[data-child-answer="none"]');
          const { stored } = await until(page, 'the dose recorded', { give: false, stored: (doses) => doses?.length === 1 });
          const after = await page.evaluate(() => Date.now());
          const [dose] = stored;
          // By the medicine's id, with what was shown: kept as it was given.
          assert.deepEqual(dose, {
            id: dose.id,
            medicine: id,
            name: medicines[0],
            ingredient,
            dose: depon,
            unit: 'ml',
            weight,
            at: dose.at,
          });
          assert.ok(before <= dose.at && dose.at <= after, `recorded at ${dose.at}, pressed between ${before} and ${after}`);
          // Its time and the next, in the browser's time zone.
          const times = await page.evaluate(
            (at, hours) => {
              const clock = (instant) => new Date(instant).toTimeString().slice(0, 5);
              const next = at + hours * 3_600_000;
              return { at: clock(at), next: clock(next), nextDay: new Date(next).toDateString() !== new Date(at).toDateString() };
            },
            dose.at,
            waitHours,
          );
          const deponWords = { medicine: medicines[0], ingredient, dose: `${depon} ml`, weight };
          const next = fill(times.nextDay ? words.until.tomorrow : words.until.today, { time: times.next });
          const recorded = fill(words.recorded, { ...deponWords, at: fill(words.at.today, { time: times.at }) });
          const note = `${recorded} ${fill(words.next, { until: next })}`;
          await until(page, 'what recording said, seen, heard and focused', { given: note, announcement: note, focused: 'give-note' });

          // Panadol is paracetamol too: within DEPON's wait, the warning comes
          // first, on the screen and to screen readers.
          await page.click('[data-medicine="1"]');
          const warning = fillPattern(words.warning, {
            ...deponWords,
            at: aroundToday(words.at, times.at),
            until: aroundToday(words.until, times.next),
          });
          const count = fill(words.count, { ingredient, count: '1' });
          await until(page, "the warning above Panadol's dose", {
            medicine: medicines[1],
            pressed: pressedOnly(1),
            dose: panadol,
            notice: new RegExp(`^${warning}\n${escape(count)}$`),
            warning: true,
            give: true,
            given: '',
            announcement: (spoken, state) => spoken.startsWith(`${state.notice.replaceAll('\n', ' ')} ${heading} ${medicines[1]}`),
          });
          assert.deepEqual(await axeViolations(page), [], 'axe beside the warning');

          // Given anyway, it is asked about first, the safe answer focused; «Άκυρο» records nothing.
          await page.click('#give');
          await page.click('[data-child-answer="none"]');
          await until(page, 'the question', { asking: fill(words.confirmGive, { ingredient }), focused: 'ask-no' });
          assert.deepEqual(await axeViolations(page), [], 'axe with the question open');
          await page.click('#ask-no');
          await until(page, 'the question answered no', {
            asking: '',
            give: true,
            given: '',
            stored: (doses) => doses?.length === 1 && doses[0].id === dose.id,
          });

          const listed = {
            when: new RegExp(`^(?:${escape(words.day.today)}|${escape(words.day.yesterday)}) ${times.at}$`),
            at: new Date(dose.at).toISOString(),
            what: `${medicines[0]} (${ingredient}) ${depon} ml ${fill(texts.page.weightRead, { weight })}`,
            actions: 'correct,remove',
          };
          await page.click('.to-record');
          await until(page, 'the record with DEPON alone', {
            view: 'record',
            focused: 'record-title',
            recordEmpty: false,
            entries: (entries) =>
              entries.length === 1 &&
              listed.when.test(entries[0].when) &&
              entries[0].at === listed.at &&
              entries[0].what === listed.what &&
              entries[0].actions.join() === listed.actions,
          });
          assert.deepEqual(await axeViolations(page), [], 'axe on the record');

          await page.click('[data-record="remove"]');
          // Its place stays for a while, with «Αναίρεση» focused.
          await until(page, 'the dose removed', {
            entries: (entries) => entries.length === 1 && entries[0].actions.join() === 'undo',
            recordStatus: new RegExp(`^${fillPattern(words.removed, { medicine: medicines[0], at: aroundToday(words.at, times.at) })}$`),
            focusedAction: 'undo',
            stored: (doses) => doses?.length === 0,
          });
          assert.deepEqual(await axeViolations(page), [], 'axe on the removed dose');
          await page.reload();
          await until(page, 'the record emptied', { view: 'record', entries: (entries) => entries.length === 0, recordEmpty: true });
        });
      }

      if (language === languages[0][0]) {
        flow('two tabs: a paracetamol in each, and the second is asked before it is recorded; both are kept', async () => {
          const words = texts.page.record;
          await emptyRecord(page, site.url);
          await openCalculator(page, site.url);
          const other = await page.openTab();
          try {
            await other.open(`${site.url}#calculator`);
            await until(other, 'the calculator in the second tab', { view: 'calculator' });
            await pasteWeight(other, '10');
            await other.click('[data-medicine="1"]');
            await until(other, "Panadol's dose, with nothing recorded", { dose: (dose) => dose !== '', notice: '', give: true });
            await doseFor(page, '10', 0, { notice: '', give: true });
            await page.click('#give');
          await page.click('[data-child-answer="none"]');
            await until(page, 'DEPON recorded', { give: false, stored: (doses) => doses?.length === 1 });
            // The second tab learns of it, and asks before it records.
            await other.click('#give');
            await other.click('[data-child-answer="none"]');
            await until(other, 'the question in the second tab', {
              asking: fill(words.confirmGive, { ingredient: texts.medicines[0].ingredient }),
              warning: true,
            });
            await other.click('#ask-yes');
            await until(other, 'Panadol recorded too', {
              given: (given) => given.startsWith(`${words.recorded.split('{')[0]}${medicines[1]} `),
              stored: (doses) => doses?.map((dose) => dose.medicine).join() === 'Depon,Panadol',
            });
            await other.errors();
          } finally {
            await other.close();
          }
        });

        flow('a dose corrected to an earlier time is kept at that time, today or the day before', async () => {
          await emptyRecord(page, site.url);
          await openCalculator(page, site.url);
          await doseFor(page, '10', 0, { give: true });
          await page.click('#give');
          await page.click('[data-child-answer="none"]');
          const { stored } = await until(page, 'the dose recorded', { give: false, stored: (doses) => doses?.length === 1 });
          await page.click('.to-record');
          await until(page, 'the record', { view: 'record', entries: (entries) => entries.length === 1 });
          await page.click('[data-record="correct"]');
          // Half an hour before it was recorded, by the phone's clock.
          const typed = await page.evaluate((at) => new Date(at - 1_800_000).toTimeString().slice(0, 5), stored[0].at);
          await page.evaluate((time) => {
            document.querySelector('.entry-correct input').value = time;
          }, typed);
          await page.click('.entry-correct [type="submit"]');
          const words = texts.page.record;
          const { stored: corrected } = await until(page, 'the corrected time', {
            entries: (entries) => entries.length === 1 && [words.day.today, words.day.yesterday].some((day) => entries[0].when === `${day} ${typed}`),
            recordStatus: new RegExp(`${typed}\\.$`),
            stored: (doses) => doses?.length === 1 && doses[0].at !== stored[0].at,
          });
          const clock = await page.evaluate((at) => new Date(at).toTimeString().slice(0, 5), corrected[0].at);
          assert.equal(clock, typed, 'kept at the time typed');
          assert.ok(corrected[0].at <= Date.now() && Date.now() - corrected[0].at < 48 * 3_600_000, 'today or the day before, not in the future');
        });
      }

      if (language === languages[0][0]) {
        flow('two children: each warning names its child, only the same child is asked about, and the shared link adds the doses on another phone', async () => {
          const words = texts.page.record;
          const ingredient = texts.medicines[0].ingredient;
          await emptyRecord(page, site.url);
          await openCalculator(page, site.url);
          // For whom: typed the first time, chosen from then on.
          const giveTo = async (child, { typed = false } = {}) => {
            await page.click('#give');
            await until(page, 'the question of the child', { childAsked: true, focused: 'which-child-cancel' });
            if (typed) {
              await page.fill('#child-name', child);
              await page.click('#new-child [type="submit"]');
            } else await page.click(`[data-child-answer="name:${child}"]`);
          };
          await doseFor(page, '10', 0, { give: true });
          await giveTo('Μαρία', { typed: true });
          await until(page, 'DEPON recorded for Μαρία', { given: (given) => given.startsWith(fill(words.recordedChild, { child: 'Μαρία', medicine: medicines[0], dose: '', at: '' }).split(':')[0]) });
          await choose(page, 1, { warning: true, notice: (notice) => notice.startsWith(words.warningChild.split('{medicine}')[0].replace('{child}', 'Μαρία')) });
          await page.click('#give');
          await until(page, 'Μαρία offered', { childAsked: true, childChoices: 'Μαρία' });
          assert.deepEqual(await axeViolations(page), [], 'axe on the question of the child');
          await page.fill('#child-name', 'Νίκος');
          await page.click('#new-child [type="submit"]');
          await until(page, 'Panadol recorded for Νίκος, without a question', { asking: '', stored: (doses) => doses?.length === 2 });
          await choose(page, 0, { warning: true });
          await giveTo('Μαρία');
          await until(page, 'the question for Μαρία', { asking: fill(words.confirmGiveChild, { ingredient, child: 'Μαρία' }) });
          await page.click('#ask-no');
          await until(page, 'nothing more recorded', { asking: '', stored: (doses) => doses?.length === 2 });

          // The message, shown to copy: the link carries the doses after #.
          await page.click('.to-record');
          await until(page, 'the record with both children', { view: 'record', entries: (entries) => entries.length === 2 });
          assert.deepEqual(await axeViolations(page), [], 'axe on the record with names');
          await page.evaluate(() => {
            Object.defineProperty(navigator, 'share', { value: undefined, configurable: true });
            Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new Error('refused')) }, configurable: true });
          });
          await page.click('#share');
          const link = await waitFor(
            () => page.evaluate(() => document.querySelector('#share-text').value.split('\n').find((line) => line.includes('#add='))),
            { what: 'the link in the message' },
          );
          // The other phone: this browser with its record emptied.
          await emptyRecord(page, site.url);
          // Opened anew, as on a phone where the page was not open.
          await page.open('about:blank');
          await page.open(link);
          await until(page, 'the preview', {
            view: 'record',
            focused: 'shared-title',
            preview: (shown) => shown.length === 2 && shown.every((entry) => /Μαρία|Νίκος/.test(entry)),
            stored: (doses) => doses?.length === 0,
          });
          assert.deepEqual(await axeViolations(page), [], 'axe on the preview');
          await page.click('#shared-add');
          await until(page, 'the doses added', { recordStatus: fill(words.added, { count: '2' }), stored: (doses) => doses?.length === 2 });
          await openCalculator(page, site.url);
          await doseFor(page, '10', 1, { warning: true, notice: (notice) => notice.includes('«Μαρία»') && notice.includes('«Νίκος»') });
        });
      }

      flow('dosologia.html calculates when opened from file://', async () => {
        const [[, , panadol]] = nativeDoseTable(['12.5'], separator);
        await page.open(pathToFileURL(join(siteDir, 'dosologia.html')));
        await page.click('.enter');
        await until(page, 'the calculator', { view: 'calculator' });
        await doseFor(page, '12,5', 1, { dose: panadol, weightRead: `για 12${separator}5 κιλά`, pageProblem: '' });
      });

      flow('editing the weight after a dose empties the result and unmarks the medicine', async () => {
        await openCalculator(page, site.url);
        await doseFor(page, '10', 2, { dose: (dose) => dose !== '' });
        await page.fill('#weight', '100');
        await until(page, 'an empty result beside the new weight', {
          medicine: '',
          dose: '',
          unit: '',
          weightRead: '',
          message: '',
          announcement: '',
          pressed: pressedOnly(-1),
        });
      });

      flow('a dose module that does not load is said at once and at a tap', async () => {
        const broken = await serveSwitchableSite(brokenSite);
        try {
          await page.open(`${broken.url}#calculator`);
          await until(page, 'the sentence above the calculator', { pageProblem: texts.page.notLoaded });
          await page.fill('#weight', '10');
          await page.click('[data-medicine="0"]');
          await until(page, 'the sentence in place of the dose', {
            medicine: medicines[0],
            problem: texts.page.notLoaded,
            dose: '',
            announcement: `${medicines[0]}: ${texts.page.notLoaded}`,
          });
          // The host is mended: the next tap loads the module.
          broken.serve(siteDir);
          await choose(page, 0, { dose: `6${separator}25`, pageProblem: '' });
          // The missing file was reported as the browser reports any; the
          // page's own words are what is checked here.
          await page.errors();
        } finally {
          await broken.stop();
        }
      });

      flow('a corrected version reaches the page at the next launch, then works offline', async () => {
        const host = await serveSwitchableSite(siteDir);
        try {
          await page.open(host.url);
          await waitFor(() => page.evaluate(() => navigator.serviceWorker.controller !== null), {
            what: 'the service worker to control the page',
            timeout: 20_000,
          });
          await until(page, 'this version', { version: versionLabel(texts.page.version) });
          host.serve(nextSite);
          await page.open(host.url);
          await until(page, 'the next version, shown by itself', { version: versionLabel(nextVersion) }, 20_000);
          await host.stop();
          await page.reload();
          await page.click('.enter');
          await doseFor(page, '10', 0, { dose: `6${separator}25`, version: versionLabel(nextVersion) });
        } finally {
          await host.stop();
        }
      });

      // WebKitGTK's classic WebDriver cannot take the browser offline, and
      // Firefox's offline switch does not reach the service worker's own
      // requests (a file missing from its cache would still load): in both,
      // the server is stopped instead, so that nothing at all answers.
      flow('after one visit the page opens and calculates with its server stopped', async () => {
        const own = await startSite();
        try {
          await page.open(own.url);
          await waitFor(() => page.evaluate(() => navigator.serviceWorker.controller !== null), {
            what: 'the service worker to control the page',
            timeout: 20_000,
          });
          await own.stop();
          await assert.rejects(fetch(own.url), 'the server still answers');
          await page.reload();
          await until(page, 'welcome, offline', { view: 'welcome', pageProblem: '' });
          await page.click('.enter');
          await doseFor(page, '10', 0, { dose: `6${separator}25`, pageProblem: '' });
        } finally {
          await own.stop();
        }
      });
    });
  }
}

// A phone set dark: each view, the record's and a dose's included, on the
// night palette, and axe finds nothing there either.
for (const engine of [webkit, firefox]) {
  describe(`${engine.name} set dark`, () => {
    let site;
    let page;
    useEngine(engine, { language: languages[0][0], timeZone, colorScheme: 'dark' }, (opened) => ({ site, page } = opened));
    const separator = languages[0][1];
    const views = {
      welcome: () => page.open(site.url),
      calculator: async () => {
        await openCalculator(page, site.url);
        await doseFor(page, '10', 0, { dose: `6${separator}25`, message: /4 ώρες/ });
      },
      record: async () => {
        await page.click('.to-record');
      },
      credits: async () => {
        await page.open(site.url);
        await page.click('.to-credits');
      },
    };
    for (const [name, reach] of Object.entries(views)) {
      test(`${name}: dark, and axe finds no violations`, { timeout: 120_000 }, async () => {
        await reach();
        await until(page, name, { view: name });
        const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        const [r, g, b] = background.match(/\d+/g).map(Number);
        assert.ok(0.2126 * r + 0.7152 * g + 0.0722 * b < 64, `the page's background is ${background}`);
        assert.deepEqual(await axeViolations(page), []);
        assert.deepEqual(await page.errors(), [], 'errors the page reported');
      });
    }
  });
}

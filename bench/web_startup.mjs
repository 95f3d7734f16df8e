// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's speed against a floor page (one Greek label), both served
// by web/serve.mjs, in Debian's Chromium on the phone profile with the CPU
// throttled 4×: navigation → first dose possible against the floor's first
// contentful paint, tap on a medicine → dose painted against one frame and
// against a floor tap (one button that writes one word), and what a first
// visit downloads, gzipped. The start is also set against a second floor, the
// label with the page's dose module loaded from its head. Prints medians and
// ratios; run by bench/web_startup.sh.
// Given a reference page (the same page at an earlier commit), measures it in
// the same rounds and prints this page's figures against it too.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [root, siteUrl, floorUrl, roundsText = '15', referenceUrl, referenceName] = process.argv.slice(2);
const rounds = Number(roundsText);
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('@playwright/test');
const { chromiumLaunchOptions } = await import(join(root, 'tests', 'web', 'support.js'));

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'el-GR' };
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// The median of the rounds' own ratios (each round measures both under the
// same load of the machine), with their middle half beside it: a difference
// inside it is the machine's noise, not the page's.
const quartile = (sorted, q) => {
  const at = q * (sorted.length - 1);
  const below = Math.floor(at);
  return sorted[below] + (sorted[Math.min(below + 1, sorted.length - 1)] - sorted[below]) * (at - below);
};
const roundByRound = (values, against) => {
  const sorted = values.map((value, round) => value / against[round]).sort((a, b) => a - b);
  return `${quartile(sorted, 0.5).toFixed(2)}× round by round, middle half ${quartile(sorted, 0.25).toFixed(2)}–${quartile(sorted, 0.75).toFixed(2)}×`;
};

// A page in a fresh context of its own: a first visit, nothing cached.
async function openThrottledPage(browser) {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return { context, page, session };
}

async function withThrottledPage(browser, use) {
  const { context, page, session } = await openThrottledPage(browser);
  try {
    return await use(page, session);
  } finally {
    await context.close();
  }
}

// The first paint with text in it (a paint of the background alone does
// not count), and for the page the moment its dose module is ready too,
// whichever comes last: read with one small expression of DevTools' own.
// Playwright's waits would first run its own script in the page (about
// 100 ms of the throttled main thread), which can land before the module is
// ready and delay it.
const lastOf = (names) => `new Promise((resolve) => {
  const read = () => {
    const entries = ${JSON.stringify(names)}.map((name) => performance.getEntriesByName(name)[0]);
    if (entries.every(Boolean)) resolve(Math.max(...entries.map((entry) => entry.startTime)));
    return entries.every(Boolean);
  };
  if (!read()) new PerformanceObserver(read).observe({ entryTypes: ['paint', 'mark'] });
})`;
async function seen(session, names) {
  const { result, exceptionDetails } = await session.send('Runtime.evaluate', {
    expression: lastOf(names),
    awaitPromise: true,
    returnByValue: true,
  });
  if (exceptionDetails) throw new Error(`${names.join(' and ')} not seen: ${JSON.stringify(exceptionDetails)}`);
  return result.value;
}

async function floorPaint(browser) {
  return withThrottledPage(browser, async (page, session) => {
    await page.goto(floorUrl);
    return seen(session, ['first-contentful-paint']);
  });
}

// The first dose is possible once the calculator's buttons are painted (the
// page's first contentful paint shows the calculator, with its buttons) and
// the dose module is ready, whichever comes last.
async function pageDosePossible(browser, url = siteUrl) {
  return withThrottledPage(browser, async (page, session) => {
    await page.goto(`${url}#calculator`);
    return seen(session, ['first-contentful-paint', 'dose-ready']);
  });
}

// A tap until the frame after the dose changed has been painted: the
// callback of the next animation frame runs just before that frame is
// painted, and a message posted from it arrives once it has been. Measured
// from two starts: the end of the touch (its event's timeStamp), which
// includes Chromium's own way from the touch to the click, and the start of
// the click's dispatch, after which only the click's handlers and the next
// frame remain.
async function tapToPaint(page, target, changed = 'dose') {
  if (changed === 'dose') await page.evaluate(() => (document.getElementById('dose').textContent = ''));
  const measured = page.evaluate(
    (changed) =>
      new Promise((resolve) => {
        let tapEnd;
        let clickStart;
        for (const type of ['touchend', 'pointerup', 'click']) {
          addEventListener(type, (event) => (tapEnd ??= event.timeStamp), { once: true, capture: true });
        }
        addEventListener('click', () => (clickStart = performance.now()), { once: true, capture: true });
        const observer = new MutationObserver(() => {
          observer.disconnect();
          requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
              const painted = performance.now();
              resolve({ tap: painted - tapEnd, click: painted - clickStart });
            };
            channel.port2.postMessage(null);
          });
        });
        observer.observe(document.getElementById(changed), { childList: true, characterData: true, subtree: true });
      }),
    changed,
  );
  await page.locator(target).tap();
  return measured;
}

// Each round runs every contestant once, in an order that turns from round
// to round, so that none always follows another and the machine's load
// weighs on all alike.
async function inTurns(rounds, contestants) {
  const names = Object.keys(contestants);
  const results = Object.fromEntries(names.map((name) => [name, []]));
  for (let round = 0; round < rounds; ++round) {
    const turn = round % names.length;
    for (const name of [...names.slice(turn), ...names.slice(0, turn)]) results[name].push(await contestants[name]());
  }
  return results;
}

// Taps on each of `targets` in turn, timed.
const tapEach = (page, targets) => async () => {
  const times = [];
  for (const target of targets) times.push(await tapToPaint(page, target));
  return times;
};

// The page (12,5 kg typed, each medicine in turn), the reference page if
// any, and the floor's one button, as many times as the page has medicines,
// all open at once and tapped in turns.
async function taps(browser, rounds) {
  const opened = [];
  try {
    const open = async (url) => {
      const { context, page } = await openThrottledPage(browser);
      opened.push(context);
      await page.goto(url);
      return page;
    };
    // The page's medicines, counted from its own buttons.
    const openCalculator = async (url) => {
      const page = await open(`${url}#calculator`);
      await page.waitForFunction(() => performance.getEntriesByName('dose-ready').length > 0);
      await page.locator('#weight').fill('12,5');
      await page.locator('#weight').blur();
      const medicines = await page.locator('[data-medicine]').evaluateAll((buttons) => buttons.map((button) => `[data-medicine="${button.dataset.medicine}"]`));
      return { page, medicines };
    };
    const floorPage = await open(new URL('tap.html', floorUrl).href);
    const calculator = await openCalculator(siteUrl);
    const contestants = {
      page: tapEach(calculator.page, calculator.medicines),
      floor: tapEach(floorPage, calculator.medicines.map(() => 'button')),
    };
    if (referenceUrl) {
      const reference = await openCalculator(referenceUrl);
      contestants.reference = tapEach(reference.page, reference.medicines);
    }
    // Each contestant's taps, one row a round.
    return await inTurns(rounds, contestants);
  } finally {
    for (const context of opened) await context.close();
  }
}

// The record with `count` doses stored, one a minute back from now, in a
// page of its own: a tap on DEPON, whose notice names a few and counts the
// rest (touch's end → dose painted), then «Δόσεις που δόθηκαν» opened
// (touch's end → its list painted). Storing them is not measured.
async function recordTimes(browser, count) {
  return withThrottledPage(browser, async (page, session) => {
    const ready = () => page.waitForFunction(() => performance.getEntriesByName('dose-ready').length > 0);
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.goto(`${siteUrl}#calculator`);
    await ready();
    await page.evaluate(
      (count) =>
        new Promise((resolve, reject) => {
          const request = indexedDB.open('dosologia');
          request.onsuccess = () => {
            const transaction = request.result.transaction('doses', 'readwrite');
            const table = transaction.objectStore('doses');
            const now = Date.now();
            for (let index = 0; index < count; ++index) {
              const [medicine, name] = index % 2 ? ['Panadol', 'Panadol'] : ['Depon', 'DEPON'];
              table.put({ id: `bench-${index}`, medicine, name, ingredient: 'παρακεταμόλη', dose: '6,25', unit: 'ml', weight: '10', at: now - (index + 1) * 60_000 });
            }
            transaction.oncomplete = () => {
              request.result.close();
              resolve();
            };
            transaction.onerror = () => reject(transaction.error);
          };
          request.onerror = () => reject(request.error);
        }),
      count,
    );
    await page.reload();
    await ready();
    await page.locator('#weight').fill('10');
    await page.locator('#weight').blur();
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const tap = await tapToPaint(page, '[data-medicine="0"]');
    const view = await tapToPaint(page, '.to-record', 'record-list');
    return { tap: tap.tap, view: view.tap };
  });
}

// What a first visit downloads: the page, then what the service worker
// keeps at install (the list it was built with, the page's address among
// them) and the worker itself, and the pictures at the phone profile's
// density, which the page shows and the worker then keeps. The saved single
// file, the hosts' rules, the large icons (fetched only by a phone that
// installs the page) and the dose code's script form (fetched only where the
// wasm cannot run) are not part of it.
function firstVisitSize() {
  const site = join(root, 'build', 'web');
  const worker = readFileSync(join(site, 'sw.js'), 'utf8');
  // The worker fetches each content once: the page at ./ and at index.html is one download.
  const byContent = new Map(JSON.parse(worker.match(/^const FILES = (.*);$/m)[1]).map(([file, integrity]) => [integrity, file]));
  const precached = [...byContent.values()].map((file) => (file === './' ? 'index.html' : file));
  const density = `${phone.deviceScaleFactor}x`;
  const pictures = [...readFileSync(join(site, 'index.html'), 'utf8').matchAll(/ srcset="([^"]*)"/g)].flatMap(([, set]) =>
    set
      .split(', ')
      .map((candidate) => candidate.split(' '))
      .filter(([file, at]) => at === density && !precached.includes(file))
      .map(([file]) => file),
  );
  let raw = 0;
  let gzipped = 0;
  for (const file of ['index.html', ...precached, ...pictures, 'sw.js']) {
    const content = readFileSync(join(site, file));
    raw += content.length;
    gzipped += gzipSync(content, { level: 9 }).length;
  }
  return { raw, gzipped };
}

const browser = await chromium.launch(chromiumLaunchOptions);
const starts = {
  floor: () => floorPaint(browser),
  moduleFloor: () => pageDosePossible(browser, new URL('module.html', floorUrl).href),
  page: () => pageDosePossible(browser),
  ...(referenceUrl && { reference: () => pageDosePossible(browser, referenceUrl) }),
};
// One unmeasured load of each warms the server and the disk cache.
for (const start of Object.values(starts)) await start();
const { floor, moduleFloor, page: possible, reference: referencePossible } = await inTurns(rounds, starts);
const tapRounds = await taps(browser, rounds);
const { page: pageTapTimes, floor: floorTapTimes, reference: referenceTapTimes } = Object.fromEntries(
  Object.entries(tapRounds).map(([name, rows]) => [name, rows.flat()]),
);
const manyDoses = 5_000;
const recordRounds = await inTurns(Math.max(3, Math.ceil(rounds / 3)), {
  many: () => recordTimes(browser, manyDoses),
  one: () => recordTimes(browser, 1),
});
await browser.close();

const size = firstVisitSize();
const frame = 1000 / 60;
const ms = (value) => `${value.toFixed(1)} ms`;
// The cores the browser may run on (bench/web_startup.sh --cores).
const cores = readFileSync('/proc/self/status', 'utf8').match(/^Cpus_allowed_list:\s*(.*)$/m)?.[1] ?? 'all';
console.log(`Phone profile (390×844, scale 3, touch), CPU throttled 4×, on cores ${cores} of ${cpus().length}, ${rounds} rounds, medians:`);
console.log(`| from → to | floor | this page | ratio | target | met |`);
console.log(`|---|---|---|---|---|---|`);
const f = median(floor);
const p = median(possible);
// The ratio of the medians, and beside it the rounds' own ratios.
const byRound = roundByRound(possible, floor);
console.log(`| navigation → first contentful paint (floor) / first dose possible (page) | ${ms(f)} | ${ms(p)} | ${(p / f).toFixed(2)}× (${byRound}) | ≤ 1.5× | ${p / f <= 1.5 ? 'yes' : 'no'} |`);
// The same, against the floor that also compiles the dose module and makes
// its instance: what the page costs beyond what its module must cost.
const m = median(moduleFloor);
console.log(`| the same, against the floor with the dose module (its module ready, its label painted) | ${ms(m)} | ${ms(p)} | ${(p / m).toFixed(2)}× (${roundByRound(possible, moduleFloor)}) | | |`);
// A tap is timed from the touch's end, as a parent feels it, on the page
// and on the floor's one button; what the page adds to the floor's time is
// its own, held to one frame. From the click's dispatch on, the waits are
// for the next frame and its paint, which the floor has too.
const t = median(pageTapTimes.map((tap) => tap.tap));
const tf = median(floorTapTimes.map((tap) => tap.tap));
const slowest = Math.max(...pageTapTimes.map((tap) => tap.tap));
const added = t - tf;
console.log(`| tap on a medicine (touch's end) → dose painted (${pageTapTimes.length} taps each) | ${ms(tf)} | ${ms(t)} (slowest ${ms(slowest)}) | ${(t / tf).toFixed(2)}× the floor | | |`);
console.log(`| of which the page's own (page − floor) | | ${ms(added)} | ${(added / frame).toFixed(2)}× one frame | ≤ 16.7 ms | ${added <= frame ? 'yes' : 'no'} |`);
// The slow end of taps: the 90th percentiles' difference, held to two frames.
const percentile90 = (values) => [...values].sort((a, b) => a - b)[Math.ceil(0.9 * values.length) - 1];
const added90 = percentile90(pageTapTimes.map((tap) => tap.tap)) - percentile90(floorTapTimes.map((tap) => tap.tap));
console.log(`| the page's own at the 90th percentile | | ${ms(added90)} | ${(added90 / frame).toFixed(2)}× one frame | ≤ 33.3 ms | ${added90 <= 2 * frame ? 'yes' : 'no'} |`);
const c = median(pageTapTimes.map((tap) => tap.click));
const cf = median(floorTapTimes.map((tap) => tap.click));
console.log(`| click dispatched → dose painted | ${ms(cf)} | ${ms(c)} | ${(c / cf).toFixed(2)}× the floor | | |`);
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
console.log(`| first visit (the page, what the worker keeps, the worker, the pictures at ${phone.deviceScaleFactor}×) gzipped | | ${kb(size.gzipped)} (${kb(size.raw)} raw) | ${(size.gzipped / (150 * 1024)).toFixed(2)}× the budget | ≤ 150 KB | ${size.gzipped <= 150 * 1024 ? 'yes' : 'no'} |`);

if (referenceUrl) {
  // The same rows for the reference, then this page against it, round by
  // round where the rounds pair them.
  const r = median(referencePossible);
  const rByRound = roundByRound(referencePossible, floor);
  const rt = median(referenceTapTimes.map((tap) => tap.tap));
  console.log('');
  console.log(`The same page at ${referenceName}, in the same rounds:`);
  console.log(`| measure | at ${referenceName} | now | now against ${referenceName} |`);
  console.log(`|---|---|---|---|`);
  console.log(`| first dose possible / floor's first contentful paint | ${(r / f).toFixed(2)}× (${rByRound}) | ${(p / f).toFixed(2)}× (${byRound}) | ${roundByRound(possible, referencePossible)} |`);
  console.log(`| a tap's own share (page − floor), median | ${ms(rt - tf)} | ${ms(added)} | ${(added - (rt - tf) >= 0 ? '+' : '') + ms(added - (rt - tf))} |`);
  // Each round's taps on either page, under the same load of the machine.
  const roundMedians = (name) => tapRounds[name].map((row) => median(row.map((tap) => tap.tap)));
  console.log(`| a tap, touch's end → dose painted, each round's median | ${ms(rt)} | ${ms(t)} | ${roundByRound(roundMedians('page'), roundMedians('reference'))} |`);
}

// However many doses are stored, a tap and the record view lay out the
// same few lines: against the record of one dose, in the same rounds.
{
  const { many, one } = recordRounds;
  const of = (rows, key) => rows.map((row) => row[key]);
  const view = median(of(many, 'view'));
  console.log('');
  console.log(`The record with ${manyDoses.toLocaleString('en')} doses stored against one, CPU throttled 4×, ${many.length} rounds, medians:`);
  console.log(`| from → to | 1 dose | ${manyDoses.toLocaleString('en')} doses | ratio | target | met |`);
  console.log(`|---|---|---|---|---|---|`);
  console.log(`| tap on DEPON (touch's end) → dose and notice painted | ${ms(median(of(one, 'tap')))} | ${ms(median(of(many, 'tap')))} | ${roundByRound(of(many, 'tap'), of(one, 'tap'))} | | |`);
  console.log(`| «Δόσεις που δόθηκαν» (touch's end) → list painted | ${ms(median(of(one, 'view')))} | ${ms(view)} | ${roundByRound(of(many, 'view'), of(one, 'view'))} | ≤ 1000 ms | ${view <= 1000 ? 'yes' : 'no'} |`);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Never silent, never stale: the dose where the wasm cannot run, what the
// page says when it cannot give one (no script, a module that does not load
// or is never made, memory that runs out, an exception in a call), that it
// goes on working afterwards, kept offline after a first visit that missed
// files, and that a paste of any length gives the dose for exactly what is
// in the box.
import { cpSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

import { givesDose, nativeDoseTable } from './cases.js';
import { expect, openCalculator, press, test } from './fixtures.js';
import { serveSwitchableSite, siteDir, texts } from './support.js';

test.skip(({ viewport }) => viewport.width !== 390, 'the page itself: the phone profile is enough');

const eightMegabytes = 8 << 20;

// A long paste: `count` copies of `filler` between `before` and `after`.
const pasteText = ([before, filler, count, after]) => `${before}${filler.repeat(count)}${after}`;

// Puts a paste into the weight box as a browser does: the value, then one
// input event. The text is made in the page: 8 MB would be slow to send.
async function paste(page, recipe) {
  await page.locator('#weight').evaluate((box, [before, filler, count, after]) => {
    box.value = `${before}${filler.repeat(count)}${after}`;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }, recipe);
}

// A dose for 10 kg of DEPON, as the parent's next try.
async function expectWorking(page, testInfo) {
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('6,25');
  await expect(page.locator('#problem')).toBeHidden();
}

// The same, the page opened anew with the network gone.
async function expectWorkingOffline(page, context, testInfo) {
  await context.setOffline(true);
  try {
    await openCalculator(page, testInfo);
    await expectWorking(page, testInfo);
  } finally {
    await context.setOffline(false);
  }
}

// The failure's sentence, in the result and in the live region, and no dose.
async function expectProblem(page, sentence, medicine = 'DEPON') {
  await expect(page.locator('#problem')).toHaveText(sentence);
  await expect(page.locator('#dose-medicine')).toHaveText(medicine);
  await expect(page.locator('#announcement')).toHaveText(`${medicine}: ${sentence}`);
  for (const id of ['#dose', '#weight-read']) await expect(page.locator(id)).toBeHidden();
  await expect(page.locator('#message')).toBeEmpty();
}

// Makes the module fail to start until `globalThis.failStart` is set to
// false: `making` is what the browser's instantiation does meanwhile.
const failToStart = (making) =>
  `(() => {
    globalThis.failStart = true;
    const { Instance, instantiate } = WebAssembly;
    WebAssembly.Instance = function (...args) {
      if (globalThis.failStart) throw new RangeError('WebAssembly.Instance(): Out of memory');
      return new Instance(...args);
    };
    WebAssembly.instantiate = function (...args) {
      return globalThis.failStart ? (${making})() : instantiate.apply(this, args);
    };
  })();`;

test.describe('a module that cannot be made', () => {
  const cases = [
    // A phone short of memory.
    ['refused', () => Promise.reject(new RangeError('WebAssembly.instantiate(): Out of memory')), async () => {}],
    // A browser that never answers: said once the time limit has passed.
    ['never made', () => new Promise(() => {}), (page) => page.clock.runFor(16_000)],
  ];
  for (const [name, making, waitForIt] of cases) {
    test(`${name}: said at once and at a tap, and the next tap starts again`, async ({ page }, testInfo) => {
      await page.clock.install();
      await page.addInitScript(failToStart(making));
      await openCalculator(page, testInfo);
      await page.locator('#weight').fill('10');
      await press(page.locator('[data-medicine="0"]'), testInfo);
      await waitForIt(page);
      await expect(page.locator('#page-problem')).toHaveText(texts.page.notStarted);
      await expectProblem(page, texts.page.notStarted);
      await page.evaluate(() => {
        globalThis.failStart = false;
      });
      await expectWorking(page, testInfo);
      await expect(page.locator('#page-problem')).toBeHidden();
    });
  }
});

// Where the wasm cannot run, the page fetches the same C++ as plain
// JavaScript: the parent gets the same dose and no sentence.
const scriptForm = /\/dose\.[0-9a-f]{16}\.js$/;
test.describe('where the wasm cannot run, the dose comes from its JavaScript form', () => {
  const cases = [
    // As iOS's Lockdown Mode and some managed browsers leave a page.
    { name: 'without WebAssembly', init: () => delete globalThis.WebAssembly },
    // As Safari before 16, which does not know 'wasm-unsafe-eval', treats the page's policy.
    {
      name: 'where the policy refuses to compile it',
      host: { 'content-security-policy': "script-src 'self' 'unsafe-inline'" },
      errors: [/Refused to compile or instantiate WebAssembly/],
    },
    {
      name: 'where the engine refuses to compile it',
      init: () => {
        const refuse = () => Promise.reject(new WebAssembly.CompileError('WebAssembly.compile(): refused'));
        WebAssembly.compile = refuse;
        WebAssembly.compileStreaming = refuse;
      },
    },
  ];
  for (const { name, init, host, errors = [] } of cases) {
    test.describe(name, () => {
      test.use({ expectedErrors: errors });

      test('the dose, offline too once the page has been opened', async ({ page, context }, testInfo) => {
        if (init) await page.addInitScript(init);
        const scripts = [];
        page.on('request', (request) => scriptForm.test(request.url()) && scripts.push(request.url()));
        if (host) {
          await context.route(/\/(#.*)?$/, async (route) => {
            const response = await route.fetch();
            await route.fulfill({ response, headers: { ...response.headers(), ...host } });
          });
        }
        await openCalculator(page, testInfo);
        await expectWorking(page, testInfo);
        await expect(page.locator('#page-problem')).toBeHidden();
        expect(scripts.length, 'the script form fetched').toBeGreaterThan(0);
        // Kept by the service worker once it controls the page. Asked again
        // until it is: waitForFunction would take an async check's promise
        // for a yes at once.
        const kept = () =>
          page.evaluate(async (pattern) => {
            const names = await Promise.all((await caches.keys()).map(async (key) => (await caches.open(key)).keys()));
            return names.flat().some((request) => new RegExp(pattern).test(request.url));
          }, scriptForm.source);
        await expect.poll(kept, { message: 'the script form kept for offline use', timeout: 15_000 }).toBe(true);
        await expectWorkingOffline(page, context, testInfo);
      });
    });
  }

  test('a page that was never given the wasm does not fetch the script form', async ({ page }, testInfo) => {
    const scripts = [];
    page.on('request', (request) => scriptForm.test(request.url()) && scripts.push(request.url()));
    await openCalculator(page, testInfo);
    await expectWorking(page, testInfo);
    expect(scripts).toEqual([]);
  });
});

test('a paste of 8 MB gives the dose for the whole text in the box', async ({ page }, testInfo) => {
  // The browser lays out 8 MB in the box at each paste: seconds each.
  test.setTimeout(180_000);
  await openCalculator(page, testInfo);
  // Typed first, so that a failed call would leave this dose behind.
  await expectWorking(page, testInfo);
  for (const recipe of [['12,5', '0', eightMegabytes, ''], ['', ' ', eightMegabytes, '3,25'], ['0,', '0', eightMegabytes, '1']]) {
    const [[read, , panadol]] = nativeDoseTable([pasteText(recipe).replaceAll(',', '.')], ',');
    await paste(page, recipe);
    await press(page.locator('[data-medicine="1"]'), testInfo);
    const what = JSON.stringify(recipe);
    if (givesDose(read, ',')) {
      await expect(page.locator('#dose'), what).toHaveText(panadol);
      await expect(page.locator('#weight-read'), what).toHaveText(`για ${read} κιλά`);
    } else {
      // 0,000…01 reads as 0: the sentence asking for the weight.
      await expectProblem(page, texts.page.noWeight, 'Panadol');
    }
  }
  await expectWorking(page, testInfo);
});

test.describe('when the module fails', () => {
  test('memory that cannot grow: the text is too long, and after Ξανά the page works', async ({ page }, testInfo) => {
    test.setTimeout(120_000);
    // What a phone short of memory does: the module's memory refuses to grow.
    await page.addInitScript(() => {
      WebAssembly.Memory.prototype.grow = () => {
        throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
      };
    });
    await openCalculator(page, testInfo);
    await expectWorking(page, testInfo);
    await paste(page, ['12,5', '0', eightMegabytes, '']);
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await expectProblem(page, texts.page.tooLong);
    await press(page.locator('#clear'), testInfo);
    await expectWorking(page, testInfo);
  });

  test('an exception in a call: the page says so, and the next tap works', async ({ page }, testInfo) => {
    await page.addInitScript(() => {
      const decode = TextDecoder.prototype.decode;
      globalThis.failNextDose = false;
      TextDecoder.prototype.decode = function (...args) {
        if (globalThis.failNextDose) {
          globalThis.failNextDose = false;
          throw new Error('a call that fails');
        }
        return decode.apply(this, args);
      };
    });
    await openCalculator(page, testInfo);
    await expectWorking(page, testInfo);
    await page.evaluate(() => {
      globalThis.failNextDose = true;
    });
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await expectProblem(page, texts.page.failed);
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await expect(page.locator('#dose')).toHaveText('6,25');
  });
});

test.describe('a module that does not load', () => {
  test.use({ serviceWorkers: 'block', expectedErrors: [/Failed to load resource.*404/] });

  test('is said at once and at a tap, and a later tap loads it again', async ({ page }, testInfo) => {
    let missing = true;
    await page.route(/\/dose\.[0-9a-f]{16}\.wasm$/, (route) =>
      missing ? route.fulfill({ status: 404, body: 'not found' }) : route.continue(),
    );
    await page.goto('./#calculator');
    await expect(page.locator('#page-problem')).toHaveText(texts.page.notLoaded);
    await page.locator('#weight').fill('10');
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await expectProblem(page, texts.page.notLoaded);
    // The network is back: the next tap fetches the module again.
    missing = false;
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await expect(page.locator('#dose')).toHaveText('6,25');
    await expect(page.locator('#page-problem')).toBeHidden();
  });
});

// A first visit that gets the page but not all of the rest (the network
// dropped, a host half way through an upload), and then the files come: the
// page works again and is kept for offline use all the same.
test.describe('a first visit that misses files', () => {
  const cases = [
    { name: 'sw.js and the module: kept once a dose is shown', missing: /^(sw\.js|dose\.[0-9a-f]{16}\.wasm)$/, back: expectWorking },
    {
      // The worker comes, but its install cannot keep the module.
      name: 'the module: kept once the page is shown again',
      missing: /^dose\.[0-9a-f]{16}\.wasm$/,
      // As when the parent comes back to the page, which is visible here.
      back: (page) => page.evaluate(() => document.dispatchEvent(new Event('visibilitychange'))),
    },
  ];
  // A host of the test's own, whose folder it changes.
  const withHost = test.extend({
    host: async ({}, use) => {
      const host = await serveSwitchableSite();
      await use(host);
      await host.stop();
    },
    baseURL: async ({ host }, use) => use(host.url),
  });
  withHost.use({ expectedErrors: [/Failed to load resource.*404|A bad HTTP response code \(404\)/] });

  for (const { name, missing, back } of cases) {
    withHost(name, async ({ page, context, host }, testInfo) => {
      const partial = testInfo.outputPath('site');
      cpSync(siteDir, partial, { recursive: true });
      for (const file of readdirSync(partial).filter((file) => missing.test(file))) rmSync(join(partial, file));
      host.serve(partial);
      // The worker's own request for the first missing file.
      const missed = context.waitForEvent('response', (response) => response.request().serviceWorker() !== null && response.status() === 404);
      await page.goto('./#calculator');
      await expect(page.locator('#page-problem')).toHaveText(texts.page.notLoaded);
      await missed;
      // Until a worker that could not keep the files has failed.
      const kept = await page.evaluate(async () => {
        const worker = (await navigator.serviceWorker.getRegistration())?.installing;
        if (worker) {
          await new Promise((resolve) => {
            const settled = () => worker.state === 'redundant' && resolve();
            worker.addEventListener('statechange', settled);
            settled();
          });
        }
        return Boolean((await navigator.serviceWorker.getRegistration())?.active);
      });
      expect(kept, 'a worker kept').toBe(false);
      host.serve(siteDir);
      await back(page, testInfo);
      const controlled = () => page.evaluate(() => navigator.serviceWorker.controller !== null);
      await expect.poll(controlled, { message: 'a worker controls the page', timeout: 15_000 }).toBe(true);
      await expectWorkingOffline(page, context, testInfo);
    });
  }
});

test('a host that sends the module with another type still gets a calculator', async ({ page }, testInfo) => {
  let served = 0;
  await page.route(/\/dose\.[0-9a-f]{16}\.wasm$/, async (route) => {
    const response = await route.fetch();
    ++served;
    await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
  });
  await openCalculator(page, testInfo);
  await expectWorking(page, testInfo);
  expect(served).toBeGreaterThan(0);
  await expect(page.locator('#page-problem')).toBeHidden();
});

test('a browser that will not make the module at once on its main thread still gets a calculator', async ({ page }, testInfo) => {
  // As a browser with a smaller limit for it than this module's size does.
  await page.addInitScript(() => {
    globalThis.WebAssembly.Instance = function () {
      throw new RangeError('WebAssembly.Instance is disallowed on the main thread');
    };
  });
  await openCalculator(page, testInfo);
  await expectWorking(page, testInfo);
  await expect(page.locator('#page-problem')).toBeHidden();
});

test('a saved single file without WebAssembly says so, at load and at a tap, and names what to try', async ({ page }, testInfo) => {
  // The single file carries no script form.
  await page.addInitScript(() => {
    delete globalThis.WebAssembly;
  });
  await page.goto(`file://${join(siteDir, 'dosologia.html')}`);
  const sentence = texts.page.noWebAssembly;
  expect(sentence).toMatch(/άλλο πρόγραμμα περιήγησης/);
  expect(sentence).toMatch(/εφαρμογή για υπολογιστή/);
  await expect(page.locator('#page-problem')).toHaveText(sentence);
  await press(page.locator('.enter'), testInfo);
  await expect(page.locator('#page-problem')).toBeVisible();
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expectProblem(page, sentence);
});

test('a browser language that Intl does not know writes the dose with a point', async ({ page }, testInfo) => {
  // WebKitGTK in the POSIX locale reports "C", which Intl refuses.
  await page.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'language', { get: () => 'C' });
  });
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('12,5');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('7.8125');
  await expect(page.locator('#weight-read')).toHaveText('για 12.5 κιλά');
});

test.describe('without scripts', () => {
  test.use({ javaScriptEnabled: false });

  test('the page says in Greek that it needs them, and shows no button that would do nothing', async ({ page }) => {
    await page.goto('./');
    await expect(page.locator('noscript ~ .page-problem, noscript > .page-problem').first()).toHaveText(texts.page.noScript);
    await expect(page.locator('.page-problem').first()).toBeVisible();
    for (const button of ['.enter', '.to-credits']) await expect(page.locator(button)).toBeHidden();
  });
});

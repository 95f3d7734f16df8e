// SPDX-License-Identifier: GPL-3.0-or-later
// The three views: moving between them, what axe finds, sizes on small and
// large screens and at twice the text size, the keyboard, what is stored,
// offline use, installability and the saved single file.
import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { chromium } from '@playwright/test';

import { expect, giveTo, nativeDoseTable, openCalculator, press, test } from './fixtures.js';
import { chromiumLaunchOptions, siteDir, storedDoses, texts } from './support.js';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The calculator's dose given to a child named Μαρία.
async function givenToMaria(page, testInfo) {
  await views.calculator(page, testInfo);
  await giveTo(page, testInfo, 'Μαρία');
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
}

// Each view as a parent reaches it; the calculator with a dose and a message.
const views = {
  welcome: async (page) => page.goto('./'),
  calculator: async (page, testInfo) => {
    await openCalculator(page, testInfo);
    await page.locator('#weight').fill('10');
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await expect(page.locator('#dose')).toHaveText('6,25');
  },
  // A second paracetamol within its wait: the warning above the dose.
  'calculator with a warning': async (page, testInfo) => {
    await views.calculator(page, testInfo);
    await giveTo(page, testInfo);
    await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
    await press(page.locator('[data-medicine="1"]'), testInfo);
    await expect(page.locator('#dose-notice.warning')).toBeVisible();
  },
  // With a dose, and its time being corrected.
  record: async (page, testInfo) => {
    await views.calculator(page, testInfo);
    await giveTo(page, testInfo);
    await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
    await press(page.locator('.to-record'), testInfo);
    await press(page.locator('[data-record="correct"]'), testInfo);
    await expect(page.locator('.entry-correct input')).toBeFocused();
  },
  // A dose removed, with «Αναίρεση» in its place, below another.
  'record, a dose removed': async (page, testInfo) => {
    await views.calculator(page, testInfo);
    for (const medicine of ['4', '0']) {
      await press(page.locator(`[data-medicine="${medicine}"]`), testInfo);
      await giveTo(page, testInfo);
      await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
    }
    await press(page.locator('.to-record'), testInfo);
    await press(page.locator('[data-record="remove"]').first(), testInfo);
    await expect(page.locator('[data-record="undo"]')).toBeFocused();
  },
  // Which child: the question, a child already named offered.
  'calculator, asking which child': async (page, testInfo) => {
    await givenToMaria(page, testInfo);
    await press(page.locator('[data-medicine="4"]'), testInfo);
    await press(page.locator('#give'), testInfo);
    await expect(page.locator('#which-child-cancel')).toBeFocused();
  },
  // Another phone's doses, shown before they are added.
  'record, another phone\'s doses': async (page, testInfo) => {
    await givenToMaria(page, testInfo);
    await press(page.locator('.to-record'), testInfo);
    await page.evaluate(() => Object.defineProperty(navigator, 'share', { value: undefined }));
    await page.evaluate(() => Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new Error('refused')) } }));
    await press(page.locator('#share'), testInfo);
    const message = await page.locator('#share-text').inputValue();
    await press(page.locator('#add-from-other'), testInfo);
    await page.locator('#paste-text').fill(message);
    await press(page.getByRole('button', { name: texts.page.record.pasteShow, exact: true }), testInfo);
    await expect(page.locator('#shared-title')).toBeFocused();
  },
  credits: async (page, testInfo) => {
    await page.goto('./');
    await press(page.locator('.to-credits'), testInfo);
    await expect(page.locator('#credits')).toBeVisible();
  },
};

// What would clip or be hard to use in the view shown: a page wider than the
// screen, an element past its right edge or cut by its box, a control
// smaller than 44 × 44 CSS px, text under 16 px.
function layoutFaults() {
  const faults = [];
  const width = document.documentElement.clientWidth;
  if (document.documentElement.scrollWidth > width) faults.push(`page ${document.documentElement.scrollWidth} px wide`);
  const view = [...document.querySelectorAll('.view')].find((section) => section.checkVisibility());
  for (const element of view.querySelectorAll('*')) {
    if (!element.checkVisibility()) continue;
    // The inside of a picture is its drawing, text drawn in it included.
    if (element.closest('.visually-hidden') || element.ownerSVGElement) continue;
    const box = element.getBoundingClientRect();
    const name = `${element.tagName.toLowerCase()}${element.id ? `#${element.id}` : ''}.${element.className}`;
    if (box.right > width + 0.5) faults.push(`${name} ends at ${box.right} px`);
    const style = getComputedStyle(element);
    if (style.overflowX !== 'visible' && element.scrollWidth > element.clientWidth + 1) faults.push(`${name} clips its text`);
    if (element.matches('button, a, input') && (box.width < 44 || box.height < 44)) faults.push(`${name} is ${box.width}×${box.height}`);
    const hasText = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim());
    if (hasText && Number.parseFloat(style.fontSize) < 16) faults.push(`${name} text is ${style.fontSize}`);
  }
  return faults;
}

const axeViolations = () =>
  window.axe.run(document).then((results) => results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
// The page's background, dark or not, by its luminance.
const darkPage = () => {
  const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\d+/g).map(Number);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b < 64;
};

for (const [name, open] of Object.entries(views)) {
  test(`${name}: axe finds nothing, light and dark, and nothing clips, at 100 % and 200 % text`, async ({ page }, testInfo) => {
    await open(page, testInfo);
    await page.evaluate(axeSource);
    expect(await page.evaluate(darkPage)).toBe(false);
    expect(await page.evaluate(axeViolations)).toEqual([]);
    expect(await page.evaluate(layoutFaults)).toEqual([]);
    // The phone set dark: the same view on the night palette.
    await page.emulateMedia({ colorScheme: 'dark' });
    expect(await page.evaluate(darkPage)).toBe(true);
    expect(await page.evaluate(axeViolations)).toEqual([]);
    await page.screenshot({ path: testInfo.outputPath(`${name}-dark.png`), fullPage: true });
    await page.emulateMedia({ colorScheme: 'light' });
    // Twice the text size, as a browser's text zoom sets it: every size is in rem.
    await page.evaluate(() => {
      document.documentElement.style.fontSize = '200%';
    });
    expect(await page.evaluate(layoutFaults)).toEqual([]);
    await page.screenshot({ path: testInfo.outputPath(`${name}-200.png`), fullPage: true });
  });
}

test('the keyboard follows the reading order and every focus is visible', async ({ page }, testInfo) => {
  await views.calculator(page, testInfo);
  await page.locator('#calculator-title').focus();
  const stops = [];
  for (let i = 0; i < texts.medicines.length + 5; ++i) {
    await page.keyboard.press('Tab');
    stops.push(
      await page.evaluate(() => {
        const element = document.activeElement;
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return {
          name: element.id || element.className,
          top: box.top + scrollY,
          left: box.left,
          outline: style.outlineStyle !== 'none' && Number.parseFloat(style.outlineWidth) >= 2,
        };
      }),
    );
  }
  // weight, Ξανά, every medicine, «Το έδωσα τώρα», Aρχική, the record.
  expect(stops.map((stop) => stop.name)).toEqual([
    'weight',
    'clear',
    ...Array(texts.medicines.length).fill('medicine'),
    'give',
    'home',
    'to-record',
  ]);
  for (let i = 0; i < stops.length; ++i) expect(stops[i].outline, stops[i].name).toBe(true);
  for (let i = 1; i < stops.length; ++i) {
    const [before, after] = [stops[i - 1], stops[i]];
    const sameRow = Math.abs(after.top - before.top) < 8;
    expect(sameRow ? after.left > before.left : after.top > before.top, `${before.name} → ${after.name}`).toBe(true);
  }
});

test('credits name the makers with a link to their site, and lead back', async ({ page }, testInfo) => {
  await views.credits(page, testInfo);
  await expect(page.locator('.students')).toHaveText(texts.credits.students);
  await expect(page.locator('.teacher')).toHaveText(texts.credits.teacher);
  await expect(page.locator('.school')).toHaveText(texts.credits.school);
  const site = page.locator('a.site');
  await expect(site).toHaveText(texts.credits.site);
  await expect(site).toHaveAttribute('href', texts.page.siteAddress);
  await expect(site).toBeFocused();
  await expect(page).toHaveTitle(texts.credits.title);
  await press(page.locator('#credits .home'), testInfo);
  await expect(page.locator('#welcome')).toBeVisible();
  await expect(page.locator('#credits')).toBeHidden();
  // The phone's back button also leaves the calculator.
  await press(page.locator('.enter'), testInfo);
  await expect(page.locator('#calculator')).toBeVisible();
  await page.goBack();
  await expect(page.locator('#welcome')).toBeVisible();
});

test('nothing typed is stored: no cookie, no storage, only the site in the cache; «Το έδωσα τώρα» keeps the dose shown and nothing else', async ({
  page,
  context,
}, testInfo) => {
  await views.calculator(page, testInfo);
  await page.locator('#weight').fill('12,5');
  await press(page.locator('[data-medicine="2"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('6,25');
  expect(await context.cookies()).toEqual([]);
  const storage = () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cached = [];
    for (const key of await caches.keys()) {
      for (const request of await (await caches.open(key)).keys()) cached.push(new URL(request.url).pathname);
    }
    return {
      cookie: document.cookie,
      local: localStorage.length,
      session: sessionStorage.length,
      databases: (await indexedDB.databases()).map((database) => database.name),
      cached,
    };
  });
  // The record's database, which the page opens at its start.
  const stored = await storage();
  expect(stored).toMatchObject({ cookie: '', local: 0, session: 0, databases: ['dosologia'] });
  expect(await page.evaluate(storedDoses)).toEqual([]);
  await giveTo(page, testInfo);
  await expect(page.locator('#give-note')).toContainText('Καταγράφηκε');
  const given = await storage();
  expect(given).toMatchObject({ cookie: '', local: 0, session: 0, databases: ['dosologia'] });
  expect(await page.evaluate(storedDoses)).toEqual([
    { id: expect.any(String), medicine: 'Ponstan', name: 'Ponstan', ingredient: 'μεφαιναμικό οξύ', dose: '6,25', unit: 'ml', weight: '12,5', at: expect.any(Number) },
  ]);
  for (const path of stored.cached) {
    expect(path === '/' || statSync(join(siteDir, path)).isFile(), path).toBe(true);
  }
});

test('after one visit the page opens and calculates offline, the worker having fetched the page once', async ({ page, context }, testInfo) => {
  const pageFetches = [];
  context.on('request', (request) => {
    if (request.serviceWorker() && /\/(index\.html)?$/.test(new URL(request.url()).pathname)) pageFetches.push(request.url());
  });
  await page.goto('./');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  expect(pageFetches).toHaveLength(1);
  // The medicines' pictures at this screen's density, which came before the
  // worker, are kept once it has taken the page over.
  const shown = await page.locator('[data-medicine] img').evaluateAll((images) => images.map((image) => image.currentSrc));
  const density = `${testInfo.project.use.deviceScaleFactor ?? 1}x`;
  for (const [index, address] of shown.entries()) {
    const srcset = await page.locator('[data-medicine] img').nth(index).getAttribute('srcset');
    expect(srcset).toContain(`${new URL(address).pathname.slice(1)} ${density}`);
  }
  await expect
    .poll(() => page.evaluate(async (addresses) => (await Promise.all(addresses.map((address) => caches.match(address)))).filter(Boolean).length, shown))
    .toBe(shown.length);
  await context.setOffline(true);
  await page.reload();
  await openCalculator(page, testInfo);
  await page.locator('#weight').fill('10');
  await press(page.locator('[data-medicine="0"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText('6,25');
  // Every picture is drawn offline: the doctor's, never fetched at this
  // density, by its 1× file kept at install.
  await page.locator('.caution').scrollIntoViewIfNeeded();
  for (const picture of await page.locator('#calculator img.picture').all()) {
    await expect(picture).toHaveJSProperty('complete', true);
    expect(await picture.evaluate((image) => image.naturalWidth)).toBeGreaterThan(0);
  }
  await context.setOffline(false);
});

test('Chromium finds the site installable', async ({ baseURL }, testInfo) => {
  test.skip(testInfo.project.name !== 'desktop', 'the manifest is the same on every screen');
  // Chromium installs nothing from a private window: a profile of the test's own.
  const context = await chromium.launchPersistentContext(testInfo.outputPath('profile'), {
    ...chromiumLaunchOptions,
    baseURL,
  });
  try {
    const page = await context.newPage();
    await page.goto('./');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const session = await context.newCDPSession(page);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    expect(installabilityErrors).toEqual([]);
    const manifest = await (await page.request.get('manifest.webmanifest')).json();
    expect(manifest.name).toBe(texts.page.name);
    expect(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`)).toEqual([
      '192x192 any',
      '512x512 any',
      '512x512 maskable',
    ]);
  } finally {
    await context.close();
  }
});

test('dosologia.html works from a saved file, on its own', async ({ page }, testInfo) => {
  const file = join(siteDir, 'dosologia.html');
  expect(statSync(file).size).toBeLessThanOrEqual(200 * 1024);
  const [[, , panadol]] = nativeDoseTable(['12.5'], ',');
  await page.goto(`file://${file}`);
  await press(page.locator('.enter'), testInfo);
  await page.locator('#weight').fill('12,5');
  await press(page.locator('[data-medicine="1"]'), testInfo);
  await expect(page.locator('#dose')).toHaveText(panadol);
  await expect(page.locator('#weight-read')).toHaveText('για 12,5 κιλά');
  // No two elements share an id, and the calculator's pictures (the
  // doctor's and one for each medicine) are drawn from the file itself.
  const ids = await page.evaluate(() => [...document.querySelectorAll('[id]')].map((element) => element.id));
  expect(ids.filter((id, index) => ids.indexOf(id) !== index)).toEqual([]);
  await page.locator('.caution').scrollIntoViewIfNeeded();
  const pictures = page.locator('#calculator img.picture');
  await expect(pictures).toHaveCount(texts.medicines.length + 1);
  for (const picture of await pictures.all()) {
    await expect(picture).toHaveJSProperty('complete', true);
    expect(await picture.evaluate((image) => [image.currentSrc.startsWith('data:image/svg+xml,'), image.naturalWidth > 0])).toEqual([true, true]);
  }
});

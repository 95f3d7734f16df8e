// SPDX-License-Identifier: GPL-3.0-or-later
// Which version a parent holds, how a corrected one reaches them, and the
// phone's home screen: the site is built a second time with the next patch
// version, and served in place of the first at the same address.
import { copyFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { nativeDoseTable } from './cases.js';
import { expect, giveTo, openCalculator, press, test } from './fixtures.js';
import { buildSite, nextVersion, root, serveSwitchableSite, siteDir, texts, withVersion } from './support.js';

test.skip(({ viewport }) => viewport.width !== 390, 'the site itself: the phone profile is enough');

// The version CMake gives the project, read as a witness of its own.
const projectVersion = readFileSync(join(root, 'CMakeLists.txt'), 'utf8').match(/project\(\w+ VERSION ([\d.]+)/)[1];
const versionLabel = (version) => texts.page.versionLabel.replace('{version}', version);

test('the credits name the version, on the site and in the single file', async ({ page }) => {
  expect(texts.page.version).toBe(projectVersion);
  for (const address of ['./#credits', `file://${join(siteDir, 'dosologia.html')}#credits`]) {
    await page.goto(address);
    await expect(page.locator('#credits .version'), address).toHaveText(versionLabel(projectVersion));
    await expect(page.locator('#credits .version'), address).toBeVisible();
  }
});

test('an iPhone gets an opaque 180 px icon, and the same name and colours as Android, light and dark', async ({ page }) => {
  await page.goto('./');
  const manifest = await (await page.request.get('manifest.webmanifest')).json();
  const head = await page.evaluate(() => {
    const meta = (name, media = '') => document.querySelector(`meta[name="${name}"]${media}`)?.content;
    return {
      title: meta('apple-mobile-web-app-title'),
      capable: meta('apple-mobile-web-app-capable'),
      theme: meta('theme-color', '[media="(prefers-color-scheme: light)"]'),
      darkTheme: meta('theme-color', '[media="(prefers-color-scheme: dark)"]'),
      icon: document.querySelector('link[rel="apple-touch-icon"]')?.href,
    };
  });
  expect(head).toMatchObject({
    title: manifest.short_name,
    capable: 'yes',
    theme: manifest.theme_color,
    darkTheme: manifest.color_scheme_dark.theme_color,
  });
  expect(manifest.color_scheme_dark.theme_color).not.toBe(manifest.theme_color);
  const icon = await page.evaluate(async (address) => {
    const image = new Image();
    image.src = address;
    await image.decode();
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [image.naturalWidth, image.naturalHeight];
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
    let transparent = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) ++transparent;
    return { width: image.naturalWidth, height: image.naturalHeight, transparent };
  }, head.icon);
  expect(icon).toEqual({ width: 180, height: 180, transparent: 0 });
});

test.describe('a corrected version', () => {
  // A host of its own, whose folder the test changes, on a port the system
  // gives it as it starts; where these tests are skipped there is none, and
  // the site's address stays.
  let host;
  test.use({ serviceWorkers: 'allow', baseURL: async ({ baseURL }, use) => use(host?.url ?? baseURL) });

  let work;
  let nextSite;
  let halfUploaded;

  test.beforeAll(async ({}, testInfo) => {
    if (testInfo.project.use.viewport.width !== 390) return;
    work = mkdtempSync(join(tmpdir(), 'dosologia-update-'));
    // The same build, but for the version and a dose module of its own: as
    // the makers' next patch.
    nextSite = buildSite(join(work, 'site'), withVersion(nextVersion), { moduleMark: nextVersion });
    // The next patch caught half way through its upload: its worker and
    // module beside this version's page, whose module is already gone.
    halfUploaded = join(work, 'half');
    cpSync(siteDir, halfUploaded, { recursive: true });
    const modules = (folder) => readdirSync(folder).filter((name) => /^dose\.[0-9a-f]{16}\.wasm$/.test(name));
    for (const name of modules(halfUploaded)) rmSync(join(halfUploaded, name));
    for (const name of [...modules(nextSite), 'sw.js']) copyFileSync(join(nextSite, name), join(halfUploaded, name));
    host = await serveSwitchableSite(siteDir);
  });

  test.afterAll(async () => {
    if (!host) return;
    await host.stop();
    rmSync(work, { recursive: true, force: true });
  });

  // The first build, opened until its service worker keeps the page.
  async function openFirstVersion(page, path = '') {
    host.serve(siteDir);
    await page.goto(`./${path}`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  }

  async function expectOfflineDose(page, context, testInfo) {
    await context.setOffline(true);
    try {
      await page.goto('./');
      await expect(page.locator('#credits .version')).toHaveText(versionLabel(nextVersion));
      await openCalculator(page, testInfo);
      await page.locator('#weight').fill('10');
      await press(page.locator('[data-medicine="0"]'), testInfo);
      await expect(page.locator('#dose')).toHaveText('6,25');
    } finally {
      await context.setOffline(false);
    }
  }

  test('reaches a page opened with nothing on it at once, then works offline', async ({ page, context }, testInfo) => {
    await openFirstVersion(page);
    await expect(page.locator('#credits .version')).toHaveText(versionLabel(projectVersion));
    host.serve(nextSite);
    // A launch with a network: the old worker answers at once, finds the
    // new one, and the page shows it within seconds.
    await page.goto('./');
    await expect(page.locator('#credits .version')).toHaveText(versionLabel(nextVersion), { timeout: 15_000 });
    await expectOfflineDose(page, context, testInfo);
  });

  test('keeps the record of doses given, online and offline', async ({ page, context }, testInfo) => {
    await openFirstVersion(page, '#calculator');
    await page.locator('#weight').fill('10');
    await press(page.locator('[data-medicine="0"]'), testInfo);
    await giveTo(page, testInfo);
    await expect(page.locator('#give-note')).toContainText('DEPON 6,25 ml');
    host.serve(nextSite);
    await page.goto('./');
    await expect(page.locator('#credits .version')).toHaveText(versionLabel(nextVersion), { timeout: 15_000 });
    for (const offline of [false, true]) {
      await context.setOffline(offline);
      await page.goto('./#record');
      await expect(page.locator('#credits .version')).toHaveText(versionLabel(nextVersion));
      await expect(page.locator('#record-list .entry-what'), offline ? 'offline' : 'online').toHaveText(['DEPON (παρακεταμόλη) 6,25 ml για 10 κιλά']);
      await expect(page.locator('#record-list .entry-child')).toHaveText([texts.page.record.noName]);
    }
    await context.setOffline(false);
  });

  // The parent comes back to the page: it looks for a newer version, and
  // gives the new worker's fate: 'activated', or 'redundant' when its
  // install failed.
  const checkForUpdate = (page) =>
    page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (!worker) return 'no new worker';
      await new Promise((resolve) => {
        const settled = () => ['activated', 'redundant'].includes(worker.state) && resolve();
        worker.addEventListener('statechange', settled);
        settled();
      });
      if (worker.state === 'activated') await changed;
      return worker.state;
    });

  // What the page does while a corrected version waits: nothing it shows or
  // the parent does is taken away, and the next tap is answered in the new
  // version, with the old result emptied before the reload.
  const busy = [
    {
      name: 'a dose is shown',
      start: async (page, testInfo) => {
        await page.locator('#weight').fill('10');
        await press(page.locator('[data-medicine="0"]'), testInfo);
        await expect(page.locator('#dose')).toHaveText('6,25');
      },
      kept: async (page) => expect(page.locator('#dose')).toHaveText('6,25'),
    },
    {
      // A reload would close the keyboard and lose the digits being typed.
      name: 'the parent is in the empty weight box',
      start: (page) => page.locator('#weight').focus(),
      kept: async (page) => {
        await expect(page.locator('#weight')).toBeFocused();
        await page.locator('#weight').fill('10');
      },
    },
  ];
  for (const { name, start, kept } of busy) {
    test(`waits while ${name}, then answers the next tap in the new version`, async ({ page, context }, testInfo) => {
      await openFirstVersion(page, '#calculator');
      await start(page, testInfo);
      host.serve(nextSite);
      expect(await checkForUpdate(page)).toBe('activated');
      await expect(page.locator('#credits .version')).toHaveText(versionLabel(projectVersion));
      expect(await page.evaluate(() => performance.getEntriesByType('navigation')[0].type)).not.toBe('reload');
      await kept(page);
      // What the screen held as the page left: nothing of the old version's dose.
      await page.evaluate(() =>
        addEventListener('pagehide', () => sessionStorage.setItem('shownAtReload', document.querySelector('#result').innerText.trim())),
      );
      const [[, , panadol]] = nativeDoseTable(['10'], ',');
      await press(page.locator('[data-medicine="1"]'), testInfo);
      await expect(page.locator('#credits .version')).toHaveText(versionLabel(nextVersion), { timeout: 15_000 });
      await expect(page.locator('#dose')).toHaveText(panadol);
      await expect(page.locator('#dose-medicine')).toHaveText('Panadol');
      await expect(page.locator('#weight')).toHaveValue('10');
      expect(await page.evaluate(() => sessionStorage.getItem('shownAtReload'))).toBe(texts.calculator.doseHeading);
      // Nothing typed is left in the page's history.
      expect(await page.evaluate(() => history.state)).toBeNull();
      await expectOfflineDose(page, context, testInfo);
    });
  }

  // A tap carried over from a version that named its medicine otherwise.
  for (const [name, medicine] of [
    ['an id this version does not have', 'Nomedicine'],
    ['a place in the list, as earlier versions named it', 0],
  ]) {
    test(`a carried tap with ${name} keeps only its weight`, async ({ page }) => {
      host.serve(siteDir);
      await page.goto('./#calculator');
      await page.evaluate((tap) => history.replaceState({ tap }, ''), { medicine, weight: '10' });
      await page.reload();
      await expect(page.locator('#weight')).toHaveValue('10');
      await expect(page.locator('#result')).toHaveText(texts.calculator.doseHeading, { useInnerText: true });
      await expect(page.locator('[aria-pressed="true"]')).toHaveCount(0);
      expect(await page.evaluate(() => history.state)).toBeNull();
    });
  }

  test('a half-uploaded release is not installed: the page goes on answering, online and offline, and moves once the upload is whole', async ({
    page,
    context,
  }, testInfo) => {
    await openFirstVersion(page);
    host.serve(halfUploaded);
    expect(await checkForUpdate(page)).toBe('redundant');
    for (const offline of [false, true]) {
      await context.setOffline(offline);
      await openCalculator(page, testInfo);
      await expect(page.locator('#credits .version')).toHaveText(versionLabel(projectVersion));
      await page.locator('#weight').fill('10');
      await press(page.locator('[data-medicine="0"]'), testInfo);
      await expect(page.locator('#dose'), offline ? 'offline' : 'online').toHaveText('6,25');
    }
    await context.setOffline(false);
    host.serve(nextSite);
    await page.goto('./');
    await expect(page.locator('#credits .version')).toHaveText(versionLabel(nextVersion), { timeout: 15_000 });
    await expectOfflineDose(page, context, testInfo);
  });
});

// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's browser tests, in Debian's Chromium (no browser is
// downloaded), against build/web/ served on the loopback address.
import { defineConfig } from '@playwright/test';

import { freePort } from '../support/free-port.mjs';
import { chromiumLaunchOptions } from './support.js';

// The site's port, free, chosen once: each worker reads this file again and
// takes the port from the environment that the runner hands down.
process.env.DOSOLOGIA_TEST_PORT ??= String(await freePort());
const sitePort = Number(process.env.DOSOLOGIA_TEST_PORT);

export default defineConfig({
  testDir: '.',
  testMatch: '*.test.js',
  forbidOnly: true,
  retries: 0,
  workers: 2,
  reporter: [['list']],
  timeout: 60_000,
  use: {
    baseURL: `http://127.0.0.1:${sitePort}/`,
    launchOptions: chromiumLaunchOptions,
    locale: 'el-GR',
    serviceWorkers: 'allow',
  },
  projects: [
    { name: 'phone', use: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    { name: 'small phone', use: { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
    { name: 'desktop', use: { viewport: { width: 1280, height: 800 } } },
  ],
  webServer: {
    command: `node ../../web/serve.mjs --root=../../build/web --port=${sitePort}`,
    url: `http://127.0.0.1:${sitePort}/`,
    reuseExistingServer: false,
  },
});

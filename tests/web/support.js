// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests, the screenshots and the benchmark share.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = join(root, 'build', 'web');
export const sitePort = Number(process.env.DOSOLOGIA_TEST_PORT ?? 8081);

// Debian's Chromium, quiet: this machine reaches no other host.
export const chromiumLaunchOptions = {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
  ],
};

// The page's texts as the build made them (web/texts.json.in with the makers).
export const texts = JSON.parse(readFileSync(join(root, 'build', 'wasm', 'generated', 'web', 'texts.json'), 'utf8'));

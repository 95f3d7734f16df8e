// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests, the screenshots and the benchmark share.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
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

// Builds the site again into `out`, as web/build-site.mjs builds it, with the
// texts changed by `change` (the next version, say).
export function buildSite(out, change = (built) => built) {
  const textsFile = join(out, '..', `${basename(out)}-texts.json`);
  writeFileSync(textsFile, JSON.stringify(change(texts)));
  execFileSync(process.execPath, [
    join(root, 'web', 'build-site.mjs'),
    `--source=${join(root, 'web')}`,
    `--texts=${textsFile}`,
    `--module=${join(root, 'build', 'wasm', 'web', 'dose_web.js')}`,
    `--assets=${join(root, 'assets')}`,
    '--rsvg-convert=rsvg-convert',
    `--out=${out}`,
  ]);
  return out;
}

// The version after the project's: its next patch.
export const nextVersion = texts.page.version.replace(/\d+$/, (patch) => String(Number(patch) + 1));
export const withVersion = (version) => (built) => ({ ...built, page: { ...built.page, version } });

// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests, the screenshots and the benchmark share.
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { copyFileSync, cpSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from '@playwright/test';

import { siteHandler } from '../../web/serve.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = join(root, 'build', 'web');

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

// Debian's Chromium started as a parent's phone runs it, with a profile that
// outlives it, in Greek and in Athens' time: kill() ends it and everything
// it started at once, as a phone ends a browser in the background, with no
// chance to write anything more.
export async function startChromium(profile) {
  const child = spawn(
    chromiumLaunchOptions.executablePath,
    [...chromiumLaunchOptions.args, '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--lang=el', 'about:blank'],
    { detached: true, stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, TZ: 'Europe/Athens' } },
  );
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const endpoint = await new Promise((resolve, reject) => {
    let said = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(said);
      if (found) resolve(found[1]);
    });
    child.once('error', reject);
    exited.then((code) => reject(new Error(`chromium ended (${code}) before it listened: ${said}`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  return {
    page: () => browser.contexts()[0].newPage(),
    async kill() {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {}
      await exited;
    },
  };
}

// Run in the page before its script: no share sheet, and a clipboard that
// keeps in self.sent what «Αποστολή» gives it.
export function keepSent() {
  self.sent = [];
  Object.defineProperty(navigator, 'share', { value: undefined });
  Object.defineProperty(navigator, 'clipboard', { value: { writeText: (text) => (self.sent.push(text), Promise.resolve()) } });
}

// Run in the page: the doses its IndexedDB holds, oldest first; none where
// the page has not made its database (which this leaves unmade).
export function storedDoses() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('dosologia');
    request.onupgradeneeded = () => request.transaction.abort();
    request.onerror = () => (request.error?.name === 'AbortError' ? resolve([]) : reject(request.error));
    request.onsuccess = () => {
      const all = request.result.transaction('doses').objectStore('doses').getAll();
      all.onsuccess = () => {
        request.result.close();
        resolve(all.result.sort((one, other) => one.at - other.at));
      };
      all.onerror = () => reject(all.error);
    };
  });
}

// The page's texts as the build made them (texts/texts.json.in with the makers).
export const texts = JSON.parse(readFileSync(join(root, 'build', 'wasm', 'generated', 'texts', 'texts.json'), 'utf8'));

const builtModules = join(root, 'build', 'wasm', 'web');

// A copy of the page's dose module whose wasm differs from the built one by a
// custom section holding `mark`, as the next release's module would, with the
// same doses: its name, a hash of its content, differs too.
function markedModule(dir, mark) {
  mkdirSync(dir, { recursive: true });
  copyFileSync(join(builtModules, 'dose_web.js'), join(dir, 'dose_web.js'));
  const name = Buffer.from('dosologia-test');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(mark)]);
  if (payload.length > 127) throw new Error('markedModule: a mark that short fits one byte of length');
  const section = Buffer.concat([Buffer.from([0, payload.length]), payload]);
  writeFileSync(join(dir, 'dose_web.wasm'), Buffer.concat([readFileSync(join(builtModules, 'dose_web.wasm')), section]));
  return join(dir, 'dose_web.js');
}

// Builds the site again into `out`, as web/build-site.mjs builds it, with the
// texts changed by `change` (the next version, say), a dose module of its own
// where `moduleMark` names one, and `pageStart` run first in the page's
// first script where given (as a browser without WebAssembly would start it).
export function buildSite(out, change = (built) => built, { moduleMark, pageStart } = {}) {
  const textsFile = join(out, '..', `${basename(out)}-texts.json`);
  writeFileSync(textsFile, JSON.stringify(change(texts)));
  const module = moduleMark ? markedModule(`${out}-module`, moduleMark) : join(builtModules, 'dose_web.js');
  let source = join(root, 'web');
  if (pageStart) {
    source = `${out}-source`;
    cpSync(join(root, 'web'), source, { recursive: true });
    writeFileSync(join(source, 'early.js'), `${pageStart}\n${readFileSync(join(root, 'web', 'early.js'), 'utf8')}`);
  }
  execFileSync(process.execPath, [
    join(root, 'web', 'build-site.mjs'),
    `--source=${source}`,
    `--texts=${textsFile}`,
    `--module=${module}`,
    `--script-module=${join(builtModules, 'dose_web_script.js')}`,
    `--assets=${join(root, 'assets')}`,
    '--rsvg-convert=rsvg-convert',
    '--cwebp=cwebp',
    `--out=${out}`,
  ]);
  return out;
}

// The version after the project's: its next patch.
export const nextVersion = texts.page.version.replace(/\d+$/, (patch) => String(Number(patch) + 1));
export const withVersion = (version) => (built) => ({ ...built, page: { ...built.page, version } });

// A host whose folder changes while it runs, at one address (`port`, or a
// free one): a site's next build in place of the first, or a broken copy.
export async function serveSwitchableSite(folder = siteDir, port = 0) {
  let served = folder;
  const server = createServer(siteHandler(() => served));
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    serve: (next) => {
      served = next;
    },
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

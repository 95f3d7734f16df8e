// SPDX-License-Identifier: GPL-3.0-or-later
// WebKit through Debian's WebKitWebDriver and WebKitGTK's MiniBrowser, on an
// Xvfb display of its own. WebKitGTK has no WebDriver BiDi: this is classic
// WebDriver over HTTP, a few commands with fetch.
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { freePort } from '../../support/free-port.mjs';
import { LogTail, startProcess, stopProcess, waitFor } from './harness.js';

export const name = 'WebKit';

// Where libwebkit2gtk-4.1-0 puts it: under the architecture's library folder.
const miniBrowser =
  process.env.MINIBROWSER ??
  readdirSync('/usr/lib')
    .map((folder) => join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser'))
    .find((path) => existsSync(path));
const element = 'element-6066-11e4-a52e-4f735466cecf';
const run = promisify(execFile);

// Its number, written by Xvfb once it listens.
async function startDisplay(log) {
  const xvfb = startProcess('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], log, {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let written = '';
  xvfb.stdio[3].on('data', (chunk) => (written += chunk));
  const number = await waitFor(() => /^\d+\n/.test(written) && written.trim(), { what: 'Xvfb to choose a display', describe: () => log.text });
  return { xvfb, display: `:${number}` };
}

// The processes a driver started: MiniBrowser is the driver's child.
function childrenOf(pid) {
  const ids = [];
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    ids.push(...readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean));
  }
  return ids;
}

// `language` is a BCP 47 tag such as el-GR, `timeZone` an IANA name such as
// Europe/Athens; WebKitGTK takes both from the environment. `colorScheme`
// 'dark' is a desktop set dark, which WebKitGTK reads from GTK's theme.
export async function launch({ language, timeZone, colorScheme = 'light' }) {
  if (!miniBrowser) throw new Error('no MiniBrowser: bash scripts/install-deps.sh --web installs WebKitGTK');
  const log = new LogTail();
  const home = mkdtempSync(join(tmpdir(), 'dosologia-webkit-'));
  // MiniBrowser's toolbar keeps its window at least 447 px wide; narrower
  // buttons and address box let the page be a phone's 390.
  mkdirSync(join(home, 'config', 'gtk-3.0'), { recursive: true });
  writeFileSync(join(home, 'config', 'gtk-3.0', 'gtk.css'), 'button, entry { min-width: 0; padding: 0; }\n');


  const locale = language.replace('-', '_');
  const port = await freePort();
  const env = {
    ...process.env,
    LANG: `${locale}.UTF-8`,
    LANGUAGE: locale,
    ...(timeZone && { TZ: timeZone }),
    // A fresh profile each time: no service worker or cache of an earlier run.
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    NO_AT_BRIDGE: '1',
    // GTK's dark variant of its theme, from which WebKitGTK answers prefers-color-scheme.
    ...(colorScheme === 'dark' && { GTK_THEME: 'Adwaita:dark' }),
  };
  delete env.LC_ALL;
  delete env.LC_MESSAGES;
  const base = `http://127.0.0.1:${port}`;

  async function command(method, path, body) {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      // Longer than any wait the driver itself bounds (a script, a page load).
      signal: AbortSignal.timeout(90_000),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  }

  let xvfb = null;
  let driver = null;
  let session = null;
  async function close() {
    try {
      if (session) await command('DELETE', session);
    } catch {
      // The session or the driver is already gone; the group is ended below.
    } finally {
      await stopProcess(driver);
      await stopProcess(xvfb);
      rmSync(home, { recursive: true, force: true });
    }
  }

  try {
    env.DISPLAY = process.env.DISPLAY;
    if (!env.DISPLAY) ({ xvfb, display: env.DISPLAY } = await startDisplay(log));
    driver = startProcess('WebKitWebDriver', [`--port=${port}`], log, { env });
    await waitFor(async () => (await command('GET', '/status')).ready, { what: 'WebKitWebDriver', describe: () => log.text });
    const { sessionId } = await command('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
        },
      },
    });
    session = `/session/${sessionId}`;
    await command('POST', `${session}/timeouts`, { script: 60_000, pageLoad: 30_000, implicit: 0 });

    // Without a window manager no window has the keyboard focus: given here,
    // so that focus and key events reach the page as on a desktop.
    const window = await waitFor(
      async () => {
        for (const pid of childrenOf(driver.pid)) {
          const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', pid], { env }).catch(() => ({ stdout: '' }));
          if (stdout.trim()) return stdout.trim().split('\n')[0];
        }
        return null;
      },
      { what: "MiniBrowser's window", describe: () => log.text },
    );
    await run('xdotool', ['windowfocus', '--sync', window], { env, timeout: 10_000 });
  } catch (error) {
    await close();
    error.message += `\nWebKitWebDriver's log:\n${log.text}`;
    throw error;
  }

  // Commands go to one window at a time: each tab's switch to its own first.
  let current = await command('GET', `${session}/window`);
  const main = current;
  const inWindow = async (handle, action) => {
    if (current !== handle) {
      await command('POST', `${session}/window`, { handle });
      current = handle;
    }
    return action();
  };

  function controls(handle) {
    const on =
      (action) =>
      (...args) =>
        inWindow(handle, () => action(...args));
    const find = async (selector) => (await command('POST', `${session}/element`, { using: 'css selector', value: selector }))[element];
    const evaluate = (fn, ...args) =>
      command('POST', `${session}/execute/sync`, {
        script: typeof fn === 'string' ? fn : `return (${fn}).apply(null, arguments);`,
        args,
      });
    return {
      name,
      open: on((url) => command('POST', `${session}/url`, { url: String(url) })),
      reload: on(() => command('POST', `${session}/refresh`, {})),
      back: on(() => command('POST', `${session}/back`, {})),
      // The driver's own click: scrolled into view, and refused when something covers it.
      click: on(async (selector) => command('POST', `${session}/element/${await find(selector)}/click`, {})),
      // Emptied, then typed key by key (WebKitWebDriver refuses to type no text).
      fill: on(async (selector, text) => {
        const id = await find(selector);
        await command('POST', `${session}/element/${id}/clear`, {});
        if (text) await command('POST', `${session}/element/${id}/value`, { text });
      }),
      evaluate: on(evaluate),
      // The window is sized so that the page inside it, below the toolbar, has this size.
      setViewport: on(async ({ width, height }) => {
        await command('POST', `${session}/window/rect`, { width, height });
        const [innerWidth, innerHeight] = await evaluate(() => [window.innerWidth, window.innerHeight]);
        await command('POST', `${session}/window/rect`, { width: 2 * width - innerWidth, height: 2 * height - innerHeight });
      }),
      // Classic WebDriver hears nothing of the page's console: the flows'
      // own listeners catch what goes wrong after a page has loaded.
      errors: () => [],
      log: () => `WebKitWebDriver's log:\n${log.text}`,
      // Another window of the same browser and profile.
      async openTab() {
        const { handle: opened } = await command('POST', `${session}/window/new`, { type: 'tab' });
        return {
          ...controls(opened),
          close: () =>
            inWindow(opened, () => command('DELETE', `${session}/window`)).then(() => {
              current = null;
            }),
        };
      },
    };
  }

  return { ...controls(main), close };
}

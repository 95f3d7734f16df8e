// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine runner's drivers and flows share: the site served on a free
// loopback port, child processes that never outlive the run, bounded waits,
// and a log that keeps only its end.
import { spawn } from 'node:child_process';
import { constants } from 'node:os';
import { join } from 'node:path';

import { freePort } from '../../support/free-port.mjs';
import { root, siteDir } from '../support.js';

// Every process the runner starts, each the leader of its own group (a
// driver's browser and its helpers included); ended if the run ends early.
const children = new Set();
process.on('exit', () => {
  for (const child of children) endGroup(child, 'SIGKILL');
});
// Stopped from outside (Ctrl+C, a CI timeout): 'exit' above still runs.
for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(128 + constants.signals[signal]));

function endGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // Already gone.
  }
}

// `log` receives its output, and why it could not start.
export function startProcess(command, args, log, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options, detached: true });
  children.add(child);
  child.exited = new Promise((resolve) => {
    child.once('exit', resolve);
    child.once('error', (error) => {
      log.add(`${command}: ${error.message}\n`);
      resolve();
    });
  });
  child.exited.then(() => children.delete(child));
  if (child.stdout) log.follow(child.stdout);
  log.follow(child.stderr);
  return child;
}

// Ends a process started here and what it started, politely first.
export async function stopProcess(child) {
  if (!child || !children.has(child)) return;
  endGroup(child, 'SIGTERM');
  const timer = setTimeout(() => endGroup(child, 'SIGKILL'), 5_000);
  await child.exited;
  clearTimeout(timer);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` until it gives something truthy; past `timeout` ms, fails
// with `what` and what the last probe saw (`describe` turns it into words).
// An error the probe throws for which `stopWhen` is true ends the wait at once.
export async function waitFor(probe, { what, timeout = 10_000, interval = 50, describe = String, stopWhen = () => false } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      if (stopWhen(error)) throw error;
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}; last seen: ${describe(last)}`);
    await pause(interval);
  }
}

// The last `limit` characters written to it: a driver's log for a failure.
export class LogTail {
  constructor(limit = 16_000) {
    this.limit = limit;
    this.text = '';
  }

  add(text) {
    this.text = (this.text + text).slice(-this.limit);
  }

  follow(stream) {
    stream.setEncoding('utf8');
    stream.on('data', (chunk) => this.add(chunk));
  }
}

// The built site, served as scripts/web.sh serves it, on a port of its own.
export async function startSite() {
  const port = await freePort();
  const url = `http://127.0.0.1:${port}/`;
  const log = new LogTail();
  const server = startProcess(process.execPath, [join(root, 'web', 'serve.mjs'), `--root=${siteDir}`, `--port=${port}`], log);
  await waitFor(async () => (await fetch(url)).ok, { what: `the site on ${url}`, describe: () => log.text });
  return { url, stop: () => stopProcess(server) };
}

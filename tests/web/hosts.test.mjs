// SPDX-License-Identifier: GPL-3.0-or-later
// What a host sends with the site: Debian's Apache with the shipped .htaccess
// (with and without the modules it uses) and Debian's nginx with the shipped
// snippet, each a private instance on the loopback address, checked header by
// header and by a parent's first dose in Debian's Chromium.
import assert from 'node:assert/strict';
import { chmodSync, copyFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { chromium } from '@playwright/test';

import { freePort } from '../support/free-port.mjs';
import { LogTail, startProcess, stopProcess, waitFor } from './engines/harness.js';
import { chromiumLaunchOptions, root, serveSwitchableSite, siteDir } from './support.js';

const hosting = join(root, 'web', 'hosting');
const wasm = readdirSync(siteDir).find((name) => /^dose\.[0-9a-f]{16}\.wasm$/.test(name));
// The dose code as plain JavaScript, for browsers that will not run the wasm.
const script = readdirSync(siteDir).find((name) => /^dose\.[0-9a-f]{16}\.js$/.test(name));
const icons = readdirSync(siteDir).filter((name) => name.endsWith('.png'));
// A picture, named by its content's hash as the module is.
const picture = readdirSync(siteDir).find((name) => /^picture\.[a-z]+\.[0-9a-f]{16}\.webp$/.test(name));

// A host whose type list predates wasm, web manifests and WebP: the shipped
// rules, not the host's list, must name those three.
const hostTypes = [
  ['text/html', 'html'],
  ['text/javascript', 'js'],
  ['image/png', 'png'],
  ['application/octet-stream', 'wasm webmanifest webp'],
];

const securityHeaders = ['content-security-policy', 'x-content-type-options', 'referrer-policy'];

// Each kind of file the site holds, and whether it is the page.
const files = [
  { path: '/', type: 'text/html', page: true },
  { path: '/index.html', type: 'text/html', page: true },
  { path: '/dosologia.html', type: 'text/html', page: true },
  { path: '/sw.js', type: 'text/javascript' },
  { path: '/manifest.webmanifest', type: 'application/manifest+json' },
  ...icons.map((icon) => ({ path: `/${icon}`, type: 'image/png' })),
  { path: `/${wasm}`, type: 'application/wasm', hashed: true },
  { path: `/${script}`, type: 'text/javascript', hashed: true },
  { path: `/${picture}`, type: 'image/webp', hashed: true },
];

const fullPolicy = {
  cache: 'no-cache',
  hashedCache: 'public, max-age=31536000, immutable',
  security: true,
};

const apacheModules = ['mpm_event', 'authz_core', 'mime', 'dir'];

const hosts = [
  {
    name: 'Apache with mod_headers and mod_expires',
    start: () => startApache([...apacheModules, 'headers', 'expires']),
    expected: fullPolicy,
  },
  // mod_expires alone still keeps the page fresh and the hashed module long.
  {
    name: 'Apache with mod_expires but no mod_headers',
    start: () => startApache([...apacheModules, 'expires']),
    expected: { cache: 'max-age=0', hashedCache: 'max-age=31536000', security: false },
  },
  {
    name: 'Apache without mod_headers or mod_expires',
    start: () => startApache(apacheModules),
    expected: { cache: null, hashedCache: null, security: false },
  },
  { name: 'nginx', start: startNginx, expected: fullPolicy },
];

// A temporary folder for one server, world-readable: when the tests run as
// root, the servers' workers drop to nobody and must still read the site.
function serverFolder(prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  chmodSync(dir, 0o755);
  const site = join(dir, 'site');
  cpSync(siteDir, site, { recursive: true });
  return { dir, site };
}

// Runs a server in the foreground until stop(); resolves once it answers
// HTTP, or rejects with its error log if it exits or does not answer.
async function runServer({ command, args, port, dir, errorLog }) {
  const log = new LogTail();
  const child = startProcess(command, args, log, { cwd: dir });
  let running = true;
  child.exited.then(() => (running = false));
  const stop = async () => {
    await stopProcess(child);
    rmSync(dir, { recursive: true, force: true });
  };

  const url = `http://127.0.0.1:${port}/`;
  try {
    await waitFor(
      async () => {
        // A server that has exited will not answer: say so now, not at the timeout.
        if (!running) throw Object.assign(new Error('exited'), { final: true });
        await (await fetch(url, { signal: AbortSignal.timeout(2000) })).arrayBuffer();
        return true;
      },
      { what: `${command} on ${url}`, stopWhen: (error) => error?.final },
    );
    return { url, stop };
  } catch (error) {
    const errors = existsSync(errorLog) ? readFileSync(errorLog, 'utf8') : '(no error log)';
    await stop();
    throw new Error(`${command}: ${error.message}; its output and error log:\n${log.text}\n${errors}`);
  }
}

async function startApache(modules) {
  const { dir, site } = serverFolder('hosts-apache-');
  copyFileSync(join(hosting, 'htaccess'), join(site, '.htaccess'));
  const port = await freePort();
  const errorLog = join(dir, 'error.log');
  writeFileSync(join(dir, 'mime.types'), hostTypes.map((row) => row.join(' ')).join('\n') + '\n');
  const conf = join(dir, 'apache2.conf');
  writeFileSync(
    conf,
    [
      `ServerRoot "${dir}"`,
      'ServerName 127.0.0.1',
      `Listen 127.0.0.1:${port}`,
      `PidFile "${join(dir, 'apache2.pid')}"`,
      `DefaultRuntimeDir "${dir}"`,
      `ErrorLog "${errorLog}"`,
      'LogLevel warn',
      ...modules.map((name) => `LoadModule ${name}_module /usr/lib/apache2/modules/mod_${name}.so`),
      ...(process.getuid() === 0 ? ['User nobody', 'Group nogroup'] : []),
      `TypesConfig "${join(dir, 'mime.types')}"`,
      `DocumentRoot "${site}"`,
      '<Directory />',
      '  AllowOverride None',
      '  Require all denied',
      '</Directory>',
      // What the hosting guide asks for, no more: All would hide a
      // directive that needs another category.
      `<Directory "${site}">`,
      '  AllowOverride FileInfo Indexes',
      '  Require all granted',
      '</Directory>',
      '',
    ].join('\n'),
  );
  return runServer({ command: '/usr/sbin/apache2', args: ['-f', conf, '-DFOREGROUND'], port, dir, errorLog });
}

async function startNginx() {
  const { dir, site } = serverFolder('hosts-nginx-');
  const port = await freePort();
  const errorLog = join(dir, 'error.log');
  const conf = join(dir, 'nginx.conf');
  const types = hostTypes.map(([type, extensions]) => `${type} ${extensions};`).join(' ');
  writeFileSync(
    conf,
    `worker_processes 1;
pid ${join(dir, 'nginx.pid')};
error_log ${errorLog} warn;
events { worker_connections 64; }
http {
  types { ${types} }
  default_type application/octet-stream;
  access_log ${join(dir, 'access.log')};
  client_body_temp_path ${join(dir, 'client_body')};
  proxy_temp_path ${join(dir, 'proxy')};
  fastcgi_temp_path ${join(dir, 'fastcgi')};
  uwsgi_temp_path ${join(dir, 'uwsgi')};
  scgi_temp_path ${join(dir, 'scgi')};
  server {
    listen 127.0.0.1:${port};
    root ${site};
    include ${join(hosting, 'nginx.conf')};
  }
}
`,
  );
  return runServer({ command: '/usr/sbin/nginx', args: ['-p', dir, '-e', errorLog, '-c', conf, '-g', 'daemon off;'], port, dir, errorLog });
}

test('the build names the dose module and its script form by their content', () => {
  assert.ok(wasm, `no dose.<16 hex>.wasm in ${siteDir}: ${readdirSync(siteDir).join(' ')}`);
  assert.ok(script, `no dose.<16 hex>.js in ${siteDir}: ${readdirSync(siteDir).join(' ')}`);
});

// The headers a rules file names, as { path pattern: { header: value } }:
// nginx's add_header lines, or a _headers file's blocks.
function nginxHeaders(text) {
  return Object.fromEntries([...text.matchAll(/^add_header ([\w-]+) "([^"]*)" always;$/gm)].map(([, name, value]) => [name, value]));
}
function headersFile(text) {
  const rules = {};
  let path = null;
  for (const line of text.split('\n')) {
    if (/^\s*(#|$)/.test(line)) continue;
    if (!line.startsWith(' ')) rules[(path = line.trim())] = {};
    else {
      const [, name, value] = line.trim().match(/^([\w-]+):\s*(.*)$/);
      rules[path][name] = value;
    }
  }
  return rules;
}

test('hosts that read _headers (Netlify, Cloudflare Pages) get the same security headers, and the hashed modules and pictures their year', () => {
  const shipped = readFileSync(join(siteDir, '_headers'), 'utf8');
  assert.equal(shipped, readFileSync(join(hosting, '_headers'), 'utf8'));
  const rules = headersFile(shipped);
  const security = nginxHeaders(readFileSync(join(hosting, 'nginx.conf'), 'utf8'));
  assert.deepEqual(Object.keys(security).sort(), securityHeaders.map((name) => name.replace(/(^|-)\w/g, (c) => c.toUpperCase())).sort());
  assert.deepEqual(rules, {
    '/*': security,
    '/dose.*': { 'Cache-Control': fullPolicy.hashedCache },
    '/picture.*': { 'Cache-Control': fullPolicy.hashedCache },
  });
  // Both hosts read a trailing * as any rest of the path: of the site's
  // files, the year's rules take the hashed modules and pictures and
  // nothing else.
  const yearsPrefixes = Object.keys(rules)
    .filter((path) => path !== '/*')
    .map((path) => path.replace(/\*$/, ''));
  for (const name of readdirSync(siteDir)) {
    assert.equal(
      yearsPrefixes.some((prefix) => `/${name}`.startsWith(prefix)),
      /^(dose|picture\.[a-z]+)\.[0-9a-f]{16}\.(wasm|js|webp)$/.test(name),
      name,
    );
  }
});

test('web/serve.mjs answers 400 to a malformed address and goes on serving', async () => {
  const host = await serveSwitchableSite(siteDir);
  try {
    for (const [path, status] of [['/%', 400], ['/%E0%A4%A', 400], ['/', 200], [`/${wasm}`, 200], ['/nothing.html', 404]]) {
      const response = await fetch(new URL(path, host.url));
      await response.arrayBuffer();
      assert.equal(response.status, status, path);
    }
  } finally {
    await host.stop();
  }
});

let browser;
before(async () => {
  browser = await chromium.launch(chromiumLaunchOptions);
});
after(async () => {
  await browser?.close();
});

for (const host of hosts) {
  describe(host.name, () => {
    let server;
    before(async () => {
      server = await host.start();
    });
    after(async () => {
      await server?.stop();
    });

    test('each kind of file comes with its type and cache policy, the page with its security headers', async () => {
      const { expected } = host;
      for (const file of files) {
        const response = await fetch(new URL(file.path, server.url));
        await response.arrayBuffer();
        const what = `${host.name} ${file.path}`;
        assert.equal(response.status, 200, what);
        assert.equal(response.headers.get('content-type')?.split(';')[0], file.type, what);
        assert.equal(response.headers.get('cache-control'), file.hashed ? expected.hashedCache : expected.cache, what);
        // Every file, so that no location of the nginx snippet loses it.
        assert.equal(response.headers.get('x-content-type-options'), expected.security ? 'nosniff' : null, what);
        if (!file.page) continue;
        if (!expected.security) {
          for (const name of securityHeaders) assert.equal(response.headers.get(name), null, `${what} ${name}`);
          continue;
        }
        const policy = response.headers.get('content-security-policy') ?? '';
        const directives = policy.split(';').map((directive) => directive.trim());
        assert.ok(directives.includes("frame-ancestors 'none'"), `${what}: ${policy}`);
        // The page's own meta policy carries the hashes of its inline script
        // and style; a second policy naming sources would block them.
        assert.doesNotMatch(policy, /(^|;)\s*(default|script|style)-src/, what);
        assert.equal(response.headers.get('referrer-policy'), 'no-referrer', what);
      }
    });

    test('a parent gets 6,25 ml for 10 kg, from a module the browser compiled as it streamed in', async () => {
      const context = await browser.newContext({ locale: 'el-GR' });
      context.setDefaultTimeout(10_000);
      const errors = [];
      context.on('weberror', (error) => errors.push(String(error.error())));
      context.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      try {
        const page = await context.newPage();
        const wasmTypes = [];
        page.on('response', (response) => {
          if (new URL(response.url()).pathname === `/${wasm}`) wasmTypes.push(response.headers()['content-type']);
        });
        const response = await page.goto(server.url);
        assert.equal(response.status(), 200);
        await page.click('.enter');
        await page.locator('#weight').pressSequentially('10');
        await page.click('[data-medicine="0"]');
        await page.waitForFunction(() => document.getElementById('dose').textContent !== '');
        assert.equal(await page.locator('#dose').textContent(), '6,25');
        // A refused streaming compile would fetch the module a second time.
        assert.deepEqual(wasmTypes, ['application/wasm'], 'the page fetched its module once, as application/wasm');

        // The streaming compile refuses a module of any other type.
        const streamed = await page.evaluate(async (name) => {
          try {
            await WebAssembly.compileStreaming(fetch(name, { cache: 'no-store' }));
            return 'compiled';
          } catch (error) {
            return String(error);
          }
        }, wasm);
        assert.equal(streamed, 'compiled');
        assert.deepEqual(errors, [], 'errors the page reported');
      } finally {
        await context.close();
      }
    });
  });
}

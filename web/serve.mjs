// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built site (build/web/) on the loopback address, as any static
// HTTPS host would serve it, until stopped: scripts/web.sh, the browser
// tests and the benchmark use it. The update test imports siteHandler to
// serve one build, then the next, at the same address.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.webmanifest': 'application/manifest+json',
};

// Answers from the folder that `rootOf()` names at each request.
export const siteHandler = (rootOf) => (request, response) => {
  const root = rootOf();
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    // A stray "%": no file has such a name, and the server goes on serving.
    response.writeHead(400, { 'Content-Type': 'text/plain; charset=utf-8' }).end('bad request\n');
    return;
  }
  const file = join(root, normalize(path.endsWith('/') ? `${path}index.html` : path));
  let size = -1;
  try {
    if (file.startsWith(root)) size = statSync(file).isFile() ? statSync(file).size : -1;
  } catch {
    size = -1;
  }
  if (size < 0 || !(extname(file) in types)) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  // Always asked again: the service worker, not the HTTP cache, keeps the site.
  response.writeHead(200, {
    'Content-Type': types[extname(file)],
    'Content-Length': size,
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  if (request.method === 'HEAD') response.end();
  else createReadStream(file).pipe(response);
};

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = Object.fromEntries(
    process.argv.slice(2).map((arg) => {
      const [key, ...value] = arg.replace(/^--/, '').split('=');
      return [key, value.join('=')];
    }),
  );
  const root = resolve(args.root ?? 'build/web');
  const port = Number(args.port ?? 8080);
  const host = args.host ?? '127.0.0.1';
  createServer(siteHandler(() => root)).listen(port, host, () =>
    console.log(`Serving ${root} on http://${host}:${port}/ (Ctrl+C stops)`),
  );
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Free TCP ports on the loopback address, as the system hands them out for
// port 0, for every test and benchmark that must name a port before its
// server starts: `node tests/support/free-port.mjs [COUNT]` prints COUNT
// different ones, a line each; modules import freePort() or freePorts().
import { createServer } from 'node:net';
import { pathToFileURL } from 'node:url';

// The listeners stay open until all have a port, so that no two get the same.
export async function freePorts(count) {
  const servers = [];
  try {
    for (let i = 0; i < count; ++i) {
      const server = createServer();
      servers.push(server);
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
      });
    }
    return servers.map((server) => server.address().port);
  } finally {
    await Promise.all(servers.map((server) => new Promise((resolve) => server.close(resolve))));
  }
}

export async function freePort() {
  const [port] = await freePorts(1);
  return port;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const count = Number(process.argv[2] ?? 1);
  if (!Number.isInteger(count) || count < 1 || process.argv.length > 3) {
    console.error('usage: node tests/support/free-port.mjs [COUNT]');
    process.exit(2);
  }
  console.log((await freePorts(count)).join('\n'));
}

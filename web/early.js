// SPDX-License-Identifier: GPL-3.0-or-later
// The page's first script, in its head, run before its body is read: it
// names the view that the first paint shows, starts the dose module's
// download and compile at once, and keeps the taps on buttons made before
// the page's own script has run. That script (web/app.js and what it
// builds on) is a module, run once the body is read, so that the first
// frame does not wait for it; it answers the kept taps in order.
// web/build-site.mjs puts shareFragment (web/share.js) before this.

function viewFromAddress() {
  const name = location.hash.slice(1);
  // A link with another phone's doses opens the record, to show them.
  if (location.hash.startsWith(shareFragment)) return 'record';
  return ['calculator', 'credits', 'record'].includes(name) ? name : 'welcome';
}
document.documentElement.dataset.view = viewFromAddress();

// A failure to make the dose module, named by the page's sentence for it.
function startFailure(reason, cause) {
  const failure = new Error(reason, { cause });
  failure.reason = reason;
  return failure;
}

// The compiled wasm from the site. A host that sends it with another type
// than application/wasm fails the streaming compile, and Safari before 15
// has none: the downloaded bytes compile all the same. What the network
// fails is 'notLoaded'; a compile that the browser refuses is passed on.
function fetchWasm(file) {
  const fetched = () =>
    fetch(file)
      .then((response) => (response.ok ? response : Promise.reject(new Error(`${file}: ${response.status}`))))
      .catch((error) => Promise.reject(startFailure('notLoaded', error)));
  const fromBytes = () =>
    fetched()
      .then((response) => response.arrayBuffer().catch((error) => Promise.reject(startFailure('notLoaded', error))))
      .then((bytes) => WebAssembly.compile(bytes));
  return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched()).catch(fromBytes) : fromBytes();
}

// The compile started here, taken once by the page's script; a later start
// (after a failure) fetches anew.
let earlyWasm = null;
function startWasm(file) {
  if (typeof WebAssembly !== 'object') return;
  earlyWasm = fetchWasm(file);
  // Its failure is the page script's to say, once it asks.
  earlyWasm.catch(() => {});
}
function takeEarlyWasm() {
  const started = earlyWasm;
  earlyWasm = null;
  return started;
}

// The buttons tapped before the page's script could answer, in order; taken
// once, after which the page's own listeners answer every tap.
const takeEarlyTaps = (() => {
  const tapped = [];
  const keep = (event) => {
    const button = event.target instanceof Element ? event.target.closest('button') : null;
    if (button) tapped.push(button);
  };
  addEventListener('click', keep, true);
  return () => {
    removeEventListener('click', keep, true);
    return tapped.splice(0);
  };
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// Put first inside Emscripten's module factory (--pre-js): the runtime
// instantiates the page's compiled module through this WebAssembly, which
// makes the instance at once where the browser allows it. The module is then
// ready within the task that finished compiling it, instead of one more task
// later, which a phone busy laying out the page gives only after its first
// paint. Anything else, and a browser that refuses, takes the usual way.
// The minimal runtime gives its instantiation no failure handler, so the
// factory's promise would never settle: a failure here (a phone short of
// memory), or in the runtime's own start, rejects it instead.
var WebAssembly = Object.create(globalThis.WebAssembly, {
  instantiate: {
    value: function (module, imports) {
      var made = null;
      if (module instanceof globalThis.WebAssembly.Module) {
        try {
          made = new globalThis.WebAssembly.Instance(module, imports);
        } catch (error) {
          // Refused on this thread (too large for it): the usual way below.
        }
      }
      return {
        then: function (ready) {
          if (!made) {
            globalThis.WebAssembly.instantiate(module, imports).then(ready).catch(readyPromiseReject);
            return;
          }
          try {
            ready(made);
          } catch (error) {
            readyPromiseReject(error);
          }
        },
      };
    },
  },
});

// SPDX-License-Identifier: GPL-3.0-or-later
// Put first inside Emscripten's module factory (--pre-js): the runtime
// instantiates the page's compiled module through this WebAssembly, which
// makes the instance at once where the browser allows it. The module is then
// ready within the task that finished compiling it, instead of one more task
// later, which a phone busy laying out the page gives only after its first
// paint. Anything else, and a browser that refuses, takes the usual way.
var WebAssembly = Object.create(globalThis.WebAssembly, {
  instantiate: {
    value: function (module, imports) {
      if (module instanceof globalThis.WebAssembly.Module) {
        var instance;
        try {
          instance = new globalThis.WebAssembly.Instance(module, imports);
        } catch (error) {
          // Refused on this thread (too large for it): the usual way below.
        }
        if (instance) {
          return {
            then: function (ready) {
              ready(instance);
            },
          };
        }
      }
      return globalThis.WebAssembly.instantiate(module, imports);
    },
  },
});

// The single-file page's WebAssembly module, which the page's unpacking script
// (unpack.js) has unpacked with the scripts before it ran them.
(function () {
  'use strict';

  Module.instantiateWasm = (imports, started) => {
    WebAssembly.instantiate(window.sapperonModule, imports)
      .then((made) => started(made.instance, made.module))
      .catch(() => Module.onAbort());
    return {};
  };
})();

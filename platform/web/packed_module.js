// The single-file page's WebAssembly module: written into the page packed
// (deflated, then base64, by inline_script.py in place of the word below), which
// keeps the page a third smaller than the module in base64 alone.  The browser's
// own DecompressionStream unpacks it; a browser without one is told so.
(function () {
  'use strict';

  const PACKED = '@SAPPERON_PACKED_MODULE@';

  Module.instantiateWasm = (imports, started) => {
    if (typeof DecompressionStream !== 'function') {
      Module.sapperon.tell('This browser cannot unpack the game: it needs a newer browser ' +
                           '(Chrome or Edge 80, Firefox 113, Safari 16.4 or later), or the game\'s web site.');
      return {};
    }
    const bytes = Uint8Array.from(atob(PACKED), (c) => c.charCodeAt(0));
    const unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    new Response(unpacked).arrayBuffer()
      .then((module) => WebAssembly.instantiate(module, imports))
      .then((made) => started(made.instance, made.module))
      .catch(() => Module.onAbort());
    return {};
  };
})();

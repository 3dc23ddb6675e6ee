// Keeps the site working without a network. Served over http(s), the page
// registers the service worker (sw.js), which caches every page, script and
// module of the site at the first visit. Opened from the file system
// (index.html in a folder or on a USB stick), where browsers fetch no
// modules, a program page gets its WebAssembly module from PROGRAM.wasm.js, a
// script that carries it in base64 and hands it to the program before the
// program's own script starts.
'use strict';

(function () {
  const script = document.currentScript;
  const program = script && script.dataset.program;
  if (window.location.protocol === 'file:') {
    // Written into the page right here, so that it runs before PROGRAM.js.
    if (program && /^[a-z0-9_-]+$/.test(program)) document.write('<script src="' + program + '.wasm.js"><\/script>');
    return;
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));
  }
})();

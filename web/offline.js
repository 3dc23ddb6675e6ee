// Keeps the site working without a network, and up to date.
// - Served over https (or from this machine), the page registers the service
//   worker (sw.js), which then caches the whole site. A program page does so
//   after its first frame, so that caching the site never delays the program.
// - A new build's worker takes over from the old one; the page then says
//   "Neue Version – neu laden?" and reloads when asked, never by itself, so
//   that a running program is never cut off.
// - Served over plain http from another machine, browsers allow no service
//   worker: the page says that it cannot work offline.
// - Opened from the file system (index.html in a folder or on a USB stick),
//   where browsers fetch no modules, a program page gets its WebAssembly
//   module from the embedded copy (data-embedded-core), a script that
//   carries it in base64 and hands it to the core before the core's own
//   script starts.
'use strict';

(function () {
  const script = document.currentScript;
  const embedded = script && script.dataset.embeddedCore;
  if (window.location.protocol === 'file:') {
    // Written into the page right here, so that it runs before the core's script.
    if (embedded && /^[A-Za-z0-9_.-]+$/.test(embedded)) document.write('<script src="' + embedded + '"><\/script>');
    return;
  }

  // A line at the top of the page, for what the page has to say about the
  // site; on a program page within its height, so that nothing of it
  // leaves the view.
  function note(id, text, action) {
    let box = document.getElementById(id);
    if (!box) {
      box = document.createElement('p');
      box.id = id;
      box.className = 'site-note';
      (document.querySelector('.page') || document.body).prepend(box);
    }
    box.replaceChildren();
    if (action) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      button.addEventListener('click', action);
      box.appendChild(button);
    } else {
      box.textContent = text;
    }
    return box;
  }

  function whenReady(f) {
    if (document.body) f();
    else document.addEventListener('DOMContentLoaded', f);
  }

  if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    whenReady(() => note('offline-note', 'Ohne Netz geht diese Seite nicht: offline arbeiten die Programme ' +
      'nur von einer https-Adresse (oder von diesem Rechner aus).'));
    return;
  }

  // A worker was in charge when the page loaded: a change of worker is a new build.
  let controlled = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    window.mathdemoUpdate = 'ready';
    whenReady(() => note('update-note', 'Neue Version – neu laden?', () => window.location.reload()));
  });

  // The browser looks for a new worker on its own too, but asks the server
  // whether sw.js changed since the date it has (If-Modified-Since): the
  // files of every build unpacked from a zip carry one date, so the answer
  // would be "not modified". Fetched whole first, the new sw.js is in the
  // browser's cache when the worker is updated.
  function register() {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .then((registration) => fetch('sw.js', { cache: 'reload' }).then(() => registration.update()))
      .catch((e) => console.warn('service worker: ' + e));
  }

  // A program page registers after its first frame (or its end); the index once it has loaded.
  let registered = false;
  const once = () => {
    if (!registered) {
      registered = true;
      register();
    }
  };
  if (script && script.dataset.embeddedCore !== undefined) {
    document.addEventListener('mathdemo:firstframe', once);
    document.addEventListener('mathdemo:end', once);
  } else if (document.readyState === 'complete') {
    once();
  } else {
    window.addEventListener('load', once);
  }
})();

// Prepared demonstrations on a program page: the run's keys are recorded
// (by the program, platform/keypath.h) and kept as a key script; this script
// saves them ("Aufnahme speichern" downloads PROGRAM.keys), copies a link that
// holds them ("Link kopieren"), and replays a script that comes with the page:
// from the link's fragment (#keys=…, optionally #replay=step&keys=…) or from a
// .keys file dropped onto the page. The program replays it before the
// keyboard's keys, fast to its end unless the link asks for step by step
// (F12 a step), and then the keyboard is the class's again.
//
// The link's script is compact and URL-safe: "z" and the raw-deflated UTF-8
// bytes in base64url, or "t" and the plain bytes where the browser cannot
// compress. A script from a link or a file is at most MAX_SCRIPT_BYTES; one
// that cannot be read, or that the program refuses (its message names the
// position), starts nothing.
//
// The page (web/page/host.js) calls in through window.mathdemoReplay: setting()
// for the program's settings "keys" and "replay", preRun() before the program
// starts, started() once it runs, mark() for the replay's mark, finish() at
// its end.
'use strict';

(function () {
  const MAX_SCRIPT_BYTES = 4 << 20; // also what a tab's session storage holds
  const STORED = 'mathdemos-replay:' + window.location.pathname;
  const MARKS = [
    '',
    '▶ Wiedergabe – F12: gleich zur nächsten Taste; eine andere Taste übernimmt',
    '▶ Wiedergabe Schritt für Schritt – F12: nächster Schritt; eine andere Taste übernimmt',
  ];

  const state = {
    mark: 0, // 0 none, 1 playing, 2 step by step (as the program shows it)
    played: false, // a replay has run to its end or been taken over
    source: null, // 'link' or 'file' when a script came with the page
    error: null, // why a script that came with the page did not start
    link: '', // the last link made
  };

  let script = null; // the script to replay, as text
  let pace = null; // the replay's pace: 'fast' or 'step'
  let pending = null; // a promise for the link's script while it is decoded

  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8', { fatal: true });

  function element(id) { return document.getElementById(id); }

  function programName() { return document.body.dataset.program || 'mathdemos'; }

  // --- the link's encoding ---------------------------------------------------
  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // A reason for the person who opened the link, in German (the browser's
  // own errors are English).
  function Reason(text) {
    const e = new Error(text);
    e.german = true;
    return e;
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw Reason('Zeichen, die in keinem Link stehen');
    let binary;
    try {
      binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    } catch (e) {
      throw Reason('kein gültiges Base64');
    }
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function streamed(bytes, stream, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      length += value.length;
      if (length > limit) {
        reader.cancel();
        throw Reason('länger als ' + (limit >> 20) + ' MiB');
      }
      parts.push(value);
    }
    const out = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  async function encodeScript(text) {
    const bytes = encoder.encode(text);
    if (window.CompressionStream) {
      try {
        return 'z' + toBase64Url(await streamed(bytes, new CompressionStream('deflate-raw'), Infinity));
      } catch (e) { /* written plain below */ }
    }
    return 't' + toBase64Url(bytes);
  }

  async function decodeScript(field) {
    const kind = field.charAt(0);
    const bytes = fromBase64Url(field.slice(1));
    let plain;
    if (kind === 'z') {
      if (!window.DecompressionStream) throw Reason('dieser Browser kann ihn nicht entpacken');
      try {
        plain = await streamed(bytes, new DecompressionStream('deflate-raw'), MAX_SCRIPT_BYTES);
      } catch (e) {
        throw e.german ? e : Reason('er lässt sich nicht entpacken');
      }
    } else if (kind === 't') {
      plain = bytes;
    } else {
      throw Reason('unbekannte Art der Aufnahme');
    }
    if (plain.length > MAX_SCRIPT_BYTES) throw Reason('länger als ' + (MAX_SCRIPT_BYTES >> 20) + ' MiB');
    try {
      return decoder.decode(plain);
    } catch (e) {
      throw Reason('kein UTF-8-Text');
    }
  }

  // --- what came with the page -------------------------------------------------
  function readFragment() {
    const fragment = new URLSearchParams(window.location.hash.replace(/^#/, ''));
    const field = fragment.get('keys');
    if (field === null) return;
    state.source = 'link';
    pace = fragment.get('replay') === 'step' ? 'step' : 'fast';
    pending = decodeScript(field).then((text) => { script = text; }, (e) => {
      state.error = 'Der Link ist beschädigt, seine Aufnahme lässt sich nicht lesen (' +
        (e.german ? e.message : 'unlesbar') + '). Das Programm wurde nicht gestartet.';
      throw e;
    });
  }

  function readStored() {
    let stored = null;
    try {
      stored = window.sessionStorage.getItem(STORED);
      window.sessionStorage.removeItem(STORED);
    } catch (e) { return; }
    if (stored === null) return;
    try {
      const { text, replay } = JSON.parse(stored);
      script = String(text);
      pace = replay === 'step' ? 'step' : 'fast';
      state.source = 'file';
    } catch (e) { /* nothing usable */ }
  }

  // --- the controls --------------------------------------------------------------
  function recording() {
    if (!window.Module || !Module._mathdemo_recording_length) return '';
    const length = Module._mathdemo_recording_length();
    const at = Module._mathdemo_recording_data();
    return new TextDecoder().decode(Module.HEAPU8.slice(at, at + length));
  }

  function download(text, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function say(text) {
    const notice = element('replay-notice');
    if (notice) notice.textContent = text;
  }

  // The page's address without a fragment, then the link's.
  async function makeLink(step) {
    const base = window.location.href.replace(/#.*$/, '');
    return base + '#' + (step ? 'replay=step&' : '') + 'keys=' + (await encodeScript(recording()));
  }

  async function copyLink() {
    const step = element('replay-step') && element('replay-step').checked;
    const link = await makeLink(step);
    state.link = link;
    const field = element('replay-link');
    if (field) {
      field.value = link;
      field.hidden = false;
    }
    try {
      await navigator.clipboard.writeText(link);
      say('Der Link ist kopiert: wer ihn öffnet, sieht den Lauf bis hierher und macht dann weiter.');
    } catch (e) {
      if (field) field.select();
      say('Den Link bitte aus dem Feld kopieren (Strg+C).');
    }
  }

  function saveRecording() {
    download(recording(), programName() + '.keys');
    say('Die Aufnahme ist gespeichert: ' + programName() + '.keys. Auf diese Seite gezogen, spielt sie sich ab.');
  }

  // A dropped file replays on a fresh start of the page.
  function replayFile(file) {
    if (file.size > MAX_SCRIPT_BYTES) {
      say('Die Datei ist größer als ' + (MAX_SCRIPT_BYTES >> 20) + ' MiB; so lang ist keine Aufnahme.');
      return;
    }
    file.arrayBuffer().then((buffer) => {
      let text;
      try {
        text = decoder.decode(new Uint8Array(buffer));
      } catch (e) {
        say('Die Datei ist keine Aufnahme (kein UTF-8-Text).');
        return;
      }
      const step = element('replay-step') && element('replay-step').checked;
      try {
        window.sessionStorage.setItem(STORED, JSON.stringify({ text, replay: step ? 'step' : 'fast' }));
      } catch (e) {
        say('Die Aufnahme lässt sich in diesem Browser nicht übernehmen.');
        return;
      }
      window.location.replace(window.location.href.replace(/#.*$/, ''));
    });
  }

  function setupControls() {
    const save = element('replay-save');
    const copy = element('replay-copy');
    for (const button of [save, copy]) {
      if (!button) continue;
      // The keyboard stays with the canvas, as with the page's other buttons.
      for (const type of ['pointerdown', 'mousedown']) button.addEventListener(type, (e) => e.preventDefault());
    }
    if (save) save.addEventListener('click', saveRecording);
    if (copy) copy.addEventListener('click', () => { copyLink(); });
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      const files = event.dataTransfer ? event.dataTransfer.files : null;
      if (!files || files.length === 0) return;
      event.preventDefault();
      replayFile(files[0]);
    });
  }

  // --- the page's calls ------------------------------------------------------------
  window.mathdemoReplay = {
    state,

    // The program's settings "keys" and "replay"; undefined for the others.
    setting(name) {
      if (name === 'keys') return script === null ? null : script;
      if (name === 'replay') return script === null ? null : pace;
      return undefined;
    },

    // Holds the program back until the link's script is decoded; for good
    // when it cannot be.
    preRun() {
      if (!pending) return;
      addRunDependency('mathdemo-replay');
      pending.then(() => removeRunDependency('mathdemo-replay'), () => {
        const status = element('end-status');
        const end = element('end');
        if (status && end) {
          status.textContent = state.error;
          end.classList.add('error');
          end.hidden = false;
        }
      });
    },

    started() {
      for (const id of ['replay-save', 'replay-copy']) if (element(id)) element(id).disabled = false;
    },

    mark(mark) {
      if (mark === 0 && state.mark !== 0) state.played = true;
      state.mark = mark;
      const shown = element('replay-mark');
      if (!shown) return;
      shown.textContent = MARKS[mark] || '';
      shown.hidden = mark === 0;
    },

    // A script the program refused: its message names the position.
    finish(exitCode, message) {
      if (exitCode !== 2 || !/^keys: /.test(message)) return null;
      state.error = 'Die Aufnahme lässt sich nicht abspielen, das Programm wurde nicht gestartet: ' +
        message.replace(/^keys: /, '');
      return state.error;
    },

    makeLink,
  };

  readStored();
  if (script === null) readFragment();
  if (script !== null && encoder.encode(script).length > MAX_SCRIPT_BYTES) {
    state.error = 'Die Aufnahme ist länger als ' + (MAX_SCRIPT_BYTES >> 20) + ' MiB. Das Programm wurde nicht gestartet.';
    pending = Promise.reject(new Error(state.error));
    pending.catch(() => {});
    script = null;
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setupControls);
  else setupControls();
})();

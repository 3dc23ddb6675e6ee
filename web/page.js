// The page side of the web host. A program page loads this script and then the
// program's own script (PROGRAM.js, built by emscripten), which calls back
// through Module.page (see web/library.js):
// - present: the picture into the canvas at the mode's resolution; CSS scales
//   it to 4:3 without smoothing; the text cursor is a blinking bar over it;
// - waitForKey / key presses: keydown on the canvas goes to the program's key
//   queue (mathdemo_key_event), and the browser's own action for a key the
//   program takes is suppressed; Alt is suppressed on its way up too, where
//   Firefox would open its menu bar and take the next keys;
// - sound / bell: a square wave through Web Audio, started with the first key
//   or click, since browsers allow sound only after one;
// - output / finish: the program's standard output and its end (exit code,
//   runtime error line) below the canvas;
// - the buttons under the canvas: "Bild speichern" saves the canvas as
//   PROGRAM-DATE-TIME.png, "Als PDF speichern" the screen as a vector PDF in
//   the print palette (mathdemo_export), "Drucken" prints it: the print
//   stylesheet shows only #print-sheet, filled with the screen as SVG in the
//   print palette (also when printing from the browser's menu).
// window.mathdemo tells the page's tests and measurements what happens.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const cursor = document.getElementById('cursor');
  const hint = document.getElementById('focus-hint');
  const outputBox = document.getElementById('output');
  const outputText = document.getElementById('output-text');
  const endBox = document.getElementById('end');
  const endStatus = document.getElementById('end-status');
  const endMessage = document.getElementById('end-message');
  const params = new URLSearchParams(window.location.search);
  const encoder = new TextEncoder();

  const BELL_HZ = 896;
  const BELL_SECONDS = 0.25;
  const VOLUME = 0.06;

  const state = {
    phase: 'loading', // loading, running, ended, failed
    firstFrameMs: null,
    firstPaintMs: null,
    endedMs: null,
    frames: 0,
    exitCode: null,
    runtimeError: false,
    message: '',
    output: '',
    events: [], // speaker events: {ms, type: 'sound' | 'nosound' | 'bell', hz}
  };

  let resumeProgram = null; // set while the program waits for a key

  // --- speaker ---------------------------------------------------------------
  let audio = null;
  let oscillator = null;
  let toneHz = 0;

  function startAudio() {
    if (!audio) {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      audio = new AudioContextClass();
    }
    if (audio.state === 'suspended') audio.resume();
    if (toneHz > 0 && !oscillator) playTone();
  }

  function squareWave(hz) {
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = VOLUME;
    osc.connect(gain);
    gain.connect(audio.destination);
    return osc;
  }

  function playTone() {
    if (!audio) return;
    if (oscillator) {
      oscillator.frequency.setValueAtTime(toneHz, audio.currentTime);
      return;
    }
    oscillator = squareWave(toneHz);
    oscillator.start();
  }

  function stopTone() {
    if (oscillator) {
      oscillator.stop();
      oscillator.disconnect();
      oscillator = null;
    }
  }

  // --- keyboard --------------------------------------------------------------
  const MOD_ALT = 1, MOD_CTRL = 2, MOD_ALT_GRAPH = 4, MOD_META = 8;

  // Calls f with `text` as a NUL-terminated UTF-8 string in the program's memory.
  function withCString(text, f) {
    const bytes = encoder.encode(text);
    const ptr = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, ptr);
    Module.HEAPU8[ptr + bytes.length] = 0;
    try {
      return f(ptr);
    } finally {
      Module._free(ptr);
    }
  }

  function onKeyDown(event) {
    startAudio();
    if (state.phase !== 'running' || event.isComposing || event.keyCode === 229) return;
    let modifiers = 0;
    if (event.altKey) modifiers |= MOD_ALT;
    if (event.ctrlKey) modifiers |= MOD_CTRL;
    if (event.getModifierState && event.getModifierState('AltGraph')) modifiers |= MOD_ALT_GRAPH;
    if (event.metaKey) modifiers |= MOD_META;
    if (event.key === 'Alt') {
      event.preventDefault(); // some browsers would open their menu
      return;
    }
    const taken = withCString(event.key, (key) =>
      withCString(event.code || '', (code) => Module._mathdemo_key_event(key, code, modifiers)));
    if (!taken) return;
    event.preventDefault();
    if (resumeProgram) {
      const resume = resumeProgram;
      resumeProgram = null;
      setTimeout(resume, 0); // the program goes on in a task of its own, not in this handler
    }
  }

  // Alt released alone opens Firefox's menu bar, which then takes the keys
  // meant for the program (Enter, F1, letters).
  function onKeyUp(event) {
    if (state.phase === 'running' && event.key === 'Alt') event.preventDefault();
  }

  function showFocus() {
    const focused = document.activeElement === canvas;
    hint.textContent = state.phase === 'ended'
      ? 'Das Programm ist beendet.'
      : focused
        ? 'Die Tastatur gehört dem Programm (auch Tab, F1–F12, Alt+Buchstabe). Zum Verlassen neben das Bild klicken.'
        : 'Zum Bedienen auf das Bild klicken.';
    hint.classList.toggle('active', focused && state.phase !== 'ended');
  }

  canvas.addEventListener('keydown', onKeyDown);
  canvas.addEventListener('keyup', onKeyUp);
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });
  canvas.addEventListener('focus', showFocus);
  canvas.addEventListener('blur', showFocus);

  // --- the page's part of the host ------------------------------------------
  const page = {
    present(rgba, width, height, cursorInfo) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      state.frames += 1;
      if (state.firstFrameMs === null) {
        state.firstFrameMs = performance.now();
        requestAnimationFrame(() => { state.firstPaintMs = performance.now(); });
      }
      if (cursorInfo.textMode && cursorInfo.visible && state.phase === 'running') {
        cursor.style.left = ((cursorInfo.column - 1) * 100 / 80) + '%';
        cursor.style.top = (((cursorInfo.row - 1) * 16 + 14) * 100 / 400) + '%';
        cursor.style.background = '#' + cursorInfo.rgb.toString(16).padStart(6, '0');
        cursor.hidden = false;
      } else {
        cursor.hidden = true;
      }
    },

    waitForKey(resume) { resumeProgram = resume; },

    sound(hz) {
      state.events.push({ ms: performance.now(), type: hz > 0 ? 'sound' : 'nosound', hz });
      toneHz = hz;
      if (hz > 0) playTone(); else stopTone();
    },

    bell() {
      state.events.push({ ms: performance.now(), type: 'bell', hz: BELL_HZ });
      if (!audio) return;
      const osc = squareWave(BELL_HZ);
      osc.start();
      osc.stop(audio.currentTime + BELL_SECONDS);
    },

    output(text) {
      state.output += text;
      outputText.textContent = state.output;
      outputBox.hidden = false;
    },

    finish(exitCode, runtimeError, message) {
      state.phase = 'ended';
      state.endedMs = performance.now();
      state.exitCode = exitCode;
      state.runtimeError = runtimeError;
      state.message = message;
      resumeProgram = null;
      stopTone();
      cursor.hidden = true;
      endStatus.textContent = 'Programm beendet – Exit-Code ' + exitCode;
      endMessage.textContent = message;
      endMessage.hidden = message === '';
      endBox.classList.toggle('error', runtimeError || exitCode !== 0);
      endBox.hidden = false;
      document.body.dataset.exitCode = String(exitCode);
      showFocus();
    },

    setting(name) { return params.get(name); },
  };

  // --- saving and printing the screen ---------------------------------------
  const saveButtons = {
    png: document.getElementById('save-png'),
    pdf: document.getElementById('save-pdf'),
    print: document.getElementById('print'),
  };
  const printSheet = document.getElementById('print-sheet');
  const EXPORT_PDF = 0, EXPORT_SVG = 1, PALETTE_PRINT = 1;

  // The program's name, from the page's script that names it (which comes after this one).
  function programName() {
    const script = document.querySelector('script[data-program]');
    return script ? script.dataset.program : 'mathdemos';
  }

  // PROGRAM-YYYYMMDD-HHMMSS.EXT, in local time, as the window host names its files.
  function saveName(extension) {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return programName() + '-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
      two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.' + extension;
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The screen shown (or the last one, after the end) as a vector picture; null before there is one.
  function exportScreen(format, palette) {
    if (state.phase !== 'running' && state.phase !== 'ended') return null;
    const length = withCString(programName(), (title) => Module._mathdemo_export(format, palette, title));
    if (length <= 0) return null;
    const at = Module._mathdemo_export_data();
    return Module.HEAPU8.slice(at, at + length);
  }

  function fillPrintSheet() {
    const svg = exportScreen(EXPORT_SVG, PALETTE_PRINT);
    printSheet.innerHTML = svg ? new TextDecoder().decode(svg).replace(/^<\?xml[^>]*>\s*/, '') : '';
  }

  // After a button the keyboard goes back to the program.
  function backToProgram() {
    if (state.phase === 'running') canvas.focus();
  }

  function setupSaveButtons() {
    saveButtons.png.addEventListener('click', () => {
      canvas.toBlob((blob) => { if (blob) download(blob, saveName('png')); }, 'image/png');
      backToProgram();
    });
    saveButtons.pdf.addEventListener('click', () => {
      const pdf = exportScreen(EXPORT_PDF, PALETTE_PRINT);
      if (pdf) download(new Blob([pdf], { type: 'application/pdf' }), saveName('pdf'));
      backToProgram();
    });
    saveButtons.print.addEventListener('click', () => {
      fillPrintSheet();
      window.print();
      backToProgram();
    });
    window.addEventListener('beforeprint', fillPrintSheet);
  }

  function enableSaveButtons() {
    for (const button of Object.values(saveButtons)) button.disabled = false;
  }

  setupSaveButtons();

  function fail(what) {
    state.phase = 'failed';
    endStatus.textContent = 'Das Programm konnte nicht geladen werden.';
    endMessage.textContent = String(what);
    endMessage.hidden = false;
    endBox.classList.add('error');
    endBox.hidden = false;
  }

  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      state.phase = 'running';
      enableSaveButtons();
      canvas.focus();
      showFocus();
    },
    onAbort: fail,
  };

  window.mathdemo = {
    state,
    // Whether the program waits for a key nobody has typed yet, or has ended.
    idle() {
      if (state.phase === 'ended' || state.phase === 'failed') return true;
      return state.phase === 'running' && Module._mathdemo_idle() === 1;
    },
  };

  showFocus();
})();

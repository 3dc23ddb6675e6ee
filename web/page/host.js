// --- the page's part of the host -----------------------------------------------
// The program core (mathdemos-core.js, built by emscripten) calls back through
// Module.page (web/library.js): present draws the picture into the canvas,
// waitForKey parks the program until a key comes, sound and bell play the
// speaker, output and finish show the standard output and the end of the run,
// replay shows a replay's mark (web/replay.js).
// The core runs the program this page names (the setting "program"); its
// module is the one the page names (data-core-wasm), so that a page and its
// module always come from one build.
const page = {
  present(rgba, width, height, cursorInfo) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    scheduleView();
    state.frames += 1;
    if (cursorInfo.textMode && cursorInfo.visible && state.phase === 'running') {
      placeCursor(cursorInfo.column, cursorInfo.row, cursorInfo.rgb);
    } else {
      cursor.hidden = true;
    }
    if (state.firstFrameMs === null) {
      state.firstFrameMs = performance.now();
      requestAnimationFrame(() => { state.firstPaintMs = performance.now(); });
      announce('firstframe');
    }
  },

  waitForKey(resume) { resumeProgram = resume; },

  sound(hz) {
    state.events.push({ ms: performance.now(), type: hz > 0 ? 'sound' : 'nosound', hz });
    setTone(hz);
  },

  bell() {
    state.events.push({ ms: performance.now(), type: 'bell', hz: BELL_HZ });
    ringBell();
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
    // Exit code 2 before any picture: a setting of the address was refused.
    setRestart(exitCode === 2 && state.frames === 0 && !runtimeError);
    const refused = replay && replay.finish(exitCode, message); // a key script refused
    endStatus.textContent = refused || 'Programm beendet – Exit-Code ' + exitCode;
    endMessage.textContent = refused ? '' : message;
    endMessage.hidden = Boolean(refused) || message === '';
    endBox.classList.toggle('error', runtimeError || exitCode !== 0);
    endBox.hidden = false;
    document.body.dataset.exitCode = String(exitCode);
    showFocus();
    announce('end');
  },

  setting(name) {
    if (name === 'program') return PROGRAM;
    const replayed = replay ? replay.setting(name) : undefined; // "keys", "replay"
    return replayed !== undefined ? replayed : params.get(name);
  },

  replay(mark) {
    state.replayMark = mark;
    if (replay) replay.mark(mark);
  },
};

function fail(what) {
  state.phase = 'failed';
  endStatus.textContent = 'Das Programm konnte nicht geladen werden.';
  endMessage.textContent = String(what);
  endMessage.hidden = false;
  endBox.classList.add('error');
  endBox.hidden = false;
}

window.Module = Object.assign(window.Module || {}, {
  page,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  locateFile: (name) => (name.endsWith('.wasm') ? document.body.dataset.coreWasm : name),
  preRun: [].concat((window.Module && window.Module.preRun) || [], [() => { if (replay) replay.preRun(); }]),
  onRuntimeInitialized() {
    state.phase = 'running';
    if (replay) replay.started();
    canvas.focus();
    showFocus();
  },
  onAbort: fail,
});

buildKeyBar();
markAdapter();
checkSize();

window.mathdemo = {
  state,
  // Whether the program waits for a key nobody has typed yet, or has ended.
  idle() {
    if (state.phase === 'ended' || state.phase === 'failed') return true;
    return state.phase === 'running' && Module._mathdemo_idle() === 1;
  },
};

showFocus();

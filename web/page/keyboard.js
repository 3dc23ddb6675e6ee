// --- the keyboard ----------------------------------------------------------------
// keydown on the canvas goes to the program's key queue
// (mathdemo_key_event), and the browser's own action for a key the program
// takes is suppressed; Alt is suppressed on its way up too, where Firefox
// would open its menu bar and take the next keys. After the end no key of
// the program scrolls the page. F11 is the page's own: full screen; Shift+Tab
// leaves the screen for the controls, which come before it; Alt+K is
// web/access.js's (the sound of a curve).
let resumeProgram = null; // set while the program waits for a key
let lastEscapeMs = -Infinity; // when the last Esc keydown reached the page
let lastInput = 'keyboard'; // 'keyboard', or the pointer type of the last tap or click (mouse, touch, pen)

// Keys whose default would scroll the page under the canvas.
const SCROLLING_KEYS = new Set([' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
  'Home', 'End']);

// Hands a key press to the program, as the keyboard or the key bar makes
// it; gives whether the program took it.
function deliverKey(key, code, modifiers) {
  startAudio();
  if (state.phase !== 'running') return false;
  const taken = withCString(key, (k) => withCString(code, (c) => Module._mathdemo_key_event(k, c, modifiers)));
  if (!taken) return false;
  state.keys.push({ ms: performance.now(), key });
  if (state.keys.length > KEYS_KEPT) state.keys.shift();
  if (resumeProgram) {
    const resume = resumeProgram;
    resumeProgram = null;
    setTimeout(resume, 0); // the program goes on in a task of its own, not in this handler
  }
  return true;
}

function modifiersOf(event) {
  const bits = CONTRACT.modifiers;
  let modifiers = 0;
  if (event.altKey) modifiers |= bits.alt;
  if (event.ctrlKey) modifiers |= bits.ctrl;
  if (event.getModifierState && event.getModifierState('AltGraph')) modifiers |= bits.altGraph;
  if (event.metaKey) modifiers |= bits.meta;
  return modifiers;
}

function onKeyDown(event) {
  startAudio();
  lastInput = 'keyboard';
  if (event.key === 'Escape') lastEscapeMs = performance.now();
  if (event.key === 'F11') {
    event.preventDefault();
    toggleFullScreen();
    return;
  }
  if (state.phase !== 'running') {
    if (SCROLLING_KEYS.has(event.key)) event.preventDefault();
    return;
  }
  if (event.isComposing || event.keyCode === 229) return;
  // Shift+Tab leaves the screen for the controls before it (no program reads it).
  if (event.key === 'Tab' && event.shiftKey) return;
  if (window.mathdemoAccess && window.mathdemoAccess.key(event)) { // Alt+K: hear the curve (web/access.js)
    event.preventDefault();
    return;
  }
  if (event.key === 'Alt') {
    event.preventDefault(); // some browsers would open their menu
    return;
  }
  if (deliverKey(event.key, event.code || '', modifiersOf(event))) event.preventDefault();
}

// Alt released alone opens Firefox's menu bar, which then takes the keys
// meant for the program (Enter, F1, letters).
function onKeyUp(event) {
  if (state.phase === 'running' && event.key === 'Alt') event.preventDefault();
}

const hearCurveButton = document.getElementById('hear-curve');

function showFocus() {
  const focused = document.activeElement === canvas;
  const keyBarShown = keyBar && !keyBar.hidden;
  hint.textContent = state.phase === 'ended'
    ? 'Das Programm ist beendet.'
    : keyBarShown
      ? 'Zum Bedienen die Tasten unter dem Bild antippen.'
      : focused
        ? 'Die Tastatur gehört dem Programm (auch Tab, F1–F10, F12, Alt+Buchstabe; F11: Vollbild' +
          (hearCurveButton ? '; Alt+K: Kurve anhören' : '') + '). Umschalt+Tab führt zu den Knöpfen davor.'
        : 'Zum Bedienen auf das Bild klicken oder mit Tab hingehen.';
  hint.classList.toggle('active', focused && state.phase !== 'ended');
}

canvas.addEventListener('keydown', onKeyDown);
canvas.addEventListener('keyup', onKeyUp);
canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });
canvas.addEventListener('focus', showFocus);
canvas.addEventListener('blur', showFocus);
document.addEventListener('pointerdown', (event) => { lastInput = event.pointerType || 'mouse'; }, true);

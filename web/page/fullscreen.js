// --- full screen ----------------------------------------------------------------
// Full screen shows #display alone: the screen, the key bar of a touch
// screen, and a button to leave it (a tablet has no F11 or Esc). Esc stays
// the program's where the browser can keep it (Keyboard Lock). Where the
// browser takes Esc to leave full screen (Firefox, or without the lock), the
// program still gets its Esc: full screen ending without the page asking,
// with no Esc keydown coming through, is the pupil's Esc, unless the pupil
// last touched the screen (a tablet's own way out) or switched away.
const fullScreenButton = document.getElementById('fullscreen');
const leaveFullScreenButton = document.getElementById('leave-fullscreen');
const ESCAPE_SEEN_MS = 500; // an Esc keydown this recent already reached the program
let pageLeavesFullScreen = false;
let wasFullScreen = false;

function fullScreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement || null;
}

function leaveFullScreen() {
  const exit = document.exitFullscreen || document.webkitExitFullscreen;
  if (!exit) return;
  pageLeavesFullScreen = true;
  Promise.resolve(exit.call(document)).catch(() => { pageLeavesFullScreen = false; });
}

function toggleFullScreen() {
  if (fullScreenElement()) {
    leaveFullScreen();
    return;
  }
  const request = display && (display.requestFullscreen || display.webkitRequestFullscreen);
  if (!request) return;
  Promise.resolve(request.call(display)).then(() => {
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  }).catch(() => {});
}

// Full screen ended by the browser: its Esc, unless the Esc reached the page
// itself or the pupil left by touch or by switching away.
function escapeTakenByBrowser() {
  if (pageLeavesFullScreen || state.phase !== 'running') return false;
  if (performance.now() - lastEscapeMs < ESCAPE_SEEN_MS) return false;
  if (lastInput === 'touch' || lastInput === 'pen' || document.hidden) return false;
  return true;
}

function onFullScreenChange() {
  const full = fullScreenElement() === display;
  if (wasFullScreen && !full) {
    if (escapeTakenByBrowser()) deliverKey('Escape', 'Escape', 0);
    pageLeavesFullScreen = false;
  }
  wasFullScreen = full;
  if (!full && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  if (fullScreenButton) fullScreenButton.textContent = full ? 'Vollbild beenden' : 'Vollbild';
  canvas.focus({ preventScroll: true });
  scheduleView();
  checkSize();
}

document.addEventListener('fullscreenchange', onFullScreenChange);
document.addEventListener('webkitfullscreenchange', onFullScreenChange);

for (const [button, action] of [[fullScreenButton, toggleFullScreen], [leaveFullScreenButton, leaveFullScreen]]) {
  if (!button) continue;
  keepFocus(button);
  button.addEventListener('click', () => { startAudio(); action(); });
}

// --- the view -------------------------------------------------------------------
// The canvas holds the picture at the mode's resolution; the view over it
// shows it scaled to the screen's own pixels, sharp (by the smallest whole
// factor that reaches the size, without smoothing, then smoothly down to it:
// every pixel the same size within one screen pixel, its edges at most one
// pixel soft) or, with ?scaling=nearest, hard. The text cursor is a blinking
// bar over both, placed by the text screen's geometry.
const view = document.getElementById('view');
const viewContext = view ? view.getContext('2d') : null;
const prescaled = document.createElement('canvas');
const prescaledContext = prescaled.getContext('2d');
let viewPending = false;

// Draws `source` into `target` (a 2D context of a canvas of w x h pixels) the way the view does.
function drawScaled(source, target, w, h) {
  if (params.get('scaling') === 'nearest') {
    target.imageSmoothingEnabled = false;
    target.drawImage(source, 0, 0, w, h);
    return;
  }
  const kx = Math.max(1, Math.ceil(w / source.width));
  const ky = Math.max(1, Math.ceil(h / source.height));
  if (prescaled.width !== source.width * kx || prescaled.height !== source.height * ky) {
    prescaled.width = source.width * kx;
    prescaled.height = source.height * ky;
  }
  prescaledContext.imageSmoothingEnabled = false;
  prescaledContext.drawImage(source, 0, 0, prescaled.width, prescaled.height);
  target.imageSmoothingEnabled = true;
  target.imageSmoothingQuality = 'low'; // linear
  target.drawImage(prescaled, 0, 0, w, h);
}

function drawView() {
  viewPending = false;
  if (!viewContext) return;
  const box = view.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(box.width * ratio));
  const h = Math.max(1, Math.round(box.height * ratio));
  if (view.width !== w || view.height !== h) {
    view.width = w;
    view.height = h;
  }
  drawScaled(canvas, viewContext, w, h);
}

// At most once a frame of the display.
function scheduleView() {
  if (viewPending) return;
  viewPending = true;
  requestAnimationFrame(drawView);
}

if (window.ResizeObserver && view) new ResizeObserver(scheduleView).observe(view);

// The cursor in percent of the text screen, from its column and row (from 1).
function placeCursor(column, row, rgb) {
  const t = CONTRACT.text;
  const width = t.columns * t.cellWidth, height = t.rows * t.cellHeight;
  cursor.style.left = ((column - 1) * t.cellWidth * 100 / width) + '%';
  cursor.style.top = (((row - 1) * t.cellHeight + t.cursorTop) * 100 / height) + '%';
  cursor.style.width = (t.cellWidth * 100 / width) + '%';
  cursor.style.height = (t.cursorHeight * 100 / height) + '%';
  cursor.style.background = '#' + rgb.toString(16).padStart(6, '0');
  cursor.hidden = false;
}

// Too small to read 80 columns: the screen must get at least MIN_SCREEN_WIDTH
// CSS pixels (three quarters of the VGA screen's 640) beside the header, the
// key bar and the controls; otherwise the page says so instead of showing
// an unreadable screen. Full screen has no header or controls.
const MIN_SCREEN_WIDTH = 480;
const MIN_VIEWPORT = { width: 640, height: 460 };
const screenBox = document.querySelector('.screen');

function checkSize() {
  const root = document.documentElement;
  const small = window.innerWidth < MIN_VIEWPORT.width || window.innerHeight < MIN_VIEWPORT.height;
  root.classList.remove('too-small');
  let tooSmall = small;
  if (!tooSmall && screenBox) {
    const width = screenBox.getBoundingClientRect().width;
    tooSmall = width < MIN_SCREEN_WIDTH && !fullScreenElement();
  }
  root.classList.toggle('too-small', tooSmall);
}

window.addEventListener('resize', checkSize);

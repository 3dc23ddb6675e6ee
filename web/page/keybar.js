// --- the key bar ------------------------------------------------------------------
// On a touch screen a bar below the screen has the keys the program uses
// (the page's data-keys, as the browser names them; "Space" for the space
// bar), in groups that stay together on a line: function keys, the digits
// in order, other characters, the editing keys. A key goes to the program
// as a typed one does; held, it repeats at a keyboard's rate. After the end
// of the run the bar offers a new start and the way back to the index.
const KEY_BAR_LABELS = { Enter: 'Enter ↵', Escape: 'Esc', Backspace: '← Rück', Space: 'Leertaste' };
// Spoken names that hold the label shown, as speech input needs them.
const KEY_BAR_NAMES = { Backspace: 'Rück (Rücktaste)', Escape: 'Esc (Escape)' };
const KEY_CODES = { '.': 'Period', ',': 'Comma', '-': 'Minus', Space: 'Space' };
const REPEAT_DELAY_MS = 500; // a keyboard's: the first repeat after half a second,
const REPEAT_EVERY_MS = 100; // then ten a second
const coarsePointer = window.matchMedia('(pointer: coarse)');

// What a keyboard's keydown says for the key bar's key `name`.
function keyOf(name) {
  if (name === 'Space') return { key: ' ', code: 'Space' };
  if (/^[0-9]$/.test(name)) return { key: name, code: 'Digit' + name };
  if (/^[a-zA-Z]$/.test(name)) return { key: name, code: 'Key' + name.toUpperCase() };
  return { key: name, code: KEY_CODES[name] || name };
}

function keyGroup(name) {
  if (/^F[0-9]+$/.test(name)) return 'function';
  if (/^[0-9]$/.test(name)) return 'digits';
  if (name === 'Backspace' || name === 'Enter' || name === 'Escape') return 'editing';
  return 'characters';
}

// Presses `name` while the button is held: once at once, then repeated.
function holdKey(button, name) {
  let timer = null;
  const press = () => {
    const { key, code } = keyOf(name);
    deliverKey(key, code, 0);
  };
  const release = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    button.classList.remove('held');
  };
  const repeat = () => {
    press();
    timer = setTimeout(repeat, REPEAT_EVERY_MS);
  };
  button.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || timer !== null) return;
    if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
    button.classList.add('held');
    press();
    timer = setTimeout(repeat, REPEAT_DELAY_MS);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, release);
  // Enter or Space on a focused button (a keyboard or switch access) clicks it without a pointer.
  button.addEventListener('click', (event) => { if (event.detail === 0) press(); });
  button.addEventListener('contextmenu', (event) => event.preventDefault()); // a long press is a held key
}

function buildKeyBar() {
  if (!keyBar) return;
  const names = (keyBar.dataset.keys || '').split(' ').filter(Boolean);
  let group = null;
  for (const name of names) {
    if (!group || group.dataset.group !== keyGroup(name)) {
      group = document.createElement('div');
      group.className = 'keys';
      group.dataset.group = keyGroup(name);
      keyBar.appendChild(group);
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = name;
    button.textContent = KEY_BAR_LABELS[name] || name;
    if (KEY_BAR_NAMES[name]) button.setAttribute('aria-label', KEY_BAR_NAMES[name]);
    if (name.length > 3) button.classList.add('wide');
    keepFocus(button); // a keyboard goes on typing into the canvas
    holdKey(button, name);
    group.appendChild(button);
  }
  showKeyBar();
  coarsePointer.addEventListener('change', showKeyBar);
}

// After the end: the keys give way to a new start and the index.
function endKeyBar() {
  if (!keyBar) return;
  keyBar.replaceChildren();
  const group = document.createElement('div');
  group.className = 'keys';
  group.dataset.group = 'end';
  for (const [text, href] of [['Neu starten', restartLink.getAttribute('href')], ['Zur Übersicht', 'index.html']]) {
    const link = document.createElement('a');
    link.className = 'key-link';
    link.textContent = text;
    link.href = href;
    group.appendChild(link);
  }
  keyBar.appendChild(group);
  showKeyBar();
}

function showKeyBar() {
  keyBar.hidden = !coarsePointer.matches || keyBar.children.length === 0;
  showFocus();
  checkSize();
}

document.addEventListener('mathdemo:end', endKeyBar);

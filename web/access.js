// What the screen says, on the page (platform/access, platform/hosts/webaccess.cpp):
// - the screen as text in the accessibility tree: a few times a second at
//   most the page asks the program for its view (mathdemo_access_look) and
//   mirrors it into #screen-text, the rows as lines with the cursor's row
//   marked, or on a graphics screen the figure's description and the texts
//   drawn on it;
// - what is new goes to the polite live region #announce, one paragraph a
//   look, the last few kept (the program's side keeps it short and leaves
//   out the echo of typed keys);
// - the sound of the curves in the plot area (Alt+K on the screen, or the
//   button "Kurve anhören"): the samples the program makes
//   (mathdemo_curve_sound), played through Web Audio.
// window.mathdemoAccess tells the page's tests what was shown and played.
'use strict';

(function () {
  const LOOK_EVERY_MS = 300;
  const ANNOUNCEMENTS_KEPT = 5;
  const NO_CURVE = 'Auf diesem Bild ist keine Kurve zum Anhören.';
  const CURSOR_MARK = 'Schreibmarke: ';

  const lines = document.getElementById('screen-lines');
  const description = document.getElementById('figure-description');
  const announceBox = document.getElementById('announce');
  const hearButton = document.getElementById('hear-curve');
  const decoder = new TextDecoder();

  const access = {
    view: null,          // the last view shown
    announcements: [],   // everything announced, in order
    sounds: [],          // every curve sound played: {frames, rate, samples}
    key: onKey,
    hearCurve,
  };
  window.mathdemoAccess = access;

  function running() {
    const phase = window.mathdemo && window.mathdemo.state.phase;
    return phase === 'running' || phase === 'ended';
  }

  function cString(ptr) {
    const heap = Module.HEAPU8;
    let end = ptr;
    while (heap[end] !== 0) end += 1;
    return decoder.decode(heap.subarray(ptr, end));
  }

  function row(text, isCursor) {
    const p = document.createElement('p');
    if (isCursor) {
      p.setAttribute('aria-current', 'true');
      const mark = document.createElement('span');
      mark.textContent = CURSOR_MARK;
      p.appendChild(mark);
    }
    p.appendChild(document.createTextNode(text));
    return p;
  }

  function show(view) {
    access.view = view;
    const rows = [];
    view.lines.forEach((text, i) => {
      const isCursor = view.mode === 'text' && i === view.cursor;
      if (text.trim() !== '' || isCursor) rows.push(row(text, isCursor));
    });
    lines.replaceChildren(...rows);
    description.textContent = view.description;
    description.hidden = view.description === '';
    if (view.announce) announce(view.announce);
  }

  function announce(text) {
    access.announcements.push(text);
    const p = document.createElement('p');
    p.textContent = text;
    announceBox.appendChild(p);
    while (announceBox.children.length > ANNOUNCEMENTS_KEPT) announceBox.firstElementChild.remove();
  }

  function look() {
    if (!running() || !Module._mathdemo_access_look) return;
    const ptr = Module._mathdemo_access_look();
    if (ptr) show(JSON.parse(cString(ptr)));
  }

  // --- the sound of the curve ------------------------------------------------
  let audio = null;
  let source = null;

  function hearCurve() {
    if (!running() || !Module._mathdemo_curve_sound) return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!audio && AudioContextClass) audio = new AudioContextClass();
    const rate = audio ? audio.sampleRate : 44100;
    const count = Module._mathdemo_curve_sound(rate);
    if (count <= 0) {
      announce(NO_CURVE);
      return;
    }
    const samples = new Int16Array(Module.HEAPU8.buffer, Module._mathdemo_curve_sound_data(), count).slice();
    const frames = count / 2;
    access.sounds.push({ frames, rate, samples });
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const buffer = audio.createBuffer(2, frames, rate);
    for (let channel = 0; channel < 2; channel += 1) {
      const data = buffer.getChannelData(channel);
      for (let f = 0; f < frames; f += 1) data[f] = samples[2 * f + channel] / 32768;
    }
    if (source) source.stop();
    source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start();
  }

  // Alt+K on the screen: the page's, as F11 is.
  function onKey(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.code !== 'KeyK') return false;
    if (!event.repeat) hearCurve();
    return true;
  }

  if (hearButton) {
    for (const type of ['pointerdown', 'mousedown']) hearButton.addEventListener(type, (e) => e.preventDefault());
    hearButton.addEventListener('click', hearCurve);
  }

  setInterval(look, LOOK_EVERY_MS);
})();

// --- the page and its state ---------------------------------------------------
// The program page's elements, its settings (the address's query) and the
// state the page's tests and measurements read through window.mathdemo.
// Every part of the page script (web/page/*.js, joined in the order that
// web/CMakeLists.txt gives, after the contract with the web host) shares this
// scope. Parts talk through plain functions and two events on the document:
// 'mathdemo:firstframe' and 'mathdemo:end'.
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const cursor = document.getElementById('cursor');
const hint = document.getElementById('focus-hint');
const outputBox = document.getElementById('output');
const outputText = document.getElementById('output-text');
const endBox = document.getElementById('end');
const endStatus = document.getElementById('end-status');
const endMessage = document.getElementById('end-message');
const restartLink = document.getElementById('restart');
const display = document.getElementById('display');
const keyBar = document.getElementById('keybar');
const params = new URLSearchParams(window.location.search);
const PROGRAM = document.body.dataset.program || 'mathdemos';
const encoder = new TextEncoder();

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
  keys: [], // the last KEYS_KEPT keys the program took: {ms, key}
  replayMark: 0, // a replay's mark: 0 none, 1 playing, 2 step by step
};
// Recording, replay, the link and dropped files (web/replay.js, loaded
// before the page script), which the host's calls ask and tell.
const replay = window.mathdemoReplay || null;
const KEYS_KEPT = 1000;

function announce(name) {
  document.dispatchEvent(new CustomEvent('mathdemo:' + name));
}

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

// Buttons that leave the keyboard with the canvas when pressed.
function keepFocus(button) {
  for (const type of ['pointerdown', 'mousedown']) button.addEventListener(type, (e) => e.preventDefault());
}

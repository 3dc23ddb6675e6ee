// --- the speaker ---------------------------------------------------------------
// A square wave through Web Audio, started with the first key or tap, since
// browsers allow sound only after one.
const BELL_HZ = 896;
const BELL_SECONDS = 0.25;
const VOLUME = 0.06;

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

function setTone(hz) {
  toneHz = hz;
  if (hz > 0) playTone(); else stopTone();
}

function ringBell() {
  if (!audio) return;
  const osc = squareWave(BELL_HZ);
  osc.start();
  osc.stop(audio.currentTime + BELL_SECONDS);
}

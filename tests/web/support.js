// Helpers of the browser tests: the site served by `python3 -m http.server` on
// 127.0.0.1, Debian's chromium through playwright-core, native headless runs of
// the same programs as the reference, and a PNG reader for their dumps.
//
// The tests take their paths from the environment (set by CTest):
//   MATHDEMOS_WEB_BUILD     the wasm build tree (its site-inputs.json names its
//                           site and zip, see web/CMakeLists.txt)
//   MATHDEMOS_NATIVE_BIN    the native programs (build/<preset>/bin)
//   MATHDEMOS_NODE_MODULES  where playwright-core is, when not in the wasm
//                           tree's testnode/node_modules (tests/web/prepare.sh)
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

// How long a page may take for anything it waits for: a bound for a failure
// only. probnet alone draws for 20 s, a new worker caches the whole site
// before it takes over, and on a small or busy machine, whose processors the
// other tests share, both take longer.
const WAIT_BOUND = 90000;

const webBuild = process.env.MATHDEMOS_WEB_BUILD || '';
const siteInputsFile = webBuild ? path.join(webBuild, 'site-inputs.json') : '';
// What the wasm build says about its site; null without one.
const siteInputs = siteInputsFile && fs.existsSync(siteInputsFile)
  ? JSON.parse(fs.readFileSync(siteInputsFile, 'utf8')) : null;
const site = siteInputs ? siteInputs.site : '';
const zipFile = siteInputs ? siteInputs.zip : '';
const nativeBin = process.env.MATHDEMOS_NATIVE_BIN || '';
const nodeModules = process.env.MATHDEMOS_NODE_MODULES ||
  (webBuild ? path.join(webBuild, 'testnode', 'node_modules') : '');
const sourceRoot = path.resolve(__dirname, '..', '..');

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (_) { /* not here */ }
  }
  return null;
}

// Why the browser tests cannot run here, or null when everything is there.
function missingPrerequisite() {
  if (!findOnPath('chromium')) return 'chromium is not installed (apt-get install chromium)';
  if (!findOnPath('python3')) return 'python3 is not installed';
  if (!webBuild) return 'no wasm build named (configure with -DMATHDEMOS_WEB_BUILD=TREE; ./test does)';
  if (!siteInputs) return `no wasm build at '${webBuild}' (tests/web/prepare.sh builds one)`;
  if (!fs.existsSync(path.join(site, 'index.html')))
    return `no web site at '${site}' (build it: cmake --build ${webBuild} --target site)`;
  if (!nodeModules || !fs.existsSync(path.join(nodeModules, 'playwright-core')))
    return `playwright-core is not installed in '${nodeModules}' (tests/web/prepare.sh installs it)`;
  if (!nativeBin || !fs.existsSync(nativeBin)) return `no native programs at '${nativeBin}'`;
  return null;
}

// For a test file: ends it as skipped (exit status 77) when something the
// browser tests need is missing here.
function skipWhereMissing() {
  const missing = missingPrerequisite();
  if (missing) {
    console.log(`SKIP: browser tests need what is missing here: ${missing}`);
    process.exit(77);
  }
}

// For a test file: the site served and a browser, started before its first
// test and ended after its last; web.server and web.browser.
function serverAndBrowser() {
  const { before, after } = require('node:test');
  const web = { server: null, browser: null };
  before(async () => {
    web.server = await startServer();
    web.browser = await launchBrowser();
  });
  after(async () => {
    if (web.browser) await web.browser.close();
    if (web.server) web.server.stop();
  });
  return web;
}

// The programs the site has a page for.
function sitePrograms() {
  return fs.readdirSync(site)
    .filter((f) => f.endsWith('.html') && f !== 'index.html')
    .map((f) => f.slice(0, -5));
}

// Serves a folder (the site by default) on 127.0.0.1; gives {url, stop,
// transfers}. By default as `python3 -m http.server` does for a class (plain
// files, their dates as Last-Modified); with `withSiteServer`, by
// web/serve.py, which sends the precompressed copies, cache headers and the
// policy, and with `logTransfers` tells what it sent: transfers() gives
// [{bytes, gzip, path}].
function startServer({ folder = site, withSiteServer = false, logTransfers = false } = {}) {
  const args = withSiteServer
    ? ['-u', path.join(sourceRoot, 'web', 'serve.py'), folder, '0', ...(logTransfers ? ['--log'] : [])]
    : ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder];
  return new Promise((resolve, reject) => {
    const server = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    let url = null;
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + seen)), 10000);
    const transfers = () => [...seen.matchAll(/^sent (\d+) (gzip|plain) (.*)$/gm)]
      .map((m) => ({ bytes: +m[1], gzip: m[2] === 'gzip', path: m[3] }));
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)|127\.0\.0\.1:(\d+)/.exec(seen);
      if (m && !url) {
        url = `http://127.0.0.1:${m[1] || m[2]}/`;
        clearTimeout(timer);
        resolve({ url, stop: () => server.kill(), transfers });
      }
    });
    server.stderr.on('data', () => {}); // its request log
    server.on('error', reject);
  });
}

// Debian's chromium, headless; `extraArgs` are more of its switches.
// Its pages wait at most WAIT_BOUND for anything (Playwright's own default is
// 30 s).
async function launchBrowser({ extraArgs = [] } = {}) {
  const { chromium } = require(path.join(nodeModules, 'playwright-core'));
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findOnPath('chromium'), headless: true, args });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(WAIT_BOUND);
    return context;
  };
  return browser;
}

// --- keys -------------------------------------------------------------------
// A run's keys are a list of tokens: a one-character token is that character,
// a longer one a key name as the browser knows it ('Enter', 'F6', 'Alt+x').
const SCRIPT_NAMES = {
  Enter: 'Enter', Escape: 'Esc', Backspace: 'Bksp', Tab: 'Tab',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
  Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
};

// The characters of `text` as tokens.
function chars(text) { return Array.from(text); }

// The same keys as a key script of the headless host.
function keyScript(tokens) {
  return tokens.map((t) => {
    if (Array.from(t).length === 1) return t === '{' ? '{{' : t;
    if (SCRIPT_NAMES[t]) return `{${SCRIPT_NAMES[t]}}`;
    if (/^F([1-9]|1[0-2])$/.test(t)) return `{${t}}`;
    const alt = /^Alt\+([a-zA-Z])$/.exec(t);
    if (alt) return `{Alt+${alt[1].toUpperCase()}}`;
    throw new Error('no key script name for ' + t);
  }).join('');
}

// --- native reference ---------------------------------------------------------
// Runs the native program under the headless host; gives its exit code,
// standard output, speaker log and the last picture dump. `tokens` may also
// be a key script's text.
function runNative(program, tokens, adapter) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-ref-'));
  try {
    const env = {};
    for (const [k, v] of Object.entries(process.env)) if (!k.startsWith('MATHDEMO_')) env[k] = v;
    Object.assign(env, {
      MATHDEMO_HOST: 'headless',
      MATHDEMO_KEYS: typeof tokens === 'string' ? tokens : keyScript(tokens),
      MATHDEMO_DUMP: path.join(dir, 'dump'),
      MATHDEMO_ADAPTER: adapter || 'vga',
    });
    const started = process.hrtime.bigint();
    const run = spawnSync(path.join(nativeBin, program), [], { env, timeout: 60000, stdio: ['ignore', 'pipe', 'pipe'] });
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    let last = 0;
    while (fs.existsSync(path.join(dir, `dump-${last + 1}.png`))) last += 1;
    if (last === 0) throw new Error(`${program} left no picture: ${run.stderr}`);
    const log = fs.existsSync(path.join(dir, 'dump.log')) ? fs.readFileSync(path.join(dir, 'dump.log'), 'utf8') : '';
    return {
      exitCode: run.status,
      stdout: run.stdout.toString('utf8'),
      log,
      image: decodePng(fs.readFileSync(path.join(dir, `dump-${last}.png`))),
      ms,
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The speaker events of a headless log, as the page records them.
function speakerEvents(log) {
  return log.split('\n').filter(Boolean).map((line) => line.split(' ').slice(1))
    .filter(([type]) => type !== 'delay')
    .map(([type, hz]) => (type === 'sound' ? `sound ${hz}` : type));
}

// Decodes a non-interlaced PNG into {width, height, rgb}: 8-bit RGB or RGBA,
// or a palette image of 1, 2, 4 or 8 bits a pixel (the headless dumps).
function decodePng(buffer) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!buffer.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0, depth = 8, palette = null;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      const colour = body[9], interlace = body[12];
      const indexed = colour === 3 && [1, 2, 4, 8].includes(depth);
      if (interlace !== 0 || !(indexed || (depth === 8 && (colour === 2 || colour === 6))))
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      channels = colour === 2 ? 3 : colour === 6 ? 4 : 1;
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * channels * depth) / 8);
  const step = Math.max(1, (channels * depth) / 8); // the bytes a filter looks back
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= step ? out[i - step] : 0;
      const b = prev[i];
      const c = i >= step ? prev[i - step] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error('bad PNG filter ' + filter);
      out[i] = (line[i] + predictor) & 0xff;
    }
  }
  if (channels === 3) return { width, height, rgb: pixels };
  const rgb = Buffer.alloc(width * height * 3);
  if (channels === 4) {
    for (let i = 0, j = 0; i < pixels.length; i += 4, j += 3) pixels.copy(rgb, j, i, i + 3);
    return { width, height, rgb };
  }
  if (!palette) throw new Error('a palette PNG without its palette');
  const perByte = 8 / depth, mask = (1 << depth) - 1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const byte = pixels[y * stride + Math.floor(x / perByte)];
      const index = (byte >> (8 - depth * (1 + (x % perByte)))) & mask;
      palette.copy(rgb, 3 * (y * width + x), 3 * index, 3 * index + 3);
    }
  }
  return { width, height, rgb };
}

// --- the page ---------------------------------------------------------------
async function openProgram(browser, baseUrl, program, adapter) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 860 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  const query = adapter ? `?adapter=${adapter}` : '';
  await page.goto(`${baseUrl}${program}.html${query}`);
  await waitIdle(page);
  return page;
}

function waitIdle(page, timeout = WAIT_BOUND) {
  return page.waitForFunction(() => window.mathdemo && window.mathdemo.idle(), null, { polling: 5, timeout });
}

// Presses the keys one by one, each when the program waits for it, as the
// headless host hands out its script. Playwright knows only the keys of a US
// keyboard; a character beyond them (ä, ß) is pressed through the browser's
// input protocol, as a German keyboard sends it: a keydown whose key is the letter.
async function typeKeys(page, tokens) {
  for (const t of tokens) {
    if (Array.from(t).length === 1 && t.charCodeAt(0) > 0x7e) {
      if (!page.cdp) page.cdp = await page.context().newCDPSession(page);
      for (const type of ['keyDown', 'keyUp'])
        await page.cdp.send('Input.dispatchKeyEvent', { type, key: t, text: type === 'keyDown' ? t : undefined });
    } else {
      await page.keyboard.press(t);
    }
    await waitIdle(page);
  }
}

// The canvas's own pixels (the framebuffer's resolution, not the scaled display) as RGB.
async function readCanvas(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  return { width, height, rgb: Buffer.from(base64, 'base64') };
}

// null when both pictures are the same, else what differs.
function pictureDifference(expected, actual) {
  if (expected.width !== actual.width || expected.height !== actual.height)
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  let count = 0, first = null;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (expected.rgb[i] !== actual.rgb[i] || expected.rgb[i + 1] !== actual.rgb[i + 1] ||
        expected.rgb[i + 2] !== actual.rgb[i + 2]) {
      if (first === null) first = i / 3;
      count += 1;
    }
  }
  if (count === 0) return null;
  const x = first % expected.width, y = Math.floor(first / expected.width);
  const hex = (img) => img.rgb.subarray(first * 3, first * 3 + 3).toString('hex');
  return `${count} pixels differ, the first at (${x}, ${y}): ${hex(actual)}, expected ${hex(expected)}`;
}

// Places for pages that run side by side, at most one for every two of the
// machine's processors (at least two): the pages wait mostly on the
// programs' own clocks, but more of them, beside the other browser tests
// that run meanwhile, would starve each other's frames. `take()` resolves
// once a place is free; `give()` frees it again.
function pageSlots(count = Math.max(2, Math.floor(os.availableParallelism() / 2))) {
  let free = Math.max(1, count);
  const waiting = [];
  return {
    async take() {
      if (free > 0) free -= 1;
      else await new Promise((resolve) => waiting.push(resolve));
    },
    give() {
      const next = waiting.shift();
      if (next) next();
      else free += 1;
    },
  };
}

module.exports = {
  site, zipFile, siteInputs, sourceRoot, nodeModules,
  chars, keyScript, missingPrerequisite, skipWhereMissing, serverAndBrowser, sitePrograms, startServer, launchBrowser, runNative,
  speakerEvents, decodePng, openProgram, waitIdle, typeKeys, readCanvas, pictureDifference, pageSlots,
};

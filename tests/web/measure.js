// Measures the web build: the download size of each program (its .js and
// .wasm, gzip -9), the time from page load to the first drawn frame, and a
// full scripted run of trigkurv F6 in the browser beside the native headless
// host. Not a test; run it by hand after tests/web/prepare.sh, with the same
// environment as the browser tests (see support.js):
//
//   MATHDEMOS_WEB_SITE=build/wasm/site MATHDEMOS_NATIVE_BIN=build/default/bin \
//   MATHDEMOS_NODE_MODULES=build/wasm/testnode/node_modules node tests/web/measure.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const s = require('./support');

const LOADS = +(process.env.LOADS || 5);

// The whole F6 dialogue: a full period, a second pass, new coefficients, Esc, F10.
const F6_RUN = ['Enter', 'F6', '2', 'Enter', '1', 'Enter', '3', '0', 'Enter', ...Array(400).fill(' '),
  'n', '-', '1', 'Enter', '2', 'Enter', '0', 'Enter', ...Array(200).fill(' '), 'Escape', 'F10'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const missing = s.missingPrerequisite();
  if (missing) throw new Error(missing);
  const site = process.env.MATHDEMOS_WEB_SITE;
  const server = await s.startServer();
  const browser = await s.launchBrowser();
  try {
    console.log('program      js+wasm bytes   gzip -9   first frame (median of %d loads)', LOADS);
    for (const program of s.sitePrograms().sort()) {
      const files = [`${program}.js`, `${program}.wasm`].map((f) => fs.readFileSync(path.join(site, f)));
      const raw = files.reduce((n, b) => n + b.length, 0);
      const gz = files.reduce((n, b) => n + zlib.gzipSync(b, { level: 9 }).length, 0);
      const times = [];
      for (let i = 0; i < LOADS; i++) {
        const page = await browser.newPage();
        await page.goto(`${server.url}${program}.html`);
        await page.waitForFunction(() => window.mathdemo.state.firstPaintMs !== null, null, { polling: 5 });
        times.push(await page.evaluate(() => window.mathdemo.state.firstPaintMs));
        await page.close();
      }
      console.log(`${program.padEnd(12)} ${String(raw).padStart(13)} ${String(gz).padStart(9)}   ${median(times).toFixed(0)} ms`);
    }
    const shared = ['page.js', 'style.css'].map((f) => fs.readFileSync(path.join(site, f)));
    console.log(`shared page.js + style.css: ${shared.reduce((n, b) => n + zlib.gzipSync(b, { level: 9 }).length, 0)} bytes gzip -9`);

    if (s.sitePrograms().includes('trigkurv')) {
      const native = [];
      for (let i = 0; i < LOADS; i++) native.push(s.runNative('trigkurv', F6_RUN).ms);
      const ahead = [];
      const oneByOne = [];
      for (let i = 0; i < LOADS; i++) {
        for (const mode of ['ahead', 'one by one']) {
          const page = await s.openProgram(browser, server.url, 'trigkurv');
          let ms;
          if (mode === 'ahead') {
            // All keydown events at once from inside the page: the time is the program's, not the driver's.
            const started = await page.evaluate((keys) => {
              const canvas = document.getElementById('screen');
              const t = performance.now();
              for (const key of keys) canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
              return t;
            }, F6_RUN);
            await s.waitIdle(page, 120000);
            ms = (await page.evaluate(() => window.mathdemo.state.endedMs)) - started;
          } else {
            const started = Date.now();
            await s.typeKeys(page, F6_RUN);
            ms = Date.now() - started;
          }
          const state = await page.evaluate(() => window.mathdemo.state);
          if (state.phase !== 'ended' || state.exitCode !== 0) throw new Error('trigkurv F6 run did not end with 0');
          (mode === 'ahead' ? ahead : oneByOne).push(ms);
          await page.close();
        }
      }
      console.log(`trigkurv F6, ${F6_RUN.length} keys: native headless ${median(native).toFixed(1)} ms (whole process), ` +
        `browser ${median(ahead).toFixed(0)} ms with the keys typed ahead, ${median(oneByOne)} ms pressed one by one through playwright`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

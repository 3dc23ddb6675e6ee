// Measures the web site: what a first visit transfers until the service
// worker has cached the whole site (served by web/serve.py, which sends the
// precompressed copies), the time from a page's load to its first drawn
// frame for each program (median of LOADS loads, each in a fresh browser
// context, so nothing comes from a cache), and a full scripted run of
// trigkurv F6 in the browser beside the native headless host. With
// MATHDEMOS_WEB_BEFORE=DIR (another build's site, e.g. one kept from before a
// change), the first visit and the first frames of both, side by side in the
// same run, their loads taken in turns. Not a test; run it by hand after
// tests/web/prepare.sh, with the environment of the browser tests (see
// support.js):
//
//   MATHDEMOS_WEB_BUILD=$PWD/build/wasm MATHDEMOS_NATIVE_BIN=$PWD/build/default/bin \
//   MATHDEMOS_WEB_BEFORE=/tmp/old-site node tests/web/measure.js
'use strict';

const s = require('./support');

const LOADS = +(process.env.LOADS || 5);
const before = process.env.MATHDEMOS_WEB_BEFORE || '';

// The whole F6 dialogue: a full period, a second pass, new coefficients, Esc, F10.
const F6_RUN = ['Enter', 'F6', '2', 'Enter', '1', 'Enter', '3', '0', 'Enter', ...Array(400).fill(' '),
  'n', '-', '1', 'Enter', '2', 'Enter', '0', 'Enter', ...Array(200).fill(' '), 'Escape', 'F10'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A first visit to `program`'s page: the bytes the server sent until the
// worker controls the page and holds the site, and the files it cached.
async function firstVisit(browser, server, program) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${server.url}${program}.html`);
    await page.waitForFunction(() => window.mathdemo && window.mathdemo.state.firstFrameMs !== null);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cached = await page.evaluate(async () => {
      let files = 0;
      for (const name of await caches.keys()) files += (await (await caches.open(name)).keys()).length;
      return files;
    });
    const sent = server.transfers();
    return { bytes: sent.reduce((n, t) => n + t.bytes, 0), responses: sent.length, cached };
  } finally {
    await context.close();
  }
}

async function firstFrame(browser, server, program) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${server.url}${program}.html`);
    await page.waitForFunction(() => window.mathdemo.state.firstPaintMs !== null, null, { polling: 5 });
    return await page.evaluate(() => window.mathdemo.state.firstPaintMs);
  } finally {
    await context.close();
  }
}

async function main() {
  const missing = s.missingPrerequisite();
  if (missing) throw new Error(missing);
  const browser = await s.launchBrowser();
  const sites = [['this build', s.site], ...(before ? [['before', before]] : [])];
  try {
    const programs = s.sitePrograms().sort();
    console.log('first visit until the site is cached (web/serve.py):');
    for (const [name, folder] of sites) {
      const server = await s.startServer({ folder, withSiteServer: true, logTransfers: true });
      const visit = await firstVisit(browser, server, 'trigkurv');
      server.stop();
      console.log(`  ${name.padEnd(10)} ${visit.bytes} bytes in ${visit.responses} responses, ${visit.cached} files cached`);
    }
    const servers = [];
    for (const [name, folder] of sites) servers.push([name, await s.startServer({ folder, withSiteServer: true })]);
    console.log(`first drawn frame after the page's load, ms (median of ${LOADS} loads, no cache):`);
    console.log('  program     ' + servers.map(([name]) => name.padStart(11)).join(''));
    for (const program of programs) {
      const times = servers.map(() => []);
      for (let i = 0; i < LOADS; i++)
        for (const [k, [, server]] of servers.entries()) times[k].push(await firstFrame(browser, server, program));
      console.log(`  ${program.padEnd(11)} ${times.map((t) => median(t).toFixed(0).padStart(11)).join('')}`);
    }
    for (const [, server] of servers) server.stop();

    if (programs.includes('trigkurv')) {
      const server = await s.startServer();
      const native = [];
      for (let i = 0; i < LOADS; i++) native.push(s.runNative('trigkurv', F6_RUN).ms);
      const ahead = [];
      for (let i = 0; i < LOADS; i++) {
        const page = await s.openProgram(browser, server.url, 'trigkurv');
        // All keydown events at once from inside the page: the time is the program's, not the driver's.
        const started = await page.evaluate((keys) => {
          const canvas = document.getElementById('screen');
          const t = performance.now();
          for (const key of keys) canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
          return t;
        }, F6_RUN);
        await s.waitIdle(page, 120000);
        const state = await page.evaluate(() => window.mathdemo.state);
        if (state.phase !== 'ended' || state.exitCode !== 0) throw new Error('trigkurv F6 run did not end with 0');
        ahead.push(state.endedMs - started);
        await page.close();
      }
      server.stop();
      console.log(`trigkurv F6, ${F6_RUN.length} keys: native headless ${median(native).toFixed(1)} ms (whole process), ` +
        `browser ${median(ahead).toFixed(0)} ms with the keys typed ahead`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

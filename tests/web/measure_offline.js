// Measures how fast a program page shows its first frame when the site is
// kept offline: served over http (the peer), from the service worker's cache
// with the network gone, and opened from the file system (the module embedded
// in base64), each the median of LOADS loads, as ratios against http. Not a
// test; run it by hand after tests/web/prepare.sh, with the environment of the
// browser tests (see support.js):
//
//   MATHDEMOS_WEB_BUILD=$PWD/build/wasm MATHDEMOS_NATIVE_BIN=$PWD/build/default/bin \
//   node tests/web/measure_offline.js
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const s = require('./support');

const LOADS = +(process.env.LOADS || 7);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The time from navigation to the first drawn frame, in ms.
async function firstFrame(context, url) {
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.mathdemo && window.mathdemo.state.firstFrameMs !== null);
    return await page.evaluate(() => window.mathdemo.state.firstFrameMs);
  } finally {
    await page.close();
  }
}

async function main() {
  const missing = s.missingPrerequisite();
  if (missing) throw new Error(missing);
  const { site } = s;
  const server = await s.startServer();
  const browser = await s.launchBrowser();
  try {
    const online = await browser.newContext();
    const cached = await browser.newContext();
    const files = await browser.newContext();
    const first = await cached.newPage();
    await first.goto(server.url);
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.close();
    const programs = s.sitePrograms().sort();
    const times = { http: {}, cache: {}, file: {} };
    for (const p of programs) {
      times.http[p] = [];
      for (let i = 0; i < LOADS; i++) times.http[p].push(await firstFrame(online, `${server.url}${p}.html`));
      times.file[p] = [];
      for (let i = 0; i < LOADS; i++)
        times.file[p].push(await firstFrame(files, pathToFileURL(path.join(site, `${p}.html`)).href));
    }
    server.stop();
    await cached.setOffline(true);
    for (const p of programs) {
      times.cache[p] = [];
      for (let i = 0; i < LOADS; i++) times.cache[p].push(await firstFrame(cached, `${server.url}${p}.html`));
    }
    console.log('program      http ms   offline cache / http   file:// / http   (medians of %d loads)', LOADS);
    for (const p of programs) {
      const http = median(times.http[p]);
      console.log(`${p.padEnd(12)} ${http.toFixed(0).padStart(7)}   ${(median(times.cache[p]) / http).toFixed(2).padStart(20)}` +
        `   ${(median(times.file[p]) / http).toFixed(2).padStart(14)}`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });

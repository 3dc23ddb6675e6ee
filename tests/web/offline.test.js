// The site a school keeps (browser tests, run by CTest as web_offline):
// - offline: one visit over http lets the service worker cache the whole site;
//   then, with the browser offline and the server gone, the index and every
//   program page load again and each program runs, its canvas equal to the
//   native headless picture for the same keys;
// - from files: mathdemos-site.zip unpacked into a folder, index.html opened
//   from it (file://, no server) links every program, and each program page
//   runs from there with the same canvas as the native program;
// - the web app manifest: German, with icons that are in the site.
// Exits with 77 (skipped) when the browser, the site or playwright-core is missing.
'use strict';

const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const s = require('./support');

s.skipWhereMissing();

const { site, zipFile: zip } = s;
const programs = s.sitePrograms().sort();

// A short run of each program: the keys, typed when it waits for them.
const RUNS = {
  countloop: ['0', 'Enter', '1', 'Enter', '0', '.', '1', 'Enter'],
  pistab: [],
  piunstab: [],
  trigkurv: ['Enter'],
  linode: ['x', '0', 'Enter', '1', 'Enter'],
  probnet: [],
  sampleval: [],
  testcard: [],
};

let browser;
before(async () => { browser = await s.launchBrowser(); });
after(async () => { if (browser) await browser.close(); });

// Opens a program page in `context`, types its keys and compares the canvas
// with the native program's last picture. The programs run side by side, as
// many at a time as there are processors: they wait on their own clocks.
const slots = s.pageSlots();

async function runsLikeNative(context, url, program) {
  await slots.take();
  try {
    await runLikeNative(context, url, program);
  } finally {
    slots.give();
  }
}

async function runLikeNative(context, url, program) {
  const keys = RUNS[program] || [];
  const native = s.runNative(program, keys);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(url);
    await s.waitIdle(page);
    await s.typeKeys(page, keys);
    const state = await page.evaluate(() => window.mathdemo.state);
    assert.notEqual(state.phase, 'failed', `${program}: ${state.message}`);
    assert.equal(s.pictureDifference(native.image, await s.readCanvas(page)), null, `${program}: the canvas`);
    assert.deepEqual(errors, [], `${program}: page errors`);
  } finally {
    await page.close();
  }
}

// The cases run side by side: they wait on the programs' own clocks.
describe('the site a school keeps', { concurrency: true }, () => {
  test('after one visit the site works with no network', async () => {
    const server = await s.startServer();
    const context = await browser.newContext({ viewport: { width: 1024, height: 860 } });
    let serverStopped = false;
    try {
      const page = await context.newPage();
      await page.goto(server.url);
      // The worker is active once its installation has cached every file.
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cached = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith('mathdemos '));
        const cache = await caches.open(names[0]);
        return { names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
      });
      assert.equal(cached.names.length, 1, 'one cache of the site');
      const expected = fs.readdirSync(site, { recursive: true })
        .filter((f) => fs.statSync(path.join(site, f)).isFile() && f !== 'sw.js' && !f.endsWith('.wasm.js') &&
          !f.endsWith('.gz') && !f.startsWith('.ht') && !f.startsWith('servers'))
        .map((f) => '/' + f.split(path.sep).join('/'));
      assert.deepEqual(cached.urls.filter((u) => u !== '/').sort(), expected.sort(),
        'every page, script, module, style and icon, but the module embedded for files, the compressed copies ' +
        'and the servers\' settings');

      server.stop();
      serverStopped = true;
      await context.setOffline(true);
      await page.reload();
      assert.equal(await page.title(), 'Mathematik-Demonstrationen');
      assert.equal((await page.$$('ul.programs a')).length, programs.filter((p) => p !== 'testcard').length);
      await Promise.all(programs.map((program) => runsLikeNative(context, `${server.url}${program}.html`, program)));
      // A page's settings are kept in its address, and the cache still answers.
      const ega = await context.newPage();
      await ega.goto(`${server.url}testcard.html?adapter=ega`);
      await s.waitIdle(ega);
      const canvas = await s.readCanvas(ega);
      assert.deepEqual([canvas.width, canvas.height], [640, 350], 'testcard on EGA, offline');
      await ega.close();
    } finally {
      await context.close();
      if (!serverStopped) server.stop();
    }
  });

  test('from the zip, unpacked into a folder, every program runs from file://', { skip: !fs.existsSync(zip) && `no ${zip} (cmake --build --preset wasm --target site_zip)` }, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'site-zip-'));
    const context = await browser.newContext({ viewport: { width: 1024, height: 860 } });
    try {
      const unzip = spawnSync('python3', ['-m', 'zipfile', '-e', zip, dir], { encoding: 'utf8' });
      assert.equal(unzip.status, 0, unzip.stderr);
      const folder = path.join(dir, 'mathdemos');
      assert.ok(fs.existsSync(path.join(folder, 'index.html')), 'the zip holds the site in mathdemos/');
      const index = await context.newPage();
      await index.goto(pathToFileURL(path.join(folder, 'index.html')).href);
      assert.equal(await index.title(), 'Mathematik-Demonstrationen');
      const links = await index.$$eval('a[href$=".html"]', (as) => as.map((a) => a.href));
      const urls = programs.map((program) => pathToFileURL(path.join(folder, `${program}.html`)).href);
      programs.forEach((program, i) => assert.ok(links.includes(urls[i]), `the index links ${program}`));
      await Promise.all(programs.map((program, i) => runsLikeNative(context, urls[i], program)));
      await index.close();
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('the web app manifest: German, standalone, with icons the site has', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'mathdemos.webmanifest'), 'utf8'));
    assert.equal(manifest.lang, 'de');
    assert.equal(manifest.name, 'Mathematik-Demonstrationen');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, 'index.html');
    const sizes = manifest.icons.map((i) => i.sizes);
    for (const size of ['192x192', '512x512', 'any']) assert.ok(sizes.includes(size), `an icon of ${size}`);
    for (const icon of manifest.icons) assert.ok(fs.existsSync(path.join(site, icon.src)), icon.src);
    const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    assert.match(index, /<link rel="manifest" href="mathdemos.webmanifest">/);
  });
});

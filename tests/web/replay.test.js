// Prepared demonstrations on the page: a run typed on the page is saved as
// PROGRAM.keys and copied as a link; the native headless replay of the file
// and the page opened from the link show the same pixels (countloop, and
// trigkurv's F6 with chosen coefficients), as a natively made recording's
// link does; a link that asks for the
// step-by-step replay shows its mark and lets one recorded key come a press
// of F12; a malformed link shows why and starts nothing; a .keys file
// dropped onto the page replays it.
//
// Run by CTest (tests/web/CMakeLists.txt); exits with 77 (skipped) when the
// browser, the site or playwright-core is missing.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const zlib = require('node:zlib');
const s = require('./support');

s.skipWhereMissing();

const { chars } = s;
const programs = new Set(s.sitePrograms());
const web = s.serverAndBrowser();

// Waits until a replay that came with the page has run to its end and the
// program waits for the class's keys.
function waitReplayed(page) {
  return page.waitForFunction(() => window.mathdemoReplay.state.played && window.mathdemo.idle(), null,
    { polling: 10, timeout: 60000 });
}

async function openLink(link) {
  const page = await web.browser.newPage({ viewport: { width: 1024, height: 860 } });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(link);
  return page;
}

// Types the keys on the page, then saves the recording and copies the link.
async function recordOnPage(program, tokens) {
  const page = await s.openProgram(web.browser, web.server.url, program);
  try {
    await s.typeKeys(page, tokens);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#replay-save')]);
    assert.equal(download.suggestedFilename(), `${program}.keys`);
    const script = fs.readFileSync(await download.path(), 'utf8');
    await page.click('#replay-copy');
    await page.waitForFunction(() => document.getElementById('replay-link').value !== '');
    const link = await page.inputValue('#replay-link');
    assert.deepEqual(page.errors, []);
    return { script, link };
  } finally {
    await page.close();
  }
}

const CASES = [
  { program: 'countloop', keys: [...chars('0'), 'Enter', ...chars('1'), 'Enter', ...chars('0.1'), 'Enter'],
    why: 'countloop\'s first page' },
  { program: 'trigkurv',
    keys: ['Enter', 'F6', '2', 'Enter', '1', 'Enter', '3', '0', 'Enter', ...Array(40).fill(' ')],
    why: 'trigkurv\'s F6 with a = 2, b = 1, c = 30, drawn part of the way' },
];

for (const c of CASES) {
  test(`${c.why}: the link shows what the headless replay of the saved file dumps`,
    { skip: !programs.has(c.program) && `the site has no ${c.program}` }, async () => {
      const { script, link } = await recordOnPage(c.program, c.keys);
      assert.match(script, /^\{Adapter vga\}\n\{Wait \d+\}/, 'the adapter, then the keys with their waits');
      assert.match(link, new RegExp(`/${c.program}\\.html#keys=[zt][A-Za-z0-9_-]+$`), 'URL-safe');
      assert.ok(link.length < 80 + script.length, `compact: ${link.length} characters for ${script.length}`);
      const native = s.runNative(c.program, script);
      assert.equal(native.exitCode, 124, 'the file replays to the same wait');
      const page = await openLink(link);
      try {
        await waitReplayed(page);
        assert.equal(s.pictureDifference(native.image, await s.readCanvas(page)), null);
        assert.equal(await page.isVisible('#replay-mark'), false, 'the replay is over');
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
}

// A recording made in a window or on a terminal (a .keys file) as a link,
// encoded here as the page encodes one.
test('a recording made natively, as a link, shows what its headless replay dumps',
  { skip: !programs.has('trigkurv') && 'the site has no trigkurv' }, async () => {
    const script = '{Adapter vga}\n{Wait 400}x{Wait 300}{F6}{Wait 900}2{Wait 150}{Enter}\n{Wait 700}1{Enter}\n' +
      '{Wait 500}3{Wait 90}0{Wait 80}{Enter}\n' + '{Wait 60}{Space}'.repeat(30);
    const native = s.runNative('trigkurv', script);
    assert.equal(native.exitCode, 124);
    const link = `${web.server.url}trigkurv.html#keys=z${zlib.deflateRawSync(Buffer.from(script)).toString('base64url')}`;
    const page = await openLink(link);
    try {
      await waitReplayed(page);
      assert.equal(s.pictureDifference(native.image, await s.readCanvas(page)), null);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

test('a link asks for the step-by-step replay: one recorded key a press of F12',
  { skip: !programs.has('countloop') && 'the site has no countloop' }, async () => {
    const { link } = await recordOnPage('countloop', ['0', 'Enter', '7', 'Enter']);
    const page = await openLink(link.replace('#keys=', '#replay=step&keys='));
    const recorded = () => page.evaluate(() => {
      const length = Module._mathdemo_recording_length();
      const at = Module._mathdemo_recording_data();
      return new TextDecoder().decode(Module.HEAPU8.slice(at, at + length)).replace(/\{Wait \d+\}/g, '');
    });
    try {
      await s.waitIdle(page);
      assert.match(await page.textContent('#replay-mark'), /Schritt für Schritt/);
      assert.equal(await recorded(), '{Adapter vga}\n', 'no key without F12');
      const steps = ['0', '0{Enter}\n', '0{Enter}\n7', '0{Enter}\n7{Enter}\n'];
      for (const step of steps) {
        await page.keyboard.press('F12');
        await s.waitIdle(page);
        assert.equal(await recorded(), '{Adapter vga}\n' + step);
      }
      assert.equal(await page.isVisible('#replay-mark'), false, 'the last key ends the replay');
      await s.typeKeys(page, ['1', 'Enter']);
      assert.match(await recorded(), /7\{Enter\}\n1\{Enter\}\n$/, 'the keyboard is the class\'s again');
    } finally {
      await page.close();
    }
  });

test('a malformed link shows why and starts nothing', { skip: !programs.has('countloop') && 'no countloop' },
  async () => {
    const plain = (text) => 't' + Buffer.from(text, 'utf8').toString('base64url');
    const cases = [
      { fragment: 'keys=' + plain('0{Entr}'), status: /Stelle \d+: die Taste 'Entr' gibt es nicht/, why: 'no such key' },
      { fragment: 'keys=' + plain('{Adapter mda}x'), status: /Stelle 10: den Adapter 'mda'/, why: 'no such adapter' },
      { fragment: 'keys=z%%%', status: /Der Link ist beschädigt/, why: 'not base64url' },
      { fragment: 'keys=zAAAA', status: /Der Link ist beschädigt, .*\(er lässt sich nicht entpacken\)/,
        why: 'not deflated' },
      { fragment: 'keys=tA', status: /\(kein gültiges Base64\)/, why: 'a base64 of no whole byte' },
      { fragment: 'keys=t' + Buffer.from([0xff, 0xfe]).toString('base64url'), status: /\(kein UTF-8-Text\)/,
        why: 'not UTF-8' },
      { fragment: 'keys=z' + zlib.deflateRawSync(Buffer.alloc(5 << 20, 'x')).toString('base64url'),
        status: /länger als 4 MiB/, why: 'too long once unpacked' },
    ];
    for (const c of cases) {
      const page = await openLink(`${web.server.url}countloop.html#${c.fragment}`);
      try {
        await page.waitForSelector('#end:not([hidden])');
        assert.match(await page.textContent('#end-status'), c.status, c.why);
        const phase = await page.evaluate(() => window.mathdemo.state.phase);
        assert.notEqual(phase, 'running', `${c.why}: nothing runs`);
        assert.equal(await page.evaluate(() => window.mathdemo.state.frames), 0, `${c.why}: nothing was shown`);
      } finally {
        await page.close();
      }
    }
  });

test('a .keys file dropped onto the page replays it', { skip: !programs.has('countloop') && 'no countloop' },
  async () => {
    const script = '{Adapter vga}\n{Wait 300}0{Enter}1{Enter}{Wait 200}0.1{Enter}';
    const native = s.runNative('countloop', script);
    const page = await s.openProgram(web.browser, web.server.url, 'countloop');
    try {
      await Promise.all([
        page.waitForNavigation(),
        page.evaluate((text) => {
          const data = new DataTransfer();
          data.items.add(new File([text], 'countloop.keys', { type: 'text/plain' }));
          document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        }, script),
      ]);
      await waitReplayed(page);
      assert.equal(await page.evaluate(() => window.mathdemoReplay.state.source), 'file');
      assert.equal(s.pictureDifference(native.image, await s.readCanvas(page)), null);
    } finally {
      await page.close();
    }
  });

// The web build in a real browser: every program's page is given the keys of a
// case and its canvas must equal, pixel for pixel, the picture the native
// headless host dumps for the same keys; the speaker events, the standard
// output and the end of the run must agree as well. Then the page itself: the
// index, the end state, a runtime error, the keys the page takes from the
// browser, a wrong adapter setting, and the buttons that save and print the
// screen (downloads, print media).
//
// Run by CTest (tests/web/CMakeLists.txt); exits with 77 (skipped) when the
// browser, the site or playwright-core is missing.
'use strict';

const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const s = require('./support');

s.skipWhereMissing();

const { chars } = s;
const programs = new Set(s.sitePrograms());
const web = s.serverAndBrowser();

const countloopParameters = (start, end, step) =>
  [...chars(start), 'Enter', ...chars(end), 'Enter', ...chars(step), 'Enter'];

const CASES = [
  { program: 'countloop', keys: countloopParameters('0', '1', '0.1'), why: 'text mode, the first page of tenth steps' },
  { program: 'countloop', keys: [...countloopParameters('0', '1', '0.1'), 'Escape'], why: 'Esc at the page break ends with 0' },
  { program: 'countloop', keys: ['0', 'Enter', '1', 'Enter', 'ä', 'ß', 'Ü'], why: 'German letters echoed as CP437 glyphs' },
  { program: 'countloop', keys: ['x', 'Enter', '0', 'Enter'], why: 'a bad entry is erased with the bell' },
  { program: 'countloop', keys: [...chars('0,5'), 'Backspace', 'Backspace', ...chars('.5'), 'Enter', 'F1', 'Alt+x', 'ArrowUp'],
    why: 'Backspace edits the line, extended keys are no characters' },
  { program: 'countloop', keys: countloopParameters('1E38', '1', '1E38'), why: 'runtime error 205 on the screen and the output' },
  { program: 'pistab', keys: [], why: 'the stable table, waiting for Esc' },
  { program: 'pistab', keys: ['Enter', 'Escape'], why: 'only Esc ends it' },
  { program: 'piunstab', keys: ['Escape'], why: 'the unstable table' },
  { program: 'probnet', keys: [], why: 'the probability paper, drawn with delays' },
  { program: 'probnet', adapter: 'herc', keys: [], why: 'the paper on Hercules, 720x348' },
  { program: 'probnet', adapter: 'none', keys: [], why: 'no graphics: a line on the output, exit code 1' },
  { program: 'sampleval', keys: [], why: 'the evaluation worksheet' },
  { program: 'trigkurv', keys: ['Enter'], why: 'the menu in text mode, box characters' },
  { program: 'trigkurv', keys: ['Enter', 'F6', '2', 'Enter', '1', 'Enter', '3', '0', 'Enter', ...Array(380).fill(' ')],
    why: 'F6: a full period and the next pass in the next colour' },
  { program: 'trigkurv', keys: ['Enter', 'F6', '0', 'Enter', '1', 'Enter', '0', 'Enter'], why: 'a = 0 is refused' },
  { program: 'trigkurv', keys: ['Enter', 'F6', '1', 'Enter', '1', 'Enter', '0', 'Enter', ' ', 'Escape', 'F10'],
    why: 'Esc back to the menu, F10 ends with 0' },
  { program: 'trigkurv', adapter: 'ega', keys: ['Enter', 'F6', 'Enter'], why: 'no VGA: the error box, exit code 1' },
  { program: 'linode', keys: ['x', '0', 'Enter', '1', 'Enter'], why: 'the direction field and y = e^x' },
  { program: 'linode', keys: ['x', '4', 'Enter', '0', 'Enter', '-', '2', 'Enter'], why: 'sin and cos in the extended format' },
  { program: 'linode', adapter: 'cga', keys: ['x', '3', 'Enter', '1', 'Enter', 'Escape', 'Escape'], why: 'CGA, to the end' },
  { program: 'testcard', keys: [], why: 'VGA 640x480, every drawing operation' },
  { program: 'testcard', adapter: 'ega', keys: [], why: 'EGA 640x350' },
  { program: 'testcard', adapter: 'herc', keys: [], why: 'Hercules 720x348, monochrome' },
  { program: 'testcard', adapter: 'cga', keys: ['Enter'], why: 'CGA 640x200, monochrome, to the end' },
];

// The pages run side by side: most of their time is the programs' own delays.
describe('each case: the canvas equals the headless dump', { concurrency: 4 }, () => {
  for (const c of CASES) {
    const name = `${c.program}${c.adapter ? ' ' + c.adapter : ''}: ${c.why}`;
    test(name, { skip: !programs.has(c.program) && `the site has no ${c.program}` }, async () => {
      const native = s.runNative(c.program, c.keys, c.adapter);
      const page = await s.openProgram(web.browser, web.server.url, c.program, c.adapter);
      try {
        await s.typeKeys(page, c.keys);
        const difference = s.pictureDifference(native.image, await s.readCanvas(page));
        assert.equal(difference, null, 'the canvas shows what the headless host dumps');
        const state = await page.evaluate(() => window.mathdemo.state);
        assert.deepEqual(state.events.map((e) => (e.type === 'sound' ? `sound ${e.hz}` : e.type)),
          s.speakerEvents(native.log), 'speaker events');
        assert.equal(state.output, native.stdout, 'standard output');
        if (native.exitCode === 124) {
          assert.equal(state.phase, 'running', 'still waits for a key');
        } else {
          assert.equal(state.phase, 'ended');
          assert.equal(state.exitCode, native.exitCode, 'exit code');
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }
});

test('the index lists every program page, in German, and each link works', async () => {
  const page = await web.browser.newPage();
  try {
    await page.goto(web.server.url);
    assert.equal(await page.getAttribute('html', 'lang'), 'de');
    const links = await page.$$eval('ul.programs a', (as) => as.map((a) => ({ href: a.getAttribute('href'), text: a.textContent })));
    const linked = links.map((l) => l.href.replace(/\.html$/, ''));
    const pages = [...programs].filter((p) => p !== 'testcard').sort();
    assert.deepEqual([...linked].sort(), pages);
    for (const l of links) {
      const item = await page.textContent(`ul.programs li:has(a[href="${l.href}"])`);
      assert.match(item, new RegExp(`^${l.text} – \\S.{20,}`), 'one line on what it shows');
      const response = await page.request.get(web.server.url + l.href);
      assert.equal(response.status(), 200, l.href);
    }
  } finally {
    await page.close();
  }
});

test('the end of a run is shown below the screen', { skip: !programs.has('countloop') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'countloop');
  try {
    assert.equal(await page.isVisible('#end'), false, 'no end state while it runs');
    await s.typeKeys(page, [...countloopParameters('0', '1', '0.1'), 'Escape']);
    assert.equal(await page.textContent('#end-status'), 'Programm beendet – Exit-Code 0');
    assert.equal(await page.isVisible('#end-message'), false, 'no message after a normal end');
    assert.equal(await page.isVisible('#output'), false, 'nothing on the standard output');
  } finally {
    await page.close();
  }
});

test('a runtime error shows its message and exit code', { skip: !programs.has('countloop') }, async () => {
  const keys = countloopParameters('1E38', '1', '1E38');
  const native = s.runNative('countloop', keys);
  assert.equal(native.exitCode, 205);
  const page = await s.openProgram(web.browser, web.server.url, 'countloop');
  try {
    await s.typeKeys(page, keys);
    assert.equal(await page.textContent('#end-status'), 'Programm beendet – Exit-Code 205');
    const message = await page.textContent('#end-message');
    assert.match(message, /^Runtime error 205 at [0-9A-F]{4}:[0-9A-F]{4}\.$/);
    assert.equal(message + '\n', native.stdout, 'the same line as the native program');
    assert.equal(await page.textContent('#output-text'), native.stdout, 'the standard output on the page');
    assert.equal(await page.isVisible('#cursor'), false, 'no cursor after the end');
  } finally {
    await page.close();
  }
});

test('the program takes its keys from the browser while it has focus', { skip: !programs.has('countloop') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'countloop');
  try {
    await page.evaluate(() => {
      window.pageLoads = (window.pageLoads || 0) + 1;
      window.seen = [];
      window.addEventListener('keydown', (e) => window.seen.push([e.key, e.defaultPrevented]));
    });
    const browserKeys = ['F5', 'F1', 'F12', 'Tab', 'Alt+d', 'Backspace', 'ArrowDown', 'PageUp', 'Space', '7'];
    await s.typeKeys(page, browserKeys);
    const seen = await page.evaluate(() => window.seen);
    assert.deepEqual(seen.filter(([, prevented]) => !prevented), [], 'every key went to the program alone');
    assert.equal(await page.evaluate(() => window.pageLoads), 1, 'F5 did not reload the page');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab did not move the focus');
    // After the end the keys are the browser's again.
    await s.typeKeys(page, ['Backspace', 'Backspace', '0', 'Enter', '1', 'Enter', '1', 'Enter', 'Enter']);
    assert.equal(await page.evaluate(() => window.mathdemo.state.phase), 'ended');
    await page.evaluate(() => { window.seen = []; });
    await page.keyboard.press('Tab');
    assert.deepEqual(await page.evaluate(() => window.seen), [['Tab', false]]);
  } finally {
    await page.close();
  }
});

// Firefox opens its menu bar when Alt is released alone; the page prevents
// that on the way up as on the way down, while the program runs.
test('Alt is kept from the browser on key down and key up', { skip: !programs.has('trigkurv') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'trigkurv');
  try {
    await page.evaluate(() => {
      window.altEvents = [];
      for (const type of ['keydown', 'keyup'])
        window.addEventListener(type, (e) => { if (e.key === 'Alt') window.altEvents.push([e.type, e.defaultPrevented]); });
    });
    await page.keyboard.press('Alt');
    assert.deepEqual(await page.evaluate(() => window.altEvents), [['keydown', true], ['keyup', true]]);
    await page.keyboard.down('Alt');
    await page.keyboard.press('x');
    await page.keyboard.up('Alt');
    assert.deepEqual((await page.evaluate(() => window.altEvents)).slice(2), [['keydown', true], ['keyup', true]],
      'also after Alt+letter');
  } finally {
    await page.close();
  }
});

test('an unknown adapter in the address stops the program with a message, and a new start drops it', { skip: !programs.has('countloop') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'countloop', 'ibm8514');
  try {
    assert.equal(await page.textContent('#end-status'), 'Programm beendet – Exit-Code 2');
    assert.equal(await page.textContent('#end-message'),
      "adapter: 'ibm8514' gibt es nicht (erlaubt: vga, ega, herc, cga, none)");
    assert.equal(await page.getAttribute('#restart', 'href'), 'countloop.html', '"Neu starten" without the bad setting');
    assert.equal(await page.isDisabled('#print'), true, 'nothing to print before a first screen');
    await Promise.all([page.waitForNavigation(), page.click('#restart')]);
    await s.waitIdle(page);
    assert.equal(await page.evaluate(() => window.mathdemo.state.phase), 'running', 'the new start runs');
  } finally {
    await page.close();
  }
});

test('adapter names in any case: ?adapter=EGA runs on EGA and marks it', { skip: !programs.has('testcard') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'testcard', 'EGA');
  try {
    assert.equal(await page.evaluate(() => window.mathdemo.state.phase), 'running');
    const canvas = await s.readCanvas(page);
    assert.deepEqual([canvas.width, canvas.height], [640, 350], 'the EGA screen');
    assert.deepEqual(await page.$$eval('nav.adapter a[aria-current]', (as) => as.map((a) => a.textContent)), ['EGA']);
    assert.equal(await page.getAttribute('#restart', 'href'), 'testcard.html?adapter=EGA', 'a new start keeps it');
  } finally {
    await page.close();
  }
});

test('after the end the program\'s keys scroll nothing', { skip: !programs.has('countloop') }, async () => {
  const page = await web.browser.newPage({ viewport: { width: 1024, height: 600 } });
  try {
    await page.goto(`${web.server.url}countloop.html`);
    await s.waitIdle(page);
    await s.typeKeys(page, [...countloopParameters('0', '1', '0.1'), 'Escape']);
    assert.equal(await page.evaluate(() => window.mathdemo.state.phase), 'ended');
    const scrollable = await page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight);
    assert.ok(scrollable, 'the page is longer than the window');
    for (const key of ['Space', 'PageDown', 'ArrowDown', 'End']) await page.keyboard.press(key);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
  } finally {
    await page.close();
  }
});

// --- the buttons under the screen ---------------------------------------------
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// pdfinfo's page count of a PDF file, and whether its first page is A4 in
// landscape (841.89 x 595.28 points; Chromium rounds a little otherwise).
function pdfPages(file) {
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const [, width, height] = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info);
  return {
    pages: Number(/^Pages:\s+(\d+)/m.exec(info)[1]),
    a4Landscape: Math.abs(width - 841.89) < 0.5 && Math.abs(height - 595.28) < 0.5,
  };
}

// The share of pixels of a PDF's first page (rendered by pdftoppm without
// anti-aliasing) that are white paper or black ink.
function paperAndInk(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-pdf-'));
  try {
    execFileSync('pdftoppm', ['-png', '-r', '40', '-aa', 'no', '-aaVector', 'no', '-f', '1', '-l', '1', file,
      path.join(dir, 'page')]);
    const png = fs.readdirSync(dir).find((f) => f.endsWith('.png'));
    const image = s.decodePng(fs.readFileSync(path.join(dir, png)));
    let white = 0, black = 0;
    for (let i = 0; i < image.rgb.length; i += 3) {
      const sum = image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2];
      if (sum === 765) white += 1;
      else if (sum < 3 * 64) black += 1;
    }
    const count = image.rgb.length / 3;
    return { white: white / count, black: black / count };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function saveThrough(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'web-save-')), download.suggestedFilename());
  await download.saveAs(file);
  return { name: download.suggestedFilename(), file };
}

test('the buttons save the screen as PNG and PDF and print it alone', { skip: !programs.has('sampleval') }, async () => {
  const native = s.runNative('sampleval', []);
  const page = await s.openProgram(web.browser, web.server.url, 'sampleval');
  const files = [];
  try {
    assert.deepEqual(await page.$$eval('.save-bar button', (bs) => bs.map((b) => [b.textContent, b.disabled])),
      [['Bild speichern', false], ['Als PDF speichern', false], ['Drucken', false]]);

    const png = await saveThrough(page, '#save-png');
    files.push(png.file);
    assert.match(png.name, /^sampleval-\d{8}-\d{6}\.png$/);
    assert.equal(s.pictureDifference(native.image, s.decodePng(fs.readFileSync(png.file))), null,
      'the PNG is the screen as the headless host dumps it');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys go back to the program');

    const pdf = await saveThrough(page, '#save-pdf');
    files.push(pdf.file);
    assert.match(pdf.name, /^sampleval-\d{8}-\d{6}\.pdf$/);
    assert.deepEqual(pdfPages(pdf.file), { pages: 1, a4Landscape: true }, 'one A4 page in landscape');
    const inked = paperAndInk(pdf.file);
    assert.ok(inked.white + inked.black > 0.97 && inked.black > 0.02, `black on white: ${JSON.stringify(inked)}`);

    // Printing: the browser's dialog shows the print sheet alone.
    await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
    await page.click('#print');
    assert.equal(await page.evaluate(() => window.printed), 1, 'the print dialog opened');
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.isVisible('#screen'), false, 'no canvas on paper');
    assert.equal(await page.isVisible('.save-bar'), false, 'no buttons on paper');
    const box = await page.locator('#print-sheet > svg').boundingBox();
    assert.ok(box && Math.abs(box.width / box.height - 297 / 210) < 0.01, `the A4 sheet: ${JSON.stringify(box)}`);
    const printed = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'web-print-')), 'printed.pdf');
    files.push(printed);
    await page.pdf({ path: printed, preferCSSPageSize: true, printBackground: true });
    assert.deepEqual(pdfPages(printed), { pages: 1, a4Landscape: true }, 'A4 landscape, one page');
    assert.equal(execFileSync('pdftotext', [printed, '-'], { encoding: 'utf8' }).trim(), '', 'nothing but the sheet');
    const sheet = paperAndInk(printed);
    assert.ok(sheet.white + sheet.black > 0.97 && sheet.black > 0.02, `black on white: ${JSON.stringify(sheet)}`);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
    for (const f of files) fs.rmSync(path.dirname(f), { recursive: true, force: true });
  }
});

test('after the end the last screen is still saved, text as text, a text screen\'s PNG at 4:3', { skip: !programs.has('countloop') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'countloop');
  let pdf = null;
  let png = null;
  try {
    await s.typeKeys(page, countloopParameters('1E38', '1', '1E38')); // ends with a runtime error on the screen
    assert.equal(await page.evaluate(() => window.mathdemo.state.phase), 'ended');
    png = await saveThrough(page, '#save-png');
    const picture = s.decodePng(fs.readFileSync(png.file));
    assert.deepEqual([picture.width, picture.height], [640, 480], 'the text screen as shown, at 4:3');
    await page.evaluate(() => {
      const create = URL.createObjectURL;
      URL.createObjectURL = (blob) => { window.savedType = blob.type; return create(blob); };
    });
    pdf = await saveThrough(page, '#save-pdf');
    assert.equal(await page.evaluate(() => window.savedType), 'application/octet-stream',
      'a file to keep: no browser opens it in a tab of its own');
    assert.deepEqual(pdfPages(pdf.file), { pages: 1, a4Landscape: true });
    const text = execFileSync('pdftotext', ['-layout', pdf.file, '-'], { encoding: 'utf8' });
    assert.match(text, /Schrittweite: 1E38/, 'the characters of the text screen are text in the PDF');
    assert.match(text, /x = +1\.0000000000E\+38/);
    assert.match(text, /Runtime error 205 at 0001:0000\./);
    await page.evaluate(() => { window.print = () => {}; });
    await page.click('#print');
    assert.match(await page.locator('#print-sheet > svg').innerHTML(), /<text[^>]*>[^<]*Schrittweite: 1E38/,
      'the print sheet has the text screen\'s rows as text');
  } finally {
    await page.close();
    for (const saved of [pdf, png]) if (saved) fs.rmSync(path.dirname(saved.file), { recursive: true, force: true });
  }
});

test('the paper choices: a worksheet\'s header, black ink only, Ctrl+S and Ctrl+P', { skip: !programs.has('linode') }, async () => {
  const page = await s.openProgram(web.browser, web.server.url, 'linode');
  const files = [];
  try {
    await s.typeKeys(page, ['x', '2', 'Enter', '0', 'Enter', '-', '1', 'Enter', '1', 'Enter']); // a field and a solution
    assert.deepEqual(await page.$$eval('.paper-choice', (ls) => ls.map((l) => [l.textContent.trim(), l.querySelector('input').checked])),
      [['Arbeitsblatt (Titel, Name, Klasse, Datum)', false], ['Nur Schwarz', false]]);
    await page.check('#paper-handout');
    await page.check('#paper-mono');
    await page.focus('#screen');
    const pdf = await saveThrough(page, '#save-pdf');
    files.push(pdf.file);
    const text = execFileSync('pdftotext', ['-layout', pdf.file, '-'], { encoding: 'utf8' });
    assert.match(text, /Lineare Differentialgleichung/, 'the title from the catalogue');
    assert.match(text, /Name: _+ +Klasse: _+ +Datum: _+/, 'the line for name, class and date');
    assert.deepEqual(pdfPages(pdf.file), { pages: 1, a4Landscape: true }, 'on the same A4 page');
    const inked = paperAndInk(pdf.file);
    assert.ok(inked.white + inked.black > 0.999 && inked.black > 0.01, `black ink only: ${JSON.stringify(inked)}`);

    // Ctrl+S and Ctrl+P do what the buttons do, also with the screen's keyboard.
    const before = await s.readCanvas(page);
    const events = await page.evaluate(() => window.mathdemo.state.events.length);
    const [png] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    assert.match(png.suggestedFilename(), /^linode-\d{8}-\d{6}\.png$/);
    await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
    await page.keyboard.press('Control+p');
    assert.equal(await page.evaluate(() => window.printed), 1, 'Ctrl+P prints the sheet');
    assert.match(await page.locator('#print-sheet > svg').innerHTML(), /Klasse/, 'the printed sheet is the worksheet');
    await s.waitIdle(page);
    assert.equal(s.pictureDifference(before, await s.readCanvas(page)), null, 'the program got neither key');
    assert.equal(await page.evaluate(() => window.mathdemo.state.events.length), events, 'no bell either');

    // The choice stays for the next visit.
    await page.reload();
    await page.waitForFunction(() => document.querySelector('#paper-handout'));
    assert.equal(await page.isChecked('#paper-handout'), true);
    assert.equal(await page.isChecked('#paper-mono'), true);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
    for (const f of files) fs.rmSync(path.dirname(f), { recursive: true, force: true });
  }
});

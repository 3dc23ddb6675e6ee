// The page for every pupil: axe-core finds no violation of WCAG 2.1 A and
// AA (nor of 2.2's target size) on the index and on every program page,
// running and ended, on a laptop and a tablet; the keyboard alone reaches
// and uses every control and finishes every program (Shift+Tab leaves the
// screen, Tab comes back to it); the accessibility tree holds countloop's
// page as text with its announcements and trigkurv's formula with its
// coefficients; Alt+K and the button play the curve, rising then falling
// for sin x, and the program never sees the key.
//
// Run by CTest (tests/web/CMakeLists.txt); exits with 77 (skipped) when the
// browser, the site, playwright-core or axe-core is missing.
'use strict';

const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const fs = require('node:fs');
const s = require('./support');

s.skipWhereMissing();
const axePath = path.join(s.nodeModules, 'axe-core', 'axe.min.js');
if (!fs.existsSync(axePath)) {
  console.log(`SKIP: axe-core is not installed at '${axePath}' (tests/web/prepare.sh installs it)`);
  process.exit(77);
}

const programs = new Set(s.sitePrograms());
const web = s.serverAndBrowser();

// The keys that finish each program, typed when it waits for them.
const FINISH = {
  countloop: ['0', 'Enter', '1', 'Enter', '0', '.', '1', 'Enter', 'Escape'],
  pistab: ['Escape'],
  piunstab: ['Escape'],
  trigkurv: ['x', 'F10'],
  linode: ['x', 'Escape'],
  probnet: ['Enter'],
  sampleval: ['Enter'],
};
const GRAPHICS = new Set(['trigkurv', 'linode', 'probnet', 'sampleval']);
const finished = Object.keys(FINISH).filter((p) => programs.has(p));

// The cases run side by side, as many pages at a time as there are processors.
const slots = s.pageSlots();

async function open(file, { width = 1280, height = 800, touch = false } = {}) {
  await slots.take();
  let context = null;
  try {
    // The pages allow no script of others (their Content-Security-Policy); axe-core is the test's, put in past it.
    context = await web.browser.newContext({ viewport: { width, height }, hasTouch: touch, isMobile: touch,
      acceptDownloads: true, bypassCSP: true });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(`${web.server.url}${file}`);
    if (file !== 'index.html') await s.waitIdle(page);
    const opened = context;
    page.closeAll = () => opened.close().finally(() => slots.give());
    return page;
  } catch (e) {
    if (context) await context.close().catch(() => {});
    slots.give();
    throw e;
  }
}

async function axeViolations(page) {
  await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      rules: { 'target-size': { enabled: true } },
    });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
}

async function waitEnded(page) {
  await page.waitForFunction(() => window.mathdemo.state.phase === 'ended');
}

// The cases run side by side: they wait on the programs' own clocks.
describe('the page for every pupil', { concurrency: true }, () => {
  test('axe: no WCAG 2.1 A or AA violation, no target too small, on every page, running and ended', { concurrency: true }, async (t) => {
    const cases = [];
    for (const size of [{ width: 1280, height: 800 }, { width: 768, height: 1024, touch: true }]) {
      const where = `${size.width}x${size.height}`;
      cases.push(t.test(`index, ${where}`, async () => {
        const index = await open('index.html', size);
        try {
          assert.deepEqual(await axeViolations(index), [], `index, ${where}`);
        } finally {
          await index.closeAll();
        }
      }));
      for (const program of finished) {
        cases.push(t.test(`${program}, ${where}`, async () => {
          const page = await open(`${program}.html`, size);
          try {
            assert.deepEqual(await axeViolations(page), [], `${program} running, ${where}`);
            await page.focus('#screen');
            await s.typeKeys(page, FINISH[program]);
            await waitEnded(page);
            assert.deepEqual(await axeViolations(page), [], `${program} ended, ${where}`);
            assert.deepEqual(page.errors, []);
          } finally {
            await page.closeAll();
          }
        }));
      }
    }
    await Promise.all(cases);
  });

  // What has the focus: an id, or a link's text.
  function focused(page) {
    return page.evaluate(() => {
      const e = document.activeElement;
      return e.id || (e.tagName === 'A' ? `a:${e.textContent.trim()}` : e.tagName);
    });
  }

  // Counts the keys the program takes.
  function countKeys(page) {
    return page.evaluate(() => {
      window.keysToProgram = 0;
      // The module's first call of an export puts the bare function in its place.
      Module._mathdemo_key_event(0, 0, 0);
      const deliver = Module._mathdemo_key_event;
      Module._mathdemo_key_event = (...args) => {
        const taken = deliver(...args);
        if (taken) window.keysToProgram += 1;
        return taken;
      };
    });
  }

  test('the keyboard alone reaches and uses every control and finishes every program', { concurrency: true }, async (t) => {
    await Promise.all(finished.map((program) => t.test(program, async () => {
      const page = await open(`${program}.html`);
      try {
        assert.equal(await focused(page), 'screen', `${program}: the screen has the keyboard at the start`);
        await countKeys(page);
        // Shift+Tab from the screen goes back through every control before it.
        const reached = [];
        for (let i = 0; i < 20; i += 1) {
          await page.keyboard.press('Shift+Tab');
          const now = await focused(page);
          if (now === 'BODY' || reached.includes(now)) break;
          reached.push(now);
          const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
          assert.notEqual(outline, 'none', `${program}: the focus on ${now} is shown`);
        }
        const expected = ['a:← Alle Programme', 'fullscreen', 'replay-save', 'replay-copy', 'replay-step', 'save-png',
          'save-pdf', 'print', 'paper-handout', 'paper-mono'];
        if (GRAPHICS.has(program)) expected.push('a:VGA', 'a:EGA', 'a:Hercules', 'a:CGA', 'hear-curve');
        for (const control of expected) assert.ok(reached.includes(control), `${program}: ${control} in ${reached}`);
        assert.equal(reached[0], GRAPHICS.has(program) ? 'hear-curve' : 'paper-mono', `${program}: the last control first`);
        assert.equal(await page.evaluate(() => window.keysToProgram), 0, `${program}: Shift+Tab is not the program's: ${reached}`);

        // Tab comes forward to the screen again, past the last control.
        await page.focus('#save-png');
        const png = page.waitForEvent('download');
        await page.keyboard.press('Enter');
        assert.match((await png).suggestedFilename(), new RegExp(`^${program}-\\d{8}-\\d{6}\\.png$`));
        assert.equal(await focused(page), 'screen', `${program}: after saving the keyboard is the program's again`);
        await page.focus('#save-pdf');
        const pdf = page.waitForEvent('download');
        await page.keyboard.press('Space');
        assert.match((await pdf).suggestedFilename(), /\.pdf$/);
        await page.focus('#print');
        for (let i = 0; i < 5 && (await focused(page)) !== 'screen'; i += 1) await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'screen', `${program}: Tab from the controls reaches the screen`);
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'screen', `${program}: Tab on the screen stays there`);
        assert.equal(await page.evaluate(() => window.keysToProgram), 1, `${program}: Tab was the program's`);

        await s.typeKeys(page, FINISH[program]);
        await waitEnded(page);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    })));
  });

  async function screenText(page, part) {
    await page.waitForFunction((p) => {
      const view = window.mathdemoAccess.view;
      return view && (view.lines.some((l) => l.includes(p)) || view.description.includes(p));
    }, part);
    return page.locator('#screen-text').ariaSnapshot();
  }

  test('the accessibility tree holds countloop\'s page and its announcements', { skip: !programs.has('countloop') }, async () => {
    const page = await open('countloop.html');
    try {
      const start = await screenText(page, 'Anfangswert');
      assert.match(start, /Schreibmarke: Anfangswert :/, start);
      await s.typeKeys(page, ['0', 'Enter', '1', 'Enter', '0', '.', '1', 'Enter']);
      const tree = await screenText(page, '1.6000000000E+00');
      for (const value of ['0.0000000000E+00', '1.0000000000E+00', '1.6000000000E+00', 'Weiter mit ENTER, Ausstieg ESC'])
        assert.ok(tree.includes(value), `${value} in ${tree}`);
      await page.waitForFunction(() => window.mathdemoAccess.announcements.some((a) => a.includes('neue Zeilen')));
      const live = await page.locator('#announce').ariaSnapshot();
      assert.match(live, /neue Zeilen, zuletzt: .*Weiter mit ENTER/, live);
      const told = await page.evaluate(() => window.mathdemoAccess.announcements);
      assert.ok(told.every((a) => a.length < 400), `bounded: ${JSON.stringify(told)}`);
      assert.ok(!told.includes('0') && !told.includes('1'), `typed keys are not told again: ${JSON.stringify(told)}`);
      assert.equal(await page.getAttribute('#announce', 'aria-live'), 'polite');
    } finally {
      await page.closeAll();
    }
  });

  // The pitch in a stretch of a sound, from the zero crossings of both channels together.
  function pitch(sound, from, to) {
    const a = Math.floor(from * sound.frames), b = Math.floor(to * sound.frames);
    let crossings = 0;
    for (let f = a + 1; f < b; f += 1) {
      const s0 = sound.samples[2 * f - 2] + sound.samples[2 * f - 1], s1 = sound.samples[2 * f] + sound.samples[2 * f + 1];
      if ((s0 < 0) !== (s1 < 0)) crossings += 1;
    }
    return crossings / 2 * sound.rate / (b - a);
  }

  test('trigkurv: the formula in the tree, sin x heard rising then falling', { skip: !programs.has('trigkurv') }, async () => {
    const page = await open('trigkurv.html');
    try {
      await s.typeKeys(page, ['x', 'F2', '2', 'Enter', 'Space']);
      const tree = await screenText(page, 'y = 2 · sin(x)');
      assert.match(tree, /Kurve y = 2 · sin\(x\)/, tree);
      await s.typeKeys(page, ['Escape', 'F1', ...Array(90).fill('Space')]);
      await screenText(page, 'bis 360°');
      await countKeys(page);
      await page.keyboard.press('Alt+k');
      await page.waitForFunction(() => window.mathdemoAccess.sounds.length === 1);
      assert.equal(await page.evaluate(() => window.keysToProgram), 0, 'Alt+K is the page\'s');
      const sound = await page.evaluate(() => {
        const { frames, rate, samples } = window.mathdemoAccess.sounds[0];
        return { frames, rate, samples: Array.from(samples) };
      });
      const start = pitch(sound, 0.02, 0.06), top = pitch(sound, 0.23, 0.27), bottom = pitch(sound, 0.73, 0.77);
      assert.ok(top > 1.3 * start && bottom < 0.6 * top, `rises then falls: ${start} ${top} ${bottom} Hz`);
      const left = (from, to, channel) => {
        let e = 0;
        for (let f = Math.floor(from * sound.frames); f < to * sound.frames; f += 1) e += sound.samples[2 * f + channel] ** 2;
        return e;
      };
      assert.ok(left(0, 0.1, 0) > 4 * left(0, 0.1, 1) && left(0.9, 1, 1) > 4 * left(0.9, 1, 0), 'from left to right');
      await page.focus('#hear-curve');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.mathdemoAccess.sounds.length === 2);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('sampleval: no curve to hear is said', { skip: !programs.has('sampleval') }, async () => {
    const page = await open('sampleval.html');
    try {
      await screenText(page, 'Arbeitsblatt');
      await page.keyboard.press('Alt+k');
      await page.waitForFunction(() => window.mathdemoAccess.announcements.includes('Auf diesem Bild ist keine Kurve zum Anhören.'));
      assert.equal(await page.evaluate(() => window.mathdemoAccess.sounds.length), 0);
    } finally {
      await page.closeAll();
    }
  });
});

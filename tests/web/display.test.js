// The program page as the classroom display: full screen (the button and F11,
// which the program never sees) with the sharp-scaled view; the key bar on a
// touch screen driving trigkurv as the keyboard does; the layouts of a
// projector or tablet (1024x768, 768x1024) and of a phone (390x844); the end
// of a run in view; the adapter links of graphics programs.
//
// Run by CTest (tests/web/CMakeLists.txt); exits with 77 (skipped) when the
// browser, the site or playwright-core is missing.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const s = require('./support');

s.skipWhereMissing();

const programs = new Set(s.sitePrograms());
const web = s.serverAndBrowser();

// A program page in a browser of the given size, a touch screen or not.
async function openPage(program, { width, height, touch = false, query = '' }) {
  const context = await web.browser.newContext({ viewport: { width, height }, hasTouch: touch, isMobile: touch });
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(`${web.server.url}${program}.html${query}`);
  await s.waitIdle(page);
  page.closeAll = () => context.close();
  return page;
}

function box(page, selector) {
  return page.evaluate((sel) => {
    const element = document.querySelector(sel);
    if (!element) return null;
    const r = element.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, bottom: r.bottom, right: r.right,
      shown: r.width > 0 && r.height > 0 && getComputedStyle(element).visibility !== 'hidden' };
  }, selector);
}

// The keys the page has handed to the program so far: [[key, ms]].
function keysGiven(page) {
  return page.evaluate(() => window.mathdemo.state.keys.map(({ key, ms }) => [key, ms]));
}

// Whether the view shows the canvas: every canvas pixel whose neighbours
// have its colour has that colour at its centre in the view too.
function viewShowsCanvas(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const view = document.getElementById('view');
    const source = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const shown = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    const at = (data, w, x, y) => ((data[(y * w + x) * 4] << 16) | (data[(y * w + x) * 4 + 1] << 8) | data[(y * w + x) * 4 + 2]);
    let checked = 0, wrong = 0, lit = 0;
    for (let y = 1; y < canvas.height - 1; y += 3) {
      for (let x = 1; x < canvas.width - 1; x += 3) {
        const c = at(source, canvas.width, x, y);
        let uniform = true;
        for (let dy = -1; dy <= 1 && uniform; dy++)
          for (let dx = -1; dx <= 1 && uniform; dx++) uniform = at(source, canvas.width, x + dx, y + dy) === c;
        if (!uniform) continue;
        const vx = Math.floor((x + 0.5) * view.width / canvas.width);
        const vy = Math.floor((y + 0.5) * view.height / canvas.height);
        checked += 1;
        if (c !== 0) lit += 1;
        if (at(shown, view.width, vx, vy) !== c) wrong += 1;
      }
    }
    return { checked, wrong, lit };
  });
}

test('full screen shows the screen alone at 4:3, sharp, and F11 stays the page\'s', { skip: !programs.has('testcard') }, async () => {
  const page = await openPage('testcard', { width: 1024, height: 700 }); // its bars and boxes
  try {
    const before = (await keysGiven(page)).length;
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'display');
    await page.waitForTimeout(200);
    const screen = await box(page, '.screen');
    const viewport = await page.evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));
    assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, `4:3, not ${screen.width}x${screen.height}`);
    assert.ok(Math.abs(screen.height - viewport.height) <= 1 || Math.abs(screen.width - viewport.width) <= 1,
      `as large as the screen allows: ${JSON.stringify(screen)} in ${JSON.stringify(viewport)}`);
    assert.ok(Math.abs(screen.x + screen.width / 2 - viewport.width / 2) <= 1, 'centred');
    const shown = await box(page, '#display');
    assert.deepEqual([shown.x, shown.y, shown.width, shown.height], [0, 0, viewport.width, viewport.height],
      'the screen alone on the whole display');
    assert.equal(await page.isVisible('#keybar'), false, 'no key bar without a touch screen');
    const view = await page.evaluate(() => [document.getElementById('view').width, document.getElementById('view').height]);
    assert.deepEqual(view, [Math.round(screen.width), Math.round(screen.height)], 'the view at the screen\'s own pixels');
    const shows = await viewShowsCanvas(page);
    assert.ok(shows.checked > 1000 && shows.lit > 500, JSON.stringify(shows));
    assert.equal(shows.wrong, 0, 'the sharp view shows every pixel in its own colour');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'display');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement);
    assert.equal((await keysGiven(page)).length, before, 'F11 never went to the program');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard stays with the canvas');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeAll();
  }
});

test('the key bar on a touch screen drives trigkurv as the keyboard does', { skip: !programs.has('trigkurv') }, async () => {
  const keys = ['Enter', 'F1', ' ', ' ', ' ', ' '];
  const native = s.runNative('trigkurv', keys);
  const page = await openPage('trigkurv', { width: 768, height: 1024, touch: true });
  try {
    assert.equal(await page.isVisible('#keybar'), true, 'the key bar is there');
    const names = await page.$$eval('#keybar button', (bs) => bs.map((b) => b.dataset.key));
    assert.deepEqual(names, ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Space', 'n',
      '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', ',', 'Backspace', 'Enter', 'Escape']);
    for (const b of await page.$$('#keybar button')) {
      const size = await b.boundingBox();
      assert.ok(size.width >= 44 && size.height >= 44, `large enough to tap: ${JSON.stringify(size)}`);
    }
    let frames = await page.evaluate(() => window.mathdemo.state.frames);
    for (const key of keys) {
      await page.tap(`#keybar button[data-key="${key === ' ' ? 'Space' : key}"]`);
      await s.waitIdle(page);
      const now = await page.evaluate(() => window.mathdemo.state.frames);
      assert.ok(now > frames, `the canvas changed after ${key}`);
      frames = now;
    }
    assert.equal(s.pictureDifference(native.image, await s.readCanvas(page)), null, 'the same screen as typed keys give');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'a tap leaves the keyboard with the canvas');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeAll();
  }
});

test('legible on a projector and a tablet: the screen as wide as fits, the key bar in view', { skip: !programs.has('trigkurv') }, async () => {
  for (const [width, height] of [[1024, 768], [768, 1024]]) {
    const page = await openPage('trigkurv', { width, height, touch: true });
    try {
      const screen = await box(page, '.screen');
      const stage = await box(page, '.stage');
      const bar = await box(page, '#keybar');
      const why = `${width}x${height}: screen ${JSON.stringify(screen)}, stage ${JSON.stringify(stage)}, bar ${JSON.stringify(bar)}`;
      assert.ok(Math.abs(screen.width - stage.width) <= 1 || Math.abs(screen.height - stage.height) <= 1, why);
      assert.ok(bar.shown && bar.bottom <= height && bar.y >= screen.bottom, `the key bar below the screen, in view: ${why}`);
      assert.ok(screen.width >= (width > height ? 640 : width - 40), `large enough: ${why}`);
      const scroll = await page.evaluate(() => document.querySelector('.page').getBoundingClientRect().bottom);
      assert.ok(scroll <= height + 1, `screen, key bar and controls without scrolling: ${scroll}`);
      assert.equal(await page.isVisible('#too-small'), false);
    } finally {
      await page.closeAll();
    }
  }
  const phone = await openPage('countloop', { width: 390, height: 844, touch: true });
  try {
    assert.equal(await phone.isVisible('#too-small'), true, 'a phone is told that the screen is too small');
    assert.match(await phone.textContent('#too-small'), /zu klein/);
    assert.equal((await box(phone, '.screen')).shown, false, 'no unreadable screen');
  } finally {
    await phone.closeAll();
  }
});

test('the end of a run stays in view on a laptop screen', { skip: !programs.has('countloop') }, async () => {
  const page = await openPage('countloop', { width: 1280, height: 800 });
  try {
    await s.typeKeys(page, ['0', 'Enter', '1', 'Enter', '0', '.', '1', 'Enter', 'Escape']);
    const end = await box(page, '#end');
    assert.ok(end.shown && end.bottom <= 800, `the end box in view: ${JSON.stringify(end)}`);
    assert.ok((await box(page, '.screen')).width >= 640, 'the screen stays large');
  } finally {
    await page.closeAll();
  }
});

test('adapter links only on graphics programs, the current one marked', async () => {
  const current = (page) => page.$$eval('nav.adapter a[aria-current]', (as) => as.map((a) => a.textContent));
  for (const [program, query, expected] of [
    ['countloop', '', null], ['pistab', '', null], ['trigkurv', '', ['VGA']], ['linode', '?adapter=ega', ['EGA']],
    ['testcard', '?adapter=herc', ['Hercules']]]) {
    if (!programs.has(program)) continue;
    const page = await openPage(program, { width: 1024, height: 768, query });
    try {
      if (expected === null) assert.equal(await page.$('nav.adapter'), null, `${program}: text only, no adapter links`);
      else assert.deepEqual(await current(page), expected, `${program}${query}`);
    } finally {
      await page.closeAll();
    }
  }
});

test('a wrong scaling in the address stops the program with a message', { skip: !programs.has('countloop') }, async () => {
  const page = await openPage('countloop', { width: 1024, height: 768, query: '?scaling=smooth' });
  try {
    assert.equal(await page.textContent('#end-status'), 'Programm beendet – Exit-Code 2');
    assert.equal(await page.textContent('#end-message'), "scaling: 'smooth' gibt es nicht (erlaubt: sharp, nearest)");
  } finally {
    await page.closeAll();
  }
});

// A finger held on an element until `until` holds in the page, then lifted.
async function holdTouch(page, selector, until) {
  const cdp = await page.context().newCDPSession(page);
  const b = await page.locator(selector).boundingBox();
  const point = { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForFunction(until, null, { polling: 10, timeout: 10000 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('a key held on the key bar repeats as a keyboard\'s does, and stops when let go', { skip: !programs.has('trigkurv') }, async () => {
  const page = await openPage('trigkurv', { width: 1024, height: 768, touch: true });
  try {
    await holdTouch(page, '#keybar button[data-key="Space"]', () => window.mathdemo.state.keys.length >= 8);
    const lifted = await page.evaluate(() => performance.now());
    await page.waitForFunction((t) => performance.now() > t + 400, lifted); // longer than the gap of a repeat
    const given = await keysGiven(page);
    assert.ok(given.every(([key]) => key === ' '), 'the space bar alone');
    // Timers never fire early, but a busy machine (the tests run side by side) may hold them back.
    const gaps = given.slice(1).map(([, ms], i) => ms - given[i][1]);
    assert.ok(gaps[0] >= 450 && gaps[0] <= 1500, `the first repeat after about half a second: ${gaps}`);
    const repeats = gaps.slice(1).sort((a, b) => a - b);
    const median = repeats[Math.floor(repeats.length / 2)];
    assert.ok(median >= 90 && median <= 300, `then about ten a second: ${gaps}`);
    assert.ok(given[given.length - 1][1] <= lifted + 20, `none after the finger is lifted: ${given.length} keys`);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeAll();
  }
});

test('full screen on a touch screen has a way out inside it', { skip: !programs.has('trigkurv') }, async () => {
  const page = await openPage('trigkurv', { width: 1024, height: 768, touch: true });
  try {
    assert.equal(await page.isVisible('#leave-fullscreen'), false, 'only in full screen');
    await page.tap('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'display');
    const out = await box(page, '#leave-fullscreen');
    assert.ok(out.shown && out.x >= 0 && out.bottom <= 768 && out.right <= 1024, `in view: ${JSON.stringify(out)}`);
    assert.ok(out.width >= 44 && out.height >= 44, `large enough to tap: ${JSON.stringify(out)}`);
    assert.equal(await page.isVisible('#keybar'), true, 'the key bar stays in full screen');
    const before = (await keysGiven(page)).length;
    await page.tap('#leave-fullscreen');
    await page.waitForFunction(() => !document.fullscreenElement);
    assert.equal((await keysGiven(page)).length, before, 'leaving is no key of the program');
  } finally {
    await page.closeAll();
  }
});

test('Esc that the browser takes to leave full screen still reaches the program', { skip: !programs.has('countloop') }, async () => {
  const page = await openPage('countloop', { width: 1024, height: 768 });
  try {
    await s.typeKeys(page, ['0', 'Enter', '1', 'Enter', '0', '.', '1', 'Enter']); // the first page, waiting for Enter or Esc
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'display');
    const before = (await keysGiven(page)).length;
    // As Firefox does: full screen ends on Esc, and the page sees no keydown.
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => window.mathdemo.state.phase === 'ended');
    assert.deepEqual((await keysGiven(page)).slice(before).map(([key]) => key), ['Escape']);
    assert.equal(await page.evaluate(() => window.mathdemo.state.exitCode), 0, 'Esc at the page ends countloop');
  } finally {
    await page.closeAll();
  }
});

test('after the end the key bar offers a new start and the index', { skip: !programs.has('countloop') }, async () => {
  const page = await openPage('countloop', { width: 1024, height: 768, touch: true });
  try {
    for (const key of ['0', 'Enter', '1', 'Enter', '0', '.', '1', 'Enter', 'Escape']) {
      await page.tap(`#keybar button[data-key="${key}"]`);
      await s.waitIdle(page);
    }
    assert.equal(await page.evaluate(() => window.mathdemo.state.phase), 'ended');
    const links = await page.$$eval('#keybar a', (as) => as.map((a) => [a.textContent, a.getAttribute('href')]));
    assert.deepEqual(links, [['Neu starten', 'countloop.html'], ['Zur Übersicht', 'index.html']]);
    assert.equal(await page.$$eval('#keybar button', (bs) => bs.length), 0, 'no keys that do nothing');
    assert.equal(await page.isVisible('#keybar'), true);
  } finally {
    await page.closeAll();
  }
});

test('the key bar: digits in order on one line, no gap above it when upright, counted by the too-small rule', { skip: !programs.has('trigkurv') }, async () => {
  for (const [width, height] of [[768, 1024], [1024, 768]]) {
    const page = await openPage('trigkurv', { width, height, touch: true });
    try {
      const rows = await page.$$eval('#keybar button', (bs) => bs.map((b) => [b.dataset.key, b.getBoundingClientRect().y]));
      const digits = rows.filter(([key]) => /^[0-9]$/.test(key));
      assert.deepEqual(digits.map(([key]) => key), ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9']);
      assert.equal(new Set(digits.map(([, y]) => y)).size, 1, `${width}x${height}: the digits on one line`);
      const screen = await box(page, '.screen');
      const bar = await box(page, '#keybar');
      assert.ok(bar.y - screen.bottom <= 16, `${width}x${height}: the key bar right below the screen: ` +
        `${JSON.stringify(screen)} ${JSON.stringify(bar)}`);
    } finally {
      await page.closeAll();
    }
  }
  // The smallest window a touch screen may have: the key bar leaves too little of it for the screen.
  const page = await openPage('trigkurv', { width: 640, height: 460, touch: true });
  try {
    const tooSmall = await page.isVisible('#too-small');
    const screen = await box(page, '.screen');
    assert.ok(tooSmall || screen.width >= 480, `a legible screen or the message: ${JSON.stringify(screen)}`);
    assert.ok(tooSmall, 'at 640x460 trigkurv\'s key bar leaves too little: the message');
  } finally {
    await page.closeAll();
  }
});

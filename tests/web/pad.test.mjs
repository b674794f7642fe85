// The touch keys of the browser game on a phone (390x844 and 844x390 at three
// device pixels a CSS pixel, with touch): where the picture, the pad and the
// legend go upright and on its side, a held arrow's repeat, Esc's long press,
// several fingers at once, and the text screen's blinking cursor on the page at
// the game's own times.  Fingers are real touches (CDP), so pointer capture and
// the browser's gestures are the real ones; time is Playwright's clock where the
// test says when things happen.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { shareBrowser } from './chromium.mjs';
import { addScreenReader, fitScreen, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const UP = 256 + 72, LEFT = 256 + 75, RIGHT = 256 + 77, DOWN = 256 + 80, ENTER = 13, ESC = 27;
const PORTRAIT = { width: 390, height: 844 };
const LANDSCAPE = { width: 844, height: 390 };

const shared = shareBrowser(site);

// Every key the page's own keys hand the game, with its time (performance.now).
function recordKeys() {
  window.pushed = [];
  let sapperon;
  window.Module = {};
  Object.defineProperty(window.Module, 'sapperon', {
    configurable: true,
    enumerable: true,
    get: () => sapperon,
    set: (value) => {
      sapperon = value;
      if (!value || value.pushKey.recorded) return;  // (the module sets it again as it starts)
      const push = value.pushKey;
      value.pushKey = (code) => {
        window.pushed.push([code, performance.now()]);
        push(code);
      };
      value.pushKey.recorded = true;
    },
  });
}

async function open(t, viewport, { clock = false } = {}) {
  const context = await shared.browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  t.after(() => context.close());
  await addScreenReader(context);
  await context.addInitScript(recordKeys);
  if (clock) await context.clock.install({ time: Date.UTC(2027, 0, 1, 12) });
  const page = await watchedPage(t, context, { consoleErrors: false });
  await page.goto(shared.server.url + 'index.html');
  return page;
}

const reachMenu = (page) => until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
const menuSelected = (page, n) =>
  until(page, (i) => [0, 1, 2, 3].every((k) => window.sapperonScreen.pixel(240, 186 + 48 * k) === (k === i ? 4 : 7)), n);
const pushed = (page) => page.evaluate(() => window.pushed.map(([code]) => code));

// Fingers on the touch screen; each is a touch point of its own.
async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const points = new Map();
  // touchStart and touchMove carry every finger down; touchEnd the one lifted.
  const send = (type, ids = [...points.keys()]) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: ids.map((id) => ({ id, x: points.get(id)[0], y: points.get(id)[1] })),
  });
  const centre = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  return {
    centre,
    async down(id, at) {
      points.set(id, typeof at === 'string' ? await centre(at) : at);
      await send('touchStart');
    },
    async move(id, at) {
      points.set(id, typeof at === 'string' ? await centre(at) : at);
      await send('touchMove');
      await new Promise((done) => setTimeout(done, 50));  // the browser hands moves on with its next frame
    },
    async up(id) {
      await send('touchEnd', [id]);
      points.delete(id);
    },
  };
}

// Boxes of the page's parts in CSS pixels: [left, top, right, bottom].
function layout() {
  const box = (element) => {
    const b = element.getBoundingClientRect();
    return [b.left, b.top, b.right, b.bottom];
  };
  const canvas = document.getElementById('screen');
  const view = Module.sapperon.view();
  const ratio = window.devicePixelRatio;
  const [left, top] = box(canvas);
  const legend = document.getElementById('legend');
  return {
    window: [window.innerWidth, window.innerHeight],
    ratio,
    canvas: [canvas.width, canvas.height],
    view,
    // (less a device pixel round it: the canvas is whole device pixels, its area may not be)
    picture: [left + (view.x + 1) / ratio, top + (view.y + 1) / ratio, left + (view.x + view.width - 1) / ratio,
              top + (view.y + view.height - 1) / ratio],
    arrows: box(document.getElementById('arrows')),
    actions: box(document.getElementById('actions')),
    keys: [...document.querySelectorAll('#keypad button')].map(box),
    legend: box(legend),
    legendWhole: legend.scrollWidth <= legend.clientWidth && getComputedStyle(legend).whiteSpace === 'nowrap',
    page: [...document.querySelectorAll('#bar, #message, #tables')].map(box),
  };
}

const overlap = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
const within = (a, [width, height]) => a[0] >= 0 && a[1] >= 0 && a[2] <= width && a[3] <= height;

// Everything the pad and the legend take stays off the picture and on the screen,
// and the picture is as large as the game's rule makes it on the canvas.
function checkCommon(seen, name) {
  const area = fitScreen(seen.canvas[0], seen.canvas[1]);
  assert.deepEqual([seen.view.x, seen.view.y, seen.view.width, seen.view.height],
                   [area.x, area.y, area.width, area.height], `${name}: the picture's area by the rule`);
  for (const [i, key] of seen.keys.entries()) {
    assert.ok(!overlap(key, seen.picture), `${name}: key ${i} ${key} lies on the picture ${seen.picture}`);
    assert.ok(within(key, seen.window), `${name}: key ${i} ${key} is off the screen`);
  }
  assert.ok(!overlap(seen.legend, seen.picture), `${name}: the legend lies on the picture`);
  assert.ok(within(seen.legend, seen.window) && seen.legendWhole, `${name}: the legend is in view, all of it`);
  for (const part of seen.page) assert.ok(!overlap(part, seen.picture), `${name}: the page's buttons lie on the picture`);
}

function checkPortrait(seen) {
  checkCommon(seen, 'upright');
  // As wide as the screen, at the top, with the legend and then the keys under it.
  assert.equal(seen.view.width, seen.window[0] * seen.ratio, 'upright: the picture is as wide as the screen');
  assert.ok(seen.legend[1] >= seen.picture[3], 'upright: the legend under the picture');
  assert.ok(seen.arrows[1] >= seen.legend[3] && seen.actions[1] >= seen.legend[3], 'upright: the keys under the legend');
  assert.ok(seen.arrows[2] <= seen.actions[0], 'upright: the arrows left of Enter, Space and Esc');
}

function checkLandscape(seen) {
  checkCommon(seen, 'on its side');
  // As high as the screen less the legend under it, between the arrows and the keys.
  assert.equal(seen.canvas[1], Math.round((seen.window[1] - (seen.legend[3] - seen.legend[1])) * seen.ratio));
  assert.equal(seen.view.height, seen.canvas[1], 'on its side: the picture is as high as the space');
  assert.ok(seen.arrows[2] <= seen.picture[0], 'on its side: the arrows left of the picture');
  assert.ok(seen.actions[0] >= seen.picture[2], 'on its side: Enter, Space and Esc right of it');
  assert.ok(seen.legend[1] >= seen.picture[3], 'on its side: the legend under the picture');
}

// The checks, once the game has drawn the canvas as the page last sized it.
async function settled(page, check) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const seen = await page.evaluate(layout);
    try {
      check(seen);
      return;
    } catch (error) {
      if (Date.now() > deadline) throw error;
      await page.waitForTimeout(50);
    }
  }
}

test('the pad goes under the picture upright and beside it on its side, leaving the picture as large as fits',
     async (t) => {
  for (const [first, then] of [[PORTRAIT, LANDSCAPE], [LANDSCAPE, PORTRAIT]]) {
    const page = await open(t, first);
    await reachMenu(page);
    const check = (viewport) => (viewport === PORTRAIT ? checkPortrait : checkLandscape);
    await settled(page, check(first));
    // Turned round: the page lays itself out afresh and the game fits the new canvas.
    await page.setViewportSize(then);
    await settled(page, check(then));
    assert.equal(await page.evaluate(() => window.sapperonScreen.foreignPixels()), 0);
  }
});

// The keys given since the last look, each with its time from `start`.
async function keysSince(page, start) {
  const keys = await page.evaluate(() => window.pushed.splice(0));
  return keys.map(([code, at]) => [code, Math.round((at - start) * 1000) / 1000]);
}

test('a held arrow repeats at the game\'s delay and rate, counted from its press, until let go', async (t) => {
  const page = await open(t, PORTRAIT, { clock: true });
  await reachMenu(page);
  const finger = await fingers(page);
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const { delay, interval } = await page.evaluate(() => Module.sapperon.keyRepeat);
  assert.deepEqual([delay, interval], [500, 92], 'the desktop\'s repeat');

  const start = await page.evaluate(() => performance.now());
  await finger.down(1, '#arrows [data-dir="down"]');
  assert.ok(await page.evaluate(() => document.querySelector('[data-dir="down"]').classList.contains('pressed')));
  await page.clock.runFor(delay - 1);
  assert.deepEqual(await keysSince(page, start), [[DOWN, 0]], 'no repeat before the delay');
  await page.clock.runFor(1);
  // A timer that comes late (a busy page) gives one repeat then, and the next
  // ones keep to the schedule from the press: no burst, no drift.
  await page.clock.fastForward(250);
  await page.clock.runFor(300 - 1);
  const due = (n) => delay + n * interval;
  assert.deepEqual(await keysSince(page, start),
                   [[DOWN, delay], [DOWN, delay + 250], [DOWN, due(3)], [DOWN, due(4)], [DOWN, due(5)]]);
  await finger.up(1);
  await page.clock.runFor(1000);
  assert.deepEqual(await keysSince(page, start), [], 'nothing once let go');
  assert.ok(!(await page.evaluate(() => document.querySelector('.pressed'))), 'no key shows pressed');
  // The menu went down once for each key.
  await page.clock.resume();
  await menuSelected(page, 6 % 4);
});

test('Esc gives up only when held: a short press or sliding off sends nothing', async (t) => {
  const page = await open(t, PORTRAIT, { clock: true });
  await reachMenu(page);
  const finger = await fingers(page);
  await page.tap('#actions [data-key="13"]');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const esc = '#actions .hold';
  const state = () => page.evaluate((s) => {
    const button = document.querySelector(s);
    return [...button.classList].filter((c) => c !== 'hold').join(' ');
  }, esc);
  await page.evaluate(() => window.pushed.splice(0));

  // Let go just before the time: nothing, and the bar empties.
  await finger.down(1, esc);
  assert.equal(await state(), 'pressed holding');
  assert.equal(await page.evaluate((s) => getComputedStyle(document.querySelector(s)).transitionDuration, esc), '0.7s',
               'the bar fills over the time Esc is held');
  await page.clock.runFor(699);
  await finger.up(1);
  assert.equal(await state(), '');
  // Slid off the key: let go, however long the finger stays down.
  await finger.down(1, esc);
  const [x, y] = await finger.centre(esc);
  await finger.move(1, [x, y - 80]);
  await page.clock.runFor(2000);
  await finger.up(1);
  assert.deepEqual(await pushed(page), []);

  // Held long enough: Esc, once, while the finger is still down.
  await finger.down(1, esc);
  await page.clock.runFor(700);
  assert.deepEqual(await pushed(page), [ESC]);
  assert.equal(await state(), 'pressed sent');
  await page.clock.runFor(2000);
  await finger.up(1);
  assert.deepEqual(await pushed(page), [ESC], 'Esc does not repeat');
  await page.clock.resume();
  await reachMenu(page);  // the game was given up
});

test('fingers on the pad each hold their own key, roll over the d-pad, let go off it and repeat on the browser\'s timers',
     async (t) => {
  const page = await open(t, LANDSCAPE);
  await reachMenu(page);
  const finger = await fingers(page);
  const pressed = () => page.evaluate(() => [...document.querySelectorAll('#keypad .pressed')].map(
    (b) => b.dataset.dir || b.textContent));
  await page.evaluate(() => window.pushed.splice(0));

  await finger.down(1, '#arrows [data-dir="up"]');
  await finger.move(1, '#arrows [data-dir="right"]');  // rolled on
  await finger.down(2, '#actions [data-key="32"]');
  assert.deepEqual(await pressed(), ['right', 'Space']);
  await finger.up(2);
  assert.deepEqual(await pressed(), ['right'], 'the other finger still holds its arrow');
  await finger.move(1, '#arrows .hub');
  assert.deepEqual(await pressed(), [], 'the hub presses nothing');
  await finger.move(1, '#arrows [data-dir="left"]');
  const [x, y] = await finger.centre('#arrows [data-dir="left"]');
  await finger.move(1, [x, y - 200]);  // off the pad
  assert.deepEqual(await pressed(), []);
  await finger.move(1, '#arrows [data-dir="down"]');  // and back on
  assert.deepEqual(await pressed(), ['down']);
  await finger.up(1);
  assert.deepEqual(await pressed(), []);
  assert.deepEqual(await pushed(page), [UP, RIGHT, 32, LEFT, DOWN]);
  // Up went round to END GAME and Down back; the others do nothing on the menu.
  await menuSelected(page, 0);
  // A click no finger made (a screen reader's) is the key, once.
  await page.evaluate(() => document.querySelector('#actions [data-key="83"]').click());
  assert.deepEqual(await pushed(page), [UP, RIGHT, 32, LEFT, DOWN, 83]);

  // And on the browser's own timers, Right held for 1.2 s (nothing on the menu):
  // a busy machine may give the repeats late, never early or more often.
  await page.evaluate(() => window.pushed.splice(0));
  await finger.down(1, '#arrows [data-dir="right"]');
  await page.waitForTimeout(1200);
  await finger.up(1);
  const times = await page.evaluate(() => window.pushed.map(([code, at]) => [code, at]));
  assert.ok(times.every(([code]) => code === RIGHT) && times.length >= 2, `keys ${times}`);
  assert.ok(times.length <= 1 + 1 + Math.floor((1200 - 500) / 92) + 1, `${times.length} keys`);
  // (a millisecond for the coarse clock of the page)
  for (let i = 1; i < times.length; i++)
    assert.ok(times[i][1] - times[0][1] >= 500 + (i - 1) * 92 - 1, `repeat ${i} after ${times[i][1] - times[0][1]} ms`);

  // The page's gestures stay off the pad: no selection, no menu, no zoom.
  const kept = await page.evaluate(() => {
    const key = document.querySelector('#actions [data-key="32"]');
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    key.dispatchEvent(menu);
    const style = getComputedStyle(key);
    return [menu.defaultPrevented, style.touchAction, style.userSelect];
  });
  assert.deepEqual(kept, [true, 'none', 'none']);
});

// The frame clock of the game's presenter (platform/pc/presenter.cpp), which the
// desktop's window shares: VGA's 70.087 frames a second (28.322 MHz over 900 x 449
// dots), the cursor shown for 16 frames and hidden for 16.  In BigInt: the
// milliseconds since 1970 times the dot clock are beyond a double's integers.
const cursorShownAt = (ms) => ((BigInt(ms) * 28322n) / 404100n / 16n) % 2n === 0n;
const cursorChange = (k) => Number((k * 16n * 404100n + 28321n) / 28322n);  // frame 16k's first ms

test('the text screen\'s cursor blinks on the page at the game\'s frame times', async (t) => {
  const page = await open(t, PORTRAIT, { clock: true });
  // "NOW LOADING" stands for three seconds with the cursor under it, at row 8.
  await until(page, () => window.sapperonScreen.text(7, 2, 22) === 'NOW LOADING ......: OK');
  // (far enough ahead to be still to come however busy the machine)
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 200));
  let at = await page.evaluate(() => Date.now());
  // Its underline: scan lines 13 and 14 of the cell, in the cell's grey.
  const cursor = () => page.evaluate(() => [0, 4, 8].flatMap((x) => [125, 126].map(
    (y) => window.sapperonScreen.pixel(x, y))));
  let k = (BigInt(at + 5) * 28322n) / 404100n / 16n + 1n;
  const seen = [];
  // Six changes, each just before and just after (the page draws a millisecond
  // after the change, when its wait ends).
  for (let i = 0; i < 6; i++, k++) {
    const change = cursorChange(k);
    for (const time of [change - 1, change + 2]) {
      await page.clock.runFor(time - at);
      at = time;
      const pixels = await cursor();
      assert.ok(pixels.every((p) => p === pixels[0]), `the cursor's pixels ${pixels}`);
      seen.push([time, pixels[0] === 7, cursorShownAt(time)]);
    }
  }
  for (const [time, shown, expected] of seen)
    assert.equal(shown, expected, `at ${time}: the cursor is ${shown ? 'shown' : 'hidden'} (${JSON.stringify(seen)})`);
  assert.ok(seen.some(([, shown]) => shown) && seen.some(([, shown]) => !shown));
});

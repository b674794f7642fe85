// Taps on the browser game's picture on a phone (portrait and landscape) and with a
// desktop mouse: a tap on a square moves the cursor there, a tap on the cursor
// uncovers it, a long press marks, a tap on a menu row selects it; every tap
// arrives as the game's own keys.  After the name entry the screen keyboard goes.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { shareBrowser } from './chromium.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const [UP, DOWN, LEFT, RIGHT] = [256 + 72, 256 + 80, 256 + 75, 256 + 77];
const [ENTER, SPACE] = [13, 32];
// The EASY board's first row and the first cell of the second row are mined.
const MINES = '1,2,3,4,5,6,7,8,9,10';
// Where the EASY board's squares lie: 9x9 squares of 20 pixels from (230, 140).
const EASY_GRID = { left: 230, top: 140, cellWidth: 20, cellHeight: 20, columns: 9, rows: 9 };
const YELLOW = 14, RED = 4, GREY = 7;

const PORTRAIT = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const LANDSCAPE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const DESKTOP = { viewport: { width: 1280, height: 800 } };

const shared = shareBrowser(site);

// Every key the game takes, from the keyboard's queue or from taps.
function watchKeys() {
  window.takenKeys = [];
  const watch = setInterval(() => {
    if (!window.Module || !Module.sapperon || !Module.sapperon.setTapGrid) return;
    clearInterval(watch);
    const take = Module.sapperon.takeKey;
    Module.sapperon.takeKey = () => {
      const key = take();
      if (key >= 0) window.takenKeys.push(key);
      return key;
    };
  }, 1);
}

async function open(t, contextOptions, query = '?mines=' + MINES) {
  const context = await shared.browser.newContext(contextOptions);
  t.after(() => context.close());
  await addScreenReader(context);
  await context.addInitScript(watchKeys);
  const page = await watchedPage(t, context);
  await page.goto(shared.server.url + 'index.html' + query);
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  return page;
}

const pixel = (page, x, y) => page.evaluate(([px, py]) => window.sapperonScreen.pixel(px, py), [x, y]);
const graphicsTextAt = (page, x, y, text) =>
  until(page, ([px, py, s]) => window.sapperonScreen.graphicsText(px, py, s.length) === s, [x, y, text]);

// The values of the status line, each with the blank before and after it.
const areasLeft = (page, n) => graphicsTextAt(page, 160, 472, ` ${n} `);
const minesLeft = (page, n) => graphicsTextAt(page, 304, 472, ` ${n} `);

// Takes the keys the game took since the last call.
const takenKeys = (page) => page.evaluate(() => window.takenKeys.splice(0));

// The point of the page over the centre of picture pixel (x, y), in CSS pixels.
const pagePoint = (page, x, y) =>
  page.evaluate(([px, py]) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const v = Module.sapperon.view();
    return { x: box.left + ((v.x + ((px + 0.5) * v.width) / v.pictureWidth) * box.width) / canvas.width,
             y: box.top + ((v.y + ((py + 0.5) * v.height) / v.pictureHeight) * box.height) / canvas.height };
  }, [x, y]);

// The middle of a board square, row and column from 1.
const squareMiddle = (row, column) =>
  [EASY_GRID.left + 20 * (column - 1) + 10, EASY_GRID.top + 20 * (row - 1) + 10];

// A finger on the picture pixel, down for `hold` milliseconds, or a mouse button.
async function touch(page, [x, y], hold = 0) {
  const point = await pagePoint(page, x, y);
  if (hold === 0) {
    await page.touchscreen.tap(point.x, point.y);
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(hold);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The cursor's yellow frame on the square, and on no other of the row and column.
async function cursorOn(page, row, column) {
  await until(page, ([x, y]) => window.sapperonScreen.pixel(x, y) === 14,
              [EASY_GRID.left + 20 * (column - 1), EASY_GRID.top + 20 * (row - 1)]);
  for (let c = 1; c <= 9; c++) {
    if (c !== column) assert.notEqual(await pixel(page, EASY_GRID.left + 20 * (c - 1), EASY_GRID.top + 20 * (row - 1)), YELLOW);
  }
}

const menuSelected = (page, first, rows, selected) =>
  until(page, ([top, count, i]) => Array.from({ length: count }, (_, k) => window.sapperonScreen.pixel(240, top + 10 + 48 * k))
    .every((fill, k) => fill === (k === i ? 4 : 7)), [first, rows, selected]);

const tapGrid = (page) => page.evaluate(() => Module.sapperon.tapGrid());

for (const [name, size] of [['portrait', PORTRAIT], ['landscape', LANDSCAPE]]) {
  test(`on a phone (${name}) a tap moves the cursor, a tap on it uncovers and a long press marks`, async (t) => {
    const page = await open(t, size);
    await page.keyboard.press('Enter');
    await areasLeft(page, 71);
    const grid = await tapGrid(page);
    assert.deepEqual(grid, { ...EASY_GRID, cursorColumn: 0, cursorRow: 0, longPressMarks: true });
    await takenKeys(page);

    // A tap on another square: arrows, one at a time, until the cursor is there.
    await touch(page, squareMiddle(2, 5));
    await cursorOn(page, 2, 5);
    assert.deepEqual(await takenKeys(page), [RIGHT, RIGHT, RIGHT, RIGHT, DOWN]);
    // A tap on the cursor: Enter.  Its three mined neighbours leave it alone.
    await touch(page, squareMiddle(2, 5));
    await areasLeft(page, 70);
    assert.deepEqual(await takenKeys(page), [ENTER]);
    // The status line as page text too, in the legend's place, large enough to read.
    const status = await until(page, () => {
      const line = document.getElementById('status');
      const box = line.getBoundingClientRect();
      const picture = document.getElementById('screen').getBoundingClientRect();
      return /^AREAS LEFT 70 +MINES LEFT 10 +TIME \d+$/.test(line.textContent) && box.height > 0 &&
             { size: parseFloat(getComputedStyle(line).fontSize), clear: box.top >= picture.bottom - 0.5 ||
               box.right <= picture.left + 0.5 || box.left >= picture.right - 0.5 };
    });
    assert.ok(status.size >= 14 && status.clear, JSON.stringify(status));
    // The page's buttons are large enough for a finger.
    const heights = await page.evaluate(() => [...document.querySelectorAll('#bar button:not([hidden])')]
      .map((button) => button.getBoundingClientRect().height));
    assert.ok(heights.length > 0 && heights.every((h) => h >= 44), `${heights}`);

    // A long press shows a ring that closes in on the square, then moves there and marks.
    const target = squareMiddle(4, 2);
    const held = touch(page, target, 700);
    // (Its middle stays on the square's as it closes in.)
    const ring = await until(page, () => {
      const element = document.getElementById('press');
      const box = element && element.getBoundingClientRect();
      return element && element.className === 'pressing' && { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    const middle = await pagePoint(page, ...target);
    assert.ok(Math.abs(ring.x - middle.x) < 2 && Math.abs(ring.y - middle.y) < 2, `the ring at ${ring.x},${ring.y}`);
    await until(page, () => document.getElementById('press').className === 'done');  // it marked
    await held;
    await minesLeft(page, 9);
    await cursorOn(page, 4, 2);
    assert.deepEqual(await takenKeys(page), [LEFT, LEFT, LEFT, DOWN, DOWN, SPACE]);

    // A tap outside the board sends nothing, and nothing over the picture scrolls,
    // zooms, selects or opens a menu.
    await touch(page, [20, 20]);
    await page.waitForTimeout(200);
    assert.deepEqual(await takenKeys(page), []);
    assert.deepEqual(await page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('screen'));
      return [style.touchAction, style.userSelect, window.scrollY, window.visualViewport.scale];
    }), ['none', 'none', 0, 1]);
  });
}

test('on a phone a tap selects a row of the menu and of the options, a tap on the selected row takes it', async (t) => {
  const page = await open(t, PORTRAIT, '');
  await takenKeys(page);
  await touch(page, [300, 176 + 48 + 10]);  // GAME OPTIONS
  await menuSelected(page, 176, 4, 1);
  await touch(page, [500, 176 + 48 + 10]);  // anywhere along its row
  await graphicsTextAt(page, 264, 160, 'LEVEL:');
  assert.deepEqual(await takenKeys(page), [DOWN, ENTER]);

  const grid = await tapGrid(page);
  assert.deepEqual(grid, { left: 0, top: 138, cellWidth: 640, cellHeight: 48, columns: 1, rows: 5,
                           cursorColumn: 0, cursorRow: 0, longPressMarks: false });
  await touch(page, [300, 152 + 3 * 48 + 10]);  // MINES
  await menuSelected(page, 152, 5, 3);
  await touch(page, [300, 152 + 1 * 48 + 10]);  // WIDTH
  await menuSelected(page, 152, 5, 1);
  assert.deepEqual(await takenKeys(page), [DOWN, DOWN, DOWN, UP, UP]);
  // A long press on a row is a tap.
  await touch(page, [300, 152 + 4 * 48 + 10], 700);  // MAIN MENU
  await menuSelected(page, 152, 5, 4);
  await touch(page, [300, 152 + 4 * 48 + 10]);
  await graphicsTextAt(page, 264, 184, 'START GAME');
  assert.deepEqual(await takenKeys(page), [DOWN, DOWN, DOWN, ENTER]);
});

test('after the name entry the screen keyboard goes away', async (t) => {
  const page = await open(t, PORTRAIT);
  await touch(page, [300, 176 + 10]);  // START GAME
  await areasLeft(page, 71);
  // The bottom right square opens every safe one: won.
  await touch(page, squareMiddle(9, 9));
  await cursorOn(page, 9, 9);
  await touch(page, squareMiddle(9, 9));
  await areasLeft(page, 0);
  // The finished board waits for any key: a tap on the picture is that key, and
  // the legend says so.
  await takenKeys(page);
  assert.match(await page.textContent('#legend'), /a tap or any key goes on/);
  await touch(page, squareMiddle(5, 5));
  await graphicsTextAt(page, 96, 232, 'PLEASE ENTER YOUR NAME:');
  assert.deepEqual(await takenKeys(page), [SPACE]);
  assert.match(await page.textContent('#legend'), /tap the picture or Abc to type your name/);
  await takenKeys(page);

  const focused = () => page.evaluate(() => document.activeElement === document.getElementById('typing'));
  // A tap on the picture brings up the keyboard (and is no key).
  await touch(page, [320, 240]);
  assert.equal(await focused(), true);
  await page.keyboard.type('Tap');
  await graphicsTextAt(page, 288, 232, 'Tap_');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Tap                      ');
  assert.equal(await focused(), false);
  assert.deepEqual(await takenKeys(page), [84, 97, 112, ENTER]);
  // The tables screen opens the page's tables as text a phone can read; a tap goes
  // on to the menu, which puts them away.
  await until(page, () => document.getElementById('tables').open &&
                          /Tap/.test(document.getElementById('tables-body').textContent));
  assert.ok(await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('#tables td')).fontSize) >= 14));
  await touch(page, [320, 240]);
  await until(page, () => !document.getElementById('tables').open);
});

test('with a mouse a click uncovers the square, a right click marks it and a click on a menu row takes it', async (t) => {
  const page = await open(t, DESKTOP);
  await page.keyboard.press('Enter');
  await areasLeft(page, 71);
  await takenKeys(page);
  const click = async (square, options) => {
    const point = await pagePoint(page, ...squareMiddle(...square));
    await page.mouse.click(point.x, point.y, options);
  };
  await click([2, 3]);
  await areasLeft(page, 70);
  await cursorOn(page, 2, 3);
  await click([3, 1], { button: 'right' });
  await minesLeft(page, 9);
  await cursorOn(page, 3, 1);
  assert.deepEqual(await takenKeys(page), [RIGHT, RIGHT, DOWN, ENTER, LEFT, LEFT, DOWN, SPACE]);
  // Given up, the menu: a click on HIGHSCORES goes there and takes it.
  await page.keyboard.press('Escape');
  await until(page, () => Module.sapperon.tapGrid() && Module.sapperon.tapGrid().rows === 4);
  await takenKeys(page);
  const row = await pagePoint(page, 300, 176 + 48 * 2 + 10);
  await page.mouse.click(row.x, row.y);
  await until(page, () => !Module.sapperon.tapGrid());
  assert.deepEqual(await takenKeys(page), [DOWN, DOWN, ENTER]);
});

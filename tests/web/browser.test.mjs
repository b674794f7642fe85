// The browser game in headless Chromium: the title screen, the menu, a won game
// with its highscore, the stored file across reloads, export and import, failing
// storage, the keys the page keeps from the browser, the single-file page opened
// from disk, the end of the program, the touch key pad and typing on a touch screen.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchChromium } from './chromium.mjs';
import { serve } from './server.mjs';
import { addScreenReader, fitScreen, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const FILE = 'SAPPERON.HIG';
// The first row of an EASY board and the first cell of the second: Enter on the
// bottom-right cell then opens every other cell.
const WINNING_MINES = '1,2,3,4,5,6,7,8,9,10';

let browser;
let server;

before(async () => {
  server = await serve(site);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A fresh browser profile (its own localStorage) with the screen reader; faults of
// the page fail the test.
async function open(t, { query = '', contextOptions = {}, initScript, url } = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 800 }, acceptDownloads: true,
                                             ...contextOptions });
  t.after(() => context.close());
  await addScreenReader(context);
  if (initScript) await context.addInitScript(initScript);
  const page = await watchedPage(t, context);
  await page.goto(url || server.url + 'index.html' + query);
  return { context, page };
}

const textAt = (page, row, column, text) =>
  until(page, ([r, c, s]) => window.sapperonScreen.text(r, c, s.length) === s, [row, column, text]);
const graphicsTextAt = (page, x, y, text) =>
  until(page, ([px, py, s]) => window.sapperonScreen.graphicsText(px, py, s.length) === s, [x, y, text]);
const screen = (page, method, ...args) =>
  page.evaluate(([m, a]) => window.sapperonScreen[m](...a), [method, args]);
// The canvas's size on the page and in pixels.
const canvasSize = (page) =>
  page.evaluate(() => {
    const v = window.sapperonScreen.view();
    return { shown: [v.width, v.height], pixels: [v.pictureWidth, v.pictureHeight] };
  });

async function reachMenu(page) {
  await graphicsTextAt(page, 264, 184, 'START GAME');
}

// The entry whose button is red.
async function menuSelection(page) {
  const fills = [];
  for (let i = 0; i < 4; i++) fills.push(await screen(page, 'pixel', 240, 186 + 48 * i));
  const selected = fills.flatMap((fill, i) => (fill === 4 ? [i] : []));
  assert.equal(selected.length, 1, `button fills ${fills}`);
  assert.ok(fills.every((fill) => fill === 4 || fill === 7), `button fills ${fills}`);
  return selected[0];
}

// From the menu to the won game on a board with WINNING_MINES.
async function winGame(page) {
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowRight');
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 160, 472, ' 0 ');
}

async function storedFile(page) {
  return page.evaluate((name) => {
    const text = localStorage.getItem(name);
    return text === null ? null : Array.from(atob(text), (c) => c.charCodeAt(0));
  }, FILE);
}

const field = (bytes, record, start, width) =>
  String.fromCharCode(...bytes.slice((record - 1) * 128 + start, (record - 1) * 128 + start + width));

test('start-up shows the title screen in text mode, checks the disc and opens the menu', async (t) => {
  const { page } = await open(t, { contextOptions: { viewport: { width: 1400, height: 1100 } } });
  await textAt(page, 1, 29, ' SAPPERON Version 1.00 ');
  const title = await screen(page, 'textCells', 1, 29, 23);
  assert.ok(title.every((cell) => cell.background === 4 && (cell.code === 32 || cell.foreground === 14)),
            'yellow on red');
  await textAt(page, 6, 2, 'TESTING DISC .....: OK');
  await textAt(page, 7, 2, 'NOW LOADING ......: OK');
  assert.equal(await screen(page, 'foreignPixels'), 0, 'only palette colours on the title screen');
  // The text screen's 720x400 pixels fill the same 4:3 box as the graphics screen,
  // which is scaled by a whole factor (two in a window of 1400x1100).
  assert.deepEqual(await canvasSize(page), { shown: [1280, 960], pixels: [720, 400] });

  await reachMenu(page);
  for (const [y, text] of [[232, 'GAME OPTIONS'], [280, 'HIGHSCORES'], [328, 'END GAME']])
    assert.equal(await screen(page, 'graphicsText', 264, y, text.length), text);
  assert.equal(await menuSelection(page), 0);
  assert.equal(await screen(page, 'foreignPixels'), 0, 'only palette colours on the menu');
  assert.deepEqual(await canvasSize(page), { shown: [1280, 960], pixels: [640, 480] });

  // The arrows move the selection round; keys the menu does not know change nothing.
  const steps = [['ArrowDown', 1], ['ArrowDown', 2], ['ArrowUp', 1], ['ArrowUp', 0], ['ArrowUp', 3],
                 ['ArrowDown', 0], ['Escape', 0], ['x', 0], ['ArrowLeft', 0]];
  for (const [key, expected] of steps) {
    await page.keyboard.press(key);
    await until(page, (n) => [0, 1, 2, 3].every((i) => window.sapperonScreen.pixel(240, 186 + 48 * i) === (i === n ? 4 : 7)),
                expected);
  }
  // The file the disc check made: 48 default records.
  const bytes = await storedFile(page);
  assert.equal(bytes.length, 6144);
  assert.equal(field(bytes, 1, 0, 29), '9999Noname                   ');
  assert.equal(field(bytes, 48, 0, 4), '9999');
});

test('a won game enters its time in the table, which a reload still shows', async (t) => {
  const { page } = await open(t, { query: '?mines=' + WINNING_MINES });
  await reachMenu(page);
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  assert.equal(await screen(page, 'graphicsText', 160, 472, 3), ' 71');
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowRight');
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 160, 472, ' 0 ');
  await graphicsTextAt(page, 304, 472, ' 0 ');  // MINES LEFT: the win flags every mine
  assert.equal(await screen(page, 'foreignPixels'), 0, 'only palette colours on the board');

  await page.keyboard.press('Space');
  await graphicsTextAt(page, 96, 232, 'PLEASE ENTER YOUR NAME:');
  await page.keyboard.type('Tester');
  await graphicsTextAt(page, 288, 232, 'Tester_');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Tester                   ');
  assert.match(await screen(page, 'graphicsText', 388, 40, 10), /^\d\d\.\d\d\.\d{4}$/);

  const bytes = await storedFile(page);
  assert.equal(bytes.length, 6144);
  assert.match(field(bytes, 1, 0, 4), /^\d+ *$/);
  assert.equal(field(bytes, 1, 4, 25), 'Tester                   ');
  assert.equal(field(bytes, 2, 4, 6), 'Noname');

  await page.keyboard.press('Enter');
  await reachMenu(page);
  await page.reload();
  await reachMenu(page);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Tester');
  assert.equal(await screen(page, 'foreignPixels'), 0, 'only palette colours on the tables');
});

test('game keys reach the game and not the page; the browser keeps its own shortcuts', async (t) => {
  const { page } = await open(t, { contextOptions: { viewport: { width: 480, height: 360 }, deviceScaleFactor: 2 } });
  await reachMenu(page);
  // A page that can scroll, and a record of which keys the page kept for itself.
  await page.evaluate(() => {
    const tall = document.createElement('div');
    tall.style.height = '3000px';
    document.body.appendChild(tall);
    document.body.style.overflow = 'auto';
    window.keptKeys = [];
    window.addEventListener('keydown', (e) => window.keptKeys.push([e.key, e.defaultPrevented]));
  });
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight));
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 'Space', 'PageDown', 'End', 'Backspace', 'a',
                     'Control+ArrowDown', 'Alt+ArrowLeft', 'F5', 'F12', 'Meta+a', 'Shift', 'Tab'])
    await page.keyboard.press(key);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
  const kept = Object.fromEntries(await page.evaluate(() => window.keptKeys.map(([k, p], i) => [i + ':' + k, p])));
  assert.deepEqual(kept, {
    '0:ArrowDown': true, '1:ArrowDown': true, '2:ArrowUp': true, '3: ': true, '4:PageDown': true, '5:End': true,
    '6:Backspace': true, '7:a': true, '8:Control': false, '9:ArrowDown': false, '10:Alt': false,
    '11:ArrowLeft': false, '12:F5': false, '13:F12': false, '14:Meta': false, '15:a': false, '16:Shift': false,
    '17:Tab': false,  // the browser's: it moves the focus on
  });
  // Down, Down, Up: the second entry is selected.
  await until(page, () => window.sapperonScreen.pixel(240, 186 + 48) === 4);
});

test('the single-file page runs from disk without a server', async (t) => {
  const { page } = await open(t, { url: pathToFileURL(join(site, 'sapperon.html')).href });
  await textAt(page, 1, 29, ' SAPPERON Version 1.00 ');
  await reachMenu(page);
  assert.equal(await menuSelection(page), 0);
});

// At a desk as on a touch screen the line under the picture says what the keys
// do on the screen shown, and the message line carries only how a game ended.
test('the legend follows the screen and the message line says only how the game ended', async (t) => {
  const { page } = await open(t, { query: '?mines=' + WINNING_MINES });
  const legendSays = (text) => until(page, (s) => document.getElementById('legend').textContent === s, text);
  const message = () => page.textContent('#message');
  await reachMenu(page);
  await legendSays('arrows choose \u00b7 Enter takes it');
  assert.equal(await message(), '');
  await page.keyboard.press('Enter');
  await legendSays('arrows move \u00b7 Enter uncovers \u00b7 Space marks \u00b7 R reads round \u00b7 Esc gives up');
  assert.equal(await message(), '');
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowRight');
  for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await legendSays('any key goes on');  // the finished board
  assert.match(await message(), /^Won in \d+ s \u2014 any key goes on/);
  await page.keyboard.press('Space');
  await legendSays('type your name \u00b7 Enter keeps it');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Noname');
  await legendSays('any key goes on');  // the tables
  await page.keyboard.press('Enter');
  await reachMenu(page);
  await legendSays('arrows choose \u00b7 Enter takes it');
  // The news is old now; the finished game's figures stay until the next game.
  await until(page, () => !/Won/.test(document.getElementById('message').textContent));
  await page.keyboard.press('Enter');
  await legendSays('arrows move \u00b7 Enter uncovers \u00b7 Space marks \u00b7 R reads round \u00b7 Esc gives up');
  assert.equal(await message(), '');
});

test('storage that is full or forbidden is a disc failure, and the game goes on without highscores', async (t) => {
  const cases = [
    [61, () => { Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); }; }],
    [70, () => { Storage.prototype.getItem = () => { throw new DOMException('no', 'SecurityError'); }; }],
  ];
  for (const [number, initScript] of cases) {
    await t.test(`failure ${number}`, async (t) => {
      const { page } = await open(t, { initScript });
      await textAt(page, 6, 2, `DISC ERROR .......: NUMBER ${number} - NO HIGHSCORES SHOWN!`);
      await textAt(page, 7, 2, 'NOW LOADING ......: OK');
      await reachMenu(page);
      // HIGHSCORES does nothing now.
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      await page.waitForTimeout(300);
      assert.equal(await menuSelection(page), 2);
      assert.equal(await screen(page, 'graphicsText', 264, 184, 10), 'START GAME');
    });
  }
});

test('storage that fills up during a game is a disc failure that keeps the stored file', async (t) => {
  const { page } = await open(t, { query: '?mines=' + WINNING_MINES });
  await reachMenu(page);
  const before = await storedFile(page);
  await page.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await winGame(page);
  await page.keyboard.press('Space');
  await graphicsTextAt(page, 96, 232, 'PLEASE ENTER YOUR NAME:');
  await page.keyboard.press('Enter');
  await textAt(page, 6, 2, 'DISC ERROR .......: NUMBER 61 - NO HIGHSCORES SHOWN!');
  // The write changed nothing, so a file that held highscores before still does.
  assert.deepEqual(await storedFile(page), before);
  await reachMenu(page);
});

test('export saves the stored file and import replaces it', async (t) => {
  const { page } = await open(t);
  await reachMenu(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  assert.equal(download.suggestedFilename(), FILE);
  const exported = await readFile(await download.path());
  assert.equal(exported.length, 6144);
  assert.deepEqual([...exported], await storedFile(page));

  const changed = Buffer.from(exported);
  changed.write('42  Imported                 ', 0, 'latin1');
  await page.setInputFiles('#import-file', { name: FILE, mimeType: 'application/octet-stream', buffer: changed });
  // The page says what the file holds and asks whether to replace or merge.
  await until(page, () => !document.getElementById('import-choice').hidden);
  assert.match(await page.textContent('#import-choice p'), /holds 1 EASY, 0 MEDIUM, 0 HARD entries/);
  await page.click('[data-choice="replace"]');
  await until(page, () => document.getElementById('message').textContent.startsWith('Imported'));
  assert.equal(await page.isHidden('#undo-import'), false);
  assert.deepEqual(await storedFile(page), [...changed]);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Imported');
  assert.equal(await screen(page, 'graphicsText', 120, 40, 2), '42');
});

test('END GAME ends the program; the page says so and starts it again', async (t) => {
  const { page } = await open(t);
  await reachMenu(page);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.ended());
  assert.equal(await screen(page, 'mode'), 'text');
  await page.click('#ended button');
  await textAt(page, 1, 29, ' SAPPERON Version 1.00 ');
});

test('on a touch screen the Keyboard button brings up the screen keyboard for the name', async (t) => {
  const { page } = await open(t, { query: '?mines=' + WINNING_MINES,
                                   contextOptions: { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 } });
  await reachMenu(page);
  await winGame(page);
  await page.keyboard.press('Space');
  await graphicsTextAt(page, 96, 232, 'PLEASE ENTER YOUR NAME:');
  const typing = () => page.evaluate(() => {
    const input = document.getElementById('typing');
    return { focused: document.activeElement === input, value: input.value };
  });
  await page.tap('#keypad button[aria-label="Keyboard"]');
  assert.deepEqual(await typing(), { focused: true, value: '' });

  // Keys with key events take the keydown path, once each.
  await page.keyboard.type('Te');
  await graphicsTextAt(page, 288, 232, 'Te_');
  // Text the keyboard only inserts, and a Backspace that comes as an input event.
  await page.keyboard.insertText('stx');
  await graphicsTextAt(page, 288, 232, 'Testx_');
  await page.evaluate(() => document.getElementById('typing').dispatchEvent(
    new InputEvent('beforeinput', { inputType: 'deleteContentBackward', bubbles: true, cancelable: true })));
  await graphicsTextAt(page, 288, 232, 'Test_ ');
  // A word the keyboard composes, corrects and commits.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: 'ew', selectionStart: 2, selectionEnd: 2 });
  await graphicsTextAt(page, 288, 232, 'Testew_');
  await cdp.send('Input.imeSetComposition', { text: 'er', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.insertText', { text: 'er' });
  await graphicsTextAt(page, 288, 232, 'Tester_');
  await until(page, () => document.getElementById('typing').value === '');
  // The page neither scrolled nor zoomed to the input.
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale,
                                              parseFloat(getComputedStyle(document.getElementById('typing')).fontSize) >= 16]),
                   [0, 0, 1, true]);

  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Tester                   ');
  assert.equal(field(await storedFile(page), 1, 4, 25), 'Tester                   ');
  // The name is done: the screen keyboard went away with it.
  assert.deepEqual(await typing(), { focused: false, value: '' });
});

test('a touch screen gets a key pad that plays the game', async (t) => {
  const { page } = await open(t, { contextOptions: { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 } });
  await reachMenu(page);
  assert.ok(await page.isVisible('#keypad'));
  await page.tap('#keypad button[aria-label="Down"]');
  await until(page, () => window.sapperonScreen.pixel(240, 186 + 48) === 4);
  await page.tap('#keypad button[data-key="13"]');
  await until(page, () => window.sapperonScreen.findGraphicsText('MAIN MENU'));
});

// The picture fills the page by the game's rule in device pixels, and every game
// pixel read back at its centre is the same as at a whole factor.
test('the picture fills the page sharply at every size', async (t) => {
  const sizes = [
    { viewport: { width: 1280, height: 800 } },
    { viewport: { width: 1920, height: 1080 } },
    { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
    { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  ];
  const pictures = [];
  for (const contextOptions of sizes) {
    const { page } = await open(t, { contextOptions });
    await reachMenu(page);
    const seen = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { view: window.sapperonScreen.view(), canvas: [canvas.width, canvas.height],
               css: [box.width, box.height], ratio: window.devicePixelRatio,
               legend: document.getElementById('legend').getBoundingClientRect().bottom <= window.innerHeight };
    });
    const name = `${contextOptions.viewport.width}x${contextOptions.viewport.height}`;
    assert.equal(seen.canvas[0], Math.round(seen.css[0] * seen.ratio), `${name}: the canvas is in device pixels`);
    const area = fitScreen(seen.canvas[0], seen.canvas[1]);
    assert.deepEqual([seen.view.x, seen.view.y, seen.view.width, seen.view.height],
                     [area.x, area.y, area.width, area.height], `${name}: the picture's area`);
    assert.ok(seen.view.width >= 0.9 * seen.canvas[0] || seen.view.height >= 0.9 * seen.canvas[1],
              `${name}: the picture fills its side`);
    assert.ok(seen.legend, `${name}: the legend is in view`);
    assert.equal(await screen(page, 'foreignPixels'), 0, `${name}: every game pixel is a palette colour`);
    pictures.push(await screen(page, 'picture'));
  }
  const { page } = await open(t, { contextOptions: { viewport: { width: 1300, height: 1100 } } });
  await reachMenu(page);
  assert.equal((await screen(page, 'view')).width, 1280, 'a whole factor of two');
  const whole = await screen(page, 'picture');
  pictures.forEach((picture, i) => assert.ok(picture === whole, `size ${i}: the picture read back differs`));
});

test('the full-screen button takes the page full screen and Esc leaves it, not the game', async (t) => {
  const { page } = await open(t, { contextOptions: { viewport: { width: 1280, height: 800 } } });
  await reachMenu(page);
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.pixel(215, 125) === 8);  // the EASY board
  await page.click('#fullscreen');
  await until(page, () => document.fullscreenElement !== null);
  // The picture alone: the legend, the buttons and the lines under it go.
  assert.deepEqual(await page.evaluate(() => ['legend', 'bar', 'message', 'tables'].filter(
    (id) => getComputedStyle(document.getElementById(id)).display !== 'none')), []);
  await page.keyboard.press('Escape');
  await until(page, () => document.fullscreenElement === null);
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await screen(page, 'pixel', 215, 125), 8, 'the board is still there: Esc did not give the game up');
  await page.keyboard.press('Escape');  // out of full screen, Esc is the game's again
  await reachMenu(page);
});

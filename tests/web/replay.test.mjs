// "Save last game" in the browser game: games played in Chromium (won, lost, given
// up), saved as sapperon-NNN.replay and sapperon-NNN.gif; the replay played by the
// built sapperon-headless ends on the picture the browser showed, and the GIF
// holds exactly the frames, rectangles and delays of the GIF sapperon-headless
// makes of the same replay (whose frames the desktop tests check against the
// driver's snaps).  Games on test mines are marked so; the save works offline
// and in the single-file page opened from disk.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site SAPPERON_HEADLESS=build/debug/platform/headless/sapperon-headless \
//     node --test tests/web/replay.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';

import { shareBrowser } from './chromium.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const headless = resolve(process.env.SAPPERON_HEADLESS ||
                         join(root, 'build', 'debug', 'platform', 'headless', 'sapperon-headless'));
// The GIF reader of the package whose writer the page uses, as the build fetched it.
const { GifReader } = createRequire(import.meta.url)(join(site, '..', 'npm', 'node_modules', 'omggif', 'omggif.js'));

const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                 0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
const INDEX = new Map(PALETTE.map((rgb, i) => [rgb, i]));
// The first row of an EASY board and the first cell of the second: the cursor
// starts on a mine, and Enter on the bottom-right cell opens every other cell.
const MINES = '1,2,3,4,5,6,7,8,9,10';

const shared = shareBrowser(site);

// With `clock`, the page runs on Playwright's clock, which a test may pause.
async function open(t, { query = '', offline = false, url, clock = false, context: given } = {}) {
  const context = given || await shared.browser.newContext({ viewport: { width: 1024, height: 800 }, acceptDownloads: true });
  if (!given) t.after(() => context.close());
  if (clock) await context.clock.install({ time: Date.UTC(2031, 2, 5, 12) });
  await addScreenReader(context);
  const page = await watchedPage(t, context);
  await page.goto(url || shared.server.url + 'index.html' + query);
  if (offline) {
    // Once the service worker keeps the site, the page is loaded again without a network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(page, () => navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    await page.reload();
  }
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'), undefined, 20000);
  return page;
}

const saveButton = (page) => page.evaluate(() => {
  const button = document.getElementById('save-game');
  return button.disabled ? 'disabled' : 'enabled';
});

async function startGame(page) {
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
}

// Presses "Save last game" and takes both downloads: { name: text or bytes }.
async function save(page, modifiers = []) {
  await until(page, () => !document.getElementById('save-game').disabled);
  const downloads = [];
  const taken = new Promise((done) => {
    page.on('download', function take(download) {
      downloads.push(download);
      if (downloads.length === 2) {
        page.off('download', take);
        done();
      }
    });
  });
  await page.click('#save-game', { modifiers });
  await taken;
  const files = {};
  for (const download of downloads) files[download.suggestedFilename()] = readFileSync(await download.path());
  files.message = await until(page, () => {
    const text = document.getElementById('message').textContent;
    return text.startsWith('Saved') && text;
  });
  return files;
}

// The picture as palette indices, a hex digit a pixel, as the screen reader gives it.
const picture = (page) => page.evaluate(() => window.sapperonScreen.picture());

// A PNG of sapperon-headless (8-bit RGB) as the same digits.
function pngPicture(bytes) {
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      assert.deepEqual([body[8], body[9], body[12]], [8, 2, 0], '8-bit RGB, not interlaced');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rows = [];
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= 3 ? line[i - 3] : 0, b = previous[i], c = i >= 3 ? previous[i - 3] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + predicted) & 0xff;
    }
    rows.push(line);
    previous = line;
  }
  let digits = '';
  for (const line of rows) {
    for (let x = 0; x < width; x++) {
      digits += INDEX.get((line[3 * x] << 16) | (line[3 * x + 1] << 8) | line[3 * x + 2]).toString(16);
    }
  }
  return digits;
}

// Every frame of a GIF: its rectangle, delay and transparent index, and the whole
// picture after it as digits.  The screen is `scale` times 640x480.
function gifFrames(bytes, scale = 1) {
  const reader = new GifReader(new Uint8Array(bytes));
  assert.deepEqual([reader.width, reader.height], [640 * scale, 480 * scale]);
  assert.equal(reader.loopCount(), 0, 'played in a loop');
  const rgba = new Uint8Array(reader.width * reader.height * 4);
  const frames = [];
  for (let i = 0; i < reader.numFrames(); i++) {
    const info = reader.frameInfo(i);
    assert.ok(info.palette_offset === null || info.palette_offset === 13, 'only the one colour table');
    assert.equal(info.disposal, 1, 'each frame stays');
    reader.decodeAndBlitFrameRGBA(i, rgba);
    let digits = '';
    for (let y = 0; y < 480; y++) {
      for (let x = 0; x < 640; x++) {
        const at = ((y * scale) * reader.width + x * scale) * 4;
        digits += INDEX.get((rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2]).toString(16);
      }
    }
    frames.push({ x: info.x / scale, y: info.y / scale, width: info.width / scale, height: info.height / scale,
                  delay: info.delay, transparent: info.transparent_index, picture: digits });
  }
  // The global colour table: exactly the 16 colours.
  assert.equal(bytes[10] & 0x87, 0x83, 'a global table of 16 colours');
  for (let i = 0; i < 16; i++) assert.equal(bytes.readUIntBE(13 + 3 * i, 3), PALETTE[i], `colour ${i}`);
  return frames;
}

// Every pixel of a 2x GIF is a square of four of the same colour.
function assertDoubled(bytes) {
  const reader = new GifReader(new Uint8Array(bytes));
  const rgba = new Uint8Array(reader.width * reader.height * 4);
  for (let i = 0; i < reader.numFrames(); i++) reader.decodeAndBlitFrameRGBA(i, rgba);
  const word = new Uint32Array(rgba.buffer);
  for (let y = 0; y < reader.height; y += 2) {
    for (let x = 0; x < reader.width; x += 2) {
      const at = y * reader.width + x;
      if (word[at] !== word[at + 1] || word[at] !== word[at + reader.width] || word[at] !== word[at + reader.width + 1])
        assert.fail(`pixel (${x / 2}, ${y / 2}) is not doubled`);
    }
  }
}

// The GIF's comment, or null.
function gifComment(bytes) {
  const at = bytes.indexOf(Buffer.from([0x21, 0xfe]));
  if (at < 0) return null;
  let text = '';
  for (let p = at + 2; bytes[p] !== 0; p += bytes[p] + 1) text += bytes.toString('latin1', p + 1, p + 1 + bytes[p]);
  return text;
}

// The replay played by sapperon-headless: its final picture and its GIF.
function driverRun(t, replay, scale = 1) {
  const folder = mkdtempSync(join(tmpdir(), 'sapperon-replay-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  writeFileSync(join(folder, 'game.replay'), replay);
  writeFileSync(join(folder, 'snap.script'), replay + '\nsnap final.png\n');
  execFileSync(headless, ['snap.script'], { cwd: folder });
  const options = scale === 1 ? [] : ['--scale', String(scale)];
  execFileSync(headless, ['--gif', 'game.gif', ...options, 'game.replay'], { cwd: folder });
  return { final: pngPicture(readFileSync(join(folder, 'final.png'))), gif: readFileSync(join(folder, 'game.gif')) };
}

// The browser's files against the driver's run of the replay.
function checkSaved(t, files, stem, browserFinal, { testMines, scale = 1 }) {
  const replay = files[stem + '.replay'].toString('latin1');
  const gif = files[stem + '.gif'];
  assert.ok(replay && gif, `both files of ${stem}: ${Object.keys(files)}`);
  assert.equal(/^# TEST MINES/m.test(replay), testMines, 'the replay marks test mines');
  assert.equal(gifComment(gif)?.startsWith('TEST MINES') ?? false, testMines, 'the GIF marks test mines');
  assert.equal(files.message.includes('test mines'), testMines, files.message);
  if (!existsSync(headless)) {
    t.diagnostic(`${headless} is not built: the replay is not played by the driver`);
    return;
  }
  const driver = driverRun(t, replay, scale);
  assert.ok(driver.final === browserFinal, 'the replay ends on the picture the browser showed');
  const frames = gifFrames(gif, scale);
  const expected = gifFrames(driver.gif, scale);
  assert.equal(frames.length, expected.length, 'frames');
  frames.forEach((frame, i) => {
    const { picture: shown, ...rest } = frame;
    const { picture: wanted, ...expectedRest } = expected[i];
    assert.deepEqual(rest, expectedRest, `frame ${i}`);
    assert.ok(shown === wanted, `the picture of frame ${i}`);
  });
  assert.ok(frames.at(-1).picture === browserFinal, 'the GIF ends on the final picture');
  if (scale === 2) assertDoubled(gif);
  return frames;
}

test('a won game on test mines is saved, and the next save takes the next number', async (t) => {
  const page = await open(t, { query: '?mines=' + MINES, clock: true });
  assert.equal(await saveButton(page), 'disabled', 'no game yet');
  // The game is played on the paused clock, 300 ms into a second: every key then
  // comes at a moment of its own, far from the turns of the second at which the
  // status line's TIME changes, so that no frame of the film holds both a key's
  // change and the clock's.
  await page.clock.pauseAt(await page.evaluate(() => Math.ceil(Date.now() / 1000) * 1000 + 1300));
  const press = async (key) => {
    await page.clock.runFor(30);
    await page.keyboard.press(key);
  };
  await startGame(page);
  assert.equal(await saveButton(page), 'disabled', 'a game in play');
  for (let i = 0; i < 8; i++) await press('ArrowRight');  // up to 540 ms into the game's first second
  await page.clock.runFor(1000);  // a second goes by on the clock
  for (let i = 0; i < 8; i++) await press('ArrowDown');  // 570 to 780 ms into the next
  await press('Enter');
  await until(page, () => window.sapperonScreen.graphicsText(160, 472, 3) === ' 0 ');  // no area left
  await page.clock.resume();
  const final = await picture(page);
  const files = await save(page);
  assert.match(files.message, /^Saved sapperon-001\.replay and sapperon-001\.gif \(a game with test mines\)\.$/);
  const frames = checkSaved(t, files, 'sapperon-001', final, { testMines: true });
  if (frames) {
    // The first frame whole, then only what changed; the end held three seconds.
    assert.deepEqual([frames[0].x, frames[0].y, frames[0].width, frames[0].height], [0, 0, 640, 480]);
    // (the last shows the whole board opened)
    assert.ok(frames.slice(1, -1).every((frame) => frame.width * frame.height < 640 * 480 / 20), 'small rectangles');
    assert.ok(frames.at(-1).delay >= 300, `the end held: ${frames.at(-1).delay}`);
  }
  const again = await save(page);
  assert.ok(again['sapperon-002.replay'] && again['sapperon-002.gif'], Object.keys(again).join());
  assert.ok(again['sapperon-002.replay'].equals(files['sapperon-001.replay']));
});

test('a lost game is saved with its GIF at 2x (Shift and the button)', async (t) => {
  const page = await open(t, { query: '?mines=' + MINES });
  await startGame(page);
  await page.keyboard.press('ArrowRight');
  await page.waitForTimeout(2600);  // a pause of more than two seconds, shortened in the GIF
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');  // on a mine
  await until(page, () => !document.getElementById('save-game').disabled);
  const final = await picture(page);
  const files = await save(page, ['Shift']);
  checkSaved(t, files, 'sapperon-001', final, { testMines: true, scale: 2 });
});

test('a game given up with Esc on random mines is saved unmarked, offline too once saving was used', async (t) => {
  // Saved once online, the saving's parts are kept for offline play.
  const online = await open(t, { query: '?mines=' + MINES });
  await until(online, () => navigator.serviceWorker.controller !== null);
  await startGame(online);
  await online.keyboard.press('Enter');  // on a mine
  await until(online, () => !document.getElementById('save-game').disabled);
  await save(online);
  const page = await open(t, { offline: true, context: online.context() });
  await startGame(page);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Space');
  await page.waitForTimeout(1100);
  // Esc well inside a second, so that the clock shows the same when the game reads it.
  await page.waitForFunction(() => Date.now() % 1000 > 200 && Date.now() % 1000 < 500, undefined, { polling: 10 });
  const final = await picture(page);
  await page.keyboard.press('Escape');
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  const files = await save(page);
  checkSaved(t, files, 'sapperon-002', final, { testMines: false });
});

test('the single-file page opened from disk saves the last game as well', async (t) => {
  const page = await open(t, { url: pathToFileURL(join(site, 'sapperon.html')).href + '?mines=' + MINES });
  await startGame(page);
  await page.keyboard.press('Enter');  // on a mine
  await until(page, () => !document.getElementById('save-game').disabled);
  const final = await picture(page);
  const files = await save(page);
  checkSaved(t, files, 'sapperon-001', final, { testMines: true });
});

test('the single-file page saves a won game as the site does (its film keeps the highscores in memory)', async (t) => {
  const page = await open(t, { url: pathToFileURL(join(site, 'sapperon.html')).href + '?mines=' + MINES, clock: true });
  // As in the site's won game: keys well inside the clock's seconds.
  await page.clock.pauseAt(await page.evaluate(() => Math.ceil(Date.now() / 1000) * 1000 + 1300));
  const press = async (key) => {
    await page.clock.runFor(30);
    await page.keyboard.press(key);
  };
  await startGame(page);
  for (let i = 0; i < 8; i++) await press('ArrowRight');
  for (let i = 0; i < 8; i++) await press('ArrowDown');
  await press('Enter');
  await until(page, () => window.sapperonScreen.graphicsText(160, 472, 3) === ' 0 ');
  await page.clock.resume();
  const final = await picture(page);
  const files = await save(page);
  checkSaved(t, files, 'sapperon-001', final, { testMines: true });
});

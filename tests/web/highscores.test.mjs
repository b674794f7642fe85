// The browser's highscore file when it is shared and carried about: two tabs of
// one browser saving at the same moment, an imported file merged with the
// browser's own, undoing an import, files refused as no highscore file, and
// exporting a stored value that is damaged; and the page as it ships, which takes
// no mines from its address.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site SAPPERON_WEB_SHIPPED_SITE=build/web/platform/web/site \
//     node --test tests/web/highscores.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { shareBrowser } from './chromium.mjs';
import { serve } from './server.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const shippedSite = resolve(process.env.SAPPERON_WEB_SHIPPED_SITE || join(root, 'build', 'web', 'platform', 'web', 'site'));
const FILE = 'SAPPERON.HIG';
const LEVELS = ['EASY', 'MEDIUM', 'HARD'];
// The top rows of a board and the start of the next: Enter on the bottom-right
// cell then opens every other cell.
const WINNING = {
  EASY: { size: 9, mines: Array.from({ length: 10 }, (_, i) => i + 1) },
  MEDIUM: { size: 16, mines: Array.from({ length: 40 }, (_, i) => i + 1) },
};

const shared = shareBrowser(site);

// A fresh browser profile (its own localStorage) with the screen reader.
async function newProfile(t) {
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 }, acceptDownloads: true });
  t.after(() => context.close());
  await addScreenReader(context);
  return context;
}

// A tab of the profile on the page; faults of the page fail the test.
async function openTab(t, context, query = '', url = shared.server.url) {
  const page = await watchedPage(t, context);
  await page.goto(url + 'index.html' + query);
  await reachMenu(page);
  return page;
}

const graphicsTextAt = (page, x, y, text) =>
  until(page, ([px, py, s]) => window.sapperonScreen.graphicsText(px, py, s.length) === s, [x, y, text]);
const reachMenu = (page) => graphicsTextAt(page, 264, 184, 'START GAME');
const message = (page) => page.textContent('#message');

// From the menu to a won game on a board of the level's WINNING mines, and on to
// the name entry with the name typed.
async function winAndTypeName(page, level, name) {
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  for (let i = 1; i < WINNING[level].size; i++) await page.keyboard.press('ArrowRight');
  for (let i = 1; i < WINNING[level].size; i++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 160, 472, ' 0 ');  // AREAS LEFT
  await page.keyboard.press('Space');
  await graphicsTextAt(page, 96, 232, 'PLEASE ENTER YOUR NAME:');
  // The field starts with the name typed last time.
  const last = (await page.evaluate(() => window.sapperonScreen.graphicsText(288, 232, 26))).trimEnd();
  for (let i = 1; i < last.length; i++) await page.keyboard.press('Backspace');
  await graphicsTextAt(page, 288, 232, '_');
  await page.keyboard.type(name);
  await graphicsTextAt(page, 288, 232, name + '_');
}

// The options screen's first row set to the level, and back to the menu.
async function chooseLevel(page, level) {
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('LEVEL:'));
  for (let i = 0; i < LEVELS.indexOf(level); i++) await page.keyboard.press('ArrowRight');
  await until(page, (s) => window.sapperonScreen.findGraphicsText(s), level);
  await page.keyboard.press('Escape');
  await reachMenu(page);
}

// The entries the tables screen shows, as "LEVEL|time|name|date|clock".
function shownEntries(page) {
  return page.evaluate((levels) => {
    const screen = window.sapperonScreen;
    const entries = [];
    [5, 24, 43].forEach((base, level) => {
      for (let place = 1; place <= 15; place++) {
        const y = (base + place - 1) * 8;
        const time = screen.graphicsText(104, y, 4).trim();
        if (time === '') continue;
        entries.push([levels[level], time, screen.graphicsText(164, y, 25).trimEnd(), screen.graphicsText(388, y, 10),
                      screen.graphicsText(496, y, 8)].join('|'));
      }
    });
    return entries;
  }, LEVELS);
}

async function storedValue(page) {
  return page.evaluate((name) => localStorage.getItem(name), FILE);
}

async function storedBytes(page) {
  const text = await storedValue(page);
  return text === null ? null : Buffer.from(text, 'base64');
}

// The entries of a highscore file, places 1 to 15 of each level in order, in the
// form shownEntries gives.
function fileEntries(bytes) {
  const entries = [];
  for (let level = 0; level < 3; level++) {
    for (let place = 0; place < 15; place++) {
      const text = bytes.toString('latin1', (16 * level + place) * 128, (16 * level + place) * 128 + 47);
      if (text.slice(0, 4).trim() === '9999') continue;
      entries.push([LEVELS[level], text.slice(0, 4).trim(), text.slice(4, 29).trimEnd(), text.slice(29, 39),
                    text.slice(39, 47)].join('|'));
    }
  }
  return entries;
}

// A highscore file of the given entries per level ([time, name, date, clock]),
// empty places after them.
function highscoreFile(levels) {
  const bytes = Buffer.alloc(48 * 128);
  for (let record = 0; record < 48; record++) {
    const entry = levels[Math.floor(record / 16)]?.[record % 16] ?? ['9999', 'Noname', '01.01.2026', '00:00:00'];
    const [time, name, date, clock] = entry;
    bytes.write(String(time).padEnd(4) + name.padEnd(25) + date + clock, record * 128, 'latin1');
  }
  return bytes;
}

// Entries in the form of fileEntries.
const entriesOf = (level, list) => list.map(([time, name, date, clock]) => [level, time, name, date, clock].join('|'));

async function storeFile(page, bytes) {
  await page.evaluate(([name, text]) => localStorage.setItem(name, text), [FILE, bytes.toString('base64')]);
}

// Chooses the file in the page's Import dialog; resolves with the text of the
// question it asks (or null when the page said something at once instead).
async function importFile(page, name, bytes) {
  await page.evaluate(() => { document.getElementById('message').textContent = ''; });
  await page.setInputFiles('#import-file', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await until(page, () => !document.getElementById('import-choice').hidden ||
                          document.getElementById('message').textContent !== '');
  return (await page.isHidden('#import-choice')) ? null : page.textContent('#import-choice p');
}

async function choose(page, choice, said) {
  await page.click(`[data-choice="${choice}"]`);
  await until(page, (pattern) => new RegExp(pattern).test(document.getElementById('message').textContent), said.source);
}

test('two tabs saving at once keep every entry either tab showed', { timeout: 120000 }, async (t) => {
  const context = await newProfile(t);
  const tabs = [await openTab(t, context, '?mines=' + WINNING.EASY.mines), await openTab(t, context, '?mines=' + WINNING.EASY.mines)];
  const shown = new Set();
  const saved = [];

  // Both finish their games, type their names and press Enter at the same moment.
  async function round(levels, n) {
    const names = levels.map((level, i) => `${'AB'[i]}${n} ${level}`);
    await Promise.all(tabs.map((page, i) => winAndTypeName(page, levels[i], names[i])));
    await Promise.all(tabs.map((page) => page.keyboard.press('Enter')));
    for (const [i, page] of tabs.entries()) {
      await graphicsTextAt(page, 232, 8, 'HIGHSCORES LEVEL EASY');
      const entries = await shownEntries(page);
      assert.ok(entries.some((entry) => entry.startsWith(levels[i] + '|') && entry.includes('|' + names[i] + '|')),
                `tab ${'AB'[i]} shows its own entry ${names[i]}: ${entries.join('; ')}`);
      for (const entry of entries) shown.add(entry);
    }
    saved.push(...names);
    await Promise.all(tabs.map(async (page) => {
      await page.keyboard.press('Enter');
      await reachMenu(page);
    }));
  }

  for (let n = 1; n <= 3; n++) await round(['EASY', 'EASY'], n);
  await tabs[1].goto(shared.server.url + 'index.html?mines=' + WINNING.MEDIUM.mines);
  await reachMenu(tabs[1]);
  await chooseLevel(tabs[1], 'MEDIUM');
  for (let n = 4; n <= 6; n++) await round(['EASY', 'MEDIUM'], n);

  const bytes = await storedBytes(tabs[0]);
  assert.equal(bytes.length, 48 * 128, '48 whole records');
  const stored = fileEntries(bytes);
  for (const entry of shown) assert.ok(stored.includes(entry), `${entry} is stored: ${stored.join('; ')}`);
  assert.deepEqual(stored.map((entry) => entry.split('|')[2]).sort(), saved.sort(), 'one entry for every game');
});

test('import merge keeps the fastest 15 of both per level in the game\u2019s order, each entry once', async (t) => {
  const page = await openTab(t, await newProfile(t));
  const day = '20.12.2026';
  const own = [
    [[5, 'Own 5', day, '10:00:05'], [10, 'Both 10', day, '10:00:10'], [20, 'Own 20', day, '10:00:20']],
    Array.from({ length: 10 }, (_, i) => [2 * i + 1, `Own ${2 * i + 1}`, day, '11:00:00']),
    [],
  ];
  const imported = [
    [[3, 'Imported 3', day, '12:00:03'], [10, 'Both 10', day, '10:00:10'], [10, 'Imported 10', day, '12:00:10'],
     [20, 'Imported 20', day, '12:00:20']],
    Array.from({ length: 10 }, (_, i) => [2 * i + 2, `Imported ${2 * i + 2}`, day, '13:00:00']),
    [[700, 'Imported 700', day, '14:00:00'], [9000, 'Imported 9000', day, '14:00:01']],
  ];
  const before = highscoreFile(own);
  await storeFile(page, before);

  assert.match(await importFile(page, FILE, highscoreFile(imported)), /holds 4 EASY, 10 MEDIUM, 2 HARD entries/);
  await choose(page, 'merge', /^Merged /);
  const byTime = (list) => list.slice().sort((a, b) => a[0] - b[0]);
  const merged = fileEntries(await storedBytes(page));
  assert.deepEqual(merged, [
    ...entriesOf('EASY', [imported[0][0], own[0][0], own[0][1], imported[0][2], own[0][2], imported[0][3]]),
    ...entriesOf('MEDIUM', byTime([...own[1], ...imported[1]]).slice(0, 15)),
    ...entriesOf('HARD', imported[2]),
  ]);
  const bytes = await storedBytes(page);
  assert.equal(bytes.length, 48 * 128);
  for (const record of [15, 31, 47])
    assert.deepEqual(bytes.subarray(record * 128, record * 128 + 128), before.subarray(record * 128, record * 128 + 128),
                     `record ${record + 1}, after each level's places, is the browser's own`);

  // The game's tables screen shows the merged file as it is stored.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'Imported 3');
  assert.deepEqual(await shownEntries(page), merged);
});

test('undo puts back the scores from before the import exactly, once, and never over a newer save', async (t) => {
  const context = await newProfile(t);
  const page = await openTab(t, context, '?mines=' + WINNING.EASY.mines);
  const own = highscoreFile([[[42, 'Own', '20.12.2026', '10:00:00']]]);
  await storeFile(page, own);
  const ownValue = await storedValue(page);
  const other = highscoreFile([[[7, 'Other', '21.12.2026', '11:00:00']], [[8, 'Other', '21.12.2026', '11:00:00']]]);

  await importFile(page, FILE, other);
  await choose(page, 'replace', /^Imported /);
  assert.deepEqual(await storedBytes(page), other);
  assert.equal(await page.isHidden('#undo-import'), false);
  await page.click('#undo-import');
  await until(page, () => /before the import/.test(document.getElementById('message').textContent));
  assert.equal(await storedValue(page), ownValue, 'the stored value is what it was, byte for byte');
  assert.equal(await page.isHidden('#undo-import'), true, 'undo is had once');

  // A game saved after the import: undoing the import would lose its entry.
  await importFile(page, FILE, other);
  await choose(page, 'merge', /^Merged /);
  await winAndTypeName(page, 'EASY', 'After');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'After');
  const afterSave = await storedValue(page);
  await page.click('#undo-import');
  await until(page, () => /changed since the import/.test(document.getElementById('message').textContent));
  assert.equal(await storedValue(page), afterSave, 'the new entry stays');
  assert.equal(await page.isHidden('#undo-import'), true);
});

test('files that are no highscore file are refused with a clear message and change nothing', async (t) => {
  const page = await openTab(t, await newProfile(t));
  const good = highscoreFile([[[42, 'Own', '20.12.2026', '10:00:00']]]);
  await storeFile(page, good);
  const value = await storedValue(page);
  const broken = (record, offset, text) => {
    const bytes = Buffer.from(good);
    bytes.write(text, record * 128 + offset, 'latin1');
    return bytes;
  };
  const cases = [
    ['icon-48.png', readFileSync(join(site, 'icon-48.png')), /^icon-48\.png is \d+ bytes long, less than a highscore file; nothing was imported\.$/],
    ['SAPPERON.HIG', good.subarray(0, 47 * 128 + 100), /is 6116 bytes long, less than a highscore file/],
    ['SAPPERON.HIG', Buffer.alloc(0), /is 0 bytes long/],
    ['picture.png', Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), Buffer.alloc(7000)]), /^picture\.png has no time in record 1;/],
    ['SAPPERON.HIG', broken(20, 0, '12x '), /has no time in record 21;/],
    ['SAPPERON.HIG', broken(47, 29, '2026-12-20'), /has no date in record 48;/],
    ['SAPPERON.HIG', broken(3, 39, '10.00.00'), /has no time of day in record 4;/],
    // Dates and times of day that no clock shows.
    ['SAPPERON.HIG', broken(0, 29, '29.02.2027'), /has an impossible date in record 1 \(29\.02\.2027\);/],
    ['SAPPERON.HIG', broken(17, 29, '00.01.2027'), /has an impossible date in record 18 /],
    ['SAPPERON.HIG', broken(40, 29, '12.13.2027'), /has an impossible date in record 41 /],
    ['SAPPERON.HIG', broken(5, 39, '24:00:00'), /has an impossible time of day in record 6 \(24:00:00\);/],
    ['SAPPERON.HIG', broken(6, 39, '23:60:00'), /has an impossible time of day in record 7 /],
    ['huge.bin', Buffer.alloc(70000, 0x39), /^huge\.bin is too large for a highscore file\.$/],
  ];
  for (const [name, bytes, said] of cases) {
    assert.equal(await importFile(page, name, bytes), null, `${name}: no question is asked`);
    assert.match(await message(page), said);
    assert.equal(await storedValue(page), value, `${name}: the stored file is unchanged`);
    assert.equal(await page.isHidden('#undo-import'), true);
  }
});

test('an unsorted table is sorted as the game sorts, and a last record without 9999 is rewritten, saying so',
  async (t) => {
    const page = await openTab(t, await newProfile(t));
    const day = '29.02.2028';  // a leap day is a date
    const unsorted = highscoreFile([
      [[30, 'Thirty', day, '10:00:00'], [7, 'Seven', day, '10:00:01'], [30, 'Later thirty', day, '10:00:02'],
       [12, 'Twelve', day, '23:59:59']],
      [],
      [[5, 'Five', day, '10:00:00']],
    ]);
    unsorted.write('42  ', 47 * 128, 'latin1');  // HARD's guard
    const question = await importFile(page, FILE, unsorted);
    assert.match(question, /the last record of HARD was rewritten with the time 9999/);
    assert.match(question, /the EASY table was sorted by time/);
    assert.doesNotMatch(question, /MEDIUM (table|was)/);
    await choose(page, 'replace', /^Imported .*sorted by time, as the game sorts it/);
    const stored = await storedBytes(page);
    assert.deepEqual(fileEntries(stored), [
      ...entriesOf('EASY', [[7, 'Seven', day, '10:00:01'], [12, 'Twelve', day, '23:59:59'], [30, 'Thirty', day, '10:00:00'],
                            [30, 'Later thirty', day, '10:00:02']]),
      ...entriesOf('HARD', [[5, 'Five', day, '10:00:00']]),
    ]);
    for (const record of [15, 31, 47]) assert.equal(stored.toString('latin1', record * 128, record * 128 + 4), '9999');
  });

test('exporting a damaged stored value says so and saves nothing', async (t) => {
  const page = await openTab(t, await newProfile(t));
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await page.evaluate((name) => localStorage.setItem(name, 'not\u00a0base64!'), FILE);
  await page.click('#export');
  await until(page, () => /damaged/.test(document.getElementById('message').textContent));
  assert.match(await message(page), /^The highscores kept in this browser are damaged/);
  await page.waitForTimeout(300);
  assert.deepEqual(downloads, []);
  // The game goes on.
  await page.keyboard.press('ArrowDown');
  await until(page, () => window.sapperonScreen.pixel(240, 186 + 48) === 4);
});

test('merging onto a damaged stored value replaces it and says so; undo brings it back', async (t) => {
  const page = await openTab(t, await newProfile(t));
  await page.evaluate((name) => localStorage.setItem(name, 'not\u00a0base64!'), FILE);
  const other = highscoreFile([[[7, 'Other', '21.12.2026', '11:00:00']]]);
  await importFile(page, FILE, other);
  await choose(page, 'merge', /^The highscores of this browser were damaged, so SAPPERON\.HIG replaced them/);
  assert.deepEqual(await storedBytes(page), other);
  await page.click('#undo-import');
  await until(page, () => /before the import/.test(document.getElementById('message').textContent));
  assert.equal(await storedValue(page), 'not\u00a0base64!');
});

test('the game reads a stored file whose base64 is broken into lines, as other tools write it', async (t) => {
  const page = await openTab(t, await newProfile(t));
  const text = highscoreFile([[[42, 'In lines', '20.12.2026', '10:00:00']]]).toString('base64').replace(/.{76}/g, '$&\r\n');
  await page.evaluate(([name, value]) => localStorage.setItem(name, value), [FILE, text]);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 164, 40, 'In lines');
});

// On the tests' board Enter on the bottom-right cell wins at once; on the page as
// it ships the mines lie at random, where that (nearly) never wins.
test('the page as it ships takes no mines from its address', async (t) => {
  const server = await serve(shippedSite);
  t.after(() => server.close());
  const page = await openTab(t, await newProfile(t), '?mines=' + WINNING.EASY.mines, server.url);
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  for (let i = 1; i < WINNING.EASY.size; i++) await page.keyboard.press('ArrowRight');
  for (let i = 1; i < WINNING.EASY.size; i++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1000);
  assert.notEqual(await page.evaluate(() => window.sapperonScreen.graphicsText(160, 472, 3)), ' 0 ', 'not won');
  assert.deepEqual(fileEntries(await storedBytes(page)), []);
});

test('modern rules keep tables of their own, and the page says which rules are on', async (t) => {
  const page = await openTab(t, await newProfile(t), '?rules=modern&mines=' + WINNING.EASY.mines);
  assert.equal(await page.title(), 'SAPPERON - modern rules');
  assert.ok(await page.isChecked('#modern'));
  const classic = await storedValue(page);  // as the start-up prepared it
  await winAndTypeName(page, 'EASY', 'Modern');
  assert.match(await message(page), /^Won in \d+ s \u2014 any key goes on\. 3BV 1, 3BV solved 1, 3BV\/s [0-9.]+, efficiency 100%$/);
  await page.keyboard.press('Enter');
  await graphicsTextAt(page, 204, 8, 'MODERN RULES HIGHSCORES EASY');
  assert.equal(await storedValue(page), classic, 'SAPPERON.HIG as it was');
  const modern = Buffer.from(await page.evaluate(() => localStorage.getItem('MODERN.HIG')), 'base64');
  assert.deepEqual(fileEntries(modern).map((entry) => entry.split('|')[2]), ['Modern']);

  await page.click('#export');
  await until(page, () => document.getElementById('message').textContent.startsWith('Exported'));
  assert.equal(await message(page), 'Exported the modern rules\u2019 highscores (MODERN.HIG).');

  // Off again: classic from the next game on, and kept.
  await page.click('#modern');
  assert.equal(await message(page), 'Classic rules from the next game on.');
  assert.equal(await page.evaluate(() => localStorage.getItem('sapperon-rules')), 'classic');
  assert.equal(await page.title(), 'SAPPERON');
});

test('modern boards in the page are dealt to need no guess, one game after another', async (t) => {
  const page = await openTab(t, await newProfile(t), '?rules=modern');
  for (let game = 0; game < 3; game++) {
    await page.keyboard.press('Enter');
    await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await until(page, () => window.sapperonScreen.graphicsText(160, 472, 4) !== ' 71 ');  // AREAS LEFT moved
    assert.doesNotMatch(await message(page), /may need a guess|Lost/);
    await page.keyboard.press('Escape');
    await reachMenu(page);
  }
});

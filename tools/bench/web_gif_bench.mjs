#!/usr/bin/env node
// The size of the browser's "Save last game" GIF for a game of about 30 s on the
// EASY board and one of about 5 minutes on the HARD board, played in headless
// Chromium on the page's own clock (run forward by the script, so that the games
// take seconds): a quick player walks the rows, marks every mine with Space and
// uncovers every other square with Enter, a key every `interval` milliseconds.
// The mines are fixed (?mines=) from a seeded generator, so the runs repeat.
//
// Build first (cmake --preset web && cmake --build --preset web), and install
// playwright-core once (tests/web/run_browser_tests.sh does), then:
//   node tools/bench/web_gif_bench.mjs [site directory]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { launchChromium } = await import(join(root, 'tests', 'web', 'chromium.mjs'));
const { serve } = await import(join(root, 'tests', 'web', 'server.mjs'));
const { addScreenReader } = await import(join(root, 'tests', 'web', 'screen.mjs'));

const site = resolve(process.argv[2] || join(root, 'build', 'web', 'platform', 'web', 'site'));

// `count` distinct cells of a width x height board, from a seeded generator.
function mines(width, height, count, seed) {
  const cells = new Set();
  let state = seed;
  while (cells.size < count) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;  // (in 32 bits: a double would lose the low ones)
    cells.add(1 + ((state >>> 8) % (width * height)));
  }
  return [...cells].sort((a, b) => a - b);
}

// The quick player's keys: along each row (every other row backwards), Space on a
// mine and Enter on any other square, then a step to the next square.
function keys(width, height, mined) {
  const list = [];
  for (let row = 0; row < height; row++) {
    for (let i = 0; i < width; i++) {
      const column = row % 2 === 0 ? i : width - 1 - i;
      list.push(mined.has(row * width + column + 1) ? 'Space' : 'Enter');
      if (i + 1 < width) list.push(row % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
    }
    if (row + 1 < height) list.push('ArrowDown');
  }
  return list;
}

async function measure(browser, server, { name, width, height, count, options, interval, seed }) {
  const cells = mines(width, height, count, seed);
  const context = await browser.newContext({ viewport: { width: 1024, height: 800 }, acceptDownloads: true });
  await addScreenReader(context);
  const page = await context.newPage();
  await page.clock.install({ time: new Date('2031-03-05T12:00:00') });
  await page.goto(server.url + 'index.html?mines=' + cells.join(','));
  const runUntil = async (fn) => {
    for (let i = 0; i < 200; i++) {
      if (await page.evaluate(fn)) return;
      await page.clock.runFor(100);
    }
    throw new Error('the page never got there');
  };
  await runUntil(() => window.sapperonScreen && window.sapperonScreen.findGraphicsText('START GAME'));
  for (const key of options) {
    await page.keyboard.press(key);
    await page.clock.runFor(100);
  }
  await page.keyboard.press('Enter');
  await runUntil(() => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  const over = () => page.evaluate(() => !document.getElementById('save-game').disabled);
  let played = 0;
  for (const key of keys(width, height, new Set(cells))) {
    await page.clock.runFor(interval);
    played += interval;
    await page.keyboard.press(key);
    await page.clock.runFor(1);
    if (await over()) break;
  }
  if (!(await over())) throw new Error(name + ': the game did not end');
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await page.click('#save-game');
  for (let i = 0; i < 600 && downloads.length < 2; i++) await page.clock.runFor(50);
  const sizes = {};
  for (const download of downloads) sizes[download.suggestedFilename().split('.').pop()] =
    readFileSync(await download.path()).length;
  await context.close();
  return { name, seconds: played / 1000, keys: played / interval, ...sizes };
}

const server = await serve(site);
const browser = await launchChromium();
try {
  const games = [
    { name: 'EASY', width: 9, height: 9, count: 10, options: [], interval: 190, seed: 7, limit: 150 * 1024 },
    // GAME OPTIONS, HARD, back to the menu.
    { name: 'HARD', width: 30, height: 16, count: 99, options: ['ArrowDown', 'Enter', 'ArrowRight', 'ArrowRight',
                                                                   'Escape'], interval: 310, seed: 11,
      limit: 1024 * 1024 },
  ];
  for (const game of games) {
    const result = await measure(browser, server, game);
    console.log(`${result.name} game of ${result.seconds.toFixed(1)} s (${result.keys} keys): GIF ${result.gif} bytes` +
                ` (limit ${game.limit}), replay ${result.replay} bytes`);
  }
} finally {
  await browser.close();
  await server.close();
}

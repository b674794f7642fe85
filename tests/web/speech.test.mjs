// The browser game for players who cannot see it: the phrases in the page's live
// regions (polite, assertive for a lost game), the page as Chromium's
// accessibility tree gives it to a screen reader (the canvas with its role and
// label, labelled buttons, the live regions, the highscore tables as HTML tables),
// and EASY won by the blind player of tests/speech/solver.mjs reading nothing but
// the live region.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/speech.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { shareBrowser } from './chromium.mjs';
import { until, watchedPage } from './screen.mjs';
import { BlindPlayer } from '../speech/solver.mjs';
import { EASY_MINES } from '../speech/boards.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));

const shared = shareBrowser(site);

// Every paragraph the game puts in a live region, in order, as a screen reader
// hears it: { text, urgent }.
function recordLiveRegions() {
  window.heard = [];
  document.addEventListener('DOMContentLoaded', () => {
    for (const [id, urgent] of [['said', false], ['alert', true]]) {
      new MutationObserver((changes) => {
        for (const change of changes)
          for (const node of change.addedNodes) window.heard.push({ text: node.textContent, urgent });
      }).observe(document.getElementById(id), { childList: true });
    }
  });
}

async function open(t, query = '', contextOptions = {}) {
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 }, ...contextOptions });
  t.after(() => context.close());
  await context.addInitScript(recordLiveRegions);
  const page = await watchedPage(t, context, { consoleErrors: false });
  await page.goto(shared.server.url + 'index.html' + query);
  return page;
}

const heard = (page) => page.evaluate(() => window.heard);
const hears = (page, text) => until(page, (s) => window.heard.some((p) => p.text === s), text);

const PLAYWRIGHT_KEYS = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight' };
const STATUS = /^AREAS LEFT /;

// The player's keys, a few at a time (the page keeps a PC's short key buffer),
// each handful followed by S: its status line, or the end of the game, says that
// the game has taken them all.  What S itself said is left out.
function pageGame(page) {
  return async (keys) => {
    const start = (await heard(page)).length;
    for (let i = 0; i < keys.length || i === 0; i += 16) {
      const statuses = (await heard(page)).filter((p) => STATUS.test(p.text)).length;
      for (const key of keys.slice(i, i + 16)) await page.keyboard.press(PLAYWRIGHT_KEYS[key] || key);
      await page.keyboard.press('S');
      await until(page, ([count, pattern]) => {
        const texts = window.heard.map((p) => p.text);
        return texts.filter((text) => new RegExp(pattern).test(text)).length > count ||
               texts.includes('YOU HAVE REACHED A NEW HIGHSCORE!!!') || texts.some((text) => text.startsWith('mine!'));
      }, [statuses, STATUS.source]);
    }
    return (await heard(page)).slice(start).map((p) => p.text).filter((text) => !STATUS.test(text));
  };
}

test('EASY is won by ear from the live region alone', async (t) => {
  const page = await open(t, '?mines=' + EASY_MINES.join(','));
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  const start = (await heard(page)).map((p) => p.text);
  assert.deepEqual(start.slice(0, 2), ['SAPPERON Version 1.00', 'A MINE-SWEEPING PUZZLE FOR THE KEYBOARD']);
  assert.ok(start.includes('TESTING DISC') && start.includes('OK'), start.join(' / '));
  await page.keyboard.press('Enter');
  await hears(page, 'new game, LEVEL EASY, 9 columns, 9 rows, 10 mines');

  const player = new BlindPlayer(pageGame(page), { width: 9, height: 9, mines: 10 });
  assert.equal(await player.play(), 'won', player.heard.slice(-5).join(' / '));
  t.diagnostic(`${player.keys} keys, won in ${player.seconds} seconds`);
  assert.ok((await heard(page)).every((p) => !p.urgent), 'a won game is said politely');

  await hears(page, 'YOU HAVE REACHED A NEW HIGHSCORE!!!');
  await page.keyboard.type('Ear');
  await page.keyboard.press('Enter');
  await hears(page, 'HIGHSCORES LEVEL EASY, 1 entry');
  await until(page, () => window.heard.some((p) => /^1\. \d+ seconds?, Ear, \d{1,2} [A-Z][a-z]+ \d{4}, /.test(p.text)));
  // The tables for reading at leisure: the stored file as HTML tables.
  const cells = await page.evaluate(() => {
    document.getElementById('tables').open = true;
    const easy = document.querySelector('#tables-body table');
    return [easy.caption.textContent, ...Array.from(easy.tBodies[0].rows[0].cells, (c) => c.textContent)];
  });
  assert.equal(cells[0], 'HIGHSCORES LEVEL EASY');
  assert.deepEqual(cells.slice(1, 2).concat(cells.slice(3, 4)), ['1', 'Ear']);
  assert.match(cells[2], /^\d+$/);
});

test('a lost game is said assertively; phrases said twice are heard twice', async (t) => {
  const page = await open(t, '?mines=' + EASY_MINES.join(','));
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  await page.keyboard.press('Enter');
  await hears(page, 'new game, LEVEL EASY, 9 columns, 9 rows, 10 mines');
  await page.keyboard.press('s');
  await until(page, () => window.heard.filter((p) => /^AREAS LEFT 71/.test(p.text)).length === 1);
  await page.keyboard.press('s');
  await until(page, () => window.heard.filter((p) => /^AREAS LEFT 71/.test(p.text)).length === 2);
  // Cell 12 is row 2, column 3: a mine.
  for (const key of ['ArrowDown', 'ArrowRight', 'ArrowRight', 'Enter']) await page.keyboard.press(key);
  await until(page, () => window.heard.some((p) => p.text.startsWith('mine!')));
  const lost = (await heard(page)).find((p) => p.text.startsWith('mine!'));
  assert.deepEqual(lost, { text: 'mine! game lost', urgent: true });
});

test('a click\u2019s run of arrows says only the square where it ends, then what the click did', async (t) => {
  const page = await open(t, '?mines=' + EASY_MINES.join(','), { viewport: { width: 1280, height: 800 } });
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  await page.keyboard.press('Enter');
  await hears(page, 'row 1, column 1, covered');
  const start = (await heard(page)).length;
  // Row 5, column 4 of the board (squares of 20 pixels from 230, 140).
  const point = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const v = Module.sapperon.view();
    return { x: box.left + ((v.x + (230 + 3 * 20 + 10) * v.width / v.pictureWidth) * box.width) / canvas.width,
             y: box.top + ((v.y + (140 + 4 * 20 + 10) * v.height / v.pictureHeight) * box.height) / canvas.height };
  });
  await page.mouse.click(point.x, point.y);
  // The square holds a 2 (mines at 39 and 48 beside it): the click's Enter said it.
  await until(page, (from) => window.heard.slice(from).some((p) => p.text === '2'), start);
  const said = (await heard(page)).slice(start).map((p) => p.text);
  assert.deepEqual(said, ['row 5, column 4, covered', '2']);
});

test('Esc says the game was given up and END GAME that the game has ended, once each', async (t) => {
  const page = await open(t);
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  await page.keyboard.press('Enter');
  await hears(page, 'new game, LEVEL EASY, 9 columns, 9 rows, 10 mines');
  await page.keyboard.press('Escape');
  await hears(page, 'game given up');
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await hears(page, 'The game has ended.');
  await until(page, () => !document.getElementById('ended').hidden);
  const said = (await heard(page)).map((p) => p.text);
  assert.deepEqual(['game given up', 'The game has ended.'].map((text) => said.filter((s) => s === text).length), [1, 1],
                   said.join(' / '));
});

test('the touch key pad has the status key too', async (t) => {
  const page = await open(t, '', { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  await page.tap('#keypad button[data-key="13"]');
  await hears(page, 'new game, LEVEL EASY, 9 columns, 9 rows, 10 mines');
  await page.tap('#keypad button[aria-label="Say where things stand"]');
  await until(page, () => window.heard.some((p) => /^AREAS LEFT 71, MINES LEFT 10, TIME \d+, LEVEL EASY$/.test(p.text)));
});

// Chromium's accessibility tree: what a screen reader finds on the page.
test('the accessibility tree shows the game, its labelled buttons and its live regions', async (t) => {
  const page = await open(t);
  await hears(page, 'MAIN MENU, START GAME, 1 of 4');
  await page.evaluate(() => { document.getElementById('tables').open = true; });
  await until(page, () => document.querySelectorAll('#tables-body table').length === 3);
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const shown = nodes.filter((n) => !n.ignored);
  const named = (role) => shown.filter((n) => n.role?.value === role).map((n) => n.name?.value);
  const live = (n) => n.properties?.find((p) => p.name === 'live')?.value?.value;

  const application = shown.filter((n) => n.role?.value === 'application');
  assert.equal(application.length, 1);
  assert.match(application[0].name.value, /^SAPPERON, the game's screen\. Keys: .*R reads the squares round/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the game has the focus');

  const buttons = named('button');
  for (const name of ['Export highscores', 'Import highscores']) assert.ok(buttons.includes(name), buttons.join(', '));
  assert.ok(buttons.every((name) => name && name.trim() !== ''), 'every button has a name: ' + buttons.join(', '));

  const regions = shown.filter((n) => live(n));
  assert.deepEqual(regions.map((n) => [n.role.value, live(n)]).sort(), [['alert', 'assertive'], ['log', 'polite']]);
  // The polite region holds what the game said last.
  const log = regions.find((n) => n.role.value === 'log');
  const said = shown.filter((n) => n.parentId === log.nodeId || log.childIds?.includes(n.nodeId));
  assert.ok(said.length > 0, 'the live region holds the last phrases');

  assert.equal(named('table').length, 3);
  const headers = named('columnheader');
  for (const head of ['PLACE', 'TIME', 'NAME', 'DATE', 'TIME OF DAY']) assert.ok(headers.includes(head), headers.join());
  assert.ok(shown.some((n) => n.role?.value === 'cell' && n.name?.value === 'no entries'));
});

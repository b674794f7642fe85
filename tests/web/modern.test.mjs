// Modern boards in the browser: the dealer of boards that need no guess is a
// module of its own (sapperon-dealer), fetched at a modern game's first Enter and
// never before (the single-file page has it inside); where it cannot be had the
// board has the safe first move alone and says it may need a guess.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/modern.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { shareBrowser } from './chromium.mjs';
import { serve } from './server.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const EASY_AREAS = 9 * 9 - 10;
const MAY_NEED_GUESS = 'this board may need a guess';

const shared = shareBrowser(site);

// A fresh profile that the page's service worker stays out of (it would fetch
// past the tests' routes), with the screen reader.
async function newProfile(t) {
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 }, serviceWorkers: 'block' });
  t.after(() => context.close());
  await addScreenReader(context);
  return context;
}

const areasLeft = (page) => page.evaluate(() => Number(window.sapperonScreen.graphicsText(160, 472, 3)));

// A modern EASY game from the menu to its first Enter: what it left of the board
// and what the page said.
async function firstEnter(page) {
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  assert.equal(await areasLeft(page), EASY_AREAS);
  await page.keyboard.press('Enter');
  await until(page, (all) => Number(window.sapperonScreen.graphicsText(160, 472, 3)) < all, EASY_AREAS);
  return { areas: await areasLeft(page), message: await page.textContent('#message') };
}

for (const { name, unreachable, needsNoGuess } of [
  { name: 'the dealer module there', unreachable: null, needsNoGuess: true },
  { name: 'its script unreachable', unreachable: /sapperon-dealer\.js$/, needsNoGuess: false },
  { name: 'its module unreachable', unreachable: /sapperon-dealer\.wasm$/, needsNoGuess: false },
]) {
  test(`a modern game's first Enter opens an area, ${name}`, async (t) => {
    const requests = [];
    const server = await serve(site, { requests });
    t.after(() => server.close());
    const context = await newProfile(t);
    if (unreachable) await context.route(unreachable, (route) => route.abort());
    // A fetch that fails is a console error: only the page's own faults count here.
    const page = await watchedPage(t, context, { consoleErrors: !unreachable });
    await page.goto(server.url + 'index.html?rules=modern');
    await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
    assert.ok(!requests.some((path) => path.startsWith('/sapperon-dealer')), 'not fetched before a modern game needs it');

    const { areas, message } = await firstEnter(page);
    // The first square and its neighbours hold no mine: at least the corner's four open.
    assert.ok(areas <= EASY_AREAS - 4, `${areas} areas left`);
    assert.equal(message.includes(MAY_NEED_GUESS), !needsNoGuess, message);
    if (!unreachable) assert.ok(requests.includes('/sapperon-dealer.wasm'));
    assert.ok(!(await page.evaluate(() => window.sapperonScreen.ended())), 'the game goes on');
  });
}

test('the single-file page deals boards that need no guess from its own module', async (t) => {
  const page = await watchedPage(t, await newProfile(t));
  await page.goto(pathToFileURL(join(site, 'sapperon.html')).href + '?rules=modern');
  const { areas, message } = await firstEnter(page);
  assert.ok(areas <= EASY_AREAS - 4, `${areas} areas left`);
  assert.ok(!message.includes(MAY_NEED_GUESS), message);
});

// The dealer fetched again at the next game after it could not be had once.
test('a dealer that failed once is fetched again for the next modern game', async (t) => {
  const context = await newProfile(t);
  let refuse = true;
  await context.route(/sapperon-dealer\.js$/, (route) => (refuse ? route.abort() : route.continue()));
  const page = await watchedPage(t, context, { consoleErrors: false });
  await page.goto(shared.server.url + 'index.html?rules=modern');
  assert.match((await firstEnter(page)).message, new RegExp(MAY_NEED_GUESS));
  refuse = false;
  await page.keyboard.press('Escape');
  assert.doesNotMatch((await firstEnter(page)).message, new RegExp(MAY_NEED_GUESS));
});

test('once fetched, the dealer deals with no network: the service worker keeps it', { timeout: 60000 }, async (t) => {
  const server = await serve(site);
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 } });
  t.after(() => context.close());
  await addScreenReader(context);
  const page = await watchedPage(t, context);
  await page.goto(server.url + 'index.html?rules=modern');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, () => navigator.serviceWorker.controller !== null);
  await firstEnter(page);
  await until(page, async () => (await (await caches.keys()).reduce(async (found, name) =>
    (await found) || !!(await (await caches.open(name)).match('sapperon-dealer.wasm')), false)));

  await context.setOffline(true);
  await server.close();
  await page.reload();
  const { areas, message } = await firstEnter(page);
  assert.ok(areas <= EASY_AREAS - 4, `${areas} areas left`);
  assert.ok(!message.includes(MAY_NEED_GUESS), message);
});

// The same moment and the same keys deal the same board in the browser as on the
// script driver: the clock of both stopped at the program's start (whose moment
// seeds the random numbers), a modern EASY game, its first Enter in the corner,
// then every square visited, row by row, with what the game says of each; and
// the next game's first Enter, dealt from the random numbers as the dealer left them.
const driver = process.env.SAPPERON_HEADLESS && resolve(process.env.SAPPERON_HEADLESS);
const WALK = ['Enter', ...Array.from({ length: 9 }, (_, row) =>
  [...Array(8).fill(row % 2 ? 'Left' : 'Right'), ...(row < 8 ? ['Down'] : [])]).flat(), 'Escape', 'Enter', 'Enter'];
const PLAYWRIGHT_KEYS = { Left: 'ArrowLeft', Right: 'ArrowRight', Down: 'ArrowDown' };
const DRIVER_KEYS = { Escape: 'Esc' };

function driverSaid() {
  const directory = mkdtempSync(join(tmpdir(), 'sapperon-modern-'));
  try {
    const lines = ['rules modern', 'clock 2031-03-05 07:00:00', 'wait 3', 'key Enter', 'wait 1', 'said',
                   ...WALK.map((key) => 'key ' + (DRIVER_KEYS[key] || key)), 'said'];
    writeFileSync(join(directory, 'deal.script'), lines.join('\n') + '\n');
    return execFileSync(driver, ['deal.script'], { cwd: directory, encoding: 'utf8' }).split('\n')[1];
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}

test('the browser deals the board the script driver deals for the same moment and keys',
     { skip: !driver && 'SAPPERON_HEADLESS is not set' }, async (t) => {
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 }, timezoneId: 'UTC' });
  t.after(() => context.close());
  await addScreenReader(context);
  await context.addInitScript(() => {
    window.heard = [];
    document.addEventListener('DOMContentLoaded', () => {
      new MutationObserver((changes) => {
        for (const change of changes) for (const node of change.addedNodes) window.heard.push(node.textContent);
      }).observe(document.getElementById('said'), { childList: true });
    });
  });
  const page = await watchedPage(t, context);
  const start = new Date('2031-03-05T07:00:00Z');
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start);
  await page.goto(shared.server.url + 'index.html?rules=modern');
  await until(page, () => window.heard.length > 0);  // the title screen: the clock has been read
  await page.clock.resume();
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await page.keyboard.press('Enter');
  await until(page, () => window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  const expected = driverSaid();
  const before = await page.evaluate(() => window.heard.length);
  // (a handful of keys at a time: the page keeps a PC's short key buffer)
  for (let i = 0; i < WALK.length; i += 8) {
    for (const key of WALK.slice(i, i + 8)) await page.keyboard.press(PLAYWRIGHT_KEYS[key] || key);
    await until(page, (n) => window.heard.length >= n, before + Math.min(i + 8, WALK.length));
  }
  // (all of it said, or else the comparison below shows where it differs)
  await until(page, ([n, text]) => window.heard.slice(n).join(' / ') === text, [before, expected]).catch(() => {});
  assert.equal(await page.evaluate((n) => window.heard.slice(n).join(' / '), before), expected);
  assert.ok(!(await page.textContent('#message')).includes(MAY_NEED_GUESS));
});

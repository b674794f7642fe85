#!/usr/bin/env node
// Measures the browser game in headless Chromium on 127.0.0.1:
//   - the gzip size of what a visitor downloads (index.html, sapperon.js, sapperon.wasm)
//     and of the single-file page;
//   - the time from navigation to the title screen and to the menu;
//   - the main thread's busy time (CDP Performance metric TaskDuration) while the
//     menu sits idle and while a game's clock runs, over 20 s each;
//   - the time from a key press to the changed picture on the canvas (its last band).
//
// Build first (cmake --preset web && cmake --build --preset web), and install
// playwright-core once (tests/web/run_browser_tests.sh does), then:
//   node tools/bench/web_bench.mjs [site directory] [seconds per idle measurement]
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(join(root, 'tests', 'web', 'server.mjs'));

const site = resolve(process.argv[2] || join(root, 'build', 'web', 'platform', 'web', 'site'));
const idleSeconds = Number(process.argv[3] || 20);

function gzipSize(name) {
  return gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
}

const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';
const ms = (value) => value.toFixed(1) + ' ms';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Every picture handed to the canvas, with its time, and every key's time.
function recordPictures() {
  window.bench = { pictures: [], frames: [] };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    // The game scales its picture into the canvas and says which picture it shows.
    const view = window.Module && Module.sapperon && Module.sapperon.view && Module.sapperon.view();
    window.bench.pictures.push({ at: performance.now(), width: view ? view.pictureWidth : this.canvas.width });
    requestAnimationFrame(() => window.bench.frames.push(performance.now()));
    return put.apply(this, args);
  };
}

async function busyFraction(page, session, seconds) {
  const taskDuration = async () =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await taskDuration();
  const began = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (await taskDuration() - start) / ((Date.now() - began) / 1000);
}

const sizes = ['index.html', 'sapperon.js', 'sapperon.wasm'].map((name) => [name, gzipSize(name)]);
const transfer = sizes.reduce((sum, [, size]) => sum + size, 0);

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  await context.addInitScript(recordPictures);
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable', { timeDomain: 'threadTicks' });

  // Start-up: the first picture is the title screen; the menu follows the pause.
  await page.goto(server.url + 'index.html?mines=1,2,3,4,5,6,7,8,9,10');
  await page.waitForFunction(() => window.bench.pictures.some((p) => p.width === 640), null, { timeout: 20000 });
  await page.waitForTimeout(300);
  const [toTitle, toMenu] = await page.evaluate(() => [
    window.bench.pictures[0].at,
    window.bench.pictures.find((p) => p.width === 640).at,
  ]);

  const idleMenu = await busyFraction(page, session, idleSeconds);

  // Key to picture: Down moves the menu's selection.
  const latencies = [];
  const toFrame = [];
  for (let i = 0; i < 20; i++) {
    await page.evaluate(() => {
      window.bench.pictures.length = 0;
      window.bench.frames.length = 0;
      window.addEventListener('keydown', (e) => { window.bench.key = e.timeStamp; }, { capture: true, once: true });
    });
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(60);
    // A picture goes to the canvas in bands of rows, one call each, all in the same task.
    const [picture, frame] = await page.evaluate(() => [
      Math.max(...window.bench.pictures.filter((p) => p.at - window.bench.pictures[0].at < 5).map((p) => p.at)) -
        window.bench.key,
      window.bench.frames[0] - window.bench.key,
    ]);
    latencies.push(picture);
    toFrame.push(frame);
  }

  // A game whose clock runs: twenty Downs went round the menu back to START GAME;
  // Enter, then leave the game alone.
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  await page.evaluate(() => { window.bench.pictures.length = 0; });
  const runningGame = await busyFraction(page, session, idleSeconds);
  const clockPictures = await page.evaluate(() => window.bench.pictures.length);

  const report = [
    ['gzip transfer, index.html + sapperon.js + sapperon.wasm', kb(transfer) + ' (' +
      sizes.map(([name, size]) => name + ' ' + kb(size)).join(', ') + '; target < 100 KB)'],
    ['gzip size of the single-file sapperon.html', kb(gzipSize('sapperon.html'))],
    ['navigation to the title screen', ms(toTitle)],
    ['navigation to the menu (after the 3 s pause)', ms(toMenu)],
    [`main-thread busy time, idle menu (${idleSeconds} s)`, (idleMenu * 100).toFixed(3) + ' % (target < 1 %)'],
    [`main-thread busy time, running game (${idleSeconds} s)`, (runningGame * 100).toFixed(3) + ' % (target < 1 %; ' +
      clockPictures + ' pictures of the clock)'],
    ['key to picture on the canvas, median / max of 20', ms(median(latencies)) + ' / ' + ms(Math.max(...latencies))],
    ['key to the next animation frame, median / max of 20', ms(median(toFrame)) + ' / ' + ms(Math.max(...toFrame))],
  ];
  for (const [what, value] of report) console.log(what.padEnd(60) + value);
} finally {
  await browser.close();
  await server.close();
}

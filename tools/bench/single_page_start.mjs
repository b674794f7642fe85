#!/usr/bin/env node
// How long single-file pages take, opened from disk in headless Chromium, until
// they hand their WebAssembly module to the browser (WebAssembly.instantiate
// called, and done): for the page as built, and for others given to compare
// with (a page of an older build), the pages' runs taken in turns.
//
// Build first (cmake --preset web && cmake --build --preset web), and install
// playwright-core once (tests/web/run_browser_tests.sh does), then:
//   node tools/bench/single_page_start.mjs [--runs N] [PAGE...]
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt < 0 ? 15 : Number(args.splice(runsAt, 2)[1]);
const pages = args.length ? args.map((page) => resolve(page))
  : [join(root, 'build', 'web', 'platform', 'web', 'site', 'sapperon.html')];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
const times = pages.map(() => []);
for (let run = 0; run < runs; run++) {
  for (const [k, page] of pages.entries()) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = (...given) => {
        window.handedAt = performance.now();
        return instantiate(...given).then((made) => {
          window.madeAt = performance.now();
          return made;
        });
      };
    });
    const tab = await context.newPage();
    await tab.goto(pathToFileURL(page).href);
    await tab.waitForFunction(() => window.madeAt);
    times[k].push(await tab.evaluate(() => [window.handedAt, window.madeAt]));
    await context.close();
  }
}
await browser.close();
for (const [k, page] of pages.entries()) {
  console.log(`${page}: module handed over after ${median(times[k].map(([at]) => at)).toFixed(0)} ms, ` +
              `made after ${median(times[k].map(([, at]) => at)).toFixed(0)} ms (medians of ${runs})`);
}

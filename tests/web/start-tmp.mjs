import { chromium } from 'playwright-core';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const pages = { before: '/tmp/single-before/build/web/platform/web/site/sapperon.html', after: '/work/wt-single/build/web/platform/web/site/sapperon.html' };
const results = { before: [], after: [] };
for (let run = 0; run < 15; run++) for (const [name, file] of Object.entries(pages)) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const original = WebAssembly.instantiate;
    WebAssembly.instantiate = (...args) => { window.calledAt = performance.now(); return original(...args).then((r) => { window.readyAt = performance.now(); return r; }); };
  });
  const page = await context.newPage();
  await page.goto('file://' + file);
  await page.waitForFunction(() => window.readyAt);
  results[name].push(await page.evaluate(() => [Math.round(window.calledAt), Math.round(window.readyAt)]));
  await context.close();
}
const median = (a) => a.sort((x, y) => x - y)[a.length >> 1];
for (const [name, r] of Object.entries(results)) console.log(name, 'instantiate called at', median(r.map((x) => x[0])), 'ms, ready at', median(r.map((x) => x[1])), 'ms', JSON.stringify(r));
await browser.close();

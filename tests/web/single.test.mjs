// The single-file page unpacks its WebAssembly module with the browser's
// DecompressionStream: a browser without one is told what it needs, and nothing
// faults.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/single.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { shareBrowser } from './chromium.mjs';
import { until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));

const shared = shareBrowser(site);

test('a browser that cannot unpack the single-file page is told what it needs', async (t) => {
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 } });
  t.after(() => context.close());
  await context.addInitScript(() => { delete window.DecompressionStream; });
  const page = await watchedPage(t, context);
  await page.goto(pathToFileURL(join(site, 'sapperon.html')).href);
  const message = await until(page, () => {
    const text = document.getElementById('message').textContent;
    return text.includes('unpack') && text;
  });
  assert.match(message, /needs a newer browser/);
  assert.equal(await page.locator('#ended').isHidden(), true);
});

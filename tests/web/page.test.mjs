// The page around the picture: a keyboard-only player reaches every control and
// comes back to the game; what a first visit costs, counted at the server; the
// picture shown 1:1 on page screenshots at every device pixel ratio.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/page.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { shareBrowser } from './chromium.mjs';
import { serve } from './server.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const shipped = resolve(process.env.SAPPERON_WEB_SHIPPED_SITE || join(site, '..', 'site'));
const FIRST_VISIT_LIMIT = 60 * 1024;

const shared = shareBrowser(site);

// The main menu once it is drawn (heard, as a picture smaller than 640x480 is not
// read back).
async function open(t, contextOptions = { viewport: { width: 1280, height: 800 } }) {
  const context = await shared.browser.newContext(contextOptions);
  t.after(() => context.close());
  await addScreenReader(context);
  const page = await watchedPage(t, context);
  await page.goto(shared.server.url + 'index.html');
  await until(page, () => /MAIN MENU/.test(document.getElementById('said').textContent));
  return page;
}

const menuEntry = (page, n) =>
  until(page, (i) => [0, 1, 2, 3].every((k) => window.sapperonScreen.pixel(240, 186 + 48 * k) === (k === i ? 4 : 7)), n);

// What has the focus: an element's id, its tag and text, or 'canvas'.
const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (!element || element === document.body) return 'body';
  const style = getComputedStyle(element);
  const ring = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
  return { name: element.id || element.tagName.toLowerCase(), ring };
});

test('a keyboard-only player tabs through every control and the tables and back to the game, which still plays',
  async (t) => {
    const page = await open(t);
    assert.equal((await focused(page)).name, 'screen', 'the game has the focus from the start');
    await page.keyboard.press('Enter');  // the game's: the board
    await until(page, () => !!window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
    await page.keyboard.press('Escape');
    await menuEntry(page, 0);

    // Tab goes through the buttons to the tables.
    const order = [];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('Tab');
      order.push(await focused(page));
    }
    assert.deepEqual(order.map((f) => f.name), ['export', 'import', 'save-game', 'fullscreen', 'modern', 'summary']);
    assert.ok(order.every((f) => f.ring), 'every control shows a focus ring');
    // Enter acts on the focused control, not on the game; the tables open over the
    // page's foot and the picture keeps its size.
    const pictureBox = () => page.evaluate(() => {
      const box = document.getElementById('stage').getBoundingClientRect();  // (laid out at once)
      return [box.width, box.height];
    });
    const before = await pictureBox();
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.getElementById('tables').open), true);
    assert.deepEqual(await pictureBox(), before);
    await page.keyboard.press('Tab');
    assert.deepEqual(await focused(page), { name: 'tables-body', ring: true }, 'the open tables are reached');
    for (let i = 0; i < 5; i++) await page.keyboard.press('Shift+Tab');
    assert.equal((await focused(page)).name, 'import');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press(' ');  // on Export: the button's
    await until(page, () => /^Exported/.test(document.getElementById('message').textContent));
    await menuEntry(page, 0);  // and the game saw none of it

    // Shift+Tab from the first control is the game again, with a ring round it.
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await focused(page), { name: 'screen', ring: true });
    await page.keyboard.press('ArrowDown');
    await menuEntry(page, 1);
    // Past the last control the focus comes round to the game.
    for (let i = 0; i < 12 && (await focused(page)).name !== 'tables-body'; i++) await page.keyboard.press('Tab');
    let back = false;
    for (let i = 0; i < 4 && !back; i++) {
      await page.keyboard.press('Tab');
      back = (await focused(page)).name === 'screen';
    }
    assert.ok(back, 'Tab after the tables comes back to the game');
  });

// Every file a server sees while a first visit loads, installs its worker and
// settles, each once, at gzip -9.
test('a first visit fetches at most 60 KB gzip, the service worker\u2019s fetches included', async (t) => {
  const requests = [];
  const server = await serve(shipped, { requests });
  t.after(() => server.close());
  const context = await shared.browser.newContext({ viewport: { width: 1280, height: 800 } });
  t.after(() => context.close());
  const page = await watchedPage(t, context);
  await page.goto(server.url + 'index.html');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, () => navigator.serviceWorker.controller !== null);
  await until(page, async () => (await (await caches.keys()).reduce(async (n, name) =>
    (await n) + (await (await caches.open(name)).keys()).length, Promise.resolve(0))) >= 3);
  const files = [...new Set(requests.map((path) => (path.endsWith('/') ? path + 'index.html' : path)))];
  const sizes = files.map((file) => [file, gzipSync(readFileSync(join(shipped, file)), { level: 9 }).length]);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  t.diagnostic(`first visit: ${(total / 1024).toFixed(1)} KB gzip in ${files.length} files ` +
               `(${requests.length} requests): ${sizes.map(([f, s]) => `${f} ${s}`).join(', ')}`);
  for (const file of ['/index.html', '/sapperon.js', '/sapperon.wasm', '/service-worker.js'])
    assert.ok(files.includes(file), file);
  assert.ok(!files.includes('/sapperon-film.wasm') && !files.includes('/touch.js'), 'no optional part');
  assert.ok(total <= FIRST_VISIT_LIMIT, `${total} bytes`);
});

// The screenshot, in device pixels, read in the page: every game pixel's centre
// against the canvas's own pixel there.
async function pixelsOffScreen(page) {
  const shot = await page.screenshot({ type: 'png' });
  return page.evaluate(async (png) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))],
                                                    { type: 'image/png' }));
    const screen = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    screen.drawImage(bitmap, 0, 0);
    const canvas = document.getElementById('screen');
    const ratio = bitmap.width / window.innerWidth;
    const box = canvas.getBoundingClientRect();
    const v = Module.sapperon.view();
    const left = Math.round(box.left * ratio) + v.x, top = Math.round(box.top * ratio) + v.y;
    const shown = screen.getImageData(left, top, v.width, v.height).data;
    const own = canvas.getContext('2d').getImageData(v.x, v.y, v.width, v.height).data;
    let wrong = 0;
    for (let y = 0; y < v.pictureHeight; y++) {
      const row = Math.floor(((2 * y + 1) * v.height) / (2 * v.pictureHeight));
      for (let x = 0; x < v.pictureWidth; x++) {
        const i = (row * v.width + Math.floor(((2 * x + 1) * v.width) / (2 * v.pictureWidth))) * 4;
        if (shown[i] !== own[i] || shown[i + 1] !== own[i + 1] || shown[i + 2] !== own[i + 2]) wrong++;
      }
    }
    return { wrong, ratio, box: [box.left * ratio, box.top * ratio, box.width * ratio, box.height * ratio] };
  }, shot.toString('base64'));
}

test('page screenshots show every game pixel exactly at device pixel ratios 1 to 3, desk and phone', async (t) => {
  const screens = [
    { name: 'desk 1536x864', viewport: { width: 1536, height: 864 } },
    { name: 'phone 390x844', viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true },
    { name: 'phone 844x390', viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true },
  ];
  for (const { name, ...options } of screens) {
    for (const deviceScaleFactor of [1, 1.25, 1.5, 2, 3]) {
      await t.test(`${name} @${deviceScaleFactor}`, async (t) => {
        const page = await open(t, { ...options, deviceScaleFactor });
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
                     'pixelated');
        const seen = await pixelsOffScreen(page);
        assert.equal(seen.wrong, 0, `game pixels off on the screen; the canvas's box in device pixels ${seen.box}`);
      });
    }
  }
});

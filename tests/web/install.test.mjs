// The browser game as an installable web app: once visited it starts and plays
// with no network (its service worker keeps the page, the script and the module);
// its manifest, icons and screenshot are what an installing browser needs; the page offers
// an Install button when the browser offers to install it; the page's optional
// parts come only when they are needed; the single-file page opened from disk
// stays a plain page.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './server.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const headless = resolve(process.env.SAPPERON_HEADLESS ||
                         join(root, 'build', 'debug', 'platform', 'headless', 'sapperon-headless'));

let browser;

before(async () => {
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// A fresh profile on a server of its own; faults of the page fail the test.
async function open(t, url, contextOptions = { viewport: { width: 1024, height: 800 } }) {
  const context = await browser.newContext(contextOptions);
  t.after(() => context.close());
  await addScreenReader(context);
  const page = await watchedPage(t, context);
  await page.goto(url);
  return { context, page };
}

const menuEntry = (page, n) =>
  until(page, (i) => [0, 1, 2, 3].every((k) => window.sapperonScreen.pixel(240, 186 + 48 * k) === (k === i ? 4 : 7)), n);

// A mouse click on the main menu's row n (from 0), which takes it.
async function clickMenuRow(page, n) {
  const point = await page.evaluate((i) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const v = Module.sapperon.view();
    return { x: box.left + ((v.x + (320 * v.width) / v.pictureWidth) * box.width) / canvas.width,
             y: box.top + ((v.y + ((196 + 48 * i) * v.height) / v.pictureHeight) * box.height) / canvas.height };
  }, n);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.mouse.up();
}

test('once visited, the game starts and plays with no network', { timeout: 60000 }, async (t) => {
  const server = await serve(site);
  t.after(() => server.close());
  const { context, page } = await open(t, server.url + 'index.html');
  // The worker has kept the files and looks after the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, () => navigator.serviceWorker.controller !== null);
  // The mouse over the picture fetches the taps, which the worker keeps from then on.
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await until(page, () => !!window.SapperonTouch);

  await context.setOffline(true);
  await server.close();
  await page.reload();
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await menuEntry(page, 0);
  await page.keyboard.press('ArrowDown');
  await menuEntry(page, 1);
  // The taps on the picture, which come with the first pointer over it, are kept too:
  // a click on GAME OPTIONS takes it.
  await clickMenuRow(page, 1);
  await until(page, () => !window.sapperonScreen.findGraphicsText('START GAME'));
  // A query (the page's test aids use one) still finds the kept page.
  await page.goto(server.url + 'index.html?mines=1,2,3,4,5,6,7,8,9,10');
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
});

test('the page is an installable app with the game\u2019s icons and a screenshot, and says so where the browser offers it', { timeout: 60000 }, async (t) => {
  const server = await serve(site);
  t.after(() => server.close());
  const { context, page } = await open(t, server.url + 'index.html');
  await page.evaluate(() => navigator.serviceWorker.ready);
  // (before Chromium is asked whether the page installs: that fetches the screenshot)
  assert.equal(await page.evaluate(async () => (await caches.match('screenshot.png')) === undefined), true,
               'the worker does not fetch the screenshot ahead');

  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest parses');
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'SAPPERON');
  assert.equal(data.display, 'standalone');
  // A link to the page, shared or found, says what it is as the installed app does.
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=description]')?.content),
               data.description);
  // Chromium's own verdict; a private profile like the test's is never offered
  // an installation, so that one reason does not count.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);

  // Every icon is a picture of its size.
  const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
    return [icon.sizes, `${bitmap.width}x${bitmap.height}`];
  })), data.icons);
  assert.ok(sizes.some(([declared]) => declared === '512x512') && sizes.some(([declared]) => declared === '192x192'));
  for (const [declared, actual] of sizes) assert.equal(actual, declared);
  // An id of its own, and an icon for masks of any shape: everything outside the
  // circle of 80 % that every mask keeps is one colour.
  assert.equal(typeof data.id, 'string');
  const maskable = data.icons.find((icon) => icon.purpose === 'maskable');
  assert.ok(maskable, 'a maskable icon');
  const outside = await page.evaluate(async (src) => {
    const bitmap = await createImageBitmap(await (await fetch(src)).blob());
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data: pixels, width } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const colours = new Set();
    for (let y = 0; y < width; y++)
      for (let x = 0; x < width; x++)
        if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - width / 2) > 0.4 * width)
          colours.add(pixels.slice((y * width + x) * 4, (y * width + x) * 4 + 4).join());
    return [...colours];
  }, maskable.src);
  assert.equal(outside.length, 1, `colours outside the safe circle: ${outside}`);

  // A screenshot for the browser's dialog: a game in play, the picture the script
  // driver ends the same replay on, each pixel doubled.
  assert.deepEqual(data.screenshots.map(({ sizes, type, form_factor: form }) => [sizes, type, form]),
                   [['1280x960', 'image/png', 'wide']]);
  assert.ok(data.screenshots[0].label, 'the screenshot has a label');
  if (existsSync(headless)) {
    const folder = mkdtempSync(join(tmpdir(), 'sapperon-shot-'));
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    writeFileSync(join(folder, 'shot.script'),
                  readFileSync(join(root, 'package', 'screenshot.replay'), 'latin1') + '\nsnap shot.png\n');
    execFileSync(headless, ['shot.script'], { cwd: folder });
    const off = await page.evaluate(async ([src, driverPng]) => {
      const pixels = async (blob) => {
        const bitmap = await createImageBitmap(blob);
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const shot = await pixels(await (await fetch(src)).blob());
      const driver = await pixels(new Blob([Uint8Array.from(atob(driverPng), (c) => c.charCodeAt(0))]));
      if (shot.width !== 2 * driver.width || shot.height !== 2 * driver.height) return -1;
      let wrong = 0;
      for (let y = 0; y < shot.height; y++)
        for (let x = 0; x < shot.width; x++)
          for (let c = 0; c < 3; c++)
            if (shot.data[(y * shot.width + x) * 4 + c] !== driver.data[((y >> 1) * driver.width + (x >> 1)) * 4 + c]) {
              wrong++;
              break;
            }
      return wrong;
    }, [data.screenshots[0].src, readFileSync(join(folder, 'shot.png')).toString('base64')]);
    assert.equal(off, 0, 'pixels of the screenshot that are not the driver\'s picture (-1: not twice its size)');
  } else {
    t.diagnostic(`${headless} is not built: the screenshot is not compared with the driver's picture`);
  }

  // No Install button until the browser offers to install the page; then it
  // passes the offer on, once.
  assert.equal(await page.locator('#install').count(), 0);
  await page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    window.prompts = 0;
    offer.prompt = () => { window.prompts += 1; return Promise.resolve(); };
    window.dispatchEvent(offer);
  });
  const button = page.locator('#install');
  await button.waitFor({ state: 'visible' });
  assert.match(await button.textContent(), /Install/);
  await button.click();
  assert.equal(await page.evaluate(() => window.prompts), 1);
  assert.equal(await button.isVisible(), false);
});

test('the page fetches its optional parts only when they are needed', { timeout: 60000 }, async (t) => {
  const server = await serve(site);
  t.after(() => server.close());
  const parts = ['touch.js', 'touch-pad.js', 'gamepad.js', 'highscore-import.js', 'install-button.js', 'save-game.js'];
  const watch = (page) => {
    const fetched = [];
    page.on('request', (request) => {
      const name = new URL(request.url()).pathname.slice(1);
      if (parts.includes(name)) fetched.push(name);
    });
    return fetched;
  };
  // Played with keys at a desk: none of them.
  const desk = await open(t, 'about:blank');
  const atDesk = watch(desk.page);
  await desk.page.goto(server.url + 'index.html');
  await until(desk.page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await desk.page.keyboard.press('ArrowDown');
  await menuEntry(desk.page, 1);
  await desk.page.waitForTimeout(200);
  assert.deepEqual(atDesk, []);
  // The mouse over the picture brings the taps, and its first click counts.
  await clickMenuRow(desk.page, 1);
  await until(desk.page, () => !window.sapperonScreen.findGraphicsText('START GAME'));
  assert.deepEqual(atDesk, ['touch.js']);
  // A gamepad brings its part once it is connected.
  await desk.page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  await until(desk.page, () => !!window.SapperonGamepad);
  assert.deepEqual(atDesk, ['touch.js', 'gamepad.js']);

  // A phone gets its taps and its key pad at once.
  const phone = await open(t, 'about:blank', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
                                               isMobile: true });
  const onPhone = watch(phone.page);
  await phone.page.goto(server.url + 'index.html');
  await until(phone.page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await until(phone.page, () => !!window.SapperonTouch && !!window.SapperonTouchPad);
  assert.deepEqual(onPhone.sort(), ['touch-pad.js', 'touch.js']);
});

test('the single-file page from disk is a plain page, with no manifest and no worker', { timeout: 60000 }, async (t) => {
  const { page } = await open(t, pathToFileURL(join(site, 'sapperon.html')).href);
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  assert.equal(await page.locator('link[rel=manifest]').count(), 0);
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
});

// A copy of the site whose service worker a test can change, as a new build would.
function siteCopy(t) {
  const directory = mkdtempSync(join(tmpdir(), 'sapperon-site-'));
  t.after(() => rmSync(directory, { recursive: true, force: true }));
  cpSync(site, directory, { recursive: true });
  return directory;
}

test('a new version is announced once its worker has taken the page, and one reload loads it', { timeout: 60000 },
  async (t) => {
    const directory = siteCopy(t);
    const server = await serve(directory);
    t.after(() => server.close());
    const { page } = await open(t, server.url + 'index.html');
    await until(page, () => navigator.serviceWorker.controller !== null);
    assert.equal(await page.textContent('#message'), '');
    // The next build: another page, so another version of the worker.
    const worker = join(directory, 'service-worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/sapperon-[0-9a-f]+/, 'sapperon-0000000000000001'));
    writeFileSync(join(directory, 'index.html'),
                  readFileSync(join(directory, 'index.html'), 'utf8').replace('<body>', '<body data-build="new">'));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await until(page, () => document.getElementById('message').textContent === 'New version \u2014 reload');
    await page.reload();
    await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
    assert.equal(await page.evaluate(() => document.body.dataset.build), 'new');
  });

test('leaving the page during a game asks first; elsewhere it does not', { timeout: 60000 }, async (t) => {
  const server = await serve(site);
  t.after(() => server.close());
  const { page } = await open(t, server.url + 'index.html');
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  const asks = () => page.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(await asks(), false, 'on the menu');
  await page.keyboard.press('Enter');
  await until(page, () => !!window.sapperonScreen.findGraphicsText('AREAS LEFT:'));
  assert.equal(await asks(), true, 'during a game');
  await page.keyboard.press('Escape');
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  assert.equal(await asks(), false, 'after it');
});

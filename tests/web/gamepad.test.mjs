// A gamepad in the browser game, faked through navigator.getGamepads: a pad of the
// standard layout whose buttons and stick the test moves.  It moves the menu, a
// held direction repeats, A takes the entry, and the page reads no pad while none
// is connected.
//
//   SAPPERON_WEB_SITE=build/web/platform/web/test-site node --test tests/web/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { shareBrowser } from './chromium.mjs';
import { addScreenReader, until, watchedPage } from './screen.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const DOWN = 256 + 80;

const shared = shareBrowser(site);

// The fake pad, and a count of the page's looks at the pads and of the keys they gave.
function fakePad() {
  const pad = {
    index: 0, id: 'test pad', mapping: 'standard', connected: false, timestamp: 0,
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    axes: [0, 0, 0, 0],
  };
  window.testPad = {
    looks: 0,
    keys: [],
    times: [],
    connect() {
      pad.connected = true;
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    },
    disconnect() {
      pad.connected = false;
      const event = new Event('gamepaddisconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    },
    button(i, down) {
      pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    },
    axis(i, value) {
      pad.axes[i] = value;
    },
  };
  navigator.getGamepads = () => {
    window.testPad.looks++;
    return [pad.connected ? pad : null];
  };
  // Every key the page hands the game.
  const watch = setInterval(() => {
    if (!window.Module || !Module.sapperon) return;
    clearInterval(watch);
    const push = Module.sapperon.pushKey;
    Module.sapperon.pushKey = (code) => {
      window.testPad.keys.push(code);
      window.testPad.times.push(performance.now());
      push(code);
    };
  }, 1);
}

const menuSelected = (page, n) =>
  until(page, (i) => [0, 1, 2, 3].every((k) => window.sapperonScreen.pixel(240, 186 + 48 * k) === (k === i ? 4 : 7)), n);
const pad = (page, method, ...args) => page.evaluate(([m, a]) => window.testPad[m](...a), [method, args]);
const padState = (page) =>
  page.evaluate(() => ({ looks: window.testPad.looks, keys: [...window.testPad.keys], times: [...window.testPad.times] }));

test('a pad plays the menu: the d-pad moves it, a held direction repeats, A takes the entry', async (t) => {
  const context = await shared.browser.newContext({ viewport: { width: 1024, height: 800 } });
  t.after(() => context.close());
  await addScreenReader(context);
  await context.addInitScript(fakePad);
  const page = await watchedPage(t, context, { consoleErrors: false });
  await page.goto(shared.server.url + 'index.html');
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await menuSelected(page, 0);
  // No pad yet: the page never looks for one.
  assert.equal((await padState(page)).looks, 0);

  await pad(page, 'connect');
  await pad(page, 'button', 13, true);  // d-pad down
  await menuSelected(page, 1);
  await pad(page, 'button', 13, false);
  await page.waitForTimeout(100);
  assert.deepEqual((await padState(page)).keys, [DOWN]);

  // The stick, held down for 1.2 s: a key, then a repeat after 500 ms and every 92 ms.
  // A busy machine may give them late, never early or more often.
  const before = (await padState(page)).keys.length;
  await pad(page, 'axis', 1, 1);
  await page.waitForTimeout(1200);
  await pad(page, 'axis', 1, 0);
  const { keys, times } = await padState(page);
  const repeated = keys.slice(before);
  const at = times.slice(before);
  assert.ok(repeated.every((code) => code === DOWN), `keys ${repeated}`);
  const most = 2 + Math.floor((1200 - 500) / 92) + 1;  // the page's wait may run a frame over
  assert.ok(repeated.length >= 3 && repeated.length <= most, `${repeated.length} keys, at most ${most} expected`);
  // From the first key: a repeat that came late is followed by the next one on time.
  for (let i = 1; i < at.length; i++)
    assert.ok(at[i] - at[0] >= 500 + (i - 1) * 92 - 50, `repeat ${i} after ${at[i] - at[0]} ms`);
  await page.waitForTimeout(200);
  assert.equal((await padState(page)).keys.length, keys.length, 'no keys once the stick is let go');

  // Round to GAME OPTIONS and take it with A.
  const selection = (1 + repeated.length) % 4;
  await menuSelected(page, selection);
  for (let i = 0; i < (selection + 3) % 4; i++) {
    await pad(page, 'button', 12, true);  // d-pad up
    await page.waitForTimeout(40);
    await pad(page, 'button', 12, false);
    await page.waitForTimeout(40);
  }
  await menuSelected(page, 1);
  await pad(page, 'button', 0, true);
  await until(page, () => window.sapperonScreen.findGraphicsText('MAIN MENU'));
  await pad(page, 'button', 0, false);

  // Gone: the page stops looking at the pads; back again: it works again.
  await pad(page, 'disconnect');
  await page.waitForTimeout(100);
  const looks = (await padState(page)).looks;
  await page.waitForTimeout(300);
  assert.equal((await padState(page)).looks, looks, 'no looks at the pads without one');
  await pad(page, 'connect');
  await pad(page, 'button', 1, true);  // B: Esc leaves the options for the menu
  await until(page, () => window.sapperonScreen.findGraphicsText('START GAME'));
  await menuSelected(page, 0);
});

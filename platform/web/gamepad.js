// Gamepads in the browser game: each pad's buttons become the game's keys, as on
// the desktop (platform/pc/pad_keys.hpp has the same table; the repeat is the game's,
// Module.sapperon.keyRepeat):
//
//   d-pad, left stick      arrow keys, repeating while held
//   A (south), Start       Enter
//   X (west), Y (north)    Space
//   B (east), Back         Esc
//
// The browser tells of a pad only once one is connected (most browsers wait for
// its first button press); from then until the last one goes, the page reads the
// pads once a frame.  Without a pad nothing runs at all: the site fetches this
// part when the first pad is connected (page.js), and it starts reading at once.
var SapperonGamepad = function () {
  'use strict';

  // A stick counts as pushed past half its travel, and as let go again below
  // two thirds of that, so that a stick resting near the edge does not chatter.
  const AXIS_PRESS = 0.5;
  const AXIS_RELEASE = AXIS_PRESS * 2 / 3;

  const EXTENDED = 256;
  const DIRECTIONS = ['up', 'down', 'left', 'right'];
  const DIRECTION_KEYS = { up: EXTENDED + 72, down: EXTENDED + 80, left: EXTENDED + 75, right: EXTENDED + 77 };
  // The standard layout's buttons: 0 A, 1 B, 2 X, 3 Y, 8 Back, 9 Start, 12-15 the d-pad.
  const BUTTON_KEYS = { 0: 13, 1: 27, 2: 32, 3: 32, 8: 27, 9: 13 };
  const DPAD_BUTTONS = { 12: 'up', 13: 'down', 14: 'left', 15: 'right' };

  const pads = new Map();  // pad index -> what it held at the last look
  let frame = 0;

  function pushKey(code) {
    if (Module.sapperon && Module.sapperon.pushKey) Module.sapperon.pushKey(code);
  }

  function newPad() {
    const directions = {};
    for (const d of DIRECTIONS) directions[d] = { dpad: false, stick: false };
    return { buttons: [], directions, repeating: null, pressed: 0, nextRepeat: 0 };
  }

  const held = (direction) => direction.dpad || direction.stick;

  function setDirection(pad, name, source, down, now) {
    const direction = pad.directions[name];
    const before = held(direction);
    direction[source] = down;
    if (!before && held(direction)) {
      pad.repeating = name;
      pad.pressed = now;
      pad.nextRepeat = Module.sapperon.nextRepeat(now, now);
      pushKey(DIRECTION_KEYS[name]);
    } else if (before && !held(direction) && pad.repeating === name) {
      pad.repeating = null;
    }
  }

  function stick(pad, value, low, high, now) {
    const pushed = (name, reach) => reach >= (pad.directions[name].stick ? AXIS_RELEASE : AXIS_PRESS);
    setDirection(pad, low, 'stick', pushed(low, -value), now);
    setDirection(pad, high, 'stick', pushed(high, value), now);
  }

  function look(gamepad, now) {
    let pad = pads.get(gamepad.index);
    if (!pad) {
      pad = newPad();
      pads.set(gamepad.index, pad);
    }
    gamepad.buttons.forEach((button, i) => {
      const down = typeof button === 'object' ? button.pressed : button > 0.5;
      if (Object.prototype.hasOwnProperty.call(DPAD_BUTTONS, i)) {
        setDirection(pad, DPAD_BUTTONS[i], 'dpad', down, now);
      } else if (down && !pad.buttons[i] && Object.prototype.hasOwnProperty.call(BUTTON_KEYS, i)) {
        pushKey(BUTTON_KEYS[i]);
      }
      pad.buttons[i] = down;
    });
    const axes = gamepad.axes || [];
    stick(pad, axes[0] || 0, 'left', 'right', now);
    stick(pad, axes[1] || 0, 'up', 'down', now);
    if (pad.repeating && now >= pad.nextRepeat) {
      pushKey(DIRECTION_KEYS[pad.repeating]);
      // A late frame gives one repeat, not a burst of them.
      pad.nextRepeat = Module.sapperon.nextRepeat(pad.pressed, now);
    }
  }

  function readPads(now) {
    frame = 0;
    const connected = new Set();
    for (const gamepad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!gamepad || gamepad.connected === false) continue;
      connected.add(gamepad.index);
      look(gamepad, now);
    }
    for (const index of pads.keys()) if (!connected.has(index)) pads.delete(index);
    if (connected.size > 0) frame = requestAnimationFrame(readPads);
  }

  function startReading() {
    if (frame === 0) frame = requestAnimationFrame(readPads);
  }

  window.addEventListener('gamepadconnected', startReading);
  window.addEventListener('gamepaddisconnected', (event) => {
    if (event.gamepad) pads.delete(event.gamepad.index);
  });
  startReading();
};

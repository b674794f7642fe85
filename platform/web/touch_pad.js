// The on-screen keys of touch screens: a d-pad of the four arrows round a hub,
// Enter and Space as large keys, and Esc set apart, which gives a game up and so
// only sends its key when held for a moment (a bar fills meanwhile; letting go
// sooner sends nothing).  Every key goes into the game's own key queue, as the
// keyboard's keys do.
//
// A held arrow repeats the way a held key of the PC keyboard does, as the game
// says (Module.sapperon.keyRepeat): only the key pressed last repeats, on a
// schedule counted from its press, so that a late timer delays no later repeat.
// Each finger is followed on its own (pointer capture): sliding over the d-pad
// rolls from one arrow to the next, sliding off a key lets it go.  The site
// fetches this part where the pointer is a finger (page.js), as the pad shows.
var SapperonTouchPad = function () {
  'use strict';

  const ESC_HOLD = 700;  // milliseconds
  // The d-pad's middle cell of three is its hub, which presses nothing.
  const HUB = 1 / 3;

  // The pad's style and keys (touch_pad.html, written in here by the build).
  const style = document.createElement('style');
  style.textContent = '@SAPPERON_FRAGMENT_STYLE@';
  document.head.appendChild(style);
  const typing = document.getElementById('typing');
  if (!typing) return;
  typing.insertAdjacentHTML('beforebegin', '@SAPPERON_FRAGMENT_MARKUP@');
  const room = document.getElementById('keypad-room');  // the pad's place until now
  if (room) room.remove();
  const keypad = document.getElementById('keypad');
  const arrows = document.getElementById('arrows');
  // Its Keyboard button brings up the screen's keyboard, and puts it away again.
  const typingButton = document.getElementById('keyboard');
  typingButton.addEventListener('pointerdown', (event) => event.preventDefault());  // the input keeps its focus
  typingButton.addEventListener('click', () => {
    if (document.activeElement === typing) typing.blur();
    else typing.focus({ preventScroll: true });
  });
  keypad.style.setProperty('--hold', ESC_HOLD + 'ms');

  const touches = new Map();  // pointer id -> { button, timer }
  let repeat = null;          // { pointerId, code, pressed, timer }: the repeating arrow
  const pointed = new WeakMap();  // button -> when a finger last pressed it

  function pushKey(code) {
    if (Module.sapperon && Module.sapperon.pushKey) Module.sapperon.pushKey(code);
  }

  const keyOf = (button) => Number(button.dataset.key);

  function showPressed(button) {
    let down = false;
    for (const touch of touches.values()) if (touch.button === button) down = true;
    button.classList.toggle('pressed', down);
    if (!down) button.classList.remove('holding', 'sent');
  }

  function stopRepeat() {
    if (repeat) clearTimeout(repeat.timer);
    repeat = null;
  }

  // The next repeat of the held arrow, at its place on the schedule.
  function scheduleRepeat() {
    const now = performance.now();
    const due = Module.sapperon.nextRepeat(repeat.pressed, now);
    if (!Number.isFinite(due)) return;
    repeat.timer = setTimeout(() => {
      if (performance.now() < due) {  // a timer that came early waits on
        scheduleRepeat();
        return;
      }
      pushKey(repeat.code);
      scheduleRepeat();
    }, Math.max(1, Math.ceil(due - now)));
  }

  function press(pointerId, button) {
    const touch = touches.get(pointerId);
    touch.button = button;
    pointed.set(button, performance.now());
    showPressed(button);
    stopRepeat();  // a new key ends the repeat of the one before, as on the keyboard
    if (button.classList.contains('hold')) {
      button.classList.add('holding');
      touch.timer = setTimeout(() => {
        touch.timer = 0;
        button.classList.replace('holding', 'sent');
        pushKey(keyOf(button));
      }, ESC_HOLD);
      return;
    }
    pushKey(keyOf(button));
    if (button.dataset.dir && Module.sapperon.keyRepeat) {
      repeat = { pointerId, code: keyOf(button), pressed: performance.now(), timer: 0 };
      scheduleRepeat();
    }
  }

  function letGo(pointerId) {
    const touch = touches.get(pointerId);
    if (!touch || !touch.button) return;
    clearTimeout(touch.timer);
    touch.timer = 0;
    if (repeat && repeat.pointerId === pointerId) stopRepeat();
    const button = touch.button;
    touch.button = null;
    showPressed(button);
  }

  function end(event) {
    letGo(event.pointerId);
    touches.delete(event.pointerId);
  }

  const inside = (element, event) => {
    const box = element.getBoundingClientRect();
    return event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top && event.clientY < box.bottom;
  };

  // The arrow under a finger on the d-pad: the cell's side of the hub that the
  // finger is furthest along, none on the hub or off the pad.
  function arrowAt(event) {
    if (!inside(arrows, event)) return null;
    const box = arrows.getBoundingClientRect();
    const x = (event.clientX - box.left) / box.width - 0.5;
    const y = (event.clientY - box.top) / box.height - 0.5;
    if (Math.max(Math.abs(x), Math.abs(y)) < HUB / 2) return null;
    const dir = Math.abs(x) > Math.abs(y) ? (x < 0 ? 'left' : 'right') : (y < 0 ? 'up' : 'down');
    return arrows.querySelector(`[data-dir="${dir}"]`);
  }

  function follow(surface, buttonAt) {
    surface.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus taken from the game, no text selected
      if (touches.has(event.pointerId)) return;
      const button = buttonAt(event);
      touches.set(event.pointerId, { button: null, timer: 0 });
      try {
        surface.setPointerCapture(event.pointerId);
      } catch (error) {
        // An already lifted finger: its pointerup follows.
      }
      if (button) press(event.pointerId, button);
    });
    surface.addEventListener('pointermove', (event) => {
      const touch = touches.get(event.pointerId);
      if (!touch) return;
      const button = buttonAt(event);
      if (button === touch.button) return;
      letGo(event.pointerId);
      // Rolling onto another arrow presses it; a key once slid off stays let go.
      if (button && surface === arrows) press(event.pointerId, button);
    });
    surface.addEventListener('pointerup', end);
    surface.addEventListener('pointercancel', end);
    surface.addEventListener('lostpointercapture', end);
  }

  follow(arrows, arrowAt);
  for (const button of keypad.querySelectorAll('button[data-key]')) {
    if (arrows.contains(button)) continue;
    follow(button, (event) => (inside(button, event) ? button : null));
  }

  // A click that no finger made (a screen reader's, or button.click()): the key,
  // once; Esc too, since such a press is never an accident.
  for (const button of keypad.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', (event) => {
      if (event.detail !== 0 || performance.now() - (pointed.get(button) || -Infinity) < 1000) return;
      pushKey(keyOf(button));
    });
  }

  // A screen turned off or another app in front ends every touch.
  const letAllGo = () => {
    for (const pointerId of touches.keys()) letGo(pointerId);
    touches.clear();
  };
  document.addEventListener('visibilitychange', letAllGo);
  window.addEventListener('blur', letAllGo);
  keypad.addEventListener('contextmenu', (event) => event.preventDefault());
};

// Taps on the game's picture, with a finger or a mouse.  The game says where its
// screen can be tapped (setTapGrid: a grid of cells on the picture, in the
// picture's pixels, and the cell its cursor is on), and a tap only ever becomes the
// game's own keys:
//
//   a tap on another cell                 arrow keys until the cursor is there
//   a tap on the cursor's cell            Enter
//   a long press (half a second)          on the board: the arrows, then Space;
//                                         elsewhere the same as a tap
//   a click of the mouse on a cell        the arrows, then Enter (uncovers the
//                                         square, takes the row)
//   a right click on a cell               on the board: the arrows, then Space;
//                                         elsewhere the same as a click
//
// The arrows are handed over one at a time, each when the game asks for its next
// key and nothing else is waiting, so that every step starts from where the game
// last said its cursor is, and a long way never overflows the key buffer.  While a
// line is typed (textEntry) a tap on the picture brings up the screen's keyboard,
// and the keyboard goes away when the typing is done; what is typed there comes
// here too.  The site fetches this part when a pointer first comes over the
// picture, or at once on a touch screen (page.js keeps what the game said of its
// grid until then, and the pointer's events, which this part then takes in turn).
var SapperonTouch = function () {
  'use strict';

  const LONG_PRESS = 500;    // milliseconds
  const RING_DELAY = 100;    // a quick tap shows no ring
  const SLIDE = 12;          // CSS pixels a finger may slide and still tap
  const EXTENDED = 256;
  const UP = EXTENDED + 72, DOWN = EXTENDED + 80, LEFT = EXTENDED + 75, RIGHT = EXTENDED + 77;
  const ENTER = 13, SPACE = 32;

  const game = Module.sapperon;
  const canvas = document.getElementById('screen');
  const typing = document.getElementById('typing');
  const taps = game.taps;

  let grid = taps.grid;   // the game's last word on where it can be tapped
  let goal = null;        // { column, row, then: the key at the end or 0, from: the cursor at the last step }
  let typingWanted = taps.typing;
  let press = null;       // the finger or button held on a cell

  // --- from taps to keys ---------------------------------------------------------
  function sameShape(a, b) {
    return !!a && !!b && a.left === b.left && a.top === b.top && a.cellWidth === b.cellWidth &&
           a.cellHeight === b.cellHeight && a.columns === b.columns && a.rows === b.rows;
  }

  function setTapGrid(next) {
    if (!sameShape(grid, next)) {
      if (goal) endRun();
      endPress();
    }
    grid = next;
  }

  // The run of arrows is over: what the game said on its way is heard now (only
  // where it ended, speech.js).
  function endRun() {
    goal = null;
    if (taps.runEnded) taps.runEnded();
  }

  // The next key on the way to the goal, or -1 once there (or if the cursor stopped
  // following).
  function step() {
    if (!goal || !grid) {
      endRun();
      return -1;
    }
    const column = grid.cursorColumn, row = grid.cursorRow;
    if (goal.from && goal.from.column === column && goal.from.row === row) {
      endRun();
      return -1;
    }
    let key;
    if (column < goal.column) key = RIGHT;
    else if (column > goal.column) key = LEFT;
    else if (row < goal.row) key = DOWN;
    else if (row > goal.row) key = UP;
    else {
      key = goal.then || -1;
      endRun();
      return key;
    }
    goal.from = { column, row };
    taps.arrows = (taps.arrows || 0) + 1;  // (what they make the game say: speech.js)
    return key;
  }

  taps.step = step;
  taps.running = () => goal !== null;

  // No keys while the game's end or one of the page's panels covers the picture,
  // or while a name is typed.
  function panelUp() {
    return !!document.querySelector(
      '#ended:not([hidden]), #import-choice:not([hidden]), dialog[open], [role="dialog"]:not([hidden])');
  }
  function blocked() { return typingWanted || panelUp(); }

  // A finger's tap (or a mouse's click: `acts`) on a cell, or a long press.
  function tapCell(cell, long, acts) {
    if (!grid || blocked()) return;
    const mark = long && grid.longPressMarks;
    if (!mark && cell.column === grid.cursorColumn && cell.row === grid.cursorRow) {
      goal = null;
      game.pushKey(ENTER);
      return;
    }
    goal = { column: cell.column, row: cell.row, then: mark ? SPACE : acts ? ENTER : 0, from: null };
    // With keys still waiting the game's cursor is not where it last said: the
    // first step waits until they are taken.
    if (game.keysWaiting() === 0) {
      const key = step();
      if (key >= 0) game.pushKey(key);
    }
  }

  // --- where a pointer is ------------------------------------------------------------
  // The point of the picture under the pointer, through the canvas's size on the
  // page and the area the game scaled its picture into.
  function pictureAt(event) {
    const view = game.view && game.view();
    if (!view) return null;
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return null;
    const x = ((event.clientX - box.left) * canvas.width) / box.width;
    const y = ((event.clientY - box.top) * canvas.height) / box.height;
    return { x: ((x - view.x) * view.pictureWidth) / view.width, y: ((y - view.y) * view.pictureHeight) / view.height };
  }

  function cellAt(event) {
    const point = grid && pictureAt(event);
    if (!point) return null;
    const column = Math.floor((point.x - grid.left) / grid.cellWidth);
    const row = Math.floor((point.y - grid.top) / grid.cellHeight);
    return column >= 0 && column < grid.columns && row >= 0 && row < grid.rows ? { column, row } : null;
  }

  // The cell's box on the page, in CSS pixels from the canvas's top left corner.
  function cellBox(cell) {
    const view = game.view();
    const box = canvas.getBoundingClientRect();
    const toCss = (picture, along) => {
      const [offset, shown, size, page, device] = along === 'x'
        ? [view.x, view.width, view.pictureWidth, box.width, canvas.width]
        : [view.y, view.height, view.pictureHeight, box.height, canvas.height];
      return ((offset + (picture * shown) / size) * page) / device;
    };
    const left = toCss(grid.left + cell.column * grid.cellWidth, 'x');
    const top = toCss(grid.top + cell.row * grid.cellHeight, 'y');
    return { left, top, width: toCss(grid.left + (cell.column + 1) * grid.cellWidth, 'x') - left,
             height: toCss(grid.top + (cell.row + 1) * grid.cellHeight, 'y') - top };
  }

  // --- a long press: a ring closes in on the square until the press marks it ----------
  let ring = null;

  function placeRing(box, grow) {
    ring.style.left = canvas.offsetLeft + box.left - grow + 'px';
    ring.style.top = canvas.offsetTop + box.top - grow + 'px';
    ring.style.width = box.width + 2 * grow + 'px';
    ring.style.height = box.height + 2 * grow + 'px';
  }

  function showRing() {
    if (!press || !grid) return;
    if (!ring) {
      const style = document.createElement('style');
      style.textContent = '@SAPPERON_FRAGMENT_STYLE@';  // touch.html, written in here by the build
      document.head.appendChild(style);
      ring = document.createElement('div');
      ring.id = 'press';
      ring.setAttribute('aria-hidden', 'true');
      canvas.parentElement.appendChild(ring);
    }
    const box = cellBox(press.cell);
    ring.className = '';
    placeRing(box, Math.max(box.width, 24));
    void ring.offsetWidth;  // the ring starts out wide
    ring.style.transitionDuration = LONG_PRESS - RING_DELAY + 'ms';
    ring.className = 'pressing';
    placeRing(box, 0);
  }

  function hideRing(after) {
    if (!ring) return;
    const shown = ring;
    setTimeout(() => { if (ring === shown && !press) shown.className = ''; }, after);
  }

  // The press is over; the ring goes at once, or a little later after it marked.
  function endPress(ringStays) {
    if (!press) return;
    clearTimeout(press.ringTimer);
    clearTimeout(press.longTimer);
    press = null;
    hideRing(ringStays || 0);
  }

  function longPress() {
    const cell = press.cell;
    press.fired = true;
    if (ring) ring.className = 'done';
    if (navigator.vibrate) {
      try { navigator.vibrate(15); } catch (error) { /* no buzz */ }
    }
    tapCell(cell, true);
  }

  // --- the pointer's events (page.js hands them over) ------------------------------------
  const handlers = {};
  handlers.pointerdown = (event) => {
    if (!event.isPrimary) return;
    const mouse = event.pointerType === 'mouse';
    if (mouse && event.button !== 0 && event.button !== 2) return;
    if (typingWanted && !mouse) {
      event.preventDefault();  // the canvas takes no focus from the input focused on pointerup
      return;
    }
    if (blocked()) return;
    if (!grid) {
      // A screen that waits for any key (the finished board, the tables...): a tap
      // on the picture is that key.
      if (event.button !== 0 || !pictureAt(event)) return;
      event.preventDefault();
      if (mouse) canvas.focus({ preventScroll: true });
      press = { id: event.pointerId, x: event.clientX, y: event.clientY, cell: null, fired: false, mouse };
      return;
    }
    const cell = cellAt(event);
    if (!cell) return;
    event.preventDefault();  // no selection, no focus moving, no mouse events after
    if (mouse) canvas.focus({ preventScroll: true });
    endPress();
    if (event.button === 2) {
      tapCell(cell, true, true);
      return;
    }
    press = { id: event.pointerId, x: event.clientX, y: event.clientY, cell, fired: false, mouse };
    if (canvas.setPointerCapture) {
      try { canvas.setPointerCapture(event.pointerId); } catch (error) { /* the press still counts */ }
    }
    if (grid.longPressMarks) {
      press.ringTimer = setTimeout(showRing, RING_DELAY);
      press.longTimer = setTimeout(longPress, LONG_PRESS);
    }
  };

  handlers.pointermove = (event) => {
    if (!press || event.pointerId !== press.id || press.fired) return;
    if (Math.hypot(event.clientX - press.x, event.clientY - press.y) > SLIDE) endPress();
  };

  handlers.pointerup = (event) => {
    // While a name is typed a finger's tap brings up the screen's keyboard (a
    // pointerup may do that; a pointerdown may not).
    if (typingWanted && typing && event.pointerType !== 'mouse' && !panelUp()) {
      typing.focus({ preventScroll: true });
      return;
    }
    if (!press || event.pointerId !== press.id) return;
    const cell = press.cell, fired = press.fired, mouse = press.mouse;
    endPress(fired ? 150 : 0);
    if (!cell) {
      if (!grid && !blocked()) game.pushKey(SPACE);
    } else if (!fired) {
      tapCell(cell, false, mouse);
    }
  };

  // Some browsers bring up the keyboard only from a touchend; cancelling it also
  // keeps the mouse events that follow a touch from giving the canvas the focus.
  handlers.touchend = (event) => {
    if (!typingWanted || !typing || panelUp()) return;
    event.preventDefault();
    typing.focus({ preventScroll: true });
  };

  handlers.pointercancel = (event) => {
    if (press && event.pointerId === press.id) endPress();
  };

  // --- typing ----------------------------------------------------------------------------
  function textEntry(active) {
    typingWanted = active;
    goal = null;
    endPress();
    if (!active && typing && document.activeElement === typing) {
      typing.blur();
      canvas.focus({ preventScroll: true });
    }
  }

  // Typing on a touch screen: the key pad's Keyboard button (touch_pad.js) focuses
  // an input that cannot be seen, so that the screen's own keyboard comes up, as a
  // tap on the picture does while a name is typed.  Keys that arrive as key
  // events take page.js's keydown path, which cancels their input; what the screen
  // keyboard only inserts (without a usable key event) comes here.  The input stays
  // empty, except while the keyboard composes a word: then the difference between
  // the old and the new composed text goes to the game as Backspaces and characters.
  const BACKSPACE = 8;
  let composed = '';
  let composing = false;

  function pushText(text) {
    for (const character of Array.from(text || '')) {
      const code = game.characterCode(character);
      if (code !== undefined) game.pushKey(code);
    }
  }

  if (typing) {
    typing.addEventListener('beforeinput', (event) => {
      if (!event.cancelable || event.isComposing) return;  // a composition: see input below
      event.preventDefault();
      if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') pushText(event.data);
      else if (event.inputType === 'deleteContentBackward') game.pushKey(BACKSPACE);
      else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') game.pushKey(ENTER);
    });
    typing.addEventListener('input', () => {
      const now = Array.from(typing.value);
      const before = Array.from(composed);
      let same = 0;
      while (same < now.length && same < before.length && now[same] === before[same]) same++;
      for (let i = same; i < before.length; i++) {
        if (game.characterCode(before[i]) !== undefined) game.pushKey(BACKSPACE);
      }
      pushText(now.slice(same).join(''));
      composed = typing.value;
    });
    typing.addEventListener('compositionstart', () => { composing = true; });
    typing.addEventListener('compositionend', () => {
      composing = false;
      // The composed word is the game's now; the next one starts afresh.
      setTimeout(() => {
        if (composing) return;
        typing.value = '';
        composed = '';
      });
    });
  }

  // (page.js passes on what the game says, after its own use of it)
  taps.setGrid = setTapGrid;
  taps.setTyping = textEntry;
  // The pointer's events so far, then each as it comes.
  for (const event of taps.waiting.splice(0)) handlers[event.type](event);
  taps.handle = (event) => handlers[event.type](event);
};

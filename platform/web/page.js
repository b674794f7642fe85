// The page's side of the browser game: the keyboard, the canvas, the bell, the
// highscore file in localStorage and the buttons around the screen.  The build puts
// this script in front of the module's own, so the same script serves
// index.html and the single-file sapperon.html.
(function () {
  'use strict';

  const FILE_NAME = 'SAPPERON.HIG';
  const MODERN_FILE_NAME = 'MODERN.HIG';

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const keys = [];
  let wake = null;
  let ended = false;
  let audio = null;

  // --- keys --------------------------------------------------------------------
  // Key codes as the program takes them: 0 to 255 a character, 256 + scan code an
  // extended key.
  const EXTENDED = 256;
  const NAMED_KEYS = {
    ArrowUp: EXTENDED + 72, ArrowDown: EXTENDED + 80, ArrowLeft: EXTENDED + 75, ArrowRight: EXTENDED + 77,
    Home: EXTENDED + 71, End: EXTENDED + 79, PageUp: EXTENDED + 73, PageDown: EXTENDED + 81,
    Insert: EXTENDED + 82, Delete: EXTENDED + 83,
    Enter: 13, Escape: 27, Backspace: 8,
  };
  // Code page 437, codes 128 to 255.
  const CP437_HIGH =
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

  // The program's code for a key event, or undefined for keys that belong to the
  // browser (anything with Ctrl, Alt or Meta, the function keys, ...).
  function gameKey(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.metaKey || ((event.ctrlKey || event.altKey) && !altGraph)) return undefined;
    if (event.isComposing) return undefined;
    if (Object.prototype.hasOwnProperty.call(NAMED_KEYS, event.key)) return NAMED_KEYS[event.key];
    const characters = Array.from(event.key || '');
    return characters.length === 1 ? characterCode(characters[0]) : undefined;
  }

  // The program's code for a typed character, or undefined if it has none.
  function characterCode(character) {
    const code = character.codePointAt(0);
    if (code >= 32 && code < 127) return code;
    const high = CP437_HIGH.indexOf(character);
    return high >= 0 ? 128 + high : undefined;
  }

  function pushKey(code) {
    if (ended) return;
    // The PC's keyboard buffer: the game says how many keys it holds.
    if (keys.length < (Module.sapperon.keyCapacity || 15)) keys.push(code);
    if (wake) wake();
  }

  // When a key held down since `pressed` repeats next after the moment `now`: on
  // the schedule counted from the press, so that a repeat that came late delays
  // none after it.  The game says the delay and the rate (keyRepeat, the PC
  // keyboard's); before it has, keys do not repeat.
  function nextRepeat(pressed, now) {
    const timing = Module.sapperon.keyRepeat;
    if (!timing) return Infinity;
    const first = pressed + timing.delay;
    if (now < first) return first;
    return first + (Math.floor((now - first) / timing.interval) + 1) * timing.interval;
  }

  // Keys are the game's while the picture has the focus (or nothing has); a focused
  // button, the tables or an input keep theirs, and Tab always moves the focus.
  function forTheGame(target) {
    return target === canvas || target === document.body || target === document.documentElement || !target;
  }

  document.addEventListener('keydown', (event) => {
    if (ended || !forTheGame(event.target)) return;
    const code = gameKey(event);
    if (code === undefined) return;
    event.preventDefault();  // no scrolling, no button presses: the key is the game's
    pushKey(code);
  });

  // Resolves when a key is waiting (if asked to) or after the time, whichever
  // comes first.
  function wait(milliseconds, wakeOnKey) {
    return new Promise((resolve) => {
      if (wakeOnKey && keys.length > 0) {
        resolve();
        return;
      }
      const done = () => {
        clearTimeout(timer);
        if (wake === done) wake = null;
        resolve();
      };
      // A wait below zero has no timeout: only a key ends it.
      const timer = milliseconds < 0 ? undefined : setTimeout(done, milliseconds);
      if (wakeOnKey) wake = done;
    });
  }

  // --- the screen ----------------------------------------------------------------
  // The canvas fills the page's picture area (#stage) in device pixels, so that
  // devicePixelRatio and the browser's zoom are respected; the game scales its
  // picture into it by its own rule and says where the picture lies (setView).
  let view = null;

  function resizeCanvas(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;  // clears it: the game draws it all again
    canvas.height = height;
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    if (wake) wake();
  }

  // The canvas takes the picture area's size in whole device pixels, and its box
  // exactly that size, so that the screen shows the canvas's pixels 1:1 and the
  // browser never resamples them.  Its box is also whole CSS pixels, on whole CSS
  // pixels of the page: Chromium lays a canvas of 292.5 CSS pixels out over 293 and
  // stretches it by a row.  So the box steps by the fewest CSS pixels that are
  // whole device pixels (1 at a ratio of 2 or 3, 2 at 1.5, 4 at 1.25) and loses at
  // most a step of the area.  (The box in CSS pixels times devicePixelRatio:
  // devicePixelContentBoxSize would be exact, but emulated screens report CSS
  // pixels in it.)
  const stage = document.getElementById('stage') || canvas;
  function measureCanvas() {
    const box = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    if (stage === canvas) {
      resizeCanvas(box.width * ratio, box.height * ratio);
      return;
    }
    let step = 1;
    while (step < 64 && Math.abs(step * ratio - Math.round(step * ratio)) > 1e-6) step++;
    const inside = (from, to) => {
      const first = Math.ceil((from - 0.01) / step) * step;
      return [first, Math.max(step, Math.floor((to + 0.01 - first) / step) * step)];
    };
    const [left, width] = inside(box.left + window.scrollX, box.right + window.scrollX);
    const [top, height] = inside(box.top + window.scrollY, box.bottom + window.scrollY);
    canvas.style.left = left - box.left - window.scrollX + 'px';
    canvas.style.top = top - box.top - window.scrollY + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    resizeCanvas(width * ratio, height * ratio);
  }

  if (window.ResizeObserver) new ResizeObserver(measureCanvas).observe(stage);
  // Zoom and rotation change the device pixels without always resizing the box.
  window.addEventListener('resize', measureCanvas);

  // A button clicked with the mouse gives the focus back to the picture, so the
  // next arrow plays; pressed from the keyboard (no clicks counted) it keeps the
  // focus, so that Tab goes on from there.
  function backToGame(event) {
    if (event && event.detail > 0) canvas.focus({ preventScroll: true });
  }

  // Full screen: the whole page (with its pad), and Esc leaves it without ever
  // reaching the game.
  const fullScreenButton = document.getElementById('fullscreen');
  if (fullScreenButton) {
    if (!document.documentElement.requestFullscreen) fullScreenButton.hidden = true;
    fullScreenButton.addEventListener('click', (event) => {
      backToGame(event);
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => say('The browser keeps this page from going full screen.'));
    });
  }
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || !document.fullscreenElement) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    document.exitFullscreen();
  }, true);

  // --- the page's optional parts --------------------------------------------------------
  // Resolves with what the script defines (its global `name`), fetching it once;
  // the single-file page has them all already.
  const scripts = {};
  function loadScript(file, name) {
    if (window[name]) return Promise.resolve(window[name]);
    if (!scripts[file]) {
      scripts[file] = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = file;
        script.onload = () => (window[name] ? resolve(window[name]) : reject(new Error(file)));
        script.onerror = () => reject(new Error(file));
        document.head.appendChild(script);
      }).catch((error) => {
        delete scripts[file];  // the next need tries again
        throw error;
      });
    }
    return scripts[file];
  }

  // A part that the site fetches the first time it is needed (touch.js, ...):
  // started once, when it has come.
  const started = {};
  function startPart(file, name) {
    if (!started[file]) started[file] = loadScript(file, name).then((start) => start(), () => { delete started[file]; });
  }

  // Taps on the picture (touch.js): what the game said of them, and the
  // pointer's events on the picture, are kept until the part has come.
  const taps = { grid: null, typing: false, waiting: [], handle: null, step: null };
  function pointerEvent(event) {
    if (taps.handle) {
      taps.handle(event);
      return;
    }
    // (a move only brings the part: what counts is where a press starts and ends)
    if (event.type !== 'pointermove') taps.waiting.push(event);
    if (event.type !== 'pointermove' || !started['touch.js']) startPart('touch.js', 'SapperonTouch');
  }
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchend'])
    canvas.addEventListener(type, pointerEvent, { passive: false });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // A touch screen's taps and keys come at once (the key pad shows where the
  // pointer is a finger), a gamepad's reading once one is connected.
  const anyTouch = window.matchMedia('(any-pointer: coarse)');
  const fingerFirst = window.matchMedia('(pointer: coarse)');
  const touchParts = () => {
    if (anyTouch.matches) startPart('touch.js', 'SapperonTouch');
    if (fingerFirst.matches) startPart('touch-pad.js', 'SapperonTouchPad');
  };
  anyTouch.addEventListener('change', touchParts);
  fingerFirst.addEventListener('change', touchParts);
  window.addEventListener('gamepadconnected', () => startPart('gamepad.js', 'SapperonGamepad'));

  function showPixels(image, x, y) {
    context.putImageData(image, x, y);
  }

  // --- the bell ----------------------------------------------------------------------
  function beep() {
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!audio) audio = new Context();
      if (audio.state === 'suspended') audio.resume();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      volume.gain.value = 0.06;
      tone.connect(volume).connect(audio.destination);
      const start = audio.currentTime;
      tone.start(start);
      tone.stop(start + 0.2);
    } catch (error) {
      // No sound: the game goes on without its bell.
    }
  }

  // --- the highscore file --------------------------------------------------------------
  // What a failing localStorage means for the game: full is a full disk (61),
  // forbidden is a refused access (70), anything else a file access error (75).
  function storageFailure(error) {
    const name = error && error.name;
    if (name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED') return 61;
    if (error && (error.code === 22 || error.code === 1014)) return 61;
    if (name === 'SecurityError') return 70;
    return 75;
  }

  function storage() {
    const store = window.localStorage;  // throws where storage is forbidden
    if (!store) throw { name: 'SecurityError' };
    return store;
  }

  function storeGet(name) {
    try {
      return { value: storage().getItem(name), failure: 0 };
    } catch (error) {
      return { value: null, failure: storageFailure(error) };
    }
  }

  // Whoever shows the stored file (the page's tables) hears of every change.
  function stored() {
    document.dispatchEvent(new Event('sapperon-stored'));
  }

  // localStorage answers at once, as the game needs, but every tab reads a copy of
  // its own, which the browser brings up to date a moment after another tab wrote:
  // sometimes only after this tab has taken the lock for its own save, which then
  // went over the other's entry.  So each stored value is also kept in IndexedDB,
  // whose reads always see the last write, with the few values it held before.
  // Whoever takes the lock first brings localStorage up to date from there (a value
  // IndexedDB knows as an earlier one is this tab's old copy; one it does not know
  // was put there by other means, and is kept), and lets go of the lock only once
  // IndexedDB has what it wrote.  Without IndexedDB, localStorage alone serves.
  const EARLIER_KEPT = 8;
  let keeper;  // the promise of the database, or of null
  const keeping = {};  // per name, the promise of the writes to IndexedDB so far

  function keeperDatabase() {
    if (!keeper) {
      keeper = new Promise((resolve) => {
        setTimeout(() => resolve(null), 3000);  // a database that never opens is none
        try {
          const request = indexedDB.open('sapperon', 1);
          request.onupgradeneeded = () => request.result.createObjectStore('values');
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => resolve(null);
          request.onblocked = () => resolve(null);
        } catch (error) {
          resolve(null);
        }
      });
    }
    return keeper;
  }

  // Runs act(store, done) in one transaction; resolves with what done was given
  // once the transaction is committed.
  function kept(mode, act) {
    return keeperDatabase().then((database) => new Promise((resolve, reject) => {
      if (!database) {
        resolve(undefined);
        return;
      }
      const transaction = database.transaction('values', mode);
      let result;
      transaction.oncomplete = () => resolve(result);
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
      act(transaction.objectStore('values'), (value) => { result = value; });
    }));
  }

  // Records the value (null: no file) as the name's latest.
  function keep(name, value) {
    const write = () => kept('readwrite', (store) => {
      const read = store.get(name);
      read.onsuccess = () => {
        const before = read.result;
        const earlier = before ? [before.value, ...before.earlier].slice(0, EARLIER_KEPT) : [];
        store.put({ value, earlier }, name);
      };
    }).catch(() => kept('readwrite', (store) => store.delete(name)))  // localStorage alone then
      .catch(() => {});
    keeping[name] = (keeping[name] || Promise.resolve()).then(write);
    return keeping[name];
  }

  // Under the lock: localStorage brought up to date.  Resolves with 0, or with the
  // failure number of localStorage.
  async function catchUp(name) {
    let record;
    try {
      await keeping[name];
      record = await kept('readonly', (store, done) => {
        const read = store.get(name);
        read.onsuccess = () => done(read.result);
      });
    } catch (error) {
      return 0;  // IndexedDB is out of order: localStorage alone
    }
    const here = storeGet(name);
    if (here.failure !== 0) return here.failure;
    if (record && record.value === here.value) return 0;
    if (!record || !record.earlier.includes(here.value)) {
      keep(name, here.value);
      return 0;
    }
    try {
      if (record.value === null) storage().removeItem(name);
      else storage().setItem(name, record.value);
      stored();
      return 0;
    } catch (error) {
      return storageFailure(error);
    }
  }

  function storeSet(name, value) {
    try {
      storage().setItem(name, value);
      keep(name, value);
      stored();
      return 0;
    } catch (error) {
      return storageFailure(error);
    }
  }

  function storeRemove(name) {
    try {
      storage().removeItem(name);
      keep(name, null);
      stored();
      return 0;
    } catch (error) {
      return storageFailure(error);
    }
  }

  // The game in every tab of the page, and the page's import, change the stored file
  // only under a Web Lock of its name, so that no one writes over what another
  // stored meanwhile.  Without Web Locks (an old browser) a tab goes on alone.
  const holds = {};
  function lockName(name) { return 'sapperon:' + name; }

  // work(failure) runs once the lock is had and localStorage is up to date (failure
  // 0) or could not be brought up to date; the lock is let go when the promise work
  // returns has settled and IndexedDB has the writes made meanwhile.
  function withLock(name, exclusive, milliseconds, work) {
    if (!navigator.locks) return Promise.resolve(work(0));
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), milliseconds);
    return navigator.locks.request(lockName(name), { mode: exclusive ? 'exclusive' : 'shared',
                                                     signal: controller.signal }, async () => {
      clearTimeout(timer);
      try {
        return await work(await catchUp(name));
      } finally {
        await keeping[name];
      }
    });
  }

  // Resolves with 0 once the lock is had (kept until storeLetGo), with 71 (the disk
  // not ready) when another tab keeps it longer than `milliseconds`, or with the
  // failure of localStorage.
  function storeHold(name, exclusive, milliseconds) {
    return new Promise((resolve) => {
      withLock(name, exclusive, milliseconds, (failure) => new Promise((release) => {
        if (failure !== 0) release();
        else holds[name] = release;
        resolve(failure);
      })).catch(() => resolve(71));
    });
  }

  function storeLetGo(name) {
    const release = holds[name];
    delete holds[name];
    if (release) release();
  }

  let ending = false;  // the message line says how the last game ended
  const message = document.getElementById('message');
  function say(text) {
    ending = false;
    if (message) message.textContent = text;
  }

  // The game's line beside the picture (a finished game's figures, a board that
  // may need a guess): on the message line after the news of the game's end, until
  // the next game starts.
  let beside = '';
  let news = '';
  function showNews() {
    say([news, beside].filter((part) => part !== '').join('. '));
    ending = news !== '';
  }
  function showBeside(line) {
    const shown = beside !== '' && message !== null && message.textContent.endsWith(beside);
    beside = line;
    if (line !== '' || shown) showNews();
  }

  // --- the rules ---------------------------------------------------------------------
  // Classic, or modern from the next game on: the switch beside the picture, kept in
  // localStorage; "?rules=modern" (or classic) in the address sets it too.  The
  // modern games keep their highscores apart, in MODERN.HIG.
  const RULES_KEY = 'sapperon-rules';
  const modernSwitch = document.getElementById('modern');
  let modern = false;
  function keepRules() {
    try {
      storage().setItem(RULES_KEY, modern ? 'modern' : 'classic');
    } catch (error) {
      // (without storage the switch holds for this page only)
    }
  }
  function showRules() {
    if (modernSwitch) modernSwitch.checked = modern;
    document.title = modern ? 'SAPPERON - modern rules' : 'SAPPERON';
  }
  {
    const asked = new URLSearchParams(location.search).get('rules');
    if (asked === 'modern' || asked === 'classic') {
      modern = asked === 'modern';
      keepRules();
    } else {
      try {
        modern = storage().getItem(RULES_KEY) === 'modern';
      } catch (error) {
        modern = false;
      }
    }
    showRules();
  }
  if (modernSwitch) {
    modernSwitch.addEventListener('change', () => {
      modern = modernSwitch.checked;
      keepRules();
      showRules();
      say(modern ? 'Modern rules from the next game on: a safe first move, no guessing, chording, P pauses.'
                 : 'Classic rules from the next game on.');
      canvas.focus({ preventScroll: true });
    });
  }
  // The file of the tables the rules in force keep, and its name as the page says it.
  const highscoreFile = () => (modern ? MODERN_FILE_NAME : FILE_NAME);
  const tablesName = () => (modern ? 'modern rules\u2019 highscores (' : 'classic highscores (') + highscoreFile() + ')';

  // Hands the bytes (or text) to the browser as a file to keep.
  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The export, and the checking, merging and undoing of an import
  // (highscore-import.js): a part of its own, fetched when it is first needed.
  let importer = null;
  function highscoreFiles(use, failed) {
    if (!importer) {
      importer = loadScript('highscore-import.js', 'SapperonImport')
        .then((make) => make({ say, withLock, storage, storeGet, storeSet, storeRemove, download, canvas,
                               highscoreFile, tablesName }));
    }
    importer.then(use, () => {
      importer = null;
      say(failed);
    });
  }
  const importFile = (file) => highscoreFiles((files) => files.importChosen(file),
                                              'The page could not load its import of highscores; nothing was imported.');
  const exportFile = () => highscoreFiles((files) => files.exportFile(),
                                          'The page could not load its export of highscores; nothing was exported.');

  const exportButton = document.getElementById('export');
  const importButton = document.getElementById('import');
  const importInput = document.getElementById('import-file');
  if (exportButton) exportButton.addEventListener('click', (event) => { backToGame(event); exportFile(); });
  if (importButton && importInput) {
    importButton.addEventListener('click', (event) => { backToGame(event); importInput.click(); });
    importInput.addEventListener('change', () => {
      if (importInput.files.length > 0) importFile(importInput.files[0]);
      importInput.value = '';
    });
  }

  // --- the legend and the news ---------------------------------------------------------
  // The legend follows the screen, as the game's hints show it: the board (a grid
  // whose long press marks), a menu (a grid of rows), the name entry, or a screen
  // that waits for any key.  The message line stays empty until there is news.
  const legend = document.getElementById('legend');
  const LEGENDS = {
    board: 'arrows move \u00b7 Enter uncovers \u00b7 Space marks \u00b7 R reads round \u00b7 Esc gives up',
    menu: 'arrows choose \u00b7 Enter takes it',
    name: 'type your name \u00b7 Enter keeps it',
    touchName: 'tap the picture or Abc to type your name \u00b7 Enter keeps it',
    any: 'any key goes on',
    touchAny: 'a tap or any key goes on',
  };
  // On a touch screen the status line is also page text, large enough to read
  // (#status): on the board and on the finished board after it.
  const statusLine = document.getElementById('status');
  let onBoard = false;
  function showLegend() {
    const touch = anyTouch.matches;
    const grid = taps.grid;
    const screen = taps.typing ? (touch ? 'touchName' : 'name')
      : grid ? (grid.longPressMarks ? 'board' : 'menu') : touch ? 'touchAny' : 'any';
    if (legend) legend.textContent = LEGENDS[screen];
    if (ending && (screen === 'board' || screen === 'menu')) {
      news = '';
      showNews();
    }
    onBoard = screen === 'board' || (onBoard && !grid && !taps.typing);
    if (grid) closeOpenedTables();
    if (statusLine) statusLine.hidden = !onBoard;
  }
  function showStatus(line) {
    if (statusLine) statusLine.textContent = line.replace(/, LEVEL .*$/, '').replace(/, /g, '   ');
  }

  // What the game said that is news on the page: how a game ended; and on a touch
  // screen the tables screen opens the page's own tables, in letters a phone can
  // read, until the game leaves it.
  const tables = document.getElementById('tables');
  let tablesOpened = false;
  function closeOpenedTables() {
    if (tablesOpened && tables) tables.open = false;
    tablesOpened = false;
  }
  document.addEventListener('sapperon-said', (event) => {
    for (const phrase of event.detail) {
      if (anyTouch.matches && tables && !tables.open && /^(MODERN RULES )?HIGHSCORES (LEVEL )?[A-Z]+, /.test(phrase)) {
        tables.open = true;
        tablesOpened = true;
      }
      const won = /^all mines found in (\d+) seconds?$/.exec(phrase);
      if (won) news = 'Won in ' + won[1] + ' s \u2014 any key goes on';
      else if (/^mine! game lost/.test(phrase)) news = 'Lost \u2014 any key goes on';
      else continue;
      showNews();
    }
  });

  // Leaving the page during a game asks first.
  window.addEventListener('beforeunload', (event) => {
    if (ended || !taps.grid || !taps.grid.longPressMarks) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // --- the end -----------------------------------------------------------------------
  function showEnded(message) {
    ended = true;
    keys.length = 0;
    const panel = document.getElementById('ended');
    if (!panel) return;
    panel.querySelector('p').textContent = message;
    panel.hidden = false;
    const again = panel.querySelector('button');
    again.onclick = () => location.reload();
    again.focus();
  }

  const FAULT = 'The game stopped because of an internal fault.';

  Module.sapperon = {
    // (a tap's next step when no key waits)
    takeKey: () => (keys.length > 0 ? keys.shift() : taps.step ? taps.step() : -1),
    pushKey,
    nextRepeat,
    keysWaiting: () => keys.length,
    wait,
    canvasSize: () => [canvas.width, canvas.height],
    setView: (shown) => { view = shown; },
    view: () => view,
    showPixels,
    // "?scale=whole": whole multiples of 640x480 only.
    wholeScaling: new URLSearchParams(location.search).get('scale') === 'whole',
    beep,
    modernRules: () => modern,
    highscoreFile,
    storeGet,
    storeSet,
    storeRemove,
    storeHold,
    storeLetGo,
    cp437High: CP437_HIGH,
    characterCode,
    // Until touch.js has come: what the game says of where it can be tapped.
    taps,
    setTapGrid: (grid) => {
      taps.grid = grid;
      if (taps.setGrid) taps.setGrid(grid);
      showLegend();
    },
    tapGrid: () => taps.grid,
    showStatus,
    textEntry: (active) => {
      taps.typing = active;
      if (taps.setTyping) taps.setTyping(active);
      showLegend();
    },
    loadScript,
    // For the page's other parts: its message line, downloads, the focus.
    tell: say,
    beside: showBeside,
    backToGame,
    download,
    ended: (fault) => showEnded(fault ? FAULT : 'The game has ended.'),
  };
  Module.onAbort = () => showEnded(FAULT);
  window.addEventListener('unhandledrejection', () => showEnded(FAULT));
  measureCanvas();
  touchParts();
  keeperDatabase();  // opened while the module loads, ready for the game's first look at its file
  canvas.focus({ preventScroll: true });  // screen readers then hand the keys to the game
})();

// Importing a highscore file into the browser's: the file checked, its entries
// counted, then the browser's replaced with it or the two merged, as the player
// chooses, under the file's lock; and the last import undone, once.  The site
// fetches this part when a file is first chosen (page.js); it starts with the
// page's storage and its message line, and hands back what takes a chosen file.
var SapperonImport = function (page) {
  'use strict';

  const { say, withLock, storeGet, storeSet, storeRemove, fromBase64, canvas } = page;
  // The file of the tables the rules in force keep, and its name as the page says it.
  const { highscoreFile, tablesName } = page;
  const LARGEST_IMPORT = 65536;

  function toBase64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }

  // A highscore file: 48 records of 128 bytes (more bytes may follow), three blocks
  // of 16 for EASY, MEDIUM and HARD; in each record the time (digits, or 9999 for
  // an empty place, filled up with spaces), the name, the date dd.mm.yyyy and the
  // time of day hh:mm:ss.
  const RECORD = 128;
  const WHOLE_FILE = 48 * RECORD;
  const LEVELS = ['EASY', 'MEDIUM', 'HARD'];

  function field(bytes, record, from, width) {
    const at = record * RECORD + from;
    return String.fromCharCode.apply(null, bytes.subarray(at, at + width));
  }

  // Why the bytes are no highscore file, or null when they are one.
  function fileProblem(bytes) {
    if (bytes.length < WHOLE_FILE) return 'is ' + bytes.length + ' bytes long, less than a highscore file';
    for (let r = 0; r < 48; r++) {
      if (!/^[0-9]+ *$/.test(field(bytes, r, 0, 4))) return 'has no time in record ' + (r + 1);
      if (!/^[0-9]{2}\.[0-9]{2}\.[0-9]{4}$/.test(field(bytes, r, 29, 10))) return 'has no date in record ' + (r + 1);
      if (!/^[0-9]{2}:[0-9]{2}:[0-9]{2}$/.test(field(bytes, r, 39, 8))) return 'has no time of day in record ' + (r + 1);
    }
    return null;
  }

  function isEntry(bytes, record) { return field(bytes, record, 0, 4).trim() !== '9999'; }

  // The entries (places 1 to 15) of each level, as the records' first 47 bytes.
  function entries(bytes) {
    return LEVELS.map((level, l) => {
      const list = [];
      for (let r = 16 * l; r < 16 * l + 15; r++) if (isEntry(bytes, r)) list.push(bytes.slice(r * RECORD, r * RECORD + 47));
      return list;
    });
  }

  function timeOf(record) { return parseInt(String.fromCharCode.apply(null, record.subarray(0, 4)), 10); }

  function sameRecord(a, b) { return a.every((byte, i) => byte === b[i]); }

  function emptyPlace() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const text = '9999' + 'Noname'.padEnd(25) + two(now.getDate()) + '.' + two(now.getMonth() + 1) + '.' +
                 now.getFullYear() + two(now.getHours()) + ':' + two(now.getMinutes()) + ':' + two(now.getSeconds());
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  }

  // The browser's own file with the imported entries added: per level the fastest
  // 15 of both, in the order the game keeps (equal times: the browser's own first),
  // an entry found in both counted once.
  function merge(own, imported) {
    const result = new Uint8Array(Math.max(own.length, WHOLE_FILE));
    result.set(own);
    const mine = entries(own);
    const theirs = entries(imported);
    for (let l = 0; l < LEVELS.length; l++) {
      const all = mine[l].slice();
      for (const record of theirs[l]) if (!all.some((kept) => sameRecord(kept, record))) all.push(record);
      all.sort((a, b) => timeOf(a) - timeOf(b));  // a stable sort
      for (let place = 0; place < 15; place++) {
        const at = (16 * l + place) * RECORD;
        result.fill(0, at, at + RECORD);
        result.set(place < all.length ? all[place] : emptyPlace(), at);
      }
    }
    return result;
  }

  function counts(bytes) {
    return entries(bytes).map((list, l) => list.length + ' ' + LEVELS[l]).join(', ');
  }

  // The last import, while it can be undone: the stored values before and after it.
  let undo = null;
  const undoButton = document.getElementById('undo-import');

  // change(value) gives the value to store instead of the stored one (null: none),
  // or undefined to leave it; done(failure, before, after) hears how it went.
  function storeUnderLock(change, done) {
    const FILE_NAME = highscoreFile();
    return withLock(FILE_NAME, true, 5000, (failure) => {
      const before = storeGet(FILE_NAME);
      if (failure === 0) failure = before.failure;
      if (failure !== 0) {
        done(failure, before.value, undefined);
        return;
      }
      const after = change(before.value);
      if (after !== undefined) failure = after === null ? storeRemove(FILE_NAME) : storeSet(FILE_NAME, after);
      done(failure, before.value, after);
    }).catch(() => say('The game in another tab keeps the highscores busy; nothing was changed.'));
  }

  function failureText(failure) {
    return failure === 61 ? 'The browser\u2019s storage is full' : 'This browser does not let the page use its storage';
  }

  function ownBytes(value) {
    try {
      const bytes = value === null ? null : fromBase64(value);
      return bytes && !fileProblem(bytes) ? bytes : null;
    } catch (error) {
      return null;
    }
  }

  function importBytes(name, imported) {
    const problem = fileProblem(imported);
    if (problem) {
      say(name + ' ' + problem + '; nothing was imported.');
      return;
    }
    const panel = document.getElementById('import-choice');
    if (!panel) return;
    panel.querySelector('p').textContent = name + ' holds ' + counts(imported) +
        ' entries. Replace the ' + tablesName() + ' of this browser with them, or merge the two?';
    panel.hidden = false;
    const finish = (how) => {
      panel.hidden = true;
      canvas.focus({ preventScroll: true });
      if (how === null) {
        say('Nothing was imported.');
        return;
      }
      // A stored value that is there but no longer a highscore file cannot be
      // merged with: the import then replaces it, and says so.
      let ownDamaged = false;
      storeUnderLock((value) => {
        const own = ownBytes(value);
        ownDamaged = value !== null && own === null;
        return toBase64(how === 'merge' && own ? merge(own, imported) : imported);
      }, (failure, before, after) => {
        if (failure !== 0) {
          say(failureText(failure) + '; nothing was imported.');
          return;
        }
        undo = { before, after };
        if (undoButton) undoButton.hidden = false;
        if (how === 'merge' && ownDamaged) {
          say('The highscores of this browser were damaged, so ' + name +
              ' replaced them instead of merging; Undo import brings them back.');
          return;
        }
        say((how === 'merge' ? 'Merged ' : 'Imported ') + name + ' into the ' + tablesName() +
            '; the highscore tables show it from now on.');
      });
    };
    panel.querySelector('[data-choice="replace"]').onclick = () => finish('replace');
    panel.querySelector('[data-choice="merge"]').onclick = () => finish('merge');
    panel.querySelector('[data-choice="cancel"]').onclick = () => finish(null);
    panel.querySelector('[data-choice="merge"]').focus();
  }

  function importChosen(file) {
    if (file.size > LARGEST_IMPORT) {
      say(file.name + ' is too large for a highscore file.');
      return;
    }
    file.arrayBuffer().then((buffer) => importBytes(file.name, new Uint8Array(buffer)),
                            () => say(file.name + ' could not be read.'));
  }

  // Only while the scores are still what the import made them: a game saved since
  // then keeps its entry.
  function undoImport() {
    if (!undo) return;
    const last = undo;
    storeUnderLock((value) => (value === last.after ? last.before : undefined), (failure, before, after) => {
      if (failure !== 0) {
        say(failureText(failure) + '; the import stays.');
        return;
      }
      undo = null;
      if (undoButton) undoButton.hidden = true;
      say(after === undefined
        ? 'The highscores have changed since the import, so undoing it would lose entries; the import stays.'
        : 'The highscores are as they were before the import.');
    });
  }
  if (undoButton) undoButton.addEventListener('click', (event) => { Module.sapperon.backToGame(event); undoImport(); });
  return importChosen;
};

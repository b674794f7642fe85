// Exporting the browser's highscore file, and importing one into it: the file checked, its entries
// counted, then the browser's replaced with it or the two merged, as the player
// chooses, under the file's lock; and the last import undone, once.  The site
// fetches this part when it is first needed (page.js); it starts with the
// page's storage and its message line, and hands back the export and what takes
// a chosen file.
var SapperonImport = function (page) {
  'use strict';

  const { say, withLock, storage, storeGet, storeSet, storeRemove, download, canvas } = page;
  // The file of the tables the rules in force keep, and its name as the page says it.
  const { highscoreFile, tablesName } = page;
  const LARGEST_IMPORT = 65536;

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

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

  // A date dd.mm.yyyy that is on the calendar, a time of day hh:mm:ss on the clock.
  function isDate(text) {
    const [day, month, year] = text.split('.').map(Number);
    const days = new Date(Date.UTC(year, month, 0)).getUTCDate();  // (month is 1 to 12 here)
    return month >= 1 && month <= 12 && day >= 1 && day <= days;
  }
  function isTimeOfDay(text) {
    const [hours, minutes, seconds] = text.split(':').map(Number);
    return hours < 24 && minutes < 60 && seconds < 60;
  }

  // Why the bytes are no highscore file, or null when they are one.
  function fileProblem(bytes) {
    if (bytes.length < WHOLE_FILE) return 'is ' + bytes.length + ' bytes long, less than a highscore file';
    for (let r = 0; r < 48; r++) {
      if (!/^[0-9]+ *$/.test(field(bytes, r, 0, 4))) return 'has no time in record ' + (r + 1);
      const date = field(bytes, r, 29, 10), clock = field(bytes, r, 39, 8);
      if (!/^[0-9]{2}\.[0-9]{2}\.[0-9]{4}$/.test(date)) return 'has no date in record ' + (r + 1);
      if (!isDate(date)) return 'has an impossible date in record ' + (r + 1) + ' (' + date + ')';
      if (!/^[0-9]{2}:[0-9]{2}:[0-9]{2}$/.test(clock)) return 'has no time of day in record ' + (r + 1);
      if (!isTimeOfDay(clock)) return 'has an impossible time of day in record ' + (r + 1) + ' (' + clock + ')';
    }
    return null;
  }

  // The file as the game keeps it: in each block the sixteenth record, the guard,
  // holds the time 9999 (rewritten where it does not), and the 16 records are in
  // the order of their times, equal times in the order they had (the game's own
  // sort).  Gives the bytes and what was changed, as sentences.
  function asTheGameKeeps(bytes) {
    const kept = bytes.slice();
    const changes = [];
    LEVELS.forEach((level, l) => {
      const guard = (16 * l + 15) * RECORD;
      if (field(kept, 16 * l + 15, 0, 4) !== '9999') {
        kept.set([57, 57, 57, 57], guard);
        changes.push('the last record of ' + level + ' was rewritten with the time 9999, as the game keeps it');
      }
      const block = [];
      for (let r = 16 * l; r < 16 * l + 16; r++) block.push(kept.slice(r * RECORD, (r + 1) * RECORD));
      const sorted = block.slice().sort((a, b) => timeOf(a) - timeOf(b));  // a stable sort
      if (sorted.some((record, i) => record !== block[i])) {
        sorted.forEach((record, i) => kept.set(record, (16 * l + i) * RECORD));
        changes.push('the ' + level + ' table was sorted by time, as the game sorts it');
      }
    });
    return { kept, changes };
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

  // The number the time field starts with (after spaces), 0 where it has none.
  function timeOf(record) {
    return parseInt(String.fromCharCode.apply(null, record.subarray(0, 4)).trimStart(), 10) || 0;
  }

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

  function importBytes(name, chosen) {
    const problem = fileProblem(chosen);
    if (problem) {
      say(name + ' ' + problem + '; nothing was imported.');
      return;
    }
    const { kept: imported, changes } = asTheGameKeeps(chosen);
    const changed = changes.length > 0 ? ' (In it ' + changes.join('; ') + '.)' : '';
    const panel = document.getElementById('import-choice');
    if (!panel) return;
    panel.querySelector('p').textContent = name + ' holds ' + counts(imported) +
        ' entries. Replace the ' + tablesName() + ' of this browser with them, or merge the two?' + changed;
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
            '; the highscore tables show it from now on.' + changed);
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
  // The stored file of the rules in force, downloaded as it is.
  function exportFile() {
    const FILE_NAME = highscoreFile();
    let text;
    try {
      text = storage().getItem(FILE_NAME);
    } catch (error) {
      say('This browser does not let the page use its storage, so there are no highscores to export.');
      return;
    }
    if (text === null) {
      say('There are no highscores yet.');
      return;
    }
    let bytes;
    try {
      bytes = fromBase64(text);
    } catch (error) {
      say('The highscores kept in this browser are damaged, so there is nothing to export.');
      return;
    }
    download(FILE_NAME, bytes, 'application/octet-stream');
    say('Exported the ' + tablesName() + '.');
  }

  return { importChosen, exportFile };
};

// What the game says, for screen readers: two live regions beside the canvas, one
// polite and one assertive (a lost game, a failure), each message of the game a
// new paragraph in them; and the highscore tables of the stored file as HTML
// tables, to read at leisure.  The build puts this script in front of the module's
// own after page.js, whose Module.sapperon it adds to.
(function () {
  'use strict';

  const RECORD = 128;
  const LEVELS = ['EASY', 'MEDIUM', 'HARD'];

  const polite = document.getElementById('said');
  const assertive = document.getElementById('alert');

  // A message of the game: its phrases, in order.  New paragraphs every time, so
  // that a phrase said twice in a row is read twice.
  // A tap's or a click's run of arrows (touch.js) says only where it ends: of the
  // squares said one after another on the way, the last.  The game says a run's
  // phrases together or, on a long run, in parts: a part said while the run goes
  // on is kept until it has ended.
  const taps = Module.sapperon.taps;
  const SQUARE = /^row \d+, column \d+, /;
  let held = [];
  function whereRunsEnd(phrases) {
    return phrases.filter((phrase, i) => !(SQUARE.test(phrase) && SQUARE.test(phrases[i + 1] || '')));
  }
  function say(phrases, urgent) {
    document.dispatchEvent(new CustomEvent('sapperon-said', { detail: phrases }));
    if (taps && taps.arrows > 0) {
      if (!urgent && taps.running()) {
        held = held.concat(phrases);
        return;
      }
      phrases = whereRunsEnd(held.concat(phrases));
      held = [];
      taps.arrows = 0;
    }
    show(phrases, urgent);
  }
  if (taps) {
    taps.runEnded = () => {
      if (held.length > 0 && !taps.running()) say([]);
    };
  }

  function show(phrases, urgent) {
    const region = urgent ? assertive : polite;
    if (!region || phrases.length === 0) return;
    region.replaceChildren(...phrases.map((phrase) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = phrase;
      return paragraph;
    }));
  }

  // --- the tables ----------------------------------------------------------------
  // A field of the file as text: code page 437, control codes and padding left out.
  function fieldText(bytes, start, width) {
    const high = Module.sapperon.cp437High || '';
    let text = '';
    for (let i = start; i < start + width && i < bytes.length; i++) {
      const code = bytes[i];
      if (code < 32) continue;
      text += code < 127 ? String.fromCharCode(code) : code === 127 ? '\u2302' : high[code - 128] || '';
    }
    return text.trim();
  }

  function storedBytes() {
    try {
      const text = window.localStorage.getItem(Module.sapperon.highscoreFile());
      if (text === null) return null;
      const binary = atob(text);
      return Uint8Array.from(binary, (c) => c.charCodeAt(0));
    } catch (error) {
      return null;
    }
  }

  function cell(row, tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    row.appendChild(element);
  }

  // Places 1 to 15 of each level's block; a time of 9999 is an empty place.
  function showTables() {
    const body = document.getElementById('tables-body');
    if (!body) return;
    const bytes = storedBytes();
    if (bytes === null) {
      body.replaceChildren(Object.assign(document.createElement('p'), { textContent: 'There are no highscores yet.' }));
      return;
    }
    const tables = LEVELS.map((level, block) => {
      const table = document.createElement('table');
      table.createCaption().textContent = 'HIGHSCORES LEVEL ' + level;
      const head = table.createTHead().insertRow();
      for (const name of ['PLACE', 'TIME', 'NAME', 'DATE', 'TIME OF DAY']) cell(head, 'th', name);
      const rows = table.createTBody();
      for (let place = 1; place <= 15; place++) {
        const start = (block * 16 + place - 1) * RECORD;
        if (start + RECORD > bytes.length) break;
        const time = fieldText(bytes, start, 4);
        if (time === '9999') continue;
        const row = rows.insertRow();
        cell(row, 'th', String(place));
        cell(row, 'td', time);
        cell(row, 'td', fieldText(bytes, start + 4, 25));
        cell(row, 'td', fieldText(bytes, start + 29, 10));
        cell(row, 'td', fieldText(bytes, start + 39, 8));
      }
      if (rows.rows.length === 0) {
        const row = rows.insertRow();
        const empty = row.insertCell();
        empty.colSpan = 5;
        empty.textContent = 'no entries';
      }
      return table;
    });
    body.replaceChildren(...tables);
  }

  document.addEventListener('sapperon-stored', showTables);
  const details = document.getElementById('tables');
  if (details) details.addEventListener('toggle', () => { if (details.open) showTables(); });
  showTables();

  Module.sapperon.say = say;
})();

// "Save last game": the last game as two downloads, sapperon-NNN.replay (a script
// that sapperon-headless plays, pixel for pixel as the game was seen) and
// sapperon-NNN.gif (the game as an animated GIF).  The game hands over the replay;
// the film module (sapperon-film) plays it again as the driver does and hands
// over the GIF's frames, the first whole and then each changed rectangle with its
// delay; omggif's GifWriter writes them in the game's 16 colours.  The site
// fetches the film module and the writer (gif-writer.js) the first time they are
// needed, and its service worker keeps them for playing offline; the single-file
// page carries both.  The files are numbered with a counter kept in localStorage.
(function () {
  'use strict';

  const COUNTER = 'sapperon-saved-games';
  const WIDTH = 640;
  const HEIGHT = 480;

  const button = document.getElementById('save-game');
  let replay = null;   // the replay the game hands over
  let film = null;     // what the film module hands over while it films the game
  let problem = '';    // why it could not
  let saving = false;
  let over = false;    // the program has a game that is over
  let unsaved = 0;     // the counter, where localStorage cannot keep it

  function enable() {
    if (button) button.disabled = !over || saving;
  }

  Module.sapperon.lastGame = {
    over: (isOver) => {
      over = isOver;
      enable();
    },
    replay: (text) => { replay = text; },
    begin: (text, note, palette) => { film = { replay: text, note, palette, frames: [] }; },
    frame: (frame) => film.frames.push(frame),
    problem: (message) => { problem = message; },
  };

  // Resolves with what the script defines (its global `name`), fetching it once.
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
        delete scripts[file];  // the next press tries again
        throw error;
      });
    }
    return scripts[file];
  }

  let filmModule = null;
  function loadFilm() {
    if (!filmModule) {
      filmModule = loadScript('sapperon-film.js', 'SapperonFilm')
        .then((make) => make({ sapperon: { lastGame: Module.sapperon.lastGame } }))
        .catch((error) => {
          filmModule = null;
          throw error;
        });
    }
    return filmModule;
  }

  // The film of the replay, through the film module.
  async function filmOf(text) {
    const filmer = await loadFilm();
    const bytes = new TextEncoder().encode(text + '\0');
    const at = filmer._malloc(bytes.length);
    filmer.HEAPU8.set(bytes, at);
    try {
      return filmer._sapperon_film_replay(at) !== 0;
    } finally {
      filmer._free(at);
    }
  }

  // Every pixel of the frame as a square of scale x scale.
  function scaled(frame, scale) {
    if (scale === 1) return frame.pixels;
    const width = frame.width * scale;
    const out = new Uint8Array(width * frame.height * scale);
    for (let y = 0; y < frame.height; y++) {
      const row = out.subarray(y * scale * width, (y * scale + 1) * width);
      for (let x = 0; x < width; x++) row[x] = frame.pixels[y * frame.width + Math.floor(x / scale)];
      for (let copy = 1; copy < scale; copy++) out.set(row, (y * scale + copy) * width);
    }
    return out;
  }

  // The animated GIF of the film at `scale` (1: 640x480, 2: 1280x960), played in
  // a loop, with the film's note as a comment.
  function encode(GifWriter, film, scale) {
    let buffer = new Uint8Array(1 << 16);
    const writer = new GifWriter(buffer, WIDTH * scale, HEIGHT * scale, { palette: film.palette, loop: 0 });
    // Room for `bytes` more: GifWriter writes into the buffer it is given.
    const room = (bytes) => {
      const used = writer.getOutputBufferPosition();
      if (used + bytes <= buffer.length) return;
      const larger = new Uint8Array(Math.max(2 * buffer.length, used + bytes));
      larger.set(buffer.subarray(0, used));
      buffer = larger;
      writer.setOutputBuffer(buffer);
    };
    if (film.note) {
      const text = Array.from(film.note, (c) => c.charCodeAt(0) & 0x7f);
      room(text.length + text.length / 255 + 4);
      let at = writer.getOutputBufferPosition();
      buffer[at++] = 0x21;  // an extension: a comment
      buffer[at++] = 0xfe;
      for (let i = 0; i < text.length; i += 255) {
        const block = text.slice(i, i + 255);
        buffer[at++] = block.length;
        buffer.set(block, at);
        at += block.length;
      }
      buffer[at++] = 0;
      writer.setOutputBufferPosition(at);
    }
    for (const frame of film.frames) {
      const width = frame.width * scale, height = frame.height * scale;
      // At most 12 bits a pixel, the sub-blocks' lengths and the frame's headers.
      room(2 * width * height + 64);
      writer.addFrame(frame.x * scale, frame.y * scale, width, height, scaled(frame, scale), {
        delay: frame.delay,
        disposal: 1,  // each frame stays, the next drawn over it
        transparent: frame.transparent >= 0 ? frame.transparent : null,
      });
    }
    room(1);
    return buffer.slice(0, writer.end());
  }

  function nextNumber() {
    try {
      const number = (parseInt(localStorage.getItem(COUNTER), 10) || 0) + 1;
      localStorage.setItem(COUNTER, String(number));
      return number;
    } catch (error) {
      return ++unsaved;
    }
  }

  async function save(scale) {
    const tell = Module.sapperon.tell;
    replay = null;
    film = null;
    problem = '';
    let filmed = false;
    let unfilmed = '';  // why there is a replay but no film
    try {
      // The single-file page films at once; the site's game hands over the replay.
      filmed = Module._sapperon_save_last_game() !== 0;
      if (filmed && !film && replay !== null) {
        filmed = false;
        try {
          await loadFilm();
        } catch (error) {
          unfilmed = 'the page could not load its film module';
        }
        if (!unfilmed) filmed = await filmOf(replay);
      }
    } catch (error) {
      problem = 'The last game could not be played again.';
    }
    const game = film || (unfilmed ? { replay, note: /^# TEST MINES/m.test(replay) } : null);
    film = null;
    replay = null;
    if (!game || (!filmed && !unfilmed)) {
      tell(problem || 'There is no game to save yet.');
      return;
    }
    const stem = 'sapperon-' + String(nextNumber()).padStart(3, '0');
    const test = game.note ? ' (a game with test mines)' : '';
    Module.sapperon.download(stem + '.replay', game.replay, 'text/plain');
    let GifWriter;
    if (!unfilmed) {
      try {
        GifWriter = await loadScript('gif-writer.js', 'GifWriter');
      } catch (error) {
        unfilmed = 'the page could not load its GIF writer';
      }
    }
    if (unfilmed) {
      tell('Saved ' + stem + '.replay' + test + '; the GIF was not made: ' + unfilmed + '.');
      return;
    }
    Module.sapperon.download(stem + '.gif', encode(GifWriter, game, scale), 'image/gif');
    tell('Saved ' + stem + '.replay and ' + stem + '.gif' + test + '.');
  }

  if (button) {
    button.addEventListener('click', (event) => {
      const scale = event.shiftKey ? 2 : 1;  // the GIF at 1280x960
      button.blur();
      if (saving || !over) return;
      saving = true;
      enable();
      Module.sapperon.tell('Saving the last game\u2026');
      // (after the message has been drawn: filming a long game takes a moment)
      requestAnimationFrame(() => setTimeout(() => save(scale).finally(() => {
        saving = false;
        enable();
      })));
    });
  }
})();

// "Save last game": the last game as two downloads, sapperon-NNN.replay (a script
// that sapperon-headless plays, pixel for pixel as the game was seen) and
// sapperon-NNN.gif (the game as an animated GIF).  The program films the replay
// itself and hands over the GIF's frames, the first whole and then each changed
// rectangle with its delay; omggif's GifWriter writes them in the page's 16
// colours.  The site loads the writer (gif-writer.js) the first time it is
// needed, and the service worker keeps it for playing offline; the single-file
// page carries it.  The files are numbered with a counter kept in localStorage.
(function () {
  'use strict';

  const COUNTER = 'sapperon-saved-games';
  const WIDTH = 640;
  const HEIGHT = 480;

  const button = document.getElementById('save-game');
  const doubled = document.getElementById('gif-double');
  let film = null;     // what the program hands over while it films the game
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
    begin: (replay, note, palette) => { film = { replay, note, palette, frames: [] }; },
    frame: (frame) => film.frames.push(frame),
    problem: (message) => { problem = message; },
  };

  let writerLoaded = null;
  function loadWriter() {
    if (typeof window.GifWriter === 'function') return Promise.resolve(window.GifWriter);
    if (!writerLoaded) {
      writerLoaded = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'gif-writer.js';
        script.onload = () => (typeof window.GifWriter === 'function' ? resolve(window.GifWriter) : reject());
        script.onerror = () => reject();
        document.head.appendChild(script);
      }).catch((error) => {
        writerLoaded = null;  // the next press tries again
        throw error;
      });
    }
    return writerLoaded;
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

  async function save() {
    const tell = Module.sapperon.tell;
    film = null;
    problem = '';
    let filmed = false;
    try {
      filmed = Module._sapperon_film_last_game() !== 0;
    } catch (error) {
      problem = 'The last game could not be played again.';
    }
    const game = film;
    film = null;
    if (!filmed || !game) {
      tell(problem || 'There is no game to save yet.');
      return;
    }
    const stem = 'sapperon-' + String(nextNumber()).padStart(3, '0');
    const test = game.note ? ' (a game with test mines)' : '';
    Module.sapperon.download(stem + '.replay', game.replay, 'text/plain');
    let GifWriter;
    try {
      GifWriter = await loadWriter();
    } catch (error) {
      tell('Saved ' + stem + '.replay' + test + '; the GIF was not made: the page could not load its GIF writer.');
      return;
    }
    const scale = doubled && doubled.checked ? 2 : 1;
    Module.sapperon.download(stem + '.gif', encode(GifWriter, game, scale), 'image/gif');
    tell('Saved ' + stem + '.replay and ' + stem + '.gif' + test + '.');
  }

  if (button) {
    button.addEventListener('click', () => {
      button.blur();
      if (saving || !over) return;
      saving = true;
      enable();
      Module.sapperon.tell('Saving the last game\u2026');
      // (after the message has been drawn: filming a long game takes a moment)
      requestAnimationFrame(() => setTimeout(() => save().finally(() => {
        saving = false;
        enable();
      })));
    });
  }
})();

// "Save last game" itself, which the page fetches the first time a game is saved
// (last_game.js keeps what the game hands over until then): the replay and the
// film become sapperon-NNN.replay and sapperon-NNN.gif.  The film module
// (sapperon-film, loaded by film_module.js, which the site's save-game.js has in
// front of this) plays the replay again as the driver does and hands over the
// GIF's frames, the first whole and then each changed rectangle with its delay;
// omggif's GifWriter writes them in the game's 16 colours.  The site fetches the
// film module and the writer (gif-writer.js) the first time they are needed, and
// its service worker keeps all three for playing offline; the single-file page
// carries the writer and films in its game's own module.  The files are
// numbered with a counter kept in localStorage.
// save(scale, page): page is { game: the module, given: what it handed over,
// loadScript }.
var SapperonSaveGame = (function () {
  'use strict';

  const COUNTER = 'sapperon-saved-games';
  const WIDTH = 640;
  const HEIGHT = 480;
  let unsaved = 0;     // the counter, where localStorage cannot keep it
  let module = null;   // the game's module
  let loadScript = null;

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

  async function save(scale, given) {
    const tell = module.sapperon.tell;
    given.replay = null;
    given.film = null;
    given.problem = '';
    let filmed = false;
    let unfilmed = '';  // why there is a replay but no film
    try {
      // The single-file page films at once; the site's game hands over the replay.
      filmed = module._sapperon_save_last_game() !== 0;
      if (filmed && !given.film && given.replay !== null) {
        // (the site's film module: film_module.js, which only the site's save-game.js has)
        filmed = false;
        try {
          await SapperonFilmModule.load(loadScript, module.sapperon.lastGame);
        } catch (error) {
          unfilmed = 'the page could not load its film module';
        }
        if (!unfilmed) filmed = await SapperonFilmModule.film(given.replay);
      }
    } catch (error) {
      given.problem = 'The last game could not be played again.';
    }
    const replay = given.replay;
    const game = given.film || (unfilmed ? { replay, note: /^# TEST MINES/m.test(replay) } : null);
    given.film = null;
    given.replay = null;
    if (!game || (!filmed && !unfilmed)) {
      tell(given.problem || 'There is no game to save yet.');
      return;
    }
    const stem = 'sapperon-' + String(nextNumber()).padStart(3, '0');
    const test = game.note ? ' (a game with test mines)' : '';
    module.sapperon.download(stem + '.replay', game.replay, 'text/plain');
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
    module.sapperon.download(stem + '.gif', encode(GifWriter, game, scale), 'image/gif');
    tell('Saved ' + stem + '.replay and ' + stem + '.gif' + test + '.');
  }

  return (scale, page) => {
    module = page.game;
    loadScript = page.loadScript;
    return save(scale, page.given);
  };
})();

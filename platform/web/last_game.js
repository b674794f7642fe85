// "Save last game": the last game as two downloads, sapperon-NNN.replay (a script
// that sapperon-headless plays, pixel for pixel as the game was seen) and
// sapperon-NNN.gif (the game as an animated GIF).  This part keeps the button and
// what the game hands over (the replay, or in the single-file page its film at
// once); the saving itself (save-game.js, with the film module and the GIF writer
// it takes) is fetched the first time a game is saved, so that a visit that saves
// nothing never downloads it.  The single-file page carries it all.
(function () {
  'use strict';

  const button = document.getElementById('save-game');
  // what the game hands over: its replay, its film, or why it could not
  const given = { replay: null, film: null, problem: '' };
  let saving = false;
  let over = false;    // the program has a game that is over

  function enable() {
    if (button) button.disabled = !over || saving;
  }

  Module.sapperon.lastGame = {
    over: (isOver) => {
      over = isOver;
      enable();
    },
    replay: (text) => { given.replay = text; },
    begin: (text, note, palette) => { given.film = { replay: text, note, palette, frames: [] }; },
    frame: (frame) => given.film.frames.push(frame),
    problem: (message) => { given.problem = message; },
  };

  const loadScript = Module.sapperon.loadScript;

  async function save(scale) {
    let saveGame;
    try {
      saveGame = await loadScript('save-game.js', 'SapperonSaveGame');
    } catch (error) {
      Module.sapperon.tell('The last game was not saved: the page could not load its game saver.');
      return;
    }
    await saveGame(scale, { game: Module, given, loadScript });
  }

  if (button) {
    button.addEventListener('click', (event) => {
      const scale = event.shiftKey ? 2 : 1;  // the GIF at 1280x960
      Module.sapperon.backToGame(event);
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

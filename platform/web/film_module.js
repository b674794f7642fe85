// The site's film of the last game for "Save last game": the film module
// (sapperon-film, film_main.cpp), fetched the first time a game is saved, plays
// the replay again as the driver does and hands the film to the game's page
// (Module.sapperon.lastGame), as the single-file page's game module does itself.
// The site's save-game.js is this script and save_game.js; the single-file page
// leaves this one out.
//   SapperonFilmModule.load(loadScript, lastGame): loads the module (once);
//   SapperonFilmModule.film(text): then films the replay, false when it cannot.
var SapperonFilmModule = (function () {
  'use strict';

  let filmModule = null;
  function load(loadScript, lastGame) {
    if (!filmModule) {
      filmModule = loadScript('sapperon-film.js', 'SapperonFilm')
        .then((make) => make({ sapperon: { lastGame } }))
        .catch((error) => {
          filmModule = null;
          throw error;
        });
    }
    return filmModule;
  }

  async function film(text) {
    const filmer = await filmModule;
    const bytes = new TextEncoder().encode(text + '\0');
    const at = filmer._malloc(bytes.length);
    filmer.HEAPU8.set(bytes, at);
    try {
      return filmer._sapperon_film_replay(at) !== 0;
    } finally {
      filmer._free(at);
    }
  }

  return { load, film };
})();

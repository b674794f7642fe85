#pragma once
// The film of the last game for the page's "Save last game" (last_game.js): the
// replay played again on the headless platform, exactly as sapperon-headless
// plays it, and the page handed the replay, the note to keep with its GIF, the
// palette and the GIF's frames one by one.  The site does this in a module of its
// own (sapperon-film, film_main.cpp), fetched the first time a game is saved; the
// single-file page has it in the game's module.
#include <string>

namespace sapperon::web {

// False when the replay could not be played (the page was told why).
bool film_for_page(const std::string& replay);

}  // namespace sapperon::web

#pragma once
// Everything the program keeps for the whole run.  Each layer owns its part: the
// game its settings, board and clock, the highscores their table, name and file,
// the shell the menu's selection and the failure record.  The shell alone sees
// the whole; every screen is handed just the parts it uses.
#include "game/game.hpp"
#include "platform/platform.hpp"
#include "scores/highscores.hpp"
#include "shell/failure_record.hpp"

namespace sapperon {

struct Program {
    explicit Program(Platform& platform_) : platform(platform_) {}

    Platform& platform;
    Game game;
    Highscores highscores;
    int menu_selection = 0;  // the selected entry of the main menu or row of the options screen
    FailureRecord failure;
};

}  // namespace sapperon

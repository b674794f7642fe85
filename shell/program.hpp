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
    explicit Program(Platform& platform_) : platform(platform_) { modern_highscores.rules = RuleSet::modern; }

    Platform& platform;
    Game game;
    Highscores highscores;                    // SAPPERON.HIG
    Highscores modern_highscores;             // MODERN.HIG
    RuleSet tables_shown = RuleSet::classic;  // by the next tables screen

    Highscores& highscores_of(RuleSet rules) { return rules == RuleSet::modern ? modern_highscores : highscores; }
    int menu_selection = 0;  // the selected entry of the main menu or row of the options screen
    FailureRecord failure;
};

}  // namespace sapperon

#pragma once
// The replay of a game: a script of the headless driver (sapperon-headless) that
// starts the program, sets the board on the options screen when it is not the
// one the program starts with, chooses START GAME at the moment of day the game
// began, and then presses every key of the game at its time.  Run by the driver
// it ends on the game's end picture, pixel for pixel as the player saw it.  A
// game given up with Esc ends on the board as it was left.
#include <string>

#include "game/game_record.hpp"

namespace sapperon {

std::string replay_script(const GameRecord& record);

}  // namespace sapperon

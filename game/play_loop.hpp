#pragma once
#include "game/game.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// The game in progress: keys, cursor, marks and the clock, until the game is
// abandoned, lost or won.
GameEnd play_loop(Platform& platform, Game& game);
// Shows the elapsed time whenever the clock has reached a new second.
void clock_step(Platform& platform, GameClock& clock);

}  // namespace sapperon

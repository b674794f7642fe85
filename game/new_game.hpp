#pragma once
#include "game/game.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// Sets up and draws a new board, then plays it; returns how the game ended.
GameEnd start_new_game(Platform& platform, Game& game);

}  // namespace sapperon

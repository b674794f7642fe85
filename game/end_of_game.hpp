#pragma once
#include <optional>

#include "game/game.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// When no safe cell is left covered: the won game's sequence; otherwise nothing
// and the game goes on.
std::optional<GameEnd> check_for_win(Platform& platform, Game& game);
// Flags every mine, shows no mines left and the game's figures, and waits for a key.
GameEnd win_game(Platform& platform, Game& game);
// Crosses out the wrong flags, shows the game's figures and waits for a key.
GameEnd lose_game(Platform& platform, Game& game);

}  // namespace sapperon

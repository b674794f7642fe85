#pragma once
// The first Enter of a modern game: only then are the mines placed, never on the
// square under the cursor nor (where the board has room) on its neighbours, on a
// board that can be won from there without a guess.
#include "game/game.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// Places the mines of a modern game whose first Enter is about to open the
// cursor's square, from the game's own random numbers (so a script or a replay
// deals the same board again), counts the neighbours and keeps the mines in the
// game's record.  Nothing when the mines are placed already or the cursor's
// square holds a flag (that Enter opens nothing).
void place_mines_at_first_enter(Platform& platform, Game& game);

}  // namespace sapperon

#pragma once
// The game's icon: a covered cell of the board with a flag on it, as the board
// draws them, in a square of 16 pixels (the board's 20-pixel cell without the
// grey margin around the flag).  Larger icons are that picture scaled by a whole
// factor, each pixel a square block, as the game's pixels are.
#include "platform/pc/render.hpp"

namespace sapperon::icon {

inline constexpr int art_size = 16;

// The icon `size` pixels square; size is a multiple of art_size.
IndexedImage draw_icon(int size);

}  // namespace sapperon::icon

#pragma once
// The game's icon as the window shows it: palette indices in the VGA palette, row
// by row, window_icon_size pixels square.  The source is made at build time by
// tools/icon, from the same picture as the icons the game is installed with.
#include <cstdint>

namespace sapperon::sdl {

extern const int window_icon_size;
extern const std::uint8_t window_icon_pixels[];

}  // namespace sapperon::sdl

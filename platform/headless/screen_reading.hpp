#pragma once
// Reading characters back off the screens, as the script driver's `text` line does.
#include <string>

#include "platform/framebuffer.hpp"
#include "platform/text_screen.hpp"

namespace sapperon::headless {

// The codes of `length` cells of the text screen from (row, column), which are
// rounded to whole cells; cells off the screen read as spaces.
std::string read_text_screen(const TextScreen& screen, double row, double column, int length);

// The codes of `length` 8x8 cells of the graphics screen, the k-th with its top-left
// pixel at (8 column - 8 + 8 k, 8 row - 8) rounded half to even.  Each cell is
// matched against the whole 8x8 font (a pixel is lit when its colour is not 0): an
// unlit cell reads as a space, a cell that matches no character as '?'.  Pixels
// off the screen are unlit.
std::string read_graphics_screen(const Framebuffer& framebuffer, double row, double column, int length);

}  // namespace sapperon::headless

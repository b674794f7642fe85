#pragma once
#include "platform/text_screen.hpp"

namespace sapperon {

// The text of the red version box.
inline constexpr const char* version_text = " SAPPERON Version 1.00 ";
// The first credit line (at most 27 characters) and the second (at most 25).
inline constexpr const char* credit_line_1 = "A MINE-SWEEPING PUZZLE";
inline constexpr const char* credit_line_2 = "FOR THE KEYBOARD";

// The red version box with its shadow and the blue credit bar, on the text screen
// as it is; the cursor ends at the start of row 4.
void draw_title_screen(TextScreen& screen);

}  // namespace sapperon

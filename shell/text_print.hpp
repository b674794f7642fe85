#pragma once
// Writing on the text screen the way the title screen does it: each text at its
// position in its colours, after which the cursor stands at the start of the next
// row, or, for a text that the next one continues, right behind it.
#include <string>
#include <string_view>

#include "platform/digits.hpp"
#include "platform/text_screen.hpp"

namespace sapperon {

// Writes the text and moves the cursor to column 1 of the row below.
inline void print_line(TextScreen& screen, int row, int column, std::string_view text, int foreground, int background) {
    screen.write(row, column, text, foreground, background);
    screen.set_cursor(row < TextScreen::rows ? row + 1 : TextScreen::rows, 1);
}

// Writes the text and leaves the cursor right behind its last character.
inline void print_text(TextScreen& screen, int row, int column, std::string_view text, int foreground, int background) {
    screen.write(row, column, text, foreground, background);
    screen.set_cursor(row, column + static_cast<int>(text.size()));
}

// A failure number as the messages show it: a blank (or "-") and the digits.
inline std::string failure_number_text(int number) { return number < 0 ? decimal(number) : " " + decimal(number); }

}  // namespace sapperon

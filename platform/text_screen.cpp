/*
 * Holds the changes to the text screen's cells and cursor. Each change also sets a dirty mark,
 * which take_dirty reads and clears, so a change made between two calls is reported by the second.
 */
#include "platform/text_screen.hpp"

namespace sapperon {

void TextScreen::clear() {
    cells_.fill(TextCellContent{});
    cursor_row_ = 1;
    cursor_column_ = 1;
    dirty_ = true;
}

void TextScreen::put(int row, int column, TextCellContent content) {
    // write relies on this check to drop what runs past the last column.
    if (row < 1 || row > rows || column < 1 || column > columns) return;
    cells_[static_cast<std::size_t>(row - 1) * columns + static_cast<std::size_t>(column - 1)] = content;
    dirty_ = true;
}

void TextScreen::write(int row, int column, std::string_view text, int foreground, int background) {
    // Foreground 31 on background 1 gives 0x9F: blink 0x80, background 0x10, foreground 0x0F.
    const std::uint8_t attribute = text_attribute(foreground, background);
    for (char c : text) put(row, column++, TextCellContent{static_cast<std::uint8_t>(c), attribute});
}

void TextScreen::set_cursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
    dirty_ = true;
}

bool TextScreen::take_dirty() {
    const bool was = dirty_;
    dirty_ = false;
    return was;
}

}  // namespace sapperon

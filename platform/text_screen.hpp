#pragma once
// The 80x25 colour text screen: a character code and a colour attribute per cell,
// laid out as the VGA keeps them (foreground in bits 0-3, background in bits 4-6,
// blink in bit 7), and the cursor.  Rows and columns count from 1.
#include <array>
#include <cstdint>
#include <string_view>

namespace sapperon {

struct TextCellContent {
    std::uint8_t code = ' ';
    std::uint8_t attribute = 0x07;

    [[nodiscard]] int foreground() const { return attribute & 15; }
    [[nodiscard]] int background() const { return (attribute >> 4) & 7; }
    [[nodiscard]] bool blink() const { return (attribute & 0x80) != 0; }
};

// The attribute of a foreground colour 0 to 31 (16 added makes it blink) on a
// background colour 0 to 7.
constexpr std::uint8_t text_attribute(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | ((foreground & 16) << 3));
}

class TextScreen {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;

    TextScreen() { clear(); }

    // Every cell a space in light grey on black, the cursor at row 1, column 1.
    void clear();
    // Writes the characters from (row, column) to the right, in the given colours;
    // characters beyond column 80 are dropped.  The cursor is not moved.
    void write(int row, int column, std::string_view text, int foreground, int background);
    void put(int row, int column, TextCellContent content);
    void set_cursor(int row, int column);

    [[nodiscard]] const TextCellContent& cell(int row, int column) const {
        return cells_[static_cast<std::size_t>(row - 1) * columns + static_cast<std::size_t>(column - 1)];
    }
    [[nodiscard]] int cursor_row() const { return cursor_row_; }
    [[nodiscard]] int cursor_column() const { return cursor_column_; }

    // Whether anything changed since the last call; the record is cleared.
    bool take_dirty();

private:
    std::array<TextCellContent, static_cast<std::size_t>(columns) * rows> cells_{};
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    bool dirty_ = true;
};

}  // namespace sapperon

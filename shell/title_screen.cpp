#include "shell/title_screen.hpp"

#include <string>

#include "shell/text_print.hpp"

namespace sapperon {

namespace {

constexpr char lower_half_block = '\xDC';  // code 220
constexpr char upper_half_block = '\xDF';  // code 223

struct TitlePiece {
    int foreground, background;
    int row, column;
    std::string text;
};

}  // namespace

void draw_title_screen(TextScreen& screen) {
    static_assert(std::char_traits<char>::length(credit_line_1) <= 27);
    static_assert(std::char_traits<char>::length(credit_line_2) <= 25);

    // In this order: later pieces cover earlier ones where they meet.
    const TitlePiece pieces[] = {
        {14, 4, 1, 29, version_text},                      // the version box, columns 29-51
        {8, 0, 1, 52, std::string(1, lower_half_block)},   // its shadow: right of it
        {8, 0, 2, 30, std::string(23, upper_half_block)},  // and below it, columns 30-52
        {8, 0, 3, 80, std::string(1, lower_half_block)},   // the credit bar's shadow: right
        {8, 0, 4, 3, std::string(78, upper_half_block)},   // and below, columns 3-80
        {15, 1, 3, 2, std::string(78, ' ')},               // the blue bar, columns 2-79
        {15, 1, 3, 53, credit_line_1},
        {15, 1, 3, 2, credit_line_2},
    };
    for (const TitlePiece& piece : pieces)
        print_line(screen, piece.row, piece.column, piece.text, piece.foreground, piece.background);
}

}  // namespace sapperon

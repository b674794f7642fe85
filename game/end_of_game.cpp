#include "game/end_of_game.hpp"

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"

namespace sapperon {

namespace {

// Any key ends the look at the finished board; the key itself is dropped.
void wait_for_key(Program& program) {
    while (program.platform.poll_key().empty()) {
    }
}

}  // namespace

std::optional<Screen> check_for_win(Program& program) {
    if (program.areas_left != 0) return std::nullopt;
    return win_game(program);
}

Screen win_game(Program& program) {
    const Minefield& field = program.field;
    draw_square(program, program.cursor_row, program.cursor_column, flat_edges);
    int n = 0;
    for (int r = 1; r <= program.settings.height; ++r) {
        for (int c = 1; c <= program.settings.width; ++c) {
            ++n;
            if (field.content[n] == mine && field.mark[n] != flag)
                draw_glyph(program, program.row_offset + static_cast<float>(r),
                           program.column_offset + static_cast<float>(c), "F");
        }
    }
    draw_status_value(program, mines_left_column, 0);
    say_won(program);
    wait_for_key(program);
    return Screen::new_highscore;
}

Screen lose_game(Program& program) {
    const Minefield& field = program.field;
    int n = 0;
    for (int r = 1; r <= program.settings.height; ++r) {
        for (int c = 1; c <= program.settings.width; ++c) {
            ++n;
            if (field.content[n] != mine && field.mark[n] == flag && field.uncovered[n] != 1)
                draw_glyph(program, program.row_offset + static_cast<float>(r),
                           program.column_offset + static_cast<float>(c), "W");
        }
    }
    say_lost(program);
    wait_for_key(program);
    return Screen::main_menu_full;
}

}  // namespace sapperon

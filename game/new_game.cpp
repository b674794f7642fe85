#include "game/new_game.hpp"

#include <cmath>
#include <string>

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"
#include "game/minefield.hpp"
#include "game/play_loop.hpp"
#include "gfx/drawing.hpp"
#include "gfx/number_text.hpp"

namespace sapperon {

namespace {

constexpr float status_row = 60;

void draw_label(Program& program, std::string_view text, float column) {
    draw_shaded_text(program.platform.graphics(), text, status_row, column, 14, 10, 2);
}

void draw_value_text(Program& program, std::string_view text, float column) {
    draw_shaded_text(program.platform.graphics(), text, status_row, column, 15, 7, 8);
}

}  // namespace

void draw_square(Program& program, float g, float k, SquareLook look) {
    const std::int16_t x1 = to_pixel(static_cast<float>(program.cell_size) * k);
    const std::int16_t y1 = to_pixel(static_cast<float>(program.cell_size) * g);
    const auto x2 = static_cast<std::int16_t>(x1 + program.cell_size - 1);
    const auto y2 = static_cast<std::int16_t>(y1 + program.cell_size - 1);
    draw_bevel_frame(program.platform.graphics(), x1, y1, x2, y2, look.fill, look.light, look.dark);
}

void draw_glyph(Program& program, float g, float k, std::string_view key) {
    const std::int16_t top = to_pixel(static_cast<float>(program.cell_size) * g);
    const std::int16_t left = to_pixel(static_cast<float>(program.cell_size) * k);
    draw_cell_glyph(program.platform.graphics(), top, left, key);
}

void clear_game_screen(Program& program) { program.platform.graphics().clear(0); }

void draw_board_frame(Program& program) {
    const int width = program.settings.width;
    const int height = program.settings.height;
    const float top = program.row_offset;
    const float left = program.column_offset;
    const auto bottom = top + static_cast<float>(height + 1);
    const auto right = left + static_cast<float>(width + 1);
    for (int i = 0; i <= width + 1; ++i) draw_square(program, bottom, left + static_cast<float>(i), frame_look);
    for (int i = 0; i <= width + 1; ++i) draw_square(program, top, left + static_cast<float>(i), frame_look);
    for (int i = 1; i <= height + 1; ++i) draw_square(program, top + static_cast<float>(i), left, frame_look);
    for (int i = 1; i <= height + 1; ++i) draw_square(program, top + static_cast<float>(i), right, frame_look);
}

void draw_covered_board(Program& program) {
    for (int r = 1; r <= program.settings.height; ++r)
        for (int c = 1; c <= program.settings.width; ++c)
            draw_square(program, program.row_offset + static_cast<float>(r),
                        program.column_offset + static_cast<float>(c), covered_look);
}

void draw_cursor(Program& program) { draw_square(program, program.cursor_row, program.cursor_column, cursor_look); }

void draw_status_line(Program& program) {
    draw_label(program, "AREAS LEFT:", 10);
    draw_value_text(program, number_text(program.areas_left), 21);
    draw_label(program, "MINES LEFT:", 28);
    draw_value_text(program, number_text(program.settings.mines), 39);
    draw_label(program, "TIME:", 46);
    draw_value_text(program, "0", 52);
    draw_label(program, "LEVEL: ", 59);
    draw_value_text(program, level_name(program.settings.level), 66);
}

void draw_status_value(Program& program, float column, float value) {
    draw_value_text(program, number_text(value) + "  ", column);
}

Screen start_new_game(Program& program) {
    clear_game_screen(program);
    program.start_time = static_cast<float>(std::trunc(program.platform.seconds_since_midnight()));
    program.mines_left = program.settings.mines;
    draw_board_frame(program);
    place_mines(program);
    draw_covered_board(program);
    count_neighbours(program);
    program.cursor_column = program.column_offset + 1;
    program.cursor_row = program.row_offset + 1;
    program.cursor_cell = 1;
    draw_cursor(program);
    draw_status_line(program);
    say_new_game(program);
    return play_loop(program);
}

}  // namespace sapperon

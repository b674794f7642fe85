#include "game/play_loop.hpp"

#include <cmath>
#include <string>

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"
#include "game/end_of_game.hpp"
#include "game/uncover.hpp"
#include "gfx/drawing.hpp"
#include "platform/keys.hpp"

namespace sapperon {

namespace {

constexpr float seconds_per_day = 86400;
constexpr float longest_time = 9999;

// The cursor leaves its square: the cell gets its own edges back, its inside stays.
void redraw_left_square(Program& program) {
    const bool uncovered = program.field.uncovered[static_cast<int>(program.cursor_cell)] == 1;
    draw_square(program, program.cursor_row, program.cursor_column, uncovered ? flat_edges : raised_edges);
}

// Space: no mark, flag, question mark, and round again.
void cycle_mark(Program& program) {
    const int n = static_cast<int>(program.cursor_cell);
    if (program.field.uncovered[n] == 1) return;
    auto& mark = program.field.mark[n];
    if (mark == no_mark) {
        mark = flag;
        program.mines_left -= 1;
        draw_glyph(program, program.cursor_row, program.cursor_column, "F");
    } else if (mark == flag) {
        mark = question_mark;
        program.mines_left += 1;
        draw_glyph(program, program.cursor_row, program.cursor_column, "Q");
    } else {
        mark = no_mark;
        draw_square(program, program.cursor_row, program.cursor_column, plain_face);
    }
    draw_status_value(program, mines_left_column, program.mines_left);
}

}  // namespace

void clock_step(Program& program) {
    if (program.elapsed_time == longest_time) return;
    const auto now = static_cast<float>(std::trunc(program.platform.seconds_since_midnight()));
    if (now == program.last_clock_second) return;
    program.last_clock_second = now;
    if (now > program.start_time) {
        program.elapsed_time = now - program.start_time;
    } else if (now < program.start_time) {
        program.elapsed_time = seconds_per_day - program.start_time + now;  // midnight has passed
    } else {
        return;
    }
    if (program.elapsed_time > longest_time) program.elapsed_time = longest_time;
    draw_status_value(program, time_column, program.elapsed_time);
}

Screen play_loop(Program& program) {
    const float width = program.settings.width;
    const float height = program.settings.height;
    program.elapsed_time = 0;
    for (;;) {
        std::string key;
        while (key.empty()) {
            key = program.platform.poll_key();
            clock_step(program);
        }

        if (key == keys::right) {
            if (program.cursor_column < program.column_offset + width) {
                redraw_left_square(program);
                program.cursor_column += 1;
                program.cursor_cell += 1;
                draw_cursor(program);
                say_square(program);
            } else {
                say_edge(program);
            }
        } else if (key == keys::left) {
            if (program.cursor_column > program.column_offset + 1) {
                redraw_left_square(program);
                program.cursor_column -= 1;
                program.cursor_cell -= 1;
                draw_cursor(program);
                say_square(program);
            } else {
                say_edge(program);
            }
        } else if (key == keys::down) {
            if (program.cursor_row < program.row_offset + height) {
                redraw_left_square(program);
                program.cursor_row += 1;
                program.cursor_cell += width;
                draw_cursor(program);
                say_square(program);
            } else {
                say_edge(program);
            }
        } else if (key == keys::up) {
            if (program.cursor_row > program.row_offset + 1) {
                redraw_left_square(program);
                program.cursor_row -= 1;
                program.cursor_cell -= width;
                draw_cursor(program);
                say_square(program);
            } else {
                say_edge(program);
            }
        } else if (key == keys::enter) {
            const float covered_before = program.areas_left;
            const Uncovering uncovering = uncover_cell(program);
            if (uncovering.outcome == Uncovering::refused) {
                say_refused(program);
                continue;
            }
            if (uncovering.outcome == Uncovering::lost) return uncovering.next;
            say_opened(program, covered_before - program.areas_left);
        } else if (key == keys::space) {
            cycle_mark(program);
            say_mark(program);
        } else if (key == keys::esc) {
            return Screen::main_menu_full;
        } else if (keys::is_status_key(key)) {
            say_status(program);
        }

        if (const auto next = check_for_win(program)) return *next;
    }
}

}  // namespace sapperon

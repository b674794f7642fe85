#include "game/minefield.hpp"

#include <cmath>

#include "shell/program.hpp"

namespace sapperon {

void clear_minefield(Minefield& field) {
    for (int i = 1; i < minefield_entries; ++i) {
        field.content[i] = 0;
        field.uncovered[i] = 0;
        field.mark[i] = 0;
    }
}

void update_board_layout(Program& program) {
    const GameSettings& settings = program.settings;
    program.row_offset = static_cast<float>(21 - settings.height) / 2;
    program.column_offset = static_cast<float>(30 - settings.width) / 2;
    const auto cells = static_cast<std::int16_t>(settings.width * settings.height);
    program.areas_left = static_cast<float>(cells) - settings.mines;
}

void place_mines(Program& program) {
    const GameSettings& settings = program.settings;
    const int cells = settings.width * settings.height;
    auto& content = program.field.content;
    const int count = static_cast<int>(settings.mines);

    // A test may fix the cells; the mines then go exactly there.
    const auto fixed = program.platform.take_fixed_mines(count, cells);
    program.mines_fixed_by_test = fixed.has_value();
    if (fixed) {
        for (const int n : *fixed)
            if (n >= 1 && n <= cells) content[n] = mine;  // never written off the board
        return;
    }

    for (int placed = 0; placed < count; ++placed) {
        int n = 0;
        do {
            const float r = program.platform.random().next();
            n = 1 + static_cast<int>(std::trunc(r * static_cast<float>(cells)));
        } while (n > cells || content[n] == mine);  // n > cells cannot happen for r < 1; kept as a guard
        content[n] = mine;
    }
}

void count_neighbours(Program& program) {
    const int width = program.settings.width;
    const int height = program.settings.height;
    auto& content = program.field.content;
    int n = 0;
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            ++n;
            auto count_if_mine = [&](int neighbour) {
                if (content[neighbour] > 8) ++content[n];
            };
            if (r != 1 && c != 1) count_if_mine(n - width - 1);
            if (r != 1) count_if_mine(n - width);
            if (r != 1 && c != width) count_if_mine(n - width + 1);
            if (c != 1) count_if_mine(n - 1);
            if (c != width) count_if_mine(n + 1);
            if (r != height && c != 1) count_if_mine(n + width - 1);
            if (r != height) count_if_mine(n + width);
            if (r != height && c != width) count_if_mine(n + width + 1);
            if (content[n] > 9) content[n] = mine;
        }
    }
}

}  // namespace sapperon

#pragma once
// A game on a fake platform, a board chosen as the menu would leave it, and
// the helpers the game's tests share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/minefield.hpp"
#include "game/new_game.hpp"
#include "game/settings.hpp"
#include "platform/keys.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon::testing {

class GameTest : public ::testing::Test {
protected:
    FakePlatform platform;
    Game game;

    // The board of the next game and where its mines go; the Minefield is cleared
    // and the layout derived as the main menu does on its full entry.
    void board(std::int16_t width, std::int16_t height, std::vector<int> mines) {
        game.settings.width = width;
        game.settings.height = height;
        game.settings.mines = static_cast<int>(mines.size());
        recognise_level(game.settings);
        platform.fixed_mines = std::move(mines);
        clear_minefield(game.board.field);
        update_board_layout(game.board, game.settings);
    }

    void press(const std::string& key, int count = 1) { platform.press(key, count); }

    // Starts a game and plays the queued keys: the screen the game ended in, or
    // nothing when the keys ran out first.
    std::optional<GameEnd> play() {
        try {
            return start_new_game(platform, game);
        } catch (const OutOfKeys&) {
            return std::nullopt;
        }
    }

    [[nodiscard]] int cells() const { return game.settings.width * game.settings.height; }

    [[nodiscard]] int covered_safe_cells() const {
        int count = 0;
        for (int n = 1; n <= cells(); ++n)
            if (game.board.field.content[n] != mine && game.board.field.uncovered[n] == 0) ++count;
        return count;
    }

    // The board as text, one row a line: '#' covered, '*' a mine, digits uncovered.
    [[nodiscard]] std::string covered_map() const {
        std::string map;
        for (int n = 1; n <= cells(); ++n) {
            const auto& f = game.board.field;
            map += f.uncovered[n] == 0 ? '#' : f.content[n] == mine ? '*' : static_cast<char>('0' + f.content[n]);
            if (n % game.settings.width == 0) map += '\n';
        }
        return map;
    }

    // Cursor moves from cell 1 to row r, column c.
    void go_to(int r, int c) {
        press(keys::right, c - 1);
        press(keys::down, r - 1);
    }
};

}  // namespace sapperon::testing

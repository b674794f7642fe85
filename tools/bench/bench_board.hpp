#pragma once
// The largest board (30 x 21) for the benchmarks, on the unit tests' fake
// platform, so that only the game's own work is timed.
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "game/minefield.hpp"
#include "game/new_game.hpp"
#include "game/play_loop.hpp"
#include "game/settings.hpp"
#include "platform/keys.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon::bench {

constexpr int largest_width = 30;
constexpr int largest_height = 21;

// A game on the largest board, set up and drawn, with the cursor on cell 1 and the
// mines on the given cells.
struct LargestBoard {
    testing::FakePlatform platform;
    Game game;

    explicit LargestBoard(std::vector<int> mines, bool speaking = false) {
        platform.voice = speaking;
        game.settings.width = largest_width;
        game.settings.height = largest_height;
        game.settings.mines = static_cast<int>(mines.size());
        recognise_level(game.settings);
        clear_minefield(game.board.field);
        update_board_layout(game.board, game.settings);
        platform.fixed_mines = std::move(mines);
        platform.press(keys::esc);  // leaves the play loop straight after the set-up
        start_new_game(platform, game);
    }
};

// One mine in the far corner: Enter on the first cell opens every other cell.
inline std::vector<int> corner_mine() { return {largest_width * largest_height}; }

}  // namespace sapperon::bench

#include "game/first_move.hpp"

#include <cmath>
#include <vector>

#include "game/board_phrases.hpp"
#include "game/board_rules.hpp"
#include "game/minefield.hpp"

namespace sapperon {

namespace {

struct Deal {
    std::vector<int> mines;
    bool needs_no_guess = false;
};

// The mines anywhere but on the first square and, when the board has room, its
// neighbours; each from the game's random numbers.
Deal deal_safe_first_move(const Board& board, int first_cell, Random& random) {
    const int cells = board.width * board.height;
    std::vector<bool> kept_free(static_cast<std::size_t>(cells) + 1, false);
    kept_free[static_cast<std::size_t>(first_cell)] = true;
    if (board.mines <= cells - 9)
        for (const int n : neighbours(board, first_cell)) kept_free[static_cast<std::size_t>(n)] = true;
    std::vector<int> free;
    for (int n = 1; n <= cells; ++n)
        if (!kept_free[static_cast<std::size_t>(n)]) free.push_back(n);
    Deal deal;
    for (int placed = 0; placed < board.mines && !free.empty(); ++placed) {
        const auto pick = static_cast<std::size_t>(std::trunc(random.next() * static_cast<float>(free.size())));
        deal.mines.push_back(free[pick]);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return deal;
}

}  // namespace

void place_mines_at_first_enter(Platform& platform, Game& game) {
    Board& board = game.board;
    const int first = board.cursor_cell();
    if (game.mines_placed || board.field.mark[first] == flag) return;
    const Deal deal = deal_safe_first_move(board, first, platform.random());
    for (const int n : deal.mines) board.field.content[n] = mine;
    count_neighbours(board);
    game.mines_placed = true;
    game.may_need_guess = !deal.needs_no_guess;
    keep_mines_in_record(game);
    if (game.may_need_guess) {
        platform.show_beside(may_need_guess_text);
        say_may_need_guess(platform);
    }
}

}  // namespace sapperon

#include "game/first_move.hpp"

#include <optional>
#include <utility>

#include "game/board_phrases.hpp"
#include "game/minefield.hpp"
#include "game/no_guess_deal.hpp"

namespace sapperon {

void place_mines_at_first_enter(Platform& platform, Game& game) {
    Board& board = game.board;
    const int first = board.cursor_cell();
    if (game.mines_placed || board.field.mark[first] == flag) return;
    Deal deal;
    if (std::optional<DealtMines> elsewhere = platform.deal_elsewhere(board.width, board.height, board.mines, first)) {
        deal.mines = std::move(elsewhere->mines);
        deal.needs_no_guess = elsewhere->needs_no_guess;
    } else {
#ifdef SAPPERON_SAFE_FIRST_MOVE_ONLY
        // The browser's game leaves the solver to a module of its own: where that
        // cannot be had, a modern board has the safe first move, and says it may
        // need a guess.
        deal.mines = deal_safe_first_move(board.width, board.height, board.mines, first, platform.random());
#else
        deal = deal_first_move_board(board.width, board.height, board.mines, first, platform.random());
#endif
    }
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

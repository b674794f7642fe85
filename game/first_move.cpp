#include "game/first_move.hpp"

#include "game/board_phrases.hpp"
#include "game/minefield.hpp"
#include "game/no_guess_deal.hpp"

namespace sapperon {

void place_mines_at_first_enter(Platform& platform, Game& game) {
    Board& board = game.board;
    const int first = board.cursor_cell();
    if (game.mines_placed || board.field.mark[first] == flag) return;
#ifdef SAPPERON_SAFE_FIRST_MOVE_ONLY
    // The browser's download has no room for the solver (its first visit is kept
    // to 60 KB): the page deals through its film module once that has come, and
    // until then a modern board has the safe first move and says it may need a guess.
    Deal deal;
    if (auto mines = platform.deal_without_guess(board.width, board.height, board.mines, first)) {
        deal = {std::move(*mines), true};
    } else {
        deal = {deal_safe_first_move(board.width, board.height, board.mines, first, platform.random()), false};
    }
#else
    const Deal deal = deal_first_move_board(board.width, board.height, board.mines, first, platform.random());
#endif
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

#include "game/end_of_game.hpp"

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"
#include "game/board_rules.hpp"
#include "platform/platform.hpp"

namespace sapperon {

std::optional<GameEnd> check_for_win(Platform& platform, const Game& game) {
    if (!is_won(game.board)) return std::nullopt;
    return win_game(platform, game);
}

GameEnd win_game(Platform& platform, const Game& game) {
    const Board& board = game.board;
    Framebuffer& screen = platform.graphics();
    platform.show_tap_grid({});  // a tap would end the look at the board unasked
    draw_cell_square(screen, board, board.cursor_cell(), flat_edges);
    for (const int n : unflagged_mines(board)) draw_glyph(screen, board, n, "F");
    draw_status_value(screen, mines_left_column, 0);
    say_won(platform, game.clock.elapsed_time);
    wait_for_key(platform);  // any key ends the look at the finished board; the key is dropped
    return GameEnd::won;
}

GameEnd lose_game(Platform& platform, const Board& board) {
    Framebuffer& screen = platform.graphics();
    platform.show_tap_grid({});
    for (const int n : wrong_flags(board)) draw_glyph(screen, board, n, "W");
    say_lost(platform, board);
    wait_for_key(platform);
    return GameEnd::lost;
}

}  // namespace sapperon

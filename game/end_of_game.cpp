#include "game/end_of_game.hpp"

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"
#include "game/board_rules.hpp"
#include "game/game_statistics.hpp"
#include "platform/platform.hpp"

namespace sapperon {

namespace {

// The figures of the game that has just ended: beside the picture, in speech and
// in its record.
void tell_statistics(Platform& platform, Game& game) {
    const GameStatistics statistics = game_statistics(game);
    game.record.statistics = statistics_text(statistics);
    platform.show_beside(game.record.statistics);
    say_statistics(platform, statistics_phrase(statistics));
}

}  // namespace

std::optional<GameEnd> check_for_win(Platform& platform, Game& game) {
    if (!is_won(game.board)) return std::nullopt;
    return win_game(platform, game);
}

GameEnd win_game(Platform& platform, Game& game) {
    const Board& board = game.board;
    Framebuffer& screen = platform.graphics();
    platform.show_tap_grid({});  // a tap would end the look at the board unasked
    draw_cell_square(screen, board, board.cursor_cell(), flat_edges);
    for (const int n : unflagged_mines(board)) draw_glyph(screen, board, n, "F");
    draw_status_value(screen, mines_left_column, 0);
    say_won(platform, game.clock.elapsed_time);
    tell_statistics(platform, game);
    wait_for_key(platform);  // any key ends the look at the finished board; the key is dropped
    return GameEnd::won;
}

GameEnd lose_game(Platform& platform, Game& game) {
    const Board& board = game.board;
    Framebuffer& screen = platform.graphics();
    platform.show_tap_grid({});
    for (const int n : wrong_flags(board)) draw_glyph(screen, board, n, "W");
    say_lost(platform, board);
    tell_statistics(platform, game);
    wait_for_key(platform);
    return GameEnd::lost;
}

}  // namespace sapperon

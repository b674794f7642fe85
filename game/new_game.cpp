/*
 * Prepares the state, the picture and the record of a game, then hands control to the play loop
 * and passes on its result. The start time and any mines must be set before the record begins,
 * because it copies them.
 */
#include "game/new_game.hpp"

#include <cmath>

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"
#include "game/game_record.hpp"
#include "game/minefield.hpp"
#include "game/play_loop.hpp"

namespace sapperon {

GameEnd start_new_game(Platform& platform, Game& game) {
    Framebuffer& screen = platform.graphics();
    Board& board = game.board;
    game.rules = platform.rule_set();
    game.acting_keys = 0;
    game.may_need_guess = false;
    game.clock.paused_seconds = 0;
    platform.show_beside({});  // the last game's figures go
    clear_game_screen(screen);
    game.clock.start_time = static_cast<int>(std::trunc(platform.seconds_since_midnight()));
    board.mines_left = board.mines;
    draw_board_frame(screen, board);
    const bool modern = game.rules == RuleSet::modern;
    place_mines(board, platform, !modern);
    // Mines fixed by a test are already down even in a modern game, so its first Enter must not
    // deal others over them.
    game.mines_placed = !modern || board.mines_fixed;
    draw_covered_board(screen, board);
    count_neighbours(board);
    board.cursor = {1, 1};
    draw_cursor(screen, board);
    draw_status_line(screen, board, game.settings.level);
    start_game_record(platform, game);
    if (modern) say_modern_rules(platform);
    say_new_game(platform, game);
    return play_loop(platform, game);
}

}  // namespace sapperon

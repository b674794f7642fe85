/*
 * Runs one game from its first key to its end: each turn of play_loop waits for a key, records it,
 * changes the board, then draws and says what changed. While it waits, every poll also steps the
 * clock, whose state in game.clock is shared with pause_game. A mine opened by Enter ends the game
 * at once, and Esc abandons it. Most other keys run on to the check for a win at the bottom of the
 * loop, but reading keys, refused Enters and arrows stopped by the edge skip it and start the next
 * turn.
 */
#include "game/play_loop.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/board_drawing.hpp"
#include "game/board_phrases.hpp"
#include "game/board_rules.hpp"
#include "game/end_of_game.hpp"
#include "game/first_move.hpp"
#include "game/game_record.hpp"
#include "platform/keys.hpp"

namespace sapperon {

namespace {

constexpr int seconds_per_day = 86400;
// Once the elapsed time reaches this value the clock stands for the rest of the game, as
// clock_step then returns before it reads the time.
constexpr int longest_time = 9999;

std::optional<Direction> direction_of(const std::string& key) {
    if (key == keys::right) return Direction::right;
    if (key == keys::left) return Direction::left;
    if (key == keys::down) return Direction::down;
    if (key == keys::up) return Direction::up;
    return std::nullopt;
}

// The second of the game's clock: that of the day, less the time the game stood paused.
int counted_second(double seconds_since_midnight, double paused_seconds) {
    if (paused_seconds == 0) return static_cast<int>(std::trunc(seconds_since_midnight));
    // Whole days of pause are dropped, so adding one day is enough to bring a negative result back
    // into the day. Ten seconds after midnight with 30 seconds paused gives -20, which becomes
    // 86380.
    double counted = seconds_since_midnight - std::fmod(paused_seconds, seconds_per_day);
    if (counted < 0) counted += seconds_per_day;
    return static_cast<int>(std::trunc(counted));
}

bool is_pause_key(const std::string& key) { return key == "P" || key == "p"; }

// P: the board hides and the clock stands until a key.
void pause_game(Platform& platform, Game& game) {
    Framebuffer& screen = platform.graphics();
    draw_paused(screen, game.board);
    say_paused(platform);
    const double from = platform.seconds_since_midnight();
    const std::string key = wait_for_key(platform);
    double paused = platform.seconds_since_midnight() - from;
    if (paused < 0) paused += seconds_per_day;  // midnight passed
    // The pauses add up over the game. clock_step takes the sum off the time of day, so the count
    // goes on from where it stood.
    game.clock.paused_seconds += paused;
    // The key that ends the pause goes into the record but is not acted on in the game.
    record_key(platform, game, key, false);
    draw_whole_board(screen, game.board);
    say_going_on(platform);
}

}  // namespace

void clock_step(Platform& platform, GameClock& clock) {
    if (clock.elapsed_time == longest_time) return;
    const double seconds = platform.seconds_since_midnight();
    clock.last_real_second = static_cast<int>(std::trunc(seconds));
    const int now = counted_second(seconds, clock.paused_seconds);
    // Many polls fall within one second; only the first of them goes on to redraw the time.
    if (now == clock.last_clock_second) return;
    clock.last_clock_second = now;
    if (now > clock.start_time) {
        clock.elapsed_time = now - clock.start_time;
    } else if (now < clock.start_time) {
        // With a start at 86390 and now at 5, this gives 10 + 5 = 15 seconds.
        clock.elapsed_time = seconds_per_day - clock.start_time + now;  // midnight has passed
    } else {
        return;
    }
    if (clock.elapsed_time > longest_time) clock.elapsed_time = longest_time;
    draw_status_value(platform.graphics(), time_column, clock.elapsed_time);
}

namespace {

// The status line beside the picture, where the backend shows it.
void show_status(Platform& platform, const Game& game) { platform.show_status(status_phrase(game)); }

}  // namespace

GameEnd play_loop(Platform& platform, Game& game) {
    Framebuffer& screen = platform.graphics();
    Board& board = game.board;
    game.clock.elapsed_time = 0;
    std::vector<int> flooded;  // what the last key opened, while it opened more than one square
    std::string edge_key;      // the arrow that last met the edge, while it is pressed again and again
    for (;;) {
        platform.show_tap_grid(board_tap_grid(board));
        show_status(platform, game);
        std::string key;
        while (key.empty()) {
            key = platform.poll_key();
            const int shown = game.clock.elapsed_time;
            // The clock is stepped on the poll that brings a key too, so the key meets an
            // up-to-date time.
            clock_step(platform, game.clock);
            if (game.clock.elapsed_time != shown) show_status(platform, game);
        }
        // Recorded before it is acted on, so the key that loses or abandons the game is in the
        // record as well.
        record_key(platform, game, key);
        if (keys::is_read_key(key)) {
            if (flooded.empty())
                say_neighbourhood(platform, board);
            else
                say_border(platform, board, flooded);
            // Leaving here keeps flooded and edge_key as they are, so the border of the same
            // opening can be read again and again.
            continue;
        }
        flooded.clear();
        // Compared before edge_key is cleared; a different key in between, other than a reading
        // key, makes the edge be said again.
        const bool at_edge_again = key == edge_key;
        edge_key.clear();

        if (const auto direction = direction_of(key)) {
            const CellPosition left = board.cursor;
            if (move_cursor(board, *direction)) {
                draw_square_left(screen, board, left);
                draw_cursor(screen, board);
                say_square(platform, board);
            } else {
                if (!at_edge_again) say_edge(platform);  // once: a held key's repeats say it no more
                edge_key = key;
                continue;
            }
        } else if (key == keys::enter) {
            const bool modern = game.rules == RuleSet::modern;
            if (modern) place_mines_at_first_enter(platform, game);
            Opening opening = uncover_cell(board);
            // Under modern rules an Enter that uncovers nothing gets a second try as a chord. Only
            // when that is refused too is the refusal said, and the key is then not counted in
            // acting_keys.
            if (opening.outcome == Opening::refused && modern) opening = chord(board);
            if (opening.outcome == Opening::refused) {
                say_refused(platform, board);
                continue;
            }
            ++game.acting_keys;
            draw_opening(screen, board, opening);
            if (opening.outcome == Opening::mine) {
                end_game_record(game.record, GameOutcome::lost);
                return lose_game(platform, game);
            }
            say_opened(platform, board, static_cast<int>(opening.opened.size()));
            // A single opened square leaves flooded empty, so the next reading key tells the
            // neighbourhood instead of a border.
            if (opening.opened.size() > 1) flooded = opening.opened;
        } else if (key == keys::space) {
            if (const auto mark = cycle_mark(board)) {
                ++game.acting_keys;
                draw_mark(screen, board, *mark);
            }
            // Said even when cycle_mark changed nothing, so the key is never silent.
            say_mark(platform, board);
        } else if (game.rules == RuleSet::modern && is_pause_key(key)) {
            pause_game(platform, game);
        } else if (key == keys::esc) {
            say_given_up(platform);
            return GameEnd::abandoned;
        } else if (keys::is_status_key(key)) {
            say_status(platform, game);
        }

        // The record is closed before check_for_win runs, just as it is closed before lose_game on
        // a mine.
        if (is_won(board)) end_game_record(game.record, GameOutcome::won);
        if (const auto end = check_for_win(platform, game)) return *end;
    }
}

}  // namespace sapperon

/*
 * Turns the board and the game into phrases and hands them to the platform's speech. The functions
 * that return a string build the wording from the current state; the say functions first ask
 * whether the platform speaks, so that no phrase is built for nothing, and then pass it on. They
 * change nothing on the board, so those that report a move, a mark or an opening have to be called
 * after the rules have carried it out.
 */
#include "game/board_phrases.hpp"

#include <algorithm>

#include "game/board_rules.hpp"
#include "game/phrase_text.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

// Polite is the default; the loss of a game is the phrase here that asks for more.
void say(Platform& platform, const std::string& phrase, Urgency urgency = Urgency::polite) {
    platform.say(phrase, urgency);
}

}  // namespace

std::string square_state(const Board& board, int n) {
    const Minefield& field = board.field;
    // Being open is tested before the mark, because a cell can be opened with its mark still
    // stored: uncover_cell opens one with a question mark, and flood_open does not look at marks.
    if (field.uncovered[n] == 1) {
        if (field.content[n] > 8) return "mine";
        if (field.content[n] == 0) return "empty";
        return decimal(field.content[n]);
    }
    if (field.mark[n] == flag) return "flag";
    if (field.mark[n] == question_mark) return "question mark";
    return "covered";
}

std::string square_phrase(const Board& board) {
    return "row " + decimal(board.cursor.row) + ", column " + decimal(board.cursor.column) + ", " +
           square_state(board, board.cursor_cell());
}

std::string status_phrase(const Game& game) {
    return "AREAS LEFT " + spoken_number(game.board.areas_left) + ", MINES LEFT " +
           spoken_number(game.board.mines_left) + ", TIME " + spoken_number(game.clock.elapsed_time) + ", LEVEL " +
           spoken_text(level_name(game.settings.level));
}

void say_modern_rules(Platform& platform) {
    if (platform.speaks()) say(platform, "modern rules");
}

void say_may_need_guess(Platform& platform) {
    if (platform.speaks()) say(platform, may_need_guess_text);
}

void say_paused(Platform& platform) {
    if (platform.speaks()) say(platform, "paused, any key goes on");
}

void say_going_on(Platform& platform) {
    if (platform.speaks()) say(platform, "going on");
}

void say_statistics(Platform& platform, const std::string& phrase) {
    if (platform.speaks()) say(platform, phrase);
}

void say_new_game(Platform& platform, const Game& game) {
    if (!platform.speaks()) return;
    const GameSettings& settings = game.settings;
    say(platform, "new game, LEVEL " + spoken_text(level_name(settings.level)) + ", " +
                      spoken_count(settings.width, "column") + ", " + spoken_count(settings.height, "row") + ", " +
                      spoken_count(settings.mines, "mine"));
    // The size comes from the settings but the cursor from the board, so the board must be laid
    // out before this is called.
    say(platform, square_phrase(game.board));
}

void say_square(Platform& platform, const Board& board) {
    if (platform.speaks()) say(platform, square_phrase(board));
}

void say_edge(Platform& platform) {
    if (platform.speaks()) say(platform, "edge");
}

void say_mark(Platform& platform, const Board& board) {
    if (!platform.speaks()) return;
    const int n = board.cursor_cell();
    // cycle_mark leaves an open cell alone, so this test on the board afterwards is enough to tell
    // that no mark was set.
    if (board.field.uncovered[n] == 1) return say(platform, "already open");
    say(platform, square_state(board, n) + ", MINES LEFT " + spoken_number(board.mines_left));
}

void say_opened(Platform& platform, const Board& board, int opened) {
    if (!platform.speaks()) return;
    std::string phrase = square_state(board, board.cursor_cell());
    // A single square is already told by its state, so the count is added from two upwards.
    if (opened > 1) phrase += ", opened " + spoken_count(opened, "square");
    say(platform, phrase);
}

void say_refused(Platform& platform, const Board& board) {
    if (!platform.speaks()) return;
    // uncover_cell refuses for two reasons, an open cell or a flag, so a cell that is not open
    // must be the flagged one.
    say(platform, board.field.uncovered[board.cursor_cell()] == 1 ? "already open" : "flag, not opened");
}

// On a fresh board with the cursor at row 1, column 1 this gives "edge; row 1: edge, covered,
// covered; row 2: edge, covered, covered". A row off the board is one "edge" in all, a column off
// it one "edge" in each row.
std::string neighbourhood_phrase(const Board& board) {
    std::string phrase;
    for (int row = board.cursor.row - 1; row <= board.cursor.row + 1; ++row) {
        // Each pass adds some text, so an empty phrase means the first row, which takes no
        // separator.
        if (!phrase.empty()) phrase += "; ";
        if (row < 1 || row > board.height) {
            phrase += "edge";
            continue;
        }
        phrase += "row " + decimal(row) + ":";
        for (int column = board.cursor.column - 1; column <= board.cursor.column + 1; ++column) {
            const bool on_board = column >= 1 && column <= board.width;
            phrase += column == board.cursor.column - 1 ? " " : ", ";
            // The column is checked before cell_number is called: column 0 would otherwise give
            // the number of the last cell in the row above.
            phrase += on_board ? square_state(board, board.cell_number({row, column})) : "edge";
        }
    }
    return phrase;
}

std::string border_phrase(const Board& board, const std::vector<int>& opened) {
    std::vector<int> numbered;
    for (const int n : opened)
        if (board.field.content[n] >= 1 && board.field.content[n] <= 8) numbered.push_back(n);
    // The cells arrive in the order they were opened. Cell numbers grow row by row, so sorting
    // them puts the numbers of one row together, which the grouping below relies on.
    sort_numbers(numbered);
    std::string phrase = "border";
    int last_row = 0;
    for (const int n : numbered) {
        const CellPosition at = board.position_of(n);
        // Rows count from 1, so last_row 0 means that no row has been named yet. With a width of
        // 9, cells 12, 13 and 37 are row 2 columns 3 and 4, then row 5 column 1: ", row 2: ", then
        // ", ", then "; row 5: ".
        phrase += at.row == last_row ? ", " : (last_row == 0 ? ", row " : "; row ") + decimal(at.row) + ": ";
        phrase += decimal(board.field.content[n]) + " at column " + decimal(at.column);
        last_row = at.row;
    }
    return numbered.empty() ? "border, no numbers" : phrase;
}

void say_neighbourhood(Platform& platform, const Board& board) {
    if (platform.speaks()) say(platform, neighbourhood_phrase(board));
}

void say_border(Platform& platform, const Board& board, const std::vector<int>& opened) {
    if (platform.speaks()) say(platform, border_phrase(board, opened));
}

void say_given_up(Platform& platform) {
    if (platform.speaks()) say(platform, "game given up");
}

void say_status(Platform& platform, const Game& game) {
    if (!platform.speaks()) return;
    say(platform, status_phrase(game));
    say(platform, square_phrase(game.board));  // and where the cursor stands
}

void say_lost(Platform& platform, const Board& board) {
    if (!platform.speaks()) return;
    // The flags on safe squares that are still covered: the ones the screen crosses out.
    const auto wrong = static_cast<int>(wrong_flags(board).size());
    std::string phrase = "mine! game lost";
    if (wrong > 0) phrase += ", " + spoken_count(wrong, "wrong flag");
    // Urgent, unlike the other phrases, and with no mention of flags when none was wrong.
    say(platform, phrase, Urgency::urgent);
}

void say_won(Platform& platform, int elapsed_time) {
    if (platform.speaks()) say(platform, "all mines found in " + spoken_count(elapsed_time, "second"));
}

}  // namespace sapperon

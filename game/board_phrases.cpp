#include "game/board_phrases.hpp"

#include "game/board_rules.hpp"
#include "game/phrase_text.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

void say(Platform& platform, const std::string& phrase, Urgency urgency = Urgency::polite) {
    platform.say(phrase, urgency);
}

}  // namespace

std::string square_state(const Board& board, int n) {
    const Minefield& field = board.field;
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
    if (board.field.uncovered[n] == 1) return say(platform, "already open");
    say(platform, square_state(board, n) + ", MINES LEFT " + spoken_number(board.mines_left));
}

void say_opened(Platform& platform, const Board& board, int opened) {
    if (!platform.speaks()) return;
    std::string phrase = square_state(board, board.cursor_cell());
    if (opened > 1) phrase += ", opened " + spoken_count(opened, "square");
    say(platform, phrase);
}

void say_refused(Platform& platform, const Board& board) {
    if (!platform.speaks()) return;
    say(platform, board.field.uncovered[board.cursor_cell()] == 1 ? "already open" : "flag, not opened");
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
    say(platform, phrase, Urgency::urgent);
}

void say_won(Platform& platform, int elapsed_time) {
    if (platform.speaks()) say(platform, "all mines found in " + spoken_count(elapsed_time, "second"));
}

}  // namespace sapperon

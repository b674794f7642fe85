#include "game/board_phrases.hpp"

#include "game/minefield.hpp"
#include "game/phrase_text.hpp"

namespace sapperon {

namespace {

void say(Program& program, const std::string& phrase, Urgency urgency = Urgency::polite) {
    program.platform.say(phrase, urgency);
}

int cursor_cell(const Program& program) { return static_cast<int>(program.cursor_cell); }

}  // namespace

std::string square_state(const Program& program, int n) {
    const Minefield& field = program.field;
    if (field.uncovered[n] == 1) {
        if (field.content[n] > 8) return "mine";
        if (field.content[n] == 0) return "empty";
        return std::to_string(field.content[n]);
    }
    if (field.mark[n] == flag) return "flag";
    if (field.mark[n] == question_mark) return "question mark";
    return "covered";
}

std::string square_phrase(const Program& program) {
    const int n = cursor_cell(program);
    const int width = program.settings.width;
    return "row " + std::to_string((n - 1) / width + 1) + ", column " + std::to_string((n - 1) % width + 1) + ", " +
           square_state(program, n);
}

std::string status_phrase(const Program& program) {
    return "AREAS LEFT " + spoken_number(program.areas_left) + ", MINES LEFT " + spoken_number(program.mines_left) +
           ", TIME " + spoken_number(program.elapsed_time) + ", LEVEL " +
           spoken_text(level_name(program.settings.level));
}

void say_new_game(Program& program) {
    if (!program.platform.speaks()) return;
    const GameSettings& settings = program.settings;
    say(program, "new game, LEVEL " + spoken_text(level_name(settings.level)) + ", " +
                     spoken_count(settings.width, "column") + ", " + spoken_count(settings.height, "row") + ", " +
                     spoken_count(settings.mines, "mine"));
    say(program, square_phrase(program));
}

void say_square(Program& program) {
    if (program.platform.speaks()) say(program, square_phrase(program));
}

void say_edge(Program& program) {
    if (program.platform.speaks()) say(program, "edge");
}

void say_mark(Program& program) {
    if (!program.platform.speaks()) return;
    const int n = cursor_cell(program);
    if (program.field.uncovered[n] == 1) return say(program, "already open");
    say(program, square_state(program, n) + ", MINES LEFT " + spoken_number(program.mines_left));
}

void say_opened(Program& program, float opened) {
    if (!program.platform.speaks()) return;
    std::string phrase = square_state(program, cursor_cell(program));
    if (opened > 1) phrase += ", opened " + spoken_count(opened, "square");
    say(program, phrase);
}

void say_refused(Program& program) {
    if (!program.platform.speaks()) return;
    say(program, program.field.uncovered[cursor_cell(program)] == 1 ? "already open" : "flag, not opened");
}

void say_status(Program& program) {
    if (program.platform.speaks()) say(program, status_phrase(program));
}

void say_lost(Program& program) {
    if (!program.platform.speaks()) return;
    // The flags on safe squares that are still covered: the ones the screen crosses out.
    const Minefield& field = program.field;
    int wrong_flags = 0;
    for (int n = 1; n <= program.settings.width * program.settings.height; ++n)
        if (field.content[n] != mine && field.mark[n] == flag && field.uncovered[n] != 1) ++wrong_flags;
    std::string phrase = "mine! game lost";
    if (wrong_flags > 0) phrase += ", " + spoken_count(static_cast<float>(wrong_flags), "wrong flag");
    say(program, phrase, Urgency::urgent);
}

void say_won(Program& program) {
    if (program.platform.speaks()) say(program, "all mines found in " + spoken_count(program.elapsed_time, "second"));
}

}  // namespace sapperon

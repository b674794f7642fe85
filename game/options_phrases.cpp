/*
 * Words the options screen for speech and passes each phrase to the platform as a polite
 * announcement. options_row_phrase words a single row, and the say functions add a title, a place
 * in the list or the other values a step has altered. On a platform that does not speak they
 * return without a word.
 */
#include "game/options_phrases.hpp"

#include "game/phrase_text.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

constexpr int level_row = 0, width_row = 1, height_row = 2, mines_row = 3, row_count = 5;

// Rows count from 0 but are spoken from 1, so width_row ends in "2 of 5".
std::string row_with_place(const GameSettings& settings, int row) {
    return options_row_phrase(settings, row) + ", " + decimal(row + 1) + " of " + decimal(row_count);
}

}  // namespace

std::string options_row_phrase(const GameSettings& settings, int row) {
    switch (row) {
        case level_row: return "LEVEL " + spoken_text(level_name(settings.level));
        case width_row: return "WIDTH " + decimal(settings.width);
        case height_row: return "HEIGHT " + decimal(settings.height);
        case mines_row: return "MINES " + spoken_number(settings.mines);
        default: return "MAIN MENU";
    }
}

void say_options(Platform& platform, const GameSettings& settings, int row) {
    if (platform.speaks()) platform.say("GAME OPTIONS, " + row_with_place(settings, row), Urgency::polite);
}

void say_options_row(Platform& platform, const GameSettings& settings, int row) {
    if (platform.speaks()) platform.say(row_with_place(settings, row), Urgency::polite);
}

void say_options_change(Platform& platform, const GameSettings& now, int row, const GameSettings& before) {
    // The main menu row has no value to step.
    if (!platform.speaks() || row > mines_row) return;
    std::string phrase = options_row_phrase(now, row);
    if (row == level_row) {
        // A level brings its whole board with it.
        for (int other = width_row; other <= mines_row; ++other) phrase += ", " + options_row_phrase(now, other);
    } else {
        // A smaller board can cut the mines: 9 x 9 with 20 mines becomes 8 x 9 with 18, so "MINES
        // 18" follows the width.
        if (row != mines_row && now.mines != before.mines) phrase += ", " + options_row_phrase(now, mines_row);
        if (now.level != before.level) phrase += ", " + options_row_phrase(now, level_row);
    }
    platform.say(phrase, Urgency::polite);
}

}  // namespace sapperon

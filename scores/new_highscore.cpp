#include "scores/new_highscore.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "gfx/drawing.hpp"
#include "scores/highscore_file.hpp"
#include "scores/score_phrases.hpp"

namespace sapperon {

namespace {

std::string without_trailing_spaces(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The block's sixteen records in ascending order of their times; equal times keep
// their order, so a new record goes below the ones it ties with.
void sort_block(HighscoreTable& table, int first) {
    for (int pass = 1; pass <= highscore_places; ++pass) {
        for (int i = first; i < first + highscore_places; ++i) {
            auto& upper = table[static_cast<std::size_t>(i)];
            auto& lower = table[static_cast<std::size_t>(i) + 1];
            if (time_value(lower.time.text()) < time_value(upper.time.text())) std::swap(upper, lower);
        }
    }
}

}  // namespace

Screen enter_new_highscore(Program& program) {
    if (program.settings.level == Level::custom || program.highscores_disabled == 1) return Screen::main_menu_full;
    Platform& platform = program.platform;
    platform.graphics().clear(0);

    open_highscore_file(program);
    load_highscore_table(program);

    const int first = first_record_of_block(program.settings.level);
    const auto last = static_cast<std::size_t>(first + highscore_places - 1);
    if (!(program.elapsed_time < time_value(program.highscore_table[last].time.text()))) return Screen::main_menu_full;

    draw_shaded_text(platform.graphics(), "YOU HAVE REACHED A NEW HIGHSCORE!!!", 28, 23, 14, 12, 4);
    draw_shaded_text(platform.graphics(), "PLEASE ENTER YOUR NAME:", 30, 13, 14, 10, 2);
    say_name_prompt(program);
    read_name_field(platform, 30, 30, 37, program.player_name);
    if (without_trailing_spaces(program.player_name).empty()) program.player_name = "Noname";

    HighscoreRecord& entry = program.highscore_table[last];
    // A whole number of seconds, 0 to 9999, as bare digits.
    entry.time.set(std::to_string(static_cast<long>(std::nearbyint(program.elapsed_time))));
    entry.name.set(program.player_name);
    say_name(program, entry.name.text());
    entry.date.set(date_text(platform));
    entry.clock.set(platform.time_text());

    sort_block(program.highscore_table, first);
    save_level_block(program, first);
    return Screen::highscore_tables;
}

}  // namespace sapperon

#include "scores/new_highscore.hpp"

#include <cstddef>
#include <optional>
#include <string>

#include "gfx/drawing.hpp"
#include "platform/digits.hpp"
#include "scores/highscore_file.hpp"
#include "scores/score_phrases.hpp"
#include "scores/waiting_entries.hpp"

namespace sapperon {

namespace {

std::string without_trailing_spaces(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

HighscoreEntry enter_new_highscore(Platform& platform, Highscores& scores, Level level, int elapsed_time) {
    if (level == Level::custom || scores.disabled) return HighscoreEntry::none;
    platform.graphics().clear(0);

    prepare_when_first_needed(platform, scores);
    open_highscore_file(platform, scores);
    {
        std::optional<HighscoreFileHold> hold;
        hold_for_reading(hold, platform, scores);
        load_highscore_table(platform, scores);
    }

    const int first = first_record_of_block(level);
    const auto last = static_cast<std::size_t>(first + highscore_places - 1);
    if (!(static_cast<float>(elapsed_time) < time_value(scores.table[last].time.text()))) return HighscoreEntry::none;

    draw_shaded_text(platform.graphics(), "YOU HAVE REACHED A NEW HIGHSCORE!!!", 28, 23, red_text);
    draw_shaded_text(platform.graphics(), "PLEASE ENTER YOUR NAME:", 30, 13, green_text);
    say_name_prompt(platform, scores);
    read_name_field(platform, 30, 30, 37, scores.player_name);
    if (without_trailing_spaces(scores.player_name).empty()) scores.player_name = "Noname";

    HighscoreRecord entry;
    // A whole number of seconds, 0 to 9999, as bare digits.
    entry.time.set(decimal(elapsed_time));
    entry.name.set(scores.player_name);
    say_name(platform, entry.name.text());
    entry.date.set(date_text(platform));
    entry.clock.set(platform.time_text());

    // Other games may have saved, or the file may have been replaced, while the
    // name was typed: the record goes into what the file holds now, under a hold
    // that keeps everyone else out until it is written.  A game that keeps the
    // file for longer does not cost the entry: it waits to be saved.
    std::optional<HighscoreFileHold> hold;
    try {
        hold.emplace(platform, scores, FileHold::exclusive);
    } catch (const FileBusy&) {
        keep_waiting_entry(platform, scores, {first, entry});
        return HighscoreEntry::named;
    }
    fill_missing_records(platform, scores);
    load_highscore_table(platform, scores);
    // Fifteen faster games saved meanwhile keep their places; the tables show them.
    if (place_in_block(scores.table, first, entry)) save_level_block(platform, scores, first);
    // So do the entries that waited for the file.
    save_waiting_entries(platform, scores);
    return HighscoreEntry::named;
}

}  // namespace sapperon

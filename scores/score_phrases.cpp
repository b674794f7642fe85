/*
 * Turns highscore records into phrases for a listener and hands them to the platform's speech.
 * Table entries are gathered as phrases one by one and spoken later, table after table, while the
 * prompt and the typed name are spoken at once. All speech is polite and is skipped when the
 * platform does not speak; tell_player also passes its message to Platform::tell, speaking or not.
 */
#include "scores/score_phrases.hpp"

#include <algorithm>
#include <array>

#include "game/phrase_text.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

constexpr std::array<const char*, 12> month_names = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// "05.03.2031" as a listener hears a date, "5 March 2031"; a field that is no
// date of the calendar as it stands.
std::string spoken_date(const std::string& date) {
    // Reads without a bounds check, so the length test below has to come before its first use.
    const auto digit = [&](std::size_t i) { return date[i] >= '0' && date[i] <= '9'; };
    if (date.size() != 10 || date[2] != '.' || date[5] != '.') return date;
    for (const std::size_t i : {0U, 1U, 3U, 4U, 6U, 7U, 8U, 9U})
        if (!digit(i)) return date;
    const int day = (date[0] - '0') * 10 + (date[1] - '0');
    const int month = (date[3] - '0') * 10 + (date[4] - '0');
    // Keeps the month index within the twelve names: in "05.03.2031" month 3 takes entry 2, March.
    if (day < 1 || day > 31 || month < 1 || month > 12) return date;
    return decimal(day) + " " + month_names[static_cast<std::size_t>(month - 1)] + " " + date.substr(6);
}

}  // namespace

std::string table_place_phrase(int place, const HighscoreRecord& record) {
    std::string time = spoken_text(record.time.text());
    const bool digits =
        !time.empty() && std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {  // at most four of them
        // "0037" and "37" both come to 37; four digits reach 9999 at most, so the sum cannot
        // overflow.
        int seconds = 0;
        for (const char c : time) seconds = seconds * 10 + (c - '0');
        time = spoken_count(seconds, "second");
    }
    // The fields as they stand; those that show nothing (a record past the end of
    // a short file holds zero bytes) are left out.
    std::string fields;
    for (const std::string& field : {time, spoken_text(record.name.text()),
                                     spoken_date(spoken_text(record.date.text())), spoken_text(record.clock.text())}) {
        // Skipped before the separator is added, so an empty field leaves no stray comma.
        if (field.empty()) continue;
        if (!fields.empty()) fields += ", ";
        fields += field;
    }
    return decimal(place) + ". " + (fields.empty() ? std::string("blank") : fields);
}

// The table number indexes the lists unchecked and must be 0 to 2; phrases are read back in the
// order they were added.
void TablesReading::add(int table, int place, const HighscoreRecord& record) {
    if (platform_.speaks()) places_[static_cast<std::size_t>(table)].push_back(table_place_phrase(place, record));
}

void TablesReading::say(const std::array<const char*, 3>& titles) {
    if (!platform_.speaks()) return;
    // Reading does not empty the lists, so a second call would repeat them.
    for (std::size_t t = 0; t < places_.size(); ++t) {
        const auto count = static_cast<int>(places_[t].size());
        platform_.say(
            std::string(titles[t]) + ", " + (count == 0 ? "no entries" : spoken_count(count, "entry", "entries")),
            Urgency::polite);
        for (const std::string& place : places_[t]) platform_.say(place, Urgency::polite);
    }
}

void say_name_prompt(Platform& platform, const Highscores& scores) {
    if (!platform.speaks()) return;
    platform.say("YOU HAVE REACHED A NEW HIGHSCORE!!!", Urgency::polite);
    const std::string name = spoken_text(scores.player_name);
    platform.say("PLEASE ENTER YOUR NAME:" + (name.empty() ? "" : " " + name), Urgency::polite);
}

void say_name(Platform& platform, const std::string& name) {
    if (platform.speaks()) platform.say("name " + spoken_text(name), Urgency::polite);
}

void tell_player(Platform& platform, const std::string& message) {
    platform.tell(message);
    if (platform.speaks()) platform.say(message, Urgency::polite);
}

}  // namespace sapperon

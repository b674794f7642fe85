#include "scores/highscore_file.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/failure.hpp"
#include "scores/score_phrases.hpp"
#include "scores/waiting_entries.hpp"

namespace sapperon {

// The bytes of one record of "SAPPERON.HIG" (record n starts at (n - 1) * 128):
//
//   bytes    width  field   content
//   0-3      4      time    whole seconds as digits, left-justified, space-filled;
//                           "9999" is an empty slot
//   4-28     25     name    the player's name, left-justified, space-filled
//   29-38    10     date    dd.mm.yyyy
//   39-46    8      clock   hh:mm:ss
//   47-127   81     filler  zero bytes, never read
//
// Code page 437 text, no terminators, no length bytes.
namespace {

constexpr std::size_t time_offset = 0;
constexpr std::size_t name_offset = 4;
constexpr std::size_t date_offset = 29;
constexpr std::size_t clock_offset = 39;
constexpr std::size_t filler_offset = 47;

template <std::size_t Width>
void put_field(Record& bytes, std::size_t offset, const TextField<Width>& field) {
    for (std::size_t i = 0; i < Width; ++i) bytes[offset + i] = static_cast<std::uint8_t>(field.chars[i]);
}

template <std::size_t Width>
void get_field(const Record& bytes, std::size_t offset, TextField<Width>& field) {
    for (std::size_t i = 0; i < Width; ++i) field.chars[i] = static_cast<char>(bytes[offset + i]);
}

RecordFile& open_file(Platform& platform, Highscores& scores) {
    if (!scores.file) open_highscore_file(platform, scores);
    return *scores.file;
}

// Writes consecutive records as one change.  A write that runs out of space
// closes the file before the failure goes on, so that the report may remove it.
void write_records(Platform& platform, Highscores& scores, int first, std::span<const Record> records) {
    RecordFile& file = open_file(platform, scores);
    try {
        file.write(first, records);
    } catch (const Failure& failure) {
        if (failure.number == failure_number::disk_full) {
            try {
                file.close();
            } catch (const Failure&) {
                // The failure that counts is the full disk.
            }
            scores.file.reset();
        }
        throw;
    }
}

HighscoreRecord default_record(Platform& platform) {
    HighscoreRecord record;
    record.time.set("9999");
    record.name.set("Noname");
    record.date.set(date_text(platform));
    record.clock.set(platform.time_text());
    return record;
}

}  // namespace

const char* file_name_of(const Highscores& scores) {
    return scores.rules == RuleSet::modern ? modern_highscore_file_name : highscore_file_name;
}

int first_record_of_block(Level level) { return 1 + highscore_block_size * static_cast<int>(level); }

Record encode_highscore_record(const HighscoreRecord& record) {
    Record bytes{};
    put_field(bytes, time_offset, record.time);
    put_field(bytes, name_offset, record.name);
    put_field(bytes, date_offset, record.date);
    put_field(bytes, clock_offset, record.clock);
    std::fill(bytes.begin() + filler_offset, bytes.end(), std::uint8_t{0});
    return bytes;
}

HighscoreRecord decode_highscore_record(const Record& bytes) {
    HighscoreRecord record;
    get_field(bytes, time_offset, record.time);
    get_field(bytes, name_offset, record.name);
    get_field(bytes, date_offset, record.date);
    get_field(bytes, clock_offset, record.clock);
    return record;
}

void open_highscore_file(Platform& platform, Highscores& scores) {
    close_highscore_file(scores);
    scores.file = platform.files().open(file_name_of(scores));
}

void close_highscore_file(Highscores& scores) {
    if (!scores.file) return;
    scores.file->close();
    scores.file.reset();
}

void prepare_highscore_file(Platform& platform, Highscores& scores) {
    scores.file_was_new = false;
    open_highscore_file(platform, scores);
    std::optional<HighscoreFileHold> hold;
    try {
        hold.emplace(platform, scores, FileHold::exclusive);
    } catch (const FileBusy&) {
        // Another game keeps the file (it may be stopped half way through a save):
        // the file is whole, as every save leaves it, and is read without the hold
        // for as long as the run lasts; its changes wait for the hold.
        if (!read_highscore_record(platform, scores, 1).whole) throw;
        tell_player(platform, "Another game keeps the highscore file: it is read as it is");
        return;
    }
    const HighscoreRead first = read_highscore_record(platform, scores, 1);
    HighscoreRecord last = first.record;
    // A new file, or one too short to hold a record: until the default records
    // are in, the file holds nothing of value, and a full disk may remove it.
    scores.file_was_new = !first.whole;
    if (const auto written = fill_missing_records(platform, scores)) last = *written;
    last.time.set("9999");
    write_highscore_record(platform, scores, highscore_record_count, last);
    // From here on the file holds whole records; no later failure may remove it.
    scores.file_was_new = false;
    scores.prepared = true;
    save_waiting_entries(platform, scores);
}

void prepare_when_first_needed(Platform& platform, Highscores& scores) {
    if (scores.rules == RuleSet::modern && !scores.prepared) prepare_highscore_file(platform, scores);
}

HighscoreFileHold::HighscoreFileHold(Platform& platform, Highscores& scores, FileHold kind) : scores_(scores) {
    try {
        open_file(platform, scores).hold(kind);
    } catch (const FileBusy&) {
        scores.file_busy = true;
        throw;
    }
    scores.file_busy = false;
}

HighscoreFileHold::HighscoreFileHold(Platform& platform, Highscores& scores, FileHold kind, AtOnce)
    : scores_(scores), held_(open_file(platform, scores).try_hold(kind)) {
    if (held_) scores.file_busy = false;
}

HighscoreFileHold::~HighscoreFileHold() {
    // A write that ran out of space has closed the file, and its hold with it.
    if (held_ && scores_.file) scores_.file->release();
}

void hold_for_reading(std::optional<HighscoreFileHold>& hold, Platform& platform, Highscores& scores) {
    if (scores.file_busy || !scores.waiting.empty()) {
        hold.emplace(platform, scores, FileHold::shared, HighscoreFileHold::AtOnce{});
        return;
    }
    try {
        hold.emplace(platform, scores, FileHold::shared);
    } catch (const FileBusy&) {
        hold.reset();
    }
}

void sort_block(HighscoreTable& table, int first) {
    for (int pass = 1; pass <= highscore_places; ++pass) {
        for (int i = first; i < first + highscore_places; ++i) {
            auto& upper = table[static_cast<std::size_t>(i)];
            auto& lower = table[static_cast<std::size_t>(i) + 1];
            if (time_value(lower.time.text()) < time_value(upper.time.text())) std::swap(upper, lower);
        }
    }
}

bool place_in_block(HighscoreTable& table, int first, const HighscoreRecord& record) {
    HighscoreRecord& place_15 = table[static_cast<std::size_t>(first + highscore_places - 1)];
    if (!(time_value(record.time.text()) < time_value(place_15.time.text()))) return false;
    place_15 = record;
    sort_block(table, first);
    return true;
}

std::optional<HighscoreRecord> fill_missing_records(Platform& platform, Highscores& scores) {
    // A record is whole when the file reaches its end, so the whole ones come first.
    if (read_highscore_record(platform, scores, highscore_record_count).whole) return std::nullopt;
    int missing = 1;
    while (missing < highscore_record_count && read_highscore_record(platform, scores, missing).whole) ++missing;
    std::vector<Record> defaults;
    HighscoreRecord last;
    for (int n = missing; n <= highscore_record_count; ++n) {
        last = default_record(platform);  // each record takes the date and time anew
        defaults.push_back(encode_highscore_record(last));
    }
    write_records(platform, scores, missing, defaults);
    return last;
}

HighscoreRead read_highscore_record(Platform& platform, Highscores& scores, int n) {
    Record bytes{};
    const bool whole = open_file(platform, scores).read(n, bytes);
    return {decode_highscore_record(bytes), whole};
}

void write_highscore_record(Platform& platform, Highscores& scores, int n, const HighscoreRecord& record) {
    const std::array<Record, 1> bytes{encode_highscore_record(record)};
    write_records(platform, scores, n, bytes);
}

void load_highscore_table(Platform& platform, Highscores& scores) {
    for (int n = 1; n <= highscore_record_count; ++n)
        scores.table[static_cast<std::size_t>(n)] = read_highscore_record(platform, scores, n).record;
}

void save_level_block(Platform& platform, Highscores& scores, int first) {
    std::array<Record, highscore_block_size> block{};
    for (int i = 0; i < highscore_block_size; ++i)
        block[static_cast<std::size_t>(i)] =
            encode_highscore_record(scores.table[static_cast<std::size_t>(first) + static_cast<std::size_t>(i)]);
    write_records(platform, scores, first, block);
}

// Like the BASIC VAL of the field: leading spaces are skipped, then an optional
// sign, digits and an optional decimal point with more digits; reading stops at
// the first character that cannot continue the number.  No digits give 0.
float time_value(std::string_view time) {
    std::size_t i = 0;
    while (i < time.size() && time[i] == ' ') ++i;
    bool negative = false;
    if (i < time.size() && (time[i] == '+' || time[i] == '-')) {
        negative = time[i] == '-';
        ++i;
    }
    const auto is_digit = [&](std::size_t k) { return k < time.size() && time[k] >= '0' && time[k] <= '9'; };
    double value = 0;
    for (; is_digit(i); ++i) value = value * 10 + (time[i] - '0');
    if (i < time.size() && time[i] == '.') {
        double scale = 0.1;
        for (++i; is_digit(i); ++i, scale /= 10) value += (time[i] - '0') * scale;
    }
    if (negative && value != 0) value = -value;
    return static_cast<float>(value);
}

std::string date_text(Platform& platform) {
    // The platform gives mm-dd-yyyy.
    const std::string us = platform.date_text();
    return us.substr(3, 2) + "." + us.substr(0, 2) + "." + us.substr(6, 4);
}

}  // namespace sapperon

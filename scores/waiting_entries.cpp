#include "scores/waiting_entries.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/digits.hpp"
#include "platform/failure.hpp"
#include "scores/highscore_file.hpp"
#include "scores/score_phrases.hpp"

namespace sapperon {

// A record of the waiting file: the 47 bytes of the entry as the highscore file
// keeps them, then "for" and the first record of its block as two digits ("01",
// "17" or "33"), then zero bytes.  Anything else in a record is no entry.
namespace {

constexpr int most_waiting_entries = 64;
constexpr std::size_t tag_offset = 47;
constexpr std::string_view tag = "for";

Record encode_waiting(const WaitingEntry& entry) {
    Record bytes = encode_highscore_record(entry.record);
    const std::string text = std::string(tag) + (entry.first < 10 ? "0" : "") + decimal(entry.first);
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(tag_offset));
    return bytes;
}

bool is_block_start(int first) {
    return first == first_record_of_block(Level::easy) || first == first_record_of_block(Level::medium) ||
           first == first_record_of_block(Level::hard);
}

// The entry a record of the waiting file holds: a time of one to four digits
// below 9999, filled with spaces, and one of the three blocks.
std::optional<WaitingEntry> decode_waiting(const Record& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(tag_offset, tag.size()) != tag) return std::nullopt;
    const std::string_view digits = text.substr(tag_offset + tag.size(), 2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    WaitingEntry entry;
    entry.first = (digits[0] - '0') * 10 + (digits[1] - '0');
    entry.record = decode_highscore_record(bytes);
    const std::string time = entry.record.time.trimmed();
    const bool whole_seconds =
        !time.empty() && std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!is_block_start(entry.first) || !whole_seconds || time == "9999") return std::nullopt;
    return entry;
}

void add_once(std::vector<WaitingEntry>& entries, const WaitingEntry& entry) {
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
}

// The waiting file, open and held, and the entries it holds in the order of its
// records; nothing when there is none or it cannot be had now.
struct WaitingFile {
    std::unique_ptr<RecordFile> file;
    std::vector<WaitingEntry> entries;
    int records = 0;  // whole records read
};

WaitingFile open_waiting_file(Platform& platform, const Highscores& scores, bool wait) {
    WaitingFile waiting;
    waiting.file = platform.files().open(waiting_file_name(scores));
    if (wait) {
        waiting.file->hold(FileHold::exclusive);
    } else if (!waiting.file->try_hold(FileHold::exclusive)) {
        waiting.file->close();
        waiting.file.reset();
        return waiting;
    }
    Record bytes{};
    while (waiting.records < most_waiting_entries && waiting.file->read(waiting.records + 1, bytes)) {
        ++waiting.records;
        if (const auto entry = decode_waiting(bytes)) add_once(waiting.entries, *entry);
    }
    return waiting;
}

void close_quietly(std::unique_ptr<RecordFile>& file) noexcept {
    if (!file) return;
    file->release();
    try {
        file->close();
    } catch (const Failure&) {
        // Nothing of the entries hangs on closing it.
    }
    file.reset();
}

// Puts the entry into the waiting file after those it holds; false when the file
// could not be had or is full.
bool put_in_waiting_file(Platform& platform, const Highscores& scores, const WaitingEntry& entry) {
    WaitingFile waiting;
    bool kept = false;
    try {
        waiting = open_waiting_file(platform, scores, true);
        if (waiting.records < most_waiting_entries) {
            const std::array<Record, 1> bytes{encode_waiting(entry)};
            waiting.file->write(waiting.records + 1, bytes);
            kept = true;
        }
    } catch (const Failure&) {
        // The entry still waits in this run.
    }
    close_quietly(waiting.file);
    return kept;
}

}  // namespace

std::string waiting_file_name(const Highscores& scores) { return std::string(file_name_of(scores)) + ".WAITING"; }

void keep_waiting_entry(Platform& platform, Highscores& scores, const WaitingEntry& entry) {
    const bool kept = put_in_waiting_file(platform, scores, entry);
    WaitingEntry waiting = entry;
    waiting.in_waiting_file = kept;
    add_once(scores.waiting, waiting);
    tell_player(platform, std::string("Another game keeps the highscore file: your entry waits") +
                              (kept ? "" : " in this game") + " and is saved as soon as the file is free");
}

void save_waiting_entries(Platform& platform, Highscores& scores) {
    WaitingFile waiting;
    if (platform.files().exists(waiting_file_name(scores))) {
        try {
            waiting = open_waiting_file(platform, scores, false);
        } catch (const Failure&) {
            close_quietly(waiting.file);
        }
    }
    std::vector<WaitingEntry> entries = scores.waiting;
    for (const WaitingEntry& entry : waiting.entries) add_once(entries, entry);
    if (!entries.empty()) {
        fill_missing_records(platform, scores);
        load_highscore_table(platform, scores);
        for (const int first : {1, 17, 33}) {
            bool changed = false;
            for (const WaitingEntry& entry : entries) {
                if (entry.first != first) continue;
                const auto begin = scores.table.begin() + first;
                if (std::find(begin, begin + highscore_places, entry.record) != begin + highscore_places) continue;
                changed = place_in_block(scores.table, first, entry.record) || changed;
            }
            if (changed) save_level_block(platform, scores, first);
        }
        scores.waiting.clear();
    }
    if (waiting.file) {
        try {
            // Removed while it is held: a game that waits to add an entry then
            // makes a new one.
            platform.files().remove(waiting_file_name(scores));
        } catch (const Failure&) {
            // Left as it is, its entries are in their blocks now and are not put
            // in twice.
        }
        close_quietly(waiting.file);
    }
}

void retry_waiting_entries(Platform& platform, Highscores& scores) {
    if (scores.waiting.empty() || scores.disabled) return;
    const bool was_open = scores.file != nullptr;
    bool saved = false;
    const auto count = scores.waiting.size();
    {
        const HighscoreFileHold hold(platform, scores, FileHold::exclusive, HighscoreFileHold::AtOnce{});
        if (hold.holds()) {
            save_waiting_entries(platform, scores);
            saved = true;
        }
    }
    // The file stays as the screens left it.
    if (!was_open) close_highscore_file(scores);
    if (saved) {
        tell_player(platform, count == 1 ? "Your highscore entry that waited is saved"
                                         : "Your highscore entries that waited are saved");
    }
}

void finish_waiting_entries(Platform& platform, Highscores& scores) noexcept {
    if (scores.waiting.empty() || scores.disabled) return;
    // Entries that wait in the waiting file are another game's to save, should
    // this one not have the file at once; one that waits here alone is waited for.
    const bool here_alone = std::any_of(scores.waiting.begin(), scores.waiting.end(),
                                        [](const WaitingEntry& entry) { return !entry.in_waiting_file; });
    try {
        if (here_alone) {
            const HighscoreFileHold hold(platform, scores, FileHold::exclusive);
            save_waiting_entries(platform, scores);
        } else {
            const HighscoreFileHold hold(platform, scores, FileHold::exclusive, HighscoreFileHold::AtOnce{});
            if (hold.holds()) save_waiting_entries(platform, scores);
        }
    } catch (const Failure&) {
        // They wait in the waiting file for the next game that has the file.
    }
}

}  // namespace sapperon

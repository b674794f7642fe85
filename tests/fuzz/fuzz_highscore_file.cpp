// Puts any bytes into "SAPPERON.HIG" and runs the three things that read it: the
// start-up's disk check, the tables screen and a won game that may enter a new
// record.  Nothing may crash, and the file changes only as the game's rules say.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/settings.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "scores/highscore_tables.hpp"
#include "scores/highscores.hpp"
#include "scores/new_highscore.hpp"
#include "tests/support/fake_platform.hpp"

namespace {

using namespace sapperon;
using namespace sapperon::testing;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t file_size = static_cast<std::size_t>(highscore_record_count) * record_size;

// Aborting is what makes a broken rule count as a crash for the fuzzer; a plain return would let
// the run go on.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "highscore file: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
void check(bool holds, const char* what) {
    if (!holds) broken(what);
}

// Compares the bytes from "from" up to but not including "to", cut to the shorter of the two
// files. An empty range counts as the same, so a lost tail goes unnoticed here and lengths need a
// check of their own.
bool same_range(const Bytes& a, const Bytes& b, std::size_t from, std::size_t to) {
    to = std::min({to, a.size(), b.size()});
    return from >= to || std::equal(a.begin() + static_cast<long>(from), a.begin() + static_cast<long>(to),
                                    b.begin() + static_cast<long>(from));
}

// Records count from 1, so record 1 starts at byte 0 and record 3 at 2 * record_size. Bytes the
// file does not have stay zero.
Record record_of(const Bytes& bytes, int n) {
    Record record{};
    const std::size_t start = static_cast<std::size_t>(n - 1) * record_size;
    for (std::size_t i = 0; i < record_size && start + i < bytes.size(); ++i) record[i] = bytes[start + i];
    return record;
}

// The length is tested before any digit is read, which keeps the indexes in range for short text.
// Only the form counts: "99:99:99" passes too.
bool is_clock_text(const std::string& t) {
    const auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    return t.size() == 8 && digit(0) && digit(1) && t[2] == ':' && digit(3) && digit(4) && t[5] == ':' && digit(6) &&
           digit(7);
}

// The fields take 47 bytes: 4 for the time, 25 for the name, 10 for the date and 8 for the clock.
// What follows up to record_size is filler.
void check_default_record(const Record& bytes) {
    const HighscoreRecord r = decode_highscore_record(bytes);
    check(r.time.text() == "9999" && r.name.text() == "Noname                   " && r.date.text() == "05.03.2031" &&
              is_clock_text(r.clock.text()),
          "a default record is wrong");
    check(std::all_of(bytes.begin() + 47, bytes.end(), [](std::uint8_t b) { return b == 0; }),
          "a default record's filler is not zero");
}

void check_start_up(const Bytes& before, bool existed, const Bytes& after) {
    // The division drops a record that is cut off: a file of ten and a half records has 10 whole
    // ones, and records 11 to 48 must then be defaults.
    const std::size_t whole = existed ? before.size() / record_size : 0;
    // The whole records as they were, and anything beyond record 48 too; the
    // records a short file lacks are empty places.
    check(after.size() == std::max(before.size(), file_size), "start-up changed the length");
    // Record 48 is never among the kept ones, because start-up rewrites it in a full file. With 48
    // or more whole records 47 are compared here, with 10 all 10.
    const std::size_t kept = std::min(whole, file_size / record_size - 1) * record_size;
    check(same_range(before, after, 0, kept), "start-up changed records it had whole");
    check(same_range(before, after, file_size, before.size()), "start-up changed bytes beyond record 48");
    for (auto n = static_cast<int>(whole) + 1; n <= highscore_record_count; ++n)
        check_default_record(record_of(after, n));
    // Only a file that had all its records gets here; in a shorter one the loop above has already
    // checked record 48 as a default.
    if (whole >= static_cast<std::size_t>(highscore_record_count)) {
        Record expected = record_of(before, 1);
        std::copy_n("9999", 4, expected.begin());
        std::fill(expected.begin() + 47, expected.end(), std::uint8_t{0});
        check(record_of(after, highscore_record_count) == expected, "record 48 is not record 1 with the time 9999");
    }
}

}  // namespace

// Input: a byte for the level and the name, two for the time, then the file; an
// input of fewer than four bytes means no file at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakePlatform platform;
    Highscores scores;
    MemoryFileSystem& files = platform.file_system;
    // An input of exactly four bytes gives a file that exists but is empty, a different case from
    // no file.
    const bool existed = size >= 4;
    if (existed) files.bytes(highscore_file_name) = Bytes(data + 4, data + size);
    const std::uint8_t choice = size > 0 ? data[0] : 0;
    // High byte first: 1 and 44 give 300. The remainder keeps the time within four digits, so 39
    // and 16, which make 10000, give 0.
    const int time = size >= 3 ? (data[1] << 8 | data[2]) % 10000 : 0;
    const Bytes original = existed ? files.bytes(highscore_file_name) : Bytes{};

    prepare_highscore_file(platform, scores);
    check_start_up(original, existed, files.bytes(highscore_file_name));
    const Bytes prepared = files.bytes(highscore_file_name);

    platform.press(keys::enter);
    show_highscore_tables(platform, scores);
    check(files.bytes(highscore_file_name) == prepared, "the tables screen changed the file");

    // A won game of the chosen level and time, and a name typed for it.
    const auto level = static_cast<Level>(choice % 3);
    // The length runs from 0 to 30, so empty names and names longer than the 25-character field
    // both occur. A choice of 43 gives level 1 and the ten characters "Fuzzy Play"; 29 and 30 both
    // give the whole text.
    const std::string name = std::string("Fuzzy Player With A Long Name").substr(0, (choice >> 2) % 31);
    platform.type(name);
    platform.press(keys::enter);
    platform.press(keys::space);  // leaves the tables screen

    const int first = first_record_of_block(level);
    // Place 15 is the time to beat. It is taken from the copy made before the game could save
    // anything.
    const float place_15 = time_value(decode_highscore_record(record_of(prepared, first + 14)).time.text());
    const HighscoreEntry next = enter_new_highscore(platform, scores, level, time);
    const Bytes& saved = files.bytes(highscore_file_name);
    // A tie does not qualify: with 300 in place 15, a time of 300 stops here and 299 goes on.
    if (!(static_cast<float>(time) < place_15)) {
        check(next == HighscoreEntry::none, "a time that does not qualify went on to the tables");
        check(saved == prepared, "a time that does not qualify changed the file");
        return 0;
    }
    check(next == HighscoreEntry::named, "a qualifying time did not go on to the tables");
    const std::size_t block_start = static_cast<std::size_t>(first - 1) * record_size;
    const std::size_t block_end = block_start + highscore_block_size * record_size;
    // The length comes first, since same_range cuts to the shorter file and would not see missing
    // records at the end.
    check(saved.size() == prepared.size(), "saving a block changed the length");
    check(same_range(prepared, saved, 0, block_start) && same_range(prepared, saved, block_end, saved.size()),
          "saving a block changed records outside it");

    // The block holds its old records with place 15 replaced by the new one, in order.
    std::vector<HighscoreRecord> expected, got;
    for (int n = first; n < first + highscore_block_size; ++n) {
        expected.push_back(decode_highscore_record(record_of(prepared, n)));
        got.push_back(decode_highscore_record(record_of(saved, n)));
        // The filler of the record at offset n - first within the block: from its byte 47 up to
        // the start of the next record.
        check(std::all_of(saved.begin() + static_cast<long>(block_start + (n - first) * record_size + 47),
                          saved.begin() + static_cast<long>(block_start + (n - first + 1) * record_size),
                          [](std::uint8_t b) { return b == 0; }),
              "a saved record's filler is not zero");
    }
    HighscoreRecord entry;
    entry.time.set(std::to_string(time));
    // An empty name must be stored as "Noname", the name the default records carry.
    entry.name.set(name.empty() ? "Noname" : name);
    entry.date.set("05.03.2031");
    entry.clock.set(platform.time_text());  // the fake clock stands still
    expected[14] = entry;
    // Any fixed order would do here, as it only lines up the two lists for comparison. Records
    // with equal times may therefore stand either way round in the file.
    const auto by_bytes = [](const HighscoreRecord& a, const HighscoreRecord& b) {
        return encode_highscore_record(a) < encode_highscore_record(b);
    };
    std::sort(expected.begin(), expected.end(), by_bytes);
    // A copy is sorted because got must keep the order of the file for the check that follows.
    std::vector<HighscoreRecord> sorted_got = got;
    std::sort(sorted_got.begin(), sorted_got.end(), by_bytes);
    check(sorted_got == expected, "the saved block is not the old one with the new record");
    // Compares neighbours by the value of their times, not by their bytes; equal times are in
    // order.
    for (std::size_t k = 1; k < got.size(); ++k)
        check(time_value(got[k - 1].time.text()) <= time_value(got[k].time.text()), "the saved block is not in order");

    show_highscore_tables(platform, scores);
    check(files.bytes(highscore_file_name) == saved, "the tables screen changed the file");
    return 0;
}

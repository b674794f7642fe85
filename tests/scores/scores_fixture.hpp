#pragma once
// The highscores on the fake platform with their file in memory, and helpers
// that build and inspect the file's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/settings.hpp"
#include "scores/highscore_file.hpp"
#include "scores/highscores.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon::testing {

inline HighscoreRecord make_record(const std::string& time, const std::string& name,
                                   const std::string& date = "01.02.2030", const std::string& clock = "10:20:30") {
    HighscoreRecord record;
    record.time.set(time);
    record.name.set(name);
    record.date.set(date);
    record.clock.set(clock);
    return record;
}

class ScoresTest : public ::testing::Test {
protected:
    FakePlatform platform;
    Highscores scores;
    // The game that a new highscore entry follows.
    Level level = Level::easy;
    int elapsed_time = 0;

    std::vector<std::uint8_t>& file() { return platform.file_system.bytes(highscore_file_name); }
    bool file_exists() { return platform.file_system.holds(highscore_file_name); }

    // A full file whose every record is an empty slot named after its number.
    void make_empty_file() {
        auto& bytes = file();
        bytes.assign(static_cast<std::size_t>(highscore_record_count) * record_size, 0);
        for (int n = 1; n <= highscore_record_count; ++n) put(n, make_record("9999", "Slot " + std::to_string(n)));
    }
    void put(int n, const HighscoreRecord& record) {
        const Record bytes = encode_highscore_record(record);
        std::copy(bytes.begin(), bytes.end(), file().begin() + static_cast<long>((n - 1) * record_size));
    }
    // The 47 bytes of data of record n.
    std::string data_of(int n) {
        const auto start = file().begin() + static_cast<long>((n - 1) * record_size);
        return std::string(start, start + 47);
    }
    std::vector<std::uint8_t> bytes_of(int n) {
        const auto start = file().begin() + static_cast<long>((n - 1) * record_size);
        return std::vector<std::uint8_t>(start, start + static_cast<long>(record_size));
    }
    bool filler_is_zero(int n) {
        const auto bytes = bytes_of(n);
        return std::all_of(bytes.begin() + 47, bytes.end(), [](std::uint8_t b) { return b == 0; });
    }
};

}  // namespace sapperon::testing

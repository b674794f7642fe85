#pragma once
// A platform for unit tests: keys from a queue, a clock that moves only when told,
// files in memory with failures on demand.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/failure.hpp"
#include "platform/headless/faulty_files.hpp"
#include "platform/platform.hpp"
#include "platform/replay/memory_files.hpp"

namespace sapperon::testing {

// Thrown by a poll when the test has no keys left, to end the screen under test.
struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("the test ran out of keys") {}
};

// The files of the replay engine's film in memory, with failures on demand: the
// next operation of a kind ("open", "read", "write", "close", "delete") fails with
// the number ordered for it, as a script's `fail` line orders it.
struct MemoryFilesHeld {
    replay::MemoryFiles memory;
};

class MemoryFileSystem : private MemoryFilesHeld, public headless::FaultyFileSystem {
public:
    MemoryFileSystem() : FaultyFileSystem(memory) {}

    using FaultyFileSystem::fail_next;
    void fail_next(const std::string& operation, int number) {
        fail_next(*headless::file_operation_from_name(operation), number);
    }
    // The bytes of a file, made empty when it is missing.
    std::vector<std::uint8_t>& bytes(const std::string& name) { return memory.bytes(name); }
    bool holds(const std::string& name) { return memory.exists(name); }
    // Removes a file, failing nothing.
    void forget(const std::string& name) { memory.remove(name); }
    [[nodiscard]] int writes() const { return memory.writes(); }
};

class FakePlatform : public Platform {
public:
    // Keys in the order the polls will find them; an empty string is a poll that
    // finds no key.  A poll with the queue empty throws OutOfKeys.
    std::deque<std::string> keys;
    LocalTime now{2031, 3, 5, 12, 0, 0, 0.0};
    // How far the clock moves on at every poll.
    double seconds_per_poll = 0;
    int beeps = 0;
    double paused = 0;
    int polls = 0;
    // For every poll, whether the game had read the clock since the poll before:
    // where it had not, a real backend waits for a key without a timeout.
    std::vector<bool> clock_watched;
    MemoryFileSystem file_system;
    std::optional<std::vector<int>> fixed_mines;
    // With a voice the game makes its phrases, which land here.
    bool voice = false;
    std::vector<std::string> said;
    // Where the screen could be tapped, as last given and as it stood at each poll;
    // every start (true) and end (false) of typing.
    TapGrid tap_grid;
    std::vector<TapGrid> tap_grid_at_poll;
    std::vector<bool> text_entries;
    // The rule set of the next game, and every line shown beside the picture.
    RuleSet rules = RuleSet::classic;
    std::vector<std::string> beside;
    // A modern board dealt as a backend that deals elsewhere would (nothing: the
    // game deals it), and the board and first cell each deal was asked for.
    std::optional<DealtMines> dealt_elsewhere;
    std::vector<std::vector<int>> deals_asked;

    void press(const std::string& key, int count = 1) {
        for (int i = 0; i < count; ++i) keys.push_back(key);
    }
    void type(const std::string& text) {
        for (char c : text) keys.emplace_back(1, c);
    }
    void advance(double seconds) {
        double total = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.fraction + seconds;
        while (total >= 86400) {
            total -= 86400;
            ++now.day;
        }
        const double whole = std::floor(total);
        now.fraction = total - whole;
        const long s = static_cast<long>(whole);
        now.hour = static_cast<int>(s / 3600);
        now.minute = static_cast<int>(s / 60 % 60);
        now.second = static_cast<int>(s % 60);
    }
    void set_clock(int hour, int minute, int second, double fraction = 0) {
        now.hour = hour;
        now.minute = minute;
        now.second = second;
        now.fraction = fraction;
    }

    std::string poll_key() override {
        ++polls;
        clock_watched.push_back(take_clock_read());
        tap_grid_at_poll.push_back(tap_grid);
        if (seconds_per_poll > 0) advance(seconds_per_poll);
        if (keys.empty()) throw OutOfKeys();
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
    LocalTime read_clock() override { return now; }
    void beep() override { ++beeps; }
    void pause(double seconds) override {
        paused += seconds;
        advance(seconds);
    }
    FileSystem& files() override { return file_system; }
    bool speaks() const override { return voice; }
    void say(const std::string& phrase, Urgency) override { said.push_back(phrase); }
    void show_tap_grid(const TapGrid& grid) override { tap_grid = grid; }
    void text_entry(bool active) override { text_entries.push_back(active); }
    RuleSet rule_set() const override { return rules; }
    void show_beside(const std::string& line) override { beside.push_back(line); }
    std::optional<DealtMines> deal_elsewhere(int width, int height, int mines, int first_cell) override {
        deals_asked.push_back({width, height, mines, first_cell});
        return dealt_elsewhere;
    }
    std::optional<std::vector<int>> take_fixed_mines(int, int) override {
        auto mines = fixed_mines;
        fixed_mines.reset();
        return mines;
    }
};

}  // namespace sapperon::testing

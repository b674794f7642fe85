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
#include "platform/platform.hpp"

namespace sapperon::testing {

// Thrown by a poll when the test has no keys left, to end the screen under test.
struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("the test ran out of keys") {}
};

class MemoryFileSystem;

class MemoryRecordFile : public RecordFile {
public:
    MemoryRecordFile(MemoryFileSystem& files, std::string name) : files_(files), name_(std::move(name)) {}
    bool read(int n, Record& record) override;
    void write(int first, std::span<const Record> records) override;
    void close() override;

private:
    MemoryFileSystem& files_;
    std::string name_;
    bool open_ = true;
};

class MemoryFileSystem : public FileSystem {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;
    // The next operation of a kind ("open", "read", "write", "close", "delete")
    // fails with this number.
    std::map<std::string, int> fail_next;
    int writes = 0;

    void maybe_fail(const std::string& op) {
        auto it = fail_next.find(op);
        if (it == fail_next.end()) return;
        const int number = it->second;
        fail_next.erase(it);
        throw Failure(number, op);
    }
    std::unique_ptr<RecordFile> open(const std::string& name) override {
        maybe_fail("open");
        files.try_emplace(name);
        return std::make_unique<MemoryRecordFile>(*this, name);
    }
    void remove(const std::string& name) override {
        maybe_fail("delete");
        files.erase(name);
    }
};

inline bool MemoryRecordFile::read(int n, Record& record) {
    files_.maybe_fail("read");
    const auto& bytes = files_.files[name_];
    const std::size_t start = static_cast<std::size_t>(n - 1) * record_size;
    record.fill(0);
    for (std::size_t i = 0; i < record_size && start + i < bytes.size(); ++i) record[i] = bytes[start + i];
    return start + record_size <= bytes.size();
}

inline void MemoryRecordFile::write(int first, std::span<const Record> records) {
    files_.maybe_fail("write");
    auto& bytes = files_.files[name_];
    const std::size_t start = static_cast<std::size_t>(first - 1) * record_size;
    const std::size_t end = start + records.size() * record_size;
    if (bytes.size() < end) bytes.resize(end, 0);
    for (std::size_t r = 0; r < records.size(); ++r)
        std::copy(records[r].begin(), records[r].end(), bytes.begin() + static_cast<long>(start + r * record_size));
    ++files_.writes;
}

inline void MemoryRecordFile::close() {
    if (!open_) return;
    open_ = false;
    files_.maybe_fail("close");
}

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
    std::optional<std::vector<int>> take_fixed_mines(int, int) override {
        auto mines = fixed_mines;
        fixed_mines.reset();
        return mines;
    }
};

}  // namespace sapperon::testing

#pragma once
// The platform without a machine: a virtual clock, a keyboard fed by the caller,
// the screens in memory, a bell that only counts, pauses that take no real time,
// real files (by default in the current directory) that can be told to fail, and
// a voice that writes down what the game says.
//
// The program reaches a waiting point when a poll finds no key queued (and no
// wait is running) or when a pause starts.  There the platform calls
// on_waiting_point (or a derived platform's waiting_point), which may queue keys,
// start a wait, end the pause, or throw ProgramStopped to end the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/faulty_files.hpp"
#include "platform/headless/queue.hpp"
#include "platform/os/native_files.hpp"
#include "platform/platform.hpp"

namespace sapperon::headless {

// Ends a program run on the headless platform.  On purpose neither a Failure nor a
// std::exception, so that nothing in the game catches it.
struct ProgramStopped {
    int exit_status = 0;
    std::string message;  // for standard error; empty when there is nothing to say
};

bool valid_date(int year, int month, int day);

// Local date and time, counted in microseconds.
class VirtualClock {
public:
    static constexpr std::int64_t per_second = 1'000'000;

    VirtualClock() { set(2031, 3, 5, 12, 0, 0); }

    // A valid date and a time of day from 00:00:00 to 23:59:59; false, and the
    // clock as it was, for any other.
    bool set(int year, int month, int day, int hour, int minute, int second);
    void advance(std::int64_t microseconds) { now_ += microseconds; }
    [[nodiscard]] LocalTime local_time() const;
    [[nodiscard]] std::int64_t microseconds() const { return now_; }

private:
    std::int64_t now_ = 0;  // since 1970-01-01 00:00:00.000
};

enum class WaitingPoint { poll, pause };

class HeadlessPlatform : public Platform {
public:
    // The longest step of the clock during a wait.
    static constexpr std::int64_t wait_step = 10'000;

    // Files are reached in `directory`; empty means the current directory.
    explicit HeadlessPlatform(std::string directory = {})
        : native_files_(std::make_unique<NativeFileSystem>(std::move(directory))),
          faulty_files_(std::make_unique<FaultyFileSystem>(*native_files_)),
          files_(*faulty_files_) {}
    // The files of `files` instead, as they are, with no failures to order (they
    // are only bound here, not used, and must outlive the platform).
    explicit HeadlessPlatform(FileSystem& files) : files_(files) {}

    std::function<void(WaitingPoint)> on_waiting_point;
    // Called first at every poll and every pause (also inside a wait); it may
    // throw ProgramStopped to end the run there.
    std::function<void()> on_every_poll;

    std::string poll_key() override;
    LocalTime read_clock() override { return clock_.local_time(); }
    void beep() override { ++beeps_; }
    void pause(double seconds) override;
    FileSystem& files() override { return files_; }
    bool speaks() const override { return true; }
    void say(const std::string& phrase, Urgency urgency) override;
    RuleSet rule_set() const override { return rule_set_; }
    // Mines fixed with a count other than the game's stop the run with exit status 2.
    std::optional<std::vector<int>> take_fixed_mines(int mine_count, int cell_count) override;

    // --- what the caller drives --------------------------------------------------
    // The key `count` times: kept once with its count, so that what a script or a
    // replay queues takes memory by its lines, not by its counts.
    void queue_key(std::string key, std::int64_t count = 1);
    // Each byte of `codes` a key of its own (typed text), kept as one string.
    void queue_typed(std::string codes);

    // Lets time pass while the program polls: every empty poll moves the clock on
    // by at most wait_step until the time is used up.
    void start_wait(std::int64_t microseconds) { wait_left_ = microseconds; }
    [[nodiscard]] bool waiting() const { return wait_left_ > 0; }

    [[nodiscard]] bool in_pause() const { return pause_left_.has_value(); }
    // Ends the pause that has started: the clock moves on by its length.
    void end_pause();

    // The rule set of the games that start from now on.
    void set_rule_set(RuleSet rules) { rule_set_ = rules; }
    // The next game's mines; `origin` names where they came from, for messages.
    void fix_mines(std::vector<int> cells, std::string origin);

    // What the game has said since the last call, the phrases in order joined by
    // " / "; empty when it said nothing.
    std::string take_said();

    VirtualClock& clock() { return clock_; }
    // (of the platform's own files only)
    FaultyFileSystem& faulty_files() { return *faulty_files_; }
    [[nodiscard]] int beeps() const { return beeps_; }
    [[nodiscard]] long polls() const { return polls_; }

protected:
    // The program is at a waiting point: on_waiting_point is called, if there is one.
    virtual void waiting_point(WaitingPoint where) {
        if (on_waiting_point) on_waiting_point(where);
    }

private:
    struct FixedMines {
        std::vector<int> cells;
        std::string origin;
    };

    std::string wait_step_poll();

    // A key pressed `count` times, or (typed) each byte of `key` in turn, from
    // `count` on.
    struct KeyRun {
        std::string key;
        std::int64_t count;
        bool typed = false;
    };
    [[nodiscard]] bool keys_queued() const { return !keys_.empty(); }
    std::string take_key();

    VirtualClock clock_;
    Queue<KeyRun> keys_;
    std::int64_t wait_left_ = 0;
    std::optional<std::int64_t> pause_left_;
    Queue<FixedMines> fixed_mines_;
    RuleSet rule_set_ = RuleSet::classic;
    int beeps_ = 0;
    long polls_ = 0;
    std::string said_;
    std::unique_ptr<NativeFileSystem> native_files_;  // unless the files are another's
    std::unique_ptr<FaultyFileSystem> faulty_files_;  // the same
    FileSystem& files_;
};

}  // namespace sapperon::headless

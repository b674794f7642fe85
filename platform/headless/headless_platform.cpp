/*
 * Simulates the keyboard, clock and voice for a program that polls. A poll hands out a queued key
 * first, then a step of a running wait, and only then calls the waiting point, where the driver
 * may supply more of either. Waits and pauses move the virtual clock and never sleep. Fixed mines
 * queue up too, one set for each game, and a set that doesn't fit the game ends the run.
 */
#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/headless/joined.hpp"

namespace sapperon::headless {

namespace {

constexpr std::int64_t per_day = 86'400 * VirtualClock::per_second;

// Stops the run with exit status 2 and the pieces joined as its message.
[[noreturn]] void stop_run(std::initializer_list<std::string_view> pieces) { throw ProgramStopped{2, joined(pieces)}; }

}  // namespace

bool valid_date(int year, int month, int day) {
    // The lower limits come before the casts to unsigned; ok() then refuses days the month lacks,
    // such as 29 February 2031.
    if (year < 1 || year > 9999 || month < 1 || day < 1) return false;
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

bool VirtualClock::set(int year, int month, int day, int hour, int minute, int second) {
    const bool time_of_day = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    if (!valid_date(year, month, day) || !time_of_day) return false;
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    // 1970-01-02 00:00:01 gives 1 * 86,400,000,000 + 1,000,000 = 86,401,000,000.
    now_ = date.time_since_epoch().count() * per_day + ((hour * 60LL + minute) * 60 + second) * per_second;
    return true;
}

LocalTime VirtualClock::local_time() const {
    std::int64_t days = now_ / per_day;
    std::int64_t of_day = now_ % per_day;
    // Division rounds towards zero, so times before 1970 need a shift: -1 gives day 0 and -1,
    // which become day -1 and 86,399,999,999, the last microsecond of 1969.
    if (of_day < 0) {
        of_day += per_day;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    LocalTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    const std::int64_t seconds = of_day / per_second;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.fraction = static_cast<double>(of_day % per_second) / static_cast<double>(per_second);
    return t;
}

std::string HeadlessPlatform::wait_step_poll() {
    // A wait of 25,000 takes three empty polls: 10,000, 10,000 and 5,000.
    const std::int64_t step = std::min(wait_step, wait_left_);
    clock_.advance(step);
    wait_left_ -= step;
    return {};
}

void HeadlessPlatform::queue_key(std::string key, std::int64_t count) {
    // take_key counts down before it tests, so a run of 0 would still press the key once.
    if (count > 0) keys_.push(KeyRun{std::move(key), count});
}

void HeadlessPlatform::queue_typed(std::string codes) {
    // An empty run must stay out: take_key reads a byte before it looks for the end.
    if (!codes.empty()) keys_.push(KeyRun{std::move(codes), 0, true});
}

std::string HeadlessPlatform::take_key() {
    KeyRun& run = keys_.front();
    if (run.typed) {
        // Here count is the index of the next byte: "ab" gives "a" at 0 and "b" at 1, then count
        // equals the size and the run goes. The byte is copied first because run refers into the
        // queue.
        std::string key(1, run.key[static_cast<std::size_t>(run.count++)]);
        if (static_cast<std::size_t>(run.count) == run.key.size()) keys_.take();
        return key;
    }
    if (--run.count > 0) return run.key;
    return keys_.take().key;
}

std::string HeadlessPlatform::poll_key() {
    ++polls_;
    if (on_every_poll) on_every_poll();
    if (keys_queued()) return take_key();
    if (wait_left_ > 0) return wait_step_poll();
    // The waiting point may queue a key or start a wait, so both are looked at again in the same
    // order.
    waiting_point(WaitingPoint::poll);
    if (keys_queued()) return take_key();
    if (wait_left_ > 0) return wait_step_poll();
    return {};
}

void HeadlessPlatform::pause(double seconds) {
    if (on_every_poll) on_every_poll();
    const auto length = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * VirtualClock::per_second));
    if (wait_left_ > 0) {
        // A pause inside a wait is part of the time the wait lets pass.
        clock_.advance(length);
        // The clock takes the whole pause, but the wait stops at zero: with 4,000 left, a pause of
        // 10,000 moves the clock by 10,000 and ends the wait.
        wait_left_ -= std::min(wait_left_, length);
        return;
    }
    // Set even for length 0, so in_pause() holds at the waiting point. If the driver ends the
    // pause there, the end_pause() below does nothing and the time is counted once.
    pause_left_ = length;
    waiting_point(WaitingPoint::pause);
    end_pause();
}

void HeadlessPlatform::end_pause() {
    if (!pause_left_) return;
    clock_.advance(*pause_left_);
    pause_left_.reset();
}

void HeadlessPlatform::say(const std::string& phrase, Urgency urgency) {
    (void)urgency;
    if (!said_.empty()) said_ += " / ";
    said_ += phrase;
}

std::string HeadlessPlatform::take_said() { return std::exchange(said_, {}); }

void HeadlessPlatform::fix_mines(std::vector<int> cells, std::string origin) {
    fixed_mines_.push(FixedMines{std::move(cells), std::move(origin)});
}

std::optional<std::vector<int>> HeadlessPlatform::take_fixed_mines(int mine_count, int cell_count) {
    if (fixed_mines_.empty()) return std::nullopt;
    // Taken off the queue before the checks, so the next game gets the next set.
    FixedMines mines = fixed_mines_.take();
    if (static_cast<long>(mines.cells.size()) != mine_count) {
        stop_run({mines.origin, ": mines gives ", std::to_string(mines.cells.size()), " cells, but the game has ",
                  std::to_string(mine_count), " mines"});
    }
    for (const int n : mines.cells) {
        if (n > cell_count) {
            stop_run({mines.origin, ": cell ", std::to_string(n), " is not on the board of ",
                      std::to_string(cell_count), " cells"});
        }
    }
    return std::move(mines.cells);
}

}  // namespace sapperon::headless

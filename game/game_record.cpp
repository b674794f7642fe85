#include "game/game_record.hpp"

#include <algorithm>
#include <chrono>

#include "game/game.hpp"
#include "platform/platform.hpp"

namespace sapperon {

namespace {

constexpr std::int64_t per_second = 1000;
constexpr std::int64_t per_day = 86'400 * per_second;

// The clock as read: local time in milliseconds from 1970-01-01 (the days counted
// in the calendar), and the second of the day it lies in.
struct Moment {
    std::int64_t milliseconds = 0;
    std::int64_t second_of_day = 0;
    std::int64_t in_second = 0;  // milliseconds since that second began
};

Moment moment_of(const LocalTime& t) {
    using namespace std::chrono;
    const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                       std::chrono::day{static_cast<unsigned>(t.day)}};
    const std::int64_t second_of_day = (t.hour * 60LL + t.minute) * 60 + t.second;
    // A little over nothing, so that a fraction such as 0.734 is not taken as 0.733999.
    const auto in_second = std::min<std::int64_t>(static_cast<std::int64_t>(t.fraction * per_second + 1e-6), 999);
    return {
        static_cast<std::int64_t>(day.time_since_epoch().count()) * per_day + second_of_day * per_second + in_second,
        second_of_day, in_second};
}

// The clock is read here a moment after the game read it; when a second turned
// over in between, the moment is put back into the second that the game saw, so
// that a replay shows exactly what the game showed.
std::int64_t in_second_seen(const Moment& moment, int second_seen) {
    if (moment.second_of_day == second_seen) return moment.milliseconds;
    return moment.milliseconds - moment.in_second - 1;
}

}  // namespace

void start_game_record(Platform& platform, Game& game) {
    GameRecord& record = game.record;
    if (record.over()) game.finished = std::move(record);
    record = GameRecord{};
    record.exists = true;
    record.settings = game.settings;
    record.rules = game.rules;
    record.fixed_mines = game.board.mines_fixed;
    keep_mines_in_record(game);
    record.start = in_second_seen(moment_of(platform.local_time()), game.clock.start_time);
}

void keep_mines_in_record(Game& game) {
    GameRecord& record = game.record;
    record.mine_cells.clear();
    const int cells = game.board.width * game.board.height;
    for (int n = 1; n <= cells; ++n)
        if (game.board.field.content[n] == mine) record.mine_cells.push_back(n);
}

void record_key(Platform& platform, Game& game, const std::string& key, bool clock_watched) {
    GameRecord& record = game.record;
    const Moment now = moment_of(platform.local_time());
    // Once the clock stands at 9999 it is no longer read, and no second matters.
    const std::int64_t moment = game.clock.elapsed_time < 9999 && clock_watched
                                    ? in_second_seen(now, game.clock.last_real_second)
                                    : now.milliseconds;
    std::int64_t time = std::clamp<std::int64_t>(moment - record.start, 0, longest_recorded_time);
    if (!record.keys.empty()) time = std::max(time, record.keys.back().time);  // a clock set back
    record.keys.push_back(RecordedKey{time, key});
}

void end_game_record(GameRecord& record, GameOutcome outcome) { record.outcome = outcome; }

}  // namespace sapperon

#pragma once
// Replays: scripts of the headless driver that play one game (game/replay_script
// writes them).  A replay is read strictly, as any file from outside: only
// `rules`, `mines`, `clock`, `wait` and `key` lines, one `mines` line first (after
// the `rules` line of a modern game, which may have none when it was given up
// before its first Enter) and one `clock` line (the moment the game began), no
// more keys and waiting than a game can give (below).  Filming a replay runs it
// as the driver does, with the highscore file in memory, and keeps every
// change of the graphics screen from the first picture after the `clock` line
// (the new board) to the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/headless/script.hpp"
#include "platform/headless/script_driver.hpp"
#include "platform/replay/film.hpp"

namespace sapperon::replay {

// What a replay may hold: what a real game can give, and no more.  The game
// keeps the moments of a game's keys up to 10 000 seconds from its start (its
// clock stands at 9999 by then), so its replays wait less than three hours in
// all; at 15 keys a second, a fast typist's pace held all that time, that is
// 162 000 keys.  Its lines take some 20 bytes a key.
inline constexpr std::size_t max_replay_bytes = 4 << 20;
inline constexpr std::int64_t max_replay_wait = 3 * 3600 * headless::VirtualClock::per_second;
inline constexpr std::int64_t max_replay_keys = 15 * 3 * 3600;
// A wait before each key, and the lines that set a game up.
inline constexpr std::size_t max_replay_lines = 2 * max_replay_keys + 1000;
// The most a film's frames may take: a real game's take a few MB.
inline constexpr std::size_t max_film_bytes = 32 << 20;

// What went wrong, one message a line, each "NAME:LINE: what" (or "NAME: what").
struct ReplayErrors {
    std::vector<std::string> messages;
};

// A line of a replay as its film runs it.
struct ReplayLine {
    enum class Kind : std::uint8_t { rules, mines, clock, wait, key };
    Kind kind = Kind::wait;
    int number = 0;  // in the replay, from 1
    // wait: microseconds; key: how many times it is pressed; rules: 1 modern, 0 classic
    std::int64_t value = 0;
    std::string key;              // key
    std::vector<int> cells;       // mines
    headless::ClockLine clock{};  // clock
    bool operator==(const ReplayLine&) const = default;
};

// The lines of a replay, or what is wrong with it: the first line that is
// wrong, in one message.
std::variant<std::vector<ReplayLine>, ReplayErrors> read_replay(std::string_view text, const std::string& name);

// The lines of a replay the game wrote itself (game/replay_script), read by a
// smaller reader than read_replay, for the browser's film; nothing when a line
// is not one the game writes or the replay holds more than read_replay allows.
// Of such a replay it gives what read_replay gives.
std::optional<std::vector<ReplayLine>> read_own_replay(std::string_view text);

// The film of a replay, or what kept it from being made.  (The program is a plain
// function: the browser's film carries no std::function for it.)
std::variant<Film, ReplayErrors> film_replay(std::string_view text, const std::string& name,
                                             void (*program)(Platform&));
// The same for a replay the game wrote itself, read by read_own_replay, for the
// browser's film, on the files of `files` (empty, as the highscore file in memory
// starts out): what kept the film from being made goes into `errors` (and the
// film is then empty).
Film film_own_replay(std::string_view text, const std::string& name, void (*program)(Platform&), FileSystem& files,
                     ReplayErrors& errors);

}  // namespace sapperon::replay

#pragma once
// Every game is kept while it is played: the board, where its mines lay, and each
// key with the moment it was read.  That is all it takes to play the game again
// pixel for pixel (game/replay_script.hpp writes it as a script of the headless
// driver).  Nothing is written anywhere unless the player asks for it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings.hpp"
#include "platform/platform.hpp"

namespace sapperon {

struct Game;

enum class GameOutcome { in_play, won, lost };

// A key as the keyboard delivered it (one byte, or the zero byte and a scan code:
// platform/keys.hpp), kept in place beside its time: a long game keeps hundreds of
// thousands of them, at 16 bytes each.
struct RecordedKey {
    RecordedKey(std::int64_t time_, std::string_view key_)
        : time(time_), size(static_cast<std::uint8_t>(std::min<std::size_t>(key_.size(), 2))) {
        key_.copy(bytes.data(), size);
    }
    std::int64_t time = 0;  // milliseconds from the moment the game started
    [[nodiscard]] std::string key() const { return {bytes.data(), size}; }
    [[nodiscard]] std::string_view key_view() const { return {bytes.data(), size}; }

private:
    std::array<char, 2> bytes{};
    std::uint8_t size = 0;
};

struct GameRecord {
    bool exists = false;  // false until the first game starts
    GameSettings settings;
    RuleSet rules = RuleSet::classic;
    std::vector<int> mine_cells;  // in cell order; a modern game's from its first Enter on
    bool fixed_mines = false;     // put there by a test, not at random
    // The local date and time at which the game started, to the millisecond, as
    // milliseconds from 1970-01-01 00:00:00 counted in local time.
    std::int64_t start = 0;
    std::vector<RecordedKey> keys;
    GameOutcome outcome = GameOutcome::in_play;
    std::string statistics;  // of the finished game, as the replay's comment tells them
    // The game was given up with Esc (its last key).
    [[nodiscard]] bool abandoned() const { return !keys.empty() && keys.back().key_view() == "\x1b"; }
    // Won, lost or given up: its mines may be shown.
    [[nodiscard]] bool over() const { return exists && (outcome != GameOutcome::in_play || abandoned()); }
};

// Keys read later than this after the start are kept at this time: by then the
// clock has stood at 9999 for a while, and nothing they show depends on it.
inline constexpr std::int64_t longest_recorded_time = 10'000'000;

// Begins the record of the game that start_new_game has just set up.
void start_game_record(Platform& platform, Game& game);
// The mines of a modern game, placed at its first Enter.
void keep_mines_in_record(Game& game);
// A key the play loop read, after its clock step; one read while the game's clock
// was not watched (in a pause) is kept at the moment it was read.
void record_key(Platform& platform, Game& game, const std::string& key, bool clock_watched = true);
// The game is won or lost: its end picture comes next.
void end_game_record(GameRecord& record, GameOutcome outcome);

}  // namespace sapperon

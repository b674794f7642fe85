#pragma once
// The board the next game is played on: width, height, mine count and the level
// that names it.  The level always follows the three values.
#include <cstdint>

namespace sapperon {

enum class Level : std::int16_t { easy = 0, medium = 1, hard = 2, custom = 3 };

struct GameSettings {
    std::int16_t width = 9;   // columns, 4 to 30
    std::int16_t height = 9;  // rows, 4 to 21
    int mines = 10;           // 1 to mine_limit
    Level level = Level::easy;
};

// The six-character name of a level: "EASY  ", "MEDIUM", "HARD  ", "CUSTOM".
const char* level_name(Level level);
// The most mines a board of the settings' size may hold: the integer part of W*H/4.
std::int16_t mine_limit(const GameSettings& settings);

void apply_level_preset(GameSettings& settings);
void recognise_level(GameSettings& settings);
void raise_level(GameSettings& settings);
void lower_level(GameSettings& settings);
void raise_width(GameSettings& settings);
void lower_width(GameSettings& settings);
void raise_height(GameSettings& settings);
void lower_height(GameSettings& settings);
void raise_mines(GameSettings& settings);
void lower_mines(GameSettings& settings);

}  // namespace sapperon

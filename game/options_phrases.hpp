#pragma once
// What the options screen says: the selected row with its value, and what a step
// of a value changed.
#include <string>

#include "game/settings.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// Row 0 to 4 with its value: "LEVEL EASY", "WIDTH 12", ..., "MAIN MENU".
std::string options_row_phrase(const GameSettings& settings, int row);
// On arrival and for the status key: "GAME OPTIONS, LEVEL EASY, 1 of 5".
void say_options(Platform& platform, const GameSettings& settings, int row);
// After a move of the selection: "WIDTH 12, 2 of 5".
void say_options_row(Platform& platform, const GameSettings& settings, int row);
// After Right or Left on a row: its value, and whatever changed with it
// ("WIDTH 8, MINES 16, LEVEL CUSTOM").
void say_options_change(Platform& platform, const GameSettings& now, int row, const GameSettings& before);

}  // namespace sapperon

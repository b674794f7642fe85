#pragma once
#include "game/settings.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// The board of the next game, chosen row by row below the title banner; the
// selected row is kept in menu_selection, as the main menu keeps its entry.
void run_options_screen(Platform& platform, GameSettings& settings, int& menu_selection);

}  // namespace sapperon

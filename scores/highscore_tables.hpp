#pragma once
#include "platform/platform.hpp"
#include "scores/highscores.hpp"

namespace sapperon {

// The three tables as the file holds them, until a key; nothing while the
// highscores are disabled.
void show_highscore_tables(Platform& platform, Highscores& scores);

}  // namespace sapperon

#pragma once
#include "game/settings.hpp"
#include "platform/platform.hpp"
#include "scores/highscores.hpp"

namespace sapperon {

enum class HighscoreEntry {
    none,   // a CUSTOM board, no highscores, or a time that does not beat place 15
    named,  // the time earned a place and the player gave a name: the record is in
            // the file, waits beside it for another game's hold, or was outdone by
            // faster games saved meanwhile; the tables follow
};

// After a won game of the level in elapsed_time seconds: asks for the name and
// stores the new record when the time earns a place.
HighscoreEntry enter_new_highscore(Platform& platform, Highscores& scores, Level level, int elapsed_time);

}  // namespace sapperon

#pragma once
// New highscores that could not be saved when they were typed, because another
// game kept the file for longer than the wait (stopped half way through its
// save, on a suspended machine).  They wait in memory and in a file beside the
// highscores (NAME.WAITING, records of the same layout), and the next game that
// has the file saves them: this one as soon as it can, another one at its next
// save, or the next start.
#include <string>

#include "platform/platform.hpp"
#include "scores/highscores.hpp"

namespace sapperon {

// The highscore file's name with ".WAITING".
std::string waiting_file_name(const Highscores& scores);

// Keeps an entry that its save could not make, and tells the player.
void keep_waiting_entry(Platform& platform, Highscores& scores, const WaitingEntry& entry);

// Under an exclusive hold of the highscore file: puts every waiting entry (this
// run's and the waiting file's) in its block, saves the blocks it changed and
// removes the waiting file.  An entry that its block holds already (saved by a
// run stopped before it could tidy up) is not put in twice; one that fifteen
// faster games keep out goes, as it would from a save.
void save_waiting_entries(Platform& platform, Highscores& scores);

// When entries of this run wait: saves them if the file can be had at once and
// tells the player.  Called between screens.
void retry_waiting_entries(Platform& platform, Highscores& scores);

// At the end of the run: saves what waits if the file can be had at once, or, for
// an entry that the waiting file could not take, after waiting as long as a save
// does.  Entries that still wait stay in the waiting file.  Never fails.
void finish_waiting_entries(Platform& platform, Highscores& scores) noexcept;

}  // namespace sapperon

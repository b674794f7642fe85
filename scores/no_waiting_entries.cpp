// The entries that wait, in a game whose files never tell that another game keeps
// them (the browser's: its store fails a hold that cannot be had as a plain
// failure, never as FileBusy).  No entry of such a game ever waits and it never
// makes a waiting file, so it carries none of the code that keeps and saves them.
#include "scores/highscore_file.hpp"
#include "scores/score_phrases.hpp"
#include "scores/waiting_entries.hpp"

namespace sapperon {

std::string waiting_file_name(const Highscores& scores) { return std::string(file_name_of(scores)) + ".WAITING"; }

void keep_waiting_entry(Platform& platform, Highscores& /*scores*/, const WaitingEntry& /*entry*/) {
    tell_player(platform, "Another game keeps the highscore file: your entry could not be saved");
}

void save_waiting_entries(Platform& /*platform*/, Highscores& /*scores*/) {}

void retry_waiting_entries(Platform& /*platform*/, Highscores& /*scores*/) {}

void finish_waiting_entries(Platform& /*platform*/, Highscores& /*scores*/) noexcept {}

}  // namespace sapperon

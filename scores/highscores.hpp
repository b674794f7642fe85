#pragma once
// What the highscores keep for the whole run: the table as last read, the name of
// the last player who entered one, and the file, held open from start-up.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/record_file.hpp"
#include "scores/highscore_record.hpp"

namespace sapperon {

// A new highscore that could not be saved yet (another game kept the file), for
// the block that starts at record `first`.
struct WaitingEntry {
    int first = 1;
    HighscoreRecord record;
    // Whether it waits in the waiting file too, where another game may save it.
    bool in_waiting_file = false;
    bool operator==(const WaitingEntry& other) const { return first == other.first && record == other.record; }
};

struct Highscores {
    // Whose tables: the game's own in "SAPPERON.HIG", which the start-up prepares,
    // or the modern rules' in "MODERN.HIG", prepared when a modern game first
    // needs them.  One code path keeps both.
    RuleSet rules = RuleSet::classic;
    // The file was opened and filled up with default records in this run.
    bool prepared = false;
    HighscoreTable table{};
    std::string player_name;
    std::unique_ptr<RecordFile> file;
    // The entries of this run that wait to be saved; most of them wait in the
    // waiting file as well (waiting_file_name), so that another run may save them.
    std::vector<WaitingEntry> waiting;
    // The last hold this run waited for could not be had in time: another game
    // keeps the file, and reading it need not wait again until a hold is had.
    bool file_busy = false;
    // True only while the start-up fills a file that held no whole record, so that
    // a disk-full failure then may remove what the run itself half wrote.
    bool file_was_new = false;
    // After a reported disk failure: the menu does not open the tables, the tables
    // screen returns at once and a won game makes no entry.  Nothing sets it back.
    bool disabled = false;
};

}  // namespace sapperon

#pragma once
// "SAPPERON.HIG": 48 records of 128 bytes, three blocks of 16 for EASY, MEDIUM, HARD.
#include <optional>
#include <string>
#include <string_view>

#include "game/settings.hpp"
#include "platform/platform.hpp"
#include "platform/record_file.hpp"
#include "scores/highscore_record.hpp"
#include "scores/highscores.hpp"

namespace sapperon {

inline constexpr const char* highscore_file_name = "SAPPERON.HIG";
inline constexpr const char* modern_highscore_file_name = "MODERN.HIG";
// The file of the tables.
const char* file_name_of(const Highscores& scores);
inline constexpr int highscore_record_count = 48;
// A level's block: fifteen shown places and the guard record, which always holds "9999".
inline constexpr int highscore_block_size = 16;
inline constexpr int highscore_places = 15;

// The first record of a fixed level's block: 1 for EASY, 17 for MEDIUM, 33 for HARD.
int first_record_of_block(Level level);

// The 128 bytes of a record: the four fields, then zero filler.
Record encode_highscore_record(const HighscoreRecord& record);
// The four fields from the first 47 bytes; the filler is never looked at.
HighscoreRecord decode_highscore_record(const Record& bytes);

// Closes the file if it is open, then opens it (scores.file_name), creating it
// empty when it is missing.
void open_highscore_file(Platform& platform, Highscores& scores);
// Closes the file if it is open.
void close_highscore_file(Highscores& scores);
// The start-up's disk check: opens the file, fills a new one with the default
// records, rewrites record 48, saves the entries that waited for the file, and
// leaves the file open.  A file shorter than 48 whole records gets empty places
// (as a new file's) for the records it lacks.  When another game keeps the file
// longer than the wait, a file that holds a whole record is used as it is, unheld
// and unchanged; an empty one fails with FileBusy.
void prepare_highscore_file(Platform& platform, Highscores& scores);
// The modern tables' file, prepared as the start-up prepares the game's own the
// first time the run needs it; nothing for the game's own tables.
void prepare_when_first_needed(Platform& platform, Highscores& scores);

// While it lives, the open highscore file (opened first when it is not) is held
// against the other games that share it (see RecordFile::hold): every change is
// read, changed and written under one exclusive hold.
class HighscoreFileHold {
public:
    // Fails with FileBusy when another game keeps the file longer than the wait.
    HighscoreFileHold(Platform& platform, Highscores& scores, FileHold kind);
    // Without waiting: holds() says whether the hold was had.
    struct AtOnce {};
    HighscoreFileHold(Platform& platform, Highscores& scores, FileHold kind, AtOnce);
    HighscoreFileHold(const HighscoreFileHold&) = delete;
    HighscoreFileHold& operator=(const HighscoreFileHold&) = delete;
    ~HighscoreFileHold();
    [[nodiscard]] bool holds() const { return held_; }

private:
    Highscores& scores_;
    bool held_ = true;
};

// The sixteen records of the block that starts at first in ascending order of
// their times; equal times keep their order, so a new record goes below the ones
// it ties with.
void sort_block(HighscoreTable& table, int first);
// Puts the record on place 15 of the block and sorts the block when its time is
// less than place 15's; whether it did.
bool place_in_block(HighscoreTable& table, int first, const HighscoreRecord& record);

// The shared hold under which the screens read the file: waited for as long as a
// save waits, or only tried while another game keeps the file (the last hold
// of this run that was waited for could not be had) or entries of this run wait.  Where
// it cannot be had, the file is read without it: the game that keeps it is stuck
// half way through a change that replaces the file whole (or writes its block in
// one write), so what is read is whole.
void hold_for_reading(std::optional<HighscoreFileHold>& hold, Platform& platform, Highscores& scores);

// Under an exclusive hold: when the file holds fewer than 48 whole records, the
// records it lacks (a cut-off last one included) are written as empty places,
// each with the date and time of its writing.  The last record written, if any.
std::optional<HighscoreRecord> fill_missing_records(Platform& platform, Highscores& scores);

struct HighscoreRead {
    HighscoreRecord record;
    bool whole = false;  // whether all 128 bytes lay within the file
};
// Record n (1 to 48); bytes beyond the end of the file read as zero.
HighscoreRead read_highscore_record(Platform& platform, Highscores& scores, int n);
// Writes record n with zero filler; writing past the end extends the file.
void write_highscore_record(Platform& platform, Highscores& scores, int n, const HighscoreRecord& record);
// Records 1 to 48 into entries 1 to 48 of the highscore table.
void load_highscore_table(Platform& platform, Highscores& scores);
// Writes the sixteen records of the block that starts at first (1, 17 or 33) from
// the highscore table, as one change of the file.
void save_level_block(Platform& platform, Highscores& scores, int first);

// The number at the start of a time field, as the comparisons of times use it.
float time_value(std::string_view time);
// Today's date as dd.mm.yyyy.
std::string date_text(Platform& platform);

}  // namespace sapperon

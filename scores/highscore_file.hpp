#pragma once
// "SAPPERON.HIG": 48 records of 128 bytes, three blocks of 16 for EASY, MEDIUM, HARD.
#include <string>

#include "scores/highscore_record.hpp"
#include "shell/program.hpp"

namespace sapperon {

inline constexpr const char* highscore_file_name = "SAPPERON.HIG";

void open_highscore_file(Program& program);
// The start-up's disk check: opens the file, fills a new one with the default
// records, rewrites record 48, and leaves the file open.
void prepare_highscore_file(Program& program);

}  // namespace sapperon

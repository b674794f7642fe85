#pragma once
// Everything the game keeps for the whole run, in one place.  Screens take a
// Program& and read and write it directly; tests build as many as they like.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/game_record.hpp"
#include "game/minefield.hpp"
#include "game/settings.hpp"
#include "platform/platform.hpp"
#include "platform/record_file.hpp"
#include "scores/highscore_record.hpp"

namespace sapperon {

struct Program {
    explicit Program(Platform& platform_) : platform(platform_) {}

    Platform& platform;

    // The board of the next game.
    GameSettings settings;

    // The game in progress.
    Minefield field;
    float areas_left = 0;  // safe cells still covered; 0 is a win
    float mines_left = 0;  // mine count less the flags set
    float start_time = 0;  // whole seconds since midnight when the game started
    float cursor_cell = 0;
    float cursor_row = 0;     // grid row of the cursor's square
    float cursor_column = 0;  // grid column of the cursor's square
    float row_offset = 0;     // where the board lies on the screen, in squares
    float column_offset = 0;
    std::int16_t cell_size = 20;
    float elapsed_time = 0;            // whole seconds of the running game, 0 to 9999
    float last_clock_second = 0;       // the clock second the play loop last saw
    bool mines_fixed_by_test = false;  // the mines of the game were not placed at random

    // The last game played (or the one in progress), kept for its replay.
    GameRecord last_game;

    // Menus.
    float menu_selection = 0;
    float highscores_disabled = 0;  // 1 after a reported disk failure

    // Highscores.
    HighscoreTable highscore_table{};
    std::string player_name;
    std::unique_ptr<RecordFile> highscore_file;
    // True only while the start-up fills a file that held no whole record, so that
    // a disk-full failure then may remove what the run itself half wrote.
    bool highscore_file_was_new = false;

    // The failure handler.
    std::optional<int> recorded_failure;
    bool failure_reported = false;
};

}  // namespace sapperon

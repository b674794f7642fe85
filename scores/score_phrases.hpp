#pragma once
// What the highscore screens say: each level's table read place by place, and the
// new highscore's prompt and name.
#include <array>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "scores/highscore_record.hpp"
#include "scores/highscores.hpp"

namespace sapperon {

// "1. 37 seconds, Tester, 05.03.2031, 12:00:37".
std::string table_place_phrase(int place, const HighscoreRecord& record);

// The entries the tables screen shows, kept as it draws them (only while someone
// listens), then read out table by table.
class TablesReading {
public:
    explicit TablesReading(Platform& platform) : platform_(platform) {}
    // Place 1 to 15 of table 0 (EASY), 1 (MEDIUM) or 2 (HARD).
    void add(int table, int place, const HighscoreRecord& record);
    // "HIGHSCORES LEVEL EASY, 2 entries", then the places.
    void say(const std::array<const char*, 3>& titles);

private:
    Platform& platform_;
    std::array<std::vector<std::string>, 3> places_;
};

// The congratulation and the prompt, with the name the field starts from.
void say_name_prompt(Platform& platform, const Highscores& scores);
// The name as the table keeps it.
void say_name(Platform& platform, const std::string& name);
// A message about the file beside the picture (Platform::tell), said as well.
void tell_player(Platform& platform, const std::string& message);

}  // namespace sapperon

#pragma once
// What the title screen and the main menu say for players who cannot see them.
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sapperon {

// A line of the title screen as it stands there.
void say_line(Platform& platform, std::string_view text, Urgency urgency = Urgency::polite);
// The version box and the credit bar.
void say_title_lines(Platform& platform);

// The selected entry: "GAME OPTIONS, 2 of 4".
std::string menu_entry_phrase(int selection);
// On arrival and for the status key: "MAIN MENU, START GAME, 1 of 4".
void say_menu(Platform& platform, int selection);
// After a move of the selection.
void say_menu_entry(Platform& platform, int selection);
// Enter on HIGHSCORES while the highscores are off.
void say_no_highscores(Platform& platform);
// END GAME: the program ends.
void say_game_ended(Platform& platform);

}  // namespace sapperon

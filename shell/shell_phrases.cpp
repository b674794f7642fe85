/*
 * Builds the phrases spoken on the title screen and in the main menu and hands them to the
 * platform. Each speaking function first asks whether the platform speaks, and otherwise does
 * nothing. Arriving at the menu and moving in it share one phrase builder, so an entry is named
 * alike both times.
 */
#include "shell/shell_phrases.hpp"

#include <array>

#include "game/phrase_text.hpp"
#include "platform/digits.hpp"
#include "shell/title_screen.hpp"

namespace sapperon {

namespace {

// Indexed by the zero-based menu selection, so the order must match the menu's: 3 gives "END GAME,
// 4 of 4". The index is not checked; callers must pass 0 to 3.
constexpr std::array<const char*, 4> entry_names = {"START GAME", "GAME OPTIONS", "HIGHSCORES", "END GAME"};

}  // namespace

void say_line(Platform& platform, std::string_view text, Urgency urgency) {
    if (platform.speaks()) platform.say(spoken_text(text), urgency);
}

void say_title_lines(Platform& platform) {
    if (!platform.speaks()) return;
    say_line(platform, version_text);
    // The credit bar reads as one sentence: the first line continues in the second.
    platform.say(std::string(credit_line_1) + " " + credit_line_2, Urgency::polite);
}

std::string menu_entry_phrase(int selection) {
    const int i = selection;
    return std::string(entry_names[static_cast<std::size_t>(i)]) + ", " + decimal(i + 1) + " of " +
           decimal(static_cast<std::int64_t>(entry_names.size()));
}

void say_menu(Platform& platform, int selection) {
    if (platform.speaks()) platform.say("MAIN MENU, " + menu_entry_phrase(selection), Urgency::polite);
}

void say_menu_entry(Platform& platform, int selection) {
    if (platform.speaks()) platform.say(menu_entry_phrase(selection), Urgency::polite);
}

void say_no_highscores(Platform& platform) {
    if (platform.speaks()) platform.say("NO HIGHSCORES SHOWN", Urgency::polite);
}

void say_game_ended(Platform& platform) {
    if (platform.speaks()) platform.say("The game has ended.", Urgency::polite);
}

}  // namespace sapperon

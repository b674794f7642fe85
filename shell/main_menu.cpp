/*
 * Runs the main menu: one function prepares the screen and banner, the other draws the entries and
 * loops on keys until one of them gives a choice. The second neither clears the screen nor draws
 * the banner, so it counts on finding them there. The selected entry is kept in Program and drives
 * the cursor, the tap grid and the spoken text alike.
 */
#include "shell/main_menu.hpp"

#include <array>
#include <cstdint>

#include "game/minefield.hpp"
#include "gfx/drawing.hpp"
#include "gfx/menu_cursor.hpp"
#include "platform/keys.hpp"
#include "platform/platform.hpp"
#include "shell/shell_phrases.hpp"

namespace sapperon {

namespace {

struct MenuEntry {
    const char* text;
    float row;
};

// The position here is the number the switch in main_menu_list_entry tests, so a new or moved
// entry needs its case changed too.
constexpr std::array<MenuEntry, 4> menu_entries = {{
    {"START GAME", 24},
    {"GAME OPTIONS", 30},
    {"HIGHSCORES", 36},
    {"END GAME", 42},
}};
constexpr float menu_text_column = 34;

// The square buttons left of the entries, the first from y = 176 to 196.
constexpr MenuCursor menu_cursor{static_cast<int>(menu_entries.size()), 176};

// The way out of the program: through the 640x350 mode back to the text mode.
MenuChoice end_game(Program& program) {
    program.platform.set_mode(VideoMode::graphics_350);
    program.platform.set_mode(VideoMode::text);
    // Moving the file out first means a close that fails is not tried again when the run ends.
    if (auto file = std::move(program.modern_highscores.file)) file->close();
    if (auto file = std::move(program.highscores.file)) file->close();
    say_game_ended(program.platform);
    return MenuChoice::end_game;
}

}  // namespace

void main_menu_full_entry(Program& program) {
    clear_minefield(program.game.board.field);
    Framebuffer& screen = program.platform.graphics();
    screen.clear(0);
    draw_title_banner(screen, "SAPPERON", 1.2f, 2.0f);
}

MenuChoice main_menu_list_entry(Program& program) {
    update_board_layout(program.game.board, program.game.settings);
    Framebuffer& screen = program.platform.graphics();
    for (const MenuEntry& entry : menu_entries)
        draw_shaded_text(screen, entry.text, entry.row, menu_text_column, cyan_text);
    // The options screen uses the same field for its rows, so its last value has no meaning here.
    program.menu_selection = 0;
    say_menu(program.platform, program.menu_selection);

    for (;;) {
        menu_cursor.draw(screen, program.menu_selection);
        program.platform.show_tap_grid(menu_cursor.tap_grid(program.menu_selection));

        const std::string key = wait_for_key(program.platform);
        if (menu_cursor.move(key, program.menu_selection)) {
            say_menu_entry(program.platform, program.menu_selection);
        } else if (key == keys::enter) {
            switch (program.menu_selection) {
                case 0: return MenuChoice::start_game;
                case 1: return MenuChoice::options;
                case 2:
                    // Disabled highscores do not leave the menu: the player is told and the loop
                    // waits for the next key.
                    if (!program.highscores.disabled) return MenuChoice::highscores;
                    say_no_highscores(program.platform);
                    break;
                case 3: return end_game(program);
                default: break;
            }
        } else if (keys::is_status_key(key)) {
            say_menu(program.platform, program.menu_selection);
        }
    }
}

}  // namespace sapperon

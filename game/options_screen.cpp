/*
 * Runs the options menu: it draws the five rows, then loops over reading a key, changing the
 * selected value, redrawing what the step touched and speaking the result. Changes go straight
 * into the caller's settings, so there is nothing to confirm or cancel on leaving. The rules for
 * how level, size and mines affect each other are applied by the settings functions; the code here
 * only picks which to call and what to redraw.
 */
#include "game/options_screen.hpp"

#include <cstdint>
#include <string>

#include "game/options_phrases.hpp"
#include "game/settings.hpp"
#include "gfx/drawing.hpp"
#include "gfx/menu_cursor.hpp"
#include "gfx/number_text.hpp"
#include "platform/keys.hpp"
#include "platform/platform.hpp"

namespace sapperon {

namespace {

// The values serve as menu_selection and as the row given to the marker and the phrases, so they
// must follow the order of the labels on the screen, from LEVEL at the top to MAIN MENU.
enum OptionsRow { level_row = 0, width_row = 1, height_row = 2, mines_row = 3, main_menu_row = 4 };

// The marker squares left of the five rows, the first from y = 152 to 172.
constexpr MenuCursor options_cursor{5, 152};

void draw_label(Framebuffer& screen, const char* text, float row) {
    draw_shaded_text(screen, text, row, 34, cyan_text);
}
void draw_value(Framebuffer& screen, const std::string& text, float row, float column) {
    draw_shaded_text(screen, text, row, column, grey_text);
}

// Each number is followed by a blank that wipes out the last digit of a longer one.
void draw_level_name(Framebuffer& screen, const GameSettings& settings) {
    draw_value(screen, level_name(settings.level), 21, 41);
}
void draw_width(Framebuffer& screen, const GameSettings& settings) {
    draw_value(screen, number_text(settings.width) + " ", 27, 40);
}
void draw_height(Framebuffer& screen, const GameSettings& settings) {
    draw_value(screen, number_text(settings.height) + " ", 33, 41);
}
void draw_mines(Framebuffer& screen, const GameSettings& settings) {
    draw_value(screen, number_text(settings.mines) + " ", 39, 40);
}

// Everything below the title banner to black.
void blank_below_banner(Framebuffer& screen) { draw_bevel_frame(screen, 0, 100, 639, 479, all_black); }

// One step of the selected row's value, and what is drawn again after it.
void change_value(Framebuffer& screen, GameSettings& settings, int row, bool raise) {
    // Kept so that the width and height rows can tell whether their step changed the mine count as
    // well.
    const int mines_before = settings.mines;
    switch (row) {
        case level_row:
            if (raise) {
                raise_level(settings);
                // After a raise the name is drawn again only for medium and hard, after a lowering
                // for whatever is not custom. The three numbers below are redrawn either way,
                // since a level can bring its own size and mines.
                if (settings.level == Level::medium || settings.level == Level::hard) draw_level_name(screen, settings);
            } else {
                lower_level(settings);
                if (settings.level != Level::custom) draw_level_name(screen, settings);
            }
            draw_width(screen, settings);
            draw_height(screen, settings);
            draw_mines(screen, settings);
            break;
        case width_row:
            if (raise) {
                raise_width(settings);
            } else {
                lower_width(settings);
            }
            draw_width(screen, settings);
            // A narrower board can change the mine count along with the width; only then does the
            // number on the MINES row need drawing again.
            if (!raise && settings.mines != mines_before) draw_mines(screen, settings);
            draw_level_name(screen, settings);
            break;
        case height_row:
            if (raise) {
                raise_height(settings);
            } else {
                lower_height(settings);
            }
            draw_height(screen, settings);
            if (!raise && settings.mines != mines_before) draw_mines(screen, settings);
            draw_level_name(screen, settings);
            break;
        case mines_row:
            if (raise) {
                raise_mines(settings);
            } else {
                lower_mines(settings);
            }
            draw_mines(screen, settings);
            draw_level_name(screen, settings);
            break;
        // Left and Right on the MAIN MENU row end up here and change nothing.
        default: break;
    }
}

}  // namespace

void run_options_screen(Platform& platform, GameSettings& settings, int& menu_selection) {
    Framebuffer& screen = platform.graphics();

    blank_below_banner(screen);
    draw_label(screen, "LEVEL:", 21);
    draw_label(screen, "WIDTH:", 27);
    draw_label(screen, "HEIGHT:", 33);
    draw_label(screen, "MINES:", 39);
    draw_label(screen, "MAIN MENU", 45);
    draw_level_name(screen, settings);
    draw_width(screen, settings);
    draw_height(screen, settings);
    draw_mines(screen, settings);
    menu_selection = level_row;
    say_options(platform, settings, menu_selection);

    for (;;) {
        // The row as it stood before the key: move() may alter menu_selection, while the steps
        // below act on the row that was marked when the key was pressed.
        const int selected = menu_selection;
        options_cursor.draw(screen, selected);
        platform.show_tap_grid(options_cursor.tap_grid(selected));

        const std::string key = wait_for_key(platform);
        // A full copy, because one step can change several values and say_options_change finds
        // them by comparing old with new.
        const GameSettings before = settings;
        // The marker gets each key first; a key it accepts as a move is not tested against the
        // branches below.
        if (options_cursor.move(key, menu_selection)) {
            say_options_row(platform, settings, menu_selection);
        } else if (key == keys::right) {
            change_value(screen, settings, selected, true);
            say_options_change(platform, settings, selected, before);
        } else if (key == keys::left) {
            change_value(screen, settings, selected, false);
            say_options_change(platform, settings, selected, before);
        } else if (keys::is_status_key(key)) {
            say_options(platform, settings, menu_selection);
        } else if ((key == keys::enter && selected == main_menu_row) || key == keys::esc) {
            // Esc leaves from whichever row is selected, Enter only from MAIN MENU; on another row
            // Enter just starts the loop again. menu_selection keeps the row it had on leaving, so
            // the caller must set it if its own menu needs another.
            break;
        }
    }

    // Clears from y = 100 down, so the title banner stays for the screen that follows.
    blank_below_banner(screen);
}

}  // namespace sapperon

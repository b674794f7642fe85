#include "shell/main_menu.hpp"

#include <array>
#include <cstdint>

#include "game/minefield.hpp"
#include "gfx/drawing.hpp"
#include "platform/keys.hpp"
#include "shell/shell_phrases.hpp"

namespace sapperon {

namespace {

struct MenuEntry {
    const char* text;
    float row;
};

constexpr std::array<MenuEntry, 4> menu_entries = {{
    {"START GAME", 24},
    {"GAME OPTIONS", 30},
    {"HIGHSCORES", 36},
    {"END GAME", 42},
}};
constexpr float menu_text_column = 34;

// The square button left of entry i, raised grey or, when selected, red.
void draw_menu_button(Framebuffer& screen, int i, bool selected) {
    const auto y1 = static_cast<std::int16_t>(176 + 48 * i);
    const auto y2 = static_cast<std::int16_t>(196 + 48 * i);
    if (selected) {
        draw_bevel_frame(screen, 230, y1, 250, y2, 4, 12, 8);
    } else {
        draw_bevel_frame(screen, 230, y1, 250, y2, 7, 15, 8);
    }
}

std::string wait_for_key(Platform& platform) {
    std::string key;
    do {
        key = platform.poll_key();
    } while (key.empty());
    return key;
}

// The way out of the program: through the 640x350 mode back to the text mode.
MenuChoice end_game(Program& program) {
    program.platform.set_mode(VideoMode::graphics_350);
    program.platform.set_mode(VideoMode::text);
    if (auto file = std::move(program.highscores.file)) file->close();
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
        draw_shaded_text(screen, entry.text, entry.row, menu_text_column, 15, 11, 3);
    program.menu_selection = 0;
    say_menu(program);

    for (;;) {
        for (int i = 0; i < 4; ++i)
            if (i != program.menu_selection) draw_menu_button(screen, i, false);
        draw_menu_button(screen, program.menu_selection, true);

        const std::string key = wait_for_key(program.platform);
        if (key == keys::up) {
            if (program.menu_selection > 0) {
                program.menu_selection -= 1;
            } else {
                program.menu_selection = 3;
            }
            say_menu_entry(program);
        } else if (key == keys::down) {
            if (program.menu_selection < 3) {
                program.menu_selection += 1;
            } else {
                program.menu_selection = 0;
            }
            say_menu_entry(program);
        } else if (key == keys::enter) {
            switch (program.menu_selection) {
                case 0: return MenuChoice::start_game;
                case 1: return MenuChoice::options;
                case 2:
                    if (!program.highscores.disabled) return MenuChoice::highscores;
                    say_no_highscores(program);
                    break;
                case 3: return end_game(program);
                default: break;
            }
        } else if (keys::is_status_key(key)) {
            say_menu(program);
        }
    }
}

}  // namespace sapperon

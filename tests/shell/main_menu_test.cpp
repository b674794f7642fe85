/*
 * Runs the main menu on a fake platform whose keys are queued beforehand. The full entry clears
 * the board and the screen; the list entry then polls keys until an entry is chosen and returns
 * that choice. When the queue is empty the next poll throws OutOfKeys, which is how a test stops a
 * menu that would otherwise go on waiting, and the state left behind is then checked.
 */
#include "shell/main_menu.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/board_drawing.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "shell/run_program.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace sapperon::testing {
namespace {

using MainMenu = ShellTest;

// The fill colour of entry i's button.
int button_fill(const Framebuffer& screen, int i) { return screen.at(240, 186 + 48 * i); }

struct SelectionCase {
    std::vector<std::string> keys;
    float selection;
};

// The selection runs from 0 to 3 and wraps at both ends: five ups from 0 go 3, 2, 1, 0, 3.
TEST_F(MainMenu, ArrowsMoveTheSelectionAroundAndOtherKeysAreIgnored) {
    const SelectionCase cases[] = {
        {{}, 0},
        {{keys::up}, 3},
        {{keys::down}, 1},
        {{keys::down, keys::down, keys::down}, 3},
        {{keys::down, keys::down, keys::down, keys::down}, 0},
        {{keys::up, keys::up, keys::up, keys::up, keys::up}, 3},
        {{keys::down, keys::left, keys::right, keys::esc, "a", "7", " ", keys::home, keys::function_key(1)}, 1},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.keys.size());
        ShellPlatform platform;
        Program program(platform);
        // A leftover selection of 2 shows that entering the menu starts again at 0, as the case
        // without keys expects.
        program.menu_selection = 2;
        for (const std::string& key : c.keys) platform.press(key);
        EXPECT_THROW(main_menu_list_entry(program), OutOfKeys);
        EXPECT_EQ(program.menu_selection, c.selection);
    }
}

// END GAME, the fourth entry, has its own test below because it also changes the video mode and
// closes a file.
TEST_F(MainMenu, EnterLeavesByTheSelectedEntry) {
    const struct {
        int downs;
        MenuChoice next;
    } cases[] = {{0, MenuChoice::start_game}, {1, MenuChoice::options}, {2, MenuChoice::highscores}};
    for (const auto& c : cases) {
        ShellPlatform platform;
        Program program(platform);
        platform.press(keys::down, c.downs);
        platform.press(keys::enter);
        EXPECT_EQ(main_menu_list_entry(program), c.next);
    }
}

// Nothing on the menu changes with time: after its first poll the game never
// looks at the clock, so a real backend's polls wait for a key with no timeout.
TEST_F(MainMenu, PollsWithoutLookingAtTheClock) {
    (void)platform.local_time();  // the screen before watched the clock
    // An empty key stands for a poll that finds nothing.
    platform.press("", 4);
    platform.press(keys::down);
    platform.press("", 2);
    EXPECT_THROW(main_menu_list_entry(program), OutOfKeys);
    // One value for each poll: four empty ones, the arrow, two empty ones and the poll that runs
    // out make eight. Only the first is true, because of the local_time() call made before the
    // menu.
    const std::vector<bool> watched = {true, false, false, false, false, false, false, false};
    EXPECT_EQ(platform.clock_watched, watched);
}

TEST_F(MainMenu, HighscoresDoNothingWhileDisabled) {
    program.highscores.disabled = true;
    platform.press(keys::down, 2);
    // Neither Enter may leave the menu: both are used up, the selection stays at 2 and the loop
    // goes on until the keys run out.
    platform.press(keys::enter);
    platform.press(keys::enter);
    EXPECT_THROW(main_menu_list_entry(program), OutOfKeys);
    EXPECT_EQ(program.menu_selection, 2);
}

TEST_F(MainMenu, EndGameLeavesThroughTheTextModeAndClosesTheFile) {
    // Notes each mode change in order and then passes it on, so that mode() stays right.
    struct ModeWatcher : ShellPlatform {
        std::vector<VideoMode> modes;
        void set_mode(VideoMode mode) override {
            modes.push_back(mode);
            Platform::set_mode(mode);
        }
    } platform;
    Program program(platform);
    program.highscores.file = platform.file_system.open(highscore_file_name);
    platform.file_system.fail_next("close", 70);  // shows that the file was closed
    platform.press(keys::up);
    platform.press(keys::enter);

    // The planned close failure gets out of the menu, which proves that the file was closed. By
    // then both mode changes are done, and the file pointer is null in spite of the failure.
    EXPECT_THROW(main_menu_list_entry(program), Failure);
    EXPECT_EQ(platform.modes, (std::vector<VideoMode>{VideoMode::graphics_350, VideoMode::text}));
    EXPECT_EQ(program.highscores.file, nullptr);

    // Without a file to close it simply ends.
    platform.press(keys::up);
    platform.press(keys::enter);
    EXPECT_EQ(main_menu_list_entry(program), MenuChoice::end_game);
    EXPECT_EQ(platform.mode(), VideoMode::text);
}

// The expected values follow from the settings. Areas left are the squares without mines: 9 x 9 -
// 10 = 71 and 30 x 16 - 99 = 381. The column offsets fit (30 - width) / 2, giving 10.5 and 0, and
// the row offsets fit (21 - height) / 2, giving 6 and 2.5.
TEST_F(MainMenu, ListEntryDerivesTheBoardLayoutFromTheSettings) {
    const struct {
        GameSettings settings;
        float row_offset, column_offset, areas_left;
    } cases[] = {
        {{9, 9, 10, Level::easy}, 6, 10.5f, 71},
        {{30, 16, 99, Level::hard}, 2.5f, 0, 381},
    };
    for (const auto& c : cases) {
        program.game.settings = c.settings;
        EXPECT_THROW(main_menu_list_entry(program), OutOfKeys);
        EXPECT_EQ(row_offset(program.game.board), c.row_offset);
        EXPECT_EQ(column_offset(program.game.board), c.column_offset);
        EXPECT_EQ(program.game.board.areas_left, c.areas_left);
    }
}

// Slot 0 of content keeps its 4 while slot 1 goes from 9 to 0, so the clearing must leave slot 0
// alone. The screen is first filled with colour 5, so a pixel of 0 can only come from the
// clearing.
TEST_F(MainMenu, FullEntryClearsTheBoardAndTheScreen) {
    program.game.board.field.content[0] = 4;
    program.game.board.field.content[1] = 9;
    program.game.board.field.uncovered[650] = 1;
    program.game.board.field.mark[325] = 2;
    platform.graphics().fill_box(0, 0, 639, 479, 5);

    // No key is queued, so this entry must return without polling.
    main_menu_full_entry(program);
    EXPECT_EQ(program.game.board.field.content[0], 4);
    EXPECT_EQ(program.game.board.field.content[1], 0);
    EXPECT_EQ(program.game.board.field.uncovered[650], 0);
    EXPECT_EQ(program.game.board.field.mark[325], 0);
    EXPECT_EQ(platform.graphics().at(639, 479), 0);
    EXPECT_EQ(platform.graphics().at(0, 100), 0);
}

TEST_F(MainMenu, EachEntryCanBeTappedAroundItsButton) {
    platform.press(keys::down);
    platform.press(keys::up, 2);
    EXPECT_THROW(main_menu_list_entry(program), OutOfKeys);
    // The cursor rows are the selections at the four polls: 0 at the start, 1 after down, 0 after
    // up, and 3 after the second up wraps. The markers begin at y 176 and lie 48 pixels apart.
    expect_menu_tap_grid(platform, 4, 176, {0, 1, 0, 3});
}

// The screens that come after the menu give no taps of their own: nothing taps on.
TEST_F(MainMenu, TheHighscoreTablesTakeNoTaps) {
    platform.press(keys::down, 2);
    platform.press(keys::enter);
    ASSERT_EQ(run_screen(program, Screen::main_menu_list), Screen::highscore_tables);
    EXPECT_EQ(platform.tap_grid.rows, 4);
    EXPECT_THROW(run_screen(program, Screen::highscore_tables), OutOfKeys);
    // An empty grid at the last poll shows that the menu's four rows were taken back before the
    // tables waited for a key.
    EXPECT_EQ(platform.tap_grid_at_poll.back(), TapGrid{});
}

TEST_F(MainMenu, DrawsTheBannerTheEntriesAndTheSelectedButton) {
    main_menu_full_entry(program);
    platform.press(keys::down);
    // The action runs inside the poll after the down key, so it sees the menu while entry 1 is
    // selected.
    platform.queue_action("look", [&] {
        const Framebuffer& screen = platform.graphics();
        EXPECT_EQ(graphics_text(screen, 24, 34, 10), "START GAME");
        EXPECT_EQ(graphics_text(screen, 30, 34, 12), "GAME OPTIONS");
        EXPECT_EQ(graphics_text(screen, 36, 34, 10), "HIGHSCORES");
        EXPECT_EQ(graphics_text(screen, 42, 34, 8), "END GAME");
        EXPECT_EQ(button_fill(screen, 0), 7);
        EXPECT_EQ(button_fill(screen, 1), 4);
        EXPECT_EQ(button_fill(screen, 2), 7);
        EXPECT_EQ(button_fill(screen, 3), 7);
        // Entry 1's marker begins at 176 + 48 = 224, and its dark edge is checked 20 pixels lower,
        // at 244. The same light edge on the unselected entry 0, at 176, has colour 15 instead of
        // 12.
        EXPECT_EQ(screen.at(230, 224), 12);  // the selected button's light edge
        EXPECT_EQ(screen.at(250, 244), 8);   // and its dark one
        EXPECT_EQ(screen.at(230, 176), 15);
        // The banner is somewhere in its band.
        bool banner = false;
        for (int y = 16; y < 80 && !banner; ++y)
            for (int x = 0; x < 640 && !banner; ++x) banner = screen.at(x, y) != 0;
        EXPECT_TRUE(banner);
    });
    EXPECT_THROW(main_menu_list_entry(program), OutOfKeys);
}

}  // namespace
}  // namespace sapperon::testing

/*
 * Drives run_options_screen with queued keys on the fake platform and checks the settings, the
 * selected row, the tap grid and the pixels it leaves. A run returns on Esc, or on Enter at MAIN
 * MENU; without these it goes on polling until the empty queue throws OutOfKeys, which is how the
 * other runs are stopped. Settings and selection are changed in place, so they can still be
 * checked after the throw. Where the screen must be seen or altered between two keys, queue_action
 * places a callback in the same queue.
 */
#include "game/options_screen.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace sapperon::testing {
namespace {

using OptionsScreen = ShellTest;

const GameSettings easy{9, 9, 10, Level::easy};
const GameSettings hard{30, 16, 99, Level::hard};
const GameSettings custom{10, 9, 10, Level::custom};

// The keys are played from the LEVEL row, where each run begins, and result is what the settings
// hold when they run out.
struct SettingsCase {
    const char* what;
    GameSettings start;
    std::vector<std::string> keys;
    GameSettings result;
};

TEST_F(OptionsScreen, ArrowsChangeTheSelectedRowsValue) {
    using namespace keys;
    // The level follows the numbers: a changed value makes it custom, and a return to 9, 9, 10
    // makes it easy again. On the LEVEL row, right stays at hard, and left from custom gives hard.
    // The mines come down with the board, in line with a cap of a quarter of the cells: in
    // "narrowest" five steps take the width from 9 to 4, the sixth changes nothing, and 4 * 9 = 36
    // cells leave 9 of the 10 mines.
    const SettingsCase cases[] = {
        {"wider", easy, {down, right}, {10, 9, 10, Level::custom}},
        {"wider and back", easy, {down, right, left}, easy},
        {"narrowest", easy, {down, left, left, left, left, left, left}, {4, 9, 9, Level::custom}},
        {"widest", hard, {down, right}, hard},
        {"taller", easy, {down, down, right}, {9, 10, 10, Level::custom}},
        {"lowest", {4, 5, 5, Level::custom}, {down, down, left, left}, {4, 4, 4, Level::custom}},
        {"more mines", easy, {down, down, down, right}, {9, 9, 11, Level::custom}},
        {"more and fewer", easy, {down, down, down, right, left}, easy},
        {"one mine at least", {4, 4, 1, Level::custom}, {up, up, left}, {4, 4, 1, Level::custom}},
        {"medium", easy, {right}, {16, 16, 40, Level::medium}},
        {"hard", easy, {right, right, right}, hard},
        {"custom stays", custom, {right}, custom},
        {"custom to hard", custom, {left}, hard},
        {"easy again", easy, {left}, easy},
        {"main menu row", easy, {up, right, left}, easy},
        {"down wraps to level", easy, {down, down, down, down, down, right}, {16, 16, 40, Level::medium}},
        {"enter does nothing", easy, {enter, down, enter, down, enter, down, enter, right}, {9, 9, 11, Level::custom}},
        {"unknown keys", easy, {"a", " ", home, tab, right}, {16, 16, 40, Level::medium}},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // New objects for each case hide the fixture's, so no key, setting or selection carries
        // over from the case before.
        ShellPlatform platform;
        Program program(platform);
        program.game.settings = c.start;
        for (const std::string& key : c.keys) platform.press(key);
        EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection), OutOfKeys);
        EXPECT_EQ(program.game.settings.width, c.result.width);
        EXPECT_EQ(program.game.settings.height, c.result.height);
        EXPECT_EQ(program.game.settings.mines, c.result.mines);
        EXPECT_EQ(program.game.settings.level, c.result.level);
    }
}

TEST_F(OptionsScreen, UpAndDownWrapAroundTheFiveRows) {
    platform.press(keys::up);
    EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection), OutOfKeys);
    EXPECT_EQ(program.menu_selection, 4);
    // Six steps down from row 0 end on row 1 (6 mod 5). Had the second run kept row 4, they would
    // end on row 0, so this also proves the restart.
    platform.press(keys::down, 6);
    EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection),
                 OutOfKeys);  // starts again on LEVEL
    EXPECT_EQ(program.menu_selection, 1);
}

TEST_F(OptionsScreen, EachRowCanBeTappedAroundItsMarker) {
    platform.press(keys::up);
    platform.press(keys::right);  // a changed value keeps the row
    platform.press(keys::down, 2);
    EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection), OutOfKeys);
    // Four keys give five selections, because the poll that finds the queue empty is recorded too:
    // the start on 0, up to 4, right staying on 4, then down to 0 and 1.
    expect_menu_tap_grid(platform, 5, 152, {0, 4, 4, 0, 1});
}

TEST_F(OptionsScreen, EscLeavesFromEveryRowAndEnterOnlyFromMainMenu) {
    for (int row = 0; row < 5; ++row) {
        // Each run starts on row 0, so this many steps reach the row; for row 0 nothing is queued.
        platform.press(keys::down, row);
        platform.press(keys::esc);
        EXPECT_NO_THROW(run_options_screen(platform, program.game.settings, program.menu_selection));
    }
    platform.press(keys::up);
    platform.press(keys::enter);
    EXPECT_NO_THROW(run_options_screen(platform, program.game.settings, program.menu_selection));
    // An empty queue shows that each run used up its own keys and left none for the next.
    EXPECT_TRUE(platform.keys.empty());
}

TEST_F(OptionsScreen, DrawsLabelsValuesAndMarkers) {
    program.game.settings = {30, 21, 157, Level::custom};
    platform.press(keys::down);
    // Runs at the second poll, when the move to the WIDTH row has already been drawn.
    platform.queue_action("look", [&] {
        const Framebuffer& screen = platform.graphics();
        EXPECT_EQ(graphics_text(screen, 21, 34, 13), "LEVEL: CUSTOM");
        EXPECT_EQ(graphics_text(screen, 27, 34, 10), "WIDTH: 30 ");
        EXPECT_EQ(graphics_text(screen, 33, 34, 11), "HEIGHT: 21 ");
        EXPECT_EQ(graphics_text(screen, 39, 34, 11), "MINES: 157 ");
        EXPECT_EQ(graphics_text(screen, 45, 34, 9), "MAIN MENU");
        // Text cells count from 1 and are 8 pixels wide and high, so column 34, row 21 starts at
        // pixel (264, 160).
        EXPECT_EQ(screen.at(8 * 34 - 8, 8 * 21 - 8), 15);          // "L": white top
        EXPECT_EQ(screen.at(8 * 34 - 8 + 2, 8 * 21 - 8 + 2), 11);  // "L": light cyan middle
        EXPECT_EQ(screen.at(8 * 34 - 8 + 2, 8 * 21 - 8 + 6), 3);   // cyan bottom
        EXPECT_EQ(screen.at(8 * 41 - 8 + 2, 8 * 27 - 8 + 6), 8);   // "3": dark grey bottom
        for (int i = 0; i < 5; ++i) EXPECT_EQ(screen.at(240, 162 + 48 * i), i == 1 ? 4 : 7) << i;
        // Opposite corners of the selected marker: row 1 has its top at 152 + 48 = 200 and its
        // bottom 20 lower.
        EXPECT_EQ(screen.at(230, 200), 12);
        EXPECT_EQ(screen.at(250, 220), 8);
    });
    EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection), OutOfKeys);
}

TEST_F(OptionsScreen, ShorterNumbersWipeOutLongerOnes) {
    platform.press(keys::down);
    platform.press(keys::right);
    // Sits between right and left in the queue, so it sees the screen while the width is 10.
    platform.queue_action("ten", [&] {
        EXPECT_EQ(graphics_text(platform.graphics(), 27, 40, 4), " 10 ");
        EXPECT_EQ(graphics_text(platform.graphics(), 21, 41, 6), "CUSTOM");
    });
    platform.press(keys::left);
    EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection), OutOfKeys);
    // The second blank covers the 0 of the former 10, as the two after EASY cover the end of
    // CUSTOM.
    EXPECT_EQ(graphics_text(platform.graphics(), 27, 40, 4), " 9  ");
    EXPECT_EQ(graphics_text(platform.graphics(), 21, 41, 6), "EASY  ");
}

TEST_F(OptionsScreen, LeavingBlanksBelowTheBannerOnly) {
    Framebuffer& screen = platform.graphics();
    // A colour laid over the whole screen beforehand tells pixels that were blanked from pixels
    // that were left alone.
    screen.fill_box(0, 0, 639, 479, 6);
    platform.press(keys::esc);
    EXPECT_NO_THROW(run_options_screen(platform, program.game.settings, program.menu_selection));
    EXPECT_EQ(screen.at(0, 99), 6);
    EXPECT_EQ(screen.at(639, 99), 6);
    for (int x : {0, 240, 300, 639})
        for (int y : {100, 162, 168, 250, 479}) EXPECT_EQ(screen.at(x, y), 0) << x << "," << y;
}

// Which values a key draws again: each is scribbled over first, and a value still
// scribbled over afterwards was not drawn.
struct RedrawCase {
    const char* what;
    GameSettings start;
    int row;
    std::string key;
    // True where the value must be drawn again, even if it comes out the same.
    bool name, width, height, mines;
};

TEST_F(OptionsScreen, EachKeyDrawsAgainWhatItsRowAsks) {
    using namespace keys;
    // 20 is the most that 81 cells allow under a quarter, so one column less (72 cells, 18 mines)
    // must change the mines and draw them again, while easy's 10 mines still fit.
    const GameSettings many_mines{9, 9, 20, Level::custom};
    const RedrawCase cases[] = {
        {"level up to medium", easy, 0, right, true, true, true, true},
        {"level up at hard", hard, 0, right, true, true, true, true},
        {"level up while custom", custom, 0, right, false, true, true, true},
        {"level down at easy", easy, 0, left, true, true, true, true},
        {"level down from custom", custom, 0, left, true, true, true, true},
        {"wider", easy, 1, right, true, true, false, false},
        {"wider at the limit", hard, 1, right, true, true, false, false},
        {"narrower", easy, 1, left, true, true, false, false},
        {"narrower, fewer mines", many_mines, 1, left, true, true, false, true},
        {"narrower at the limit", {4, 4, 4, Level::custom}, 1, left, true, true, false, false},
        {"taller", many_mines, 2, right, true, false, true, false},
        {"lower", easy, 2, left, true, false, true, false},
        {"lower, fewer mines", many_mines, 2, left, true, false, true, true},
        {"more mines", easy, 3, right, true, false, false, true},
        {"fewer mines", easy, 3, left, true, false, false, true},
        {"main menu", easy, 4, right, false, false, false, false},
        {"down", easy, 0, down, false, false, false, false},
        {"enter", easy, 0, enter, false, false, false, false},
    };
    struct Spot {
        int x, y;
    };
    // A pixel in the first cell of each value: name, width, height, mines.
    const Spot spots[] = {
        {8 * 41 - 4, 8 * 21 - 4}, {8 * 40 - 4, 8 * 27 - 4}, {8 * 41 - 4, 8 * 33 - 4}, {8 * 40 - 4, 8 * 39 - 4}};
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellPlatform platform;
        Program program(platform);
        program.game.settings = c.start;
        Framebuffer& screen = platform.graphics();
        platform.press(keys::down, c.row);
        // Queued after the moves and before the key under test, so what the moves draw cannot wipe
        // out the scribbles.
        platform.queue_action("scribble", [&] {
            for (const Spot& spot : spots) screen.plot(spot.x, spot.y, 13);
        });
        platform.press(c.key);
        EXPECT_THROW(run_options_screen(platform, program.game.settings, program.menu_selection), OutOfKeys);
        const bool expected[] = {c.name, c.width, c.height, c.mines};
        // Spots and expected share one order: name, width, height, mines. A pixel that is no
        // longer 13 was drawn over.
        for (int v = 0; v < 4; ++v) EXPECT_EQ(screen.at(spots[v].x, spots[v].y) != 13, expected[v]) << "value " << v;
    }
}

}  // namespace
}  // namespace sapperon::testing

#pragma once
// A program on the fake platform, with a few extras for the shell's tests: actions
// that run when a poll reaches them (to change the screen between two keys, or to
// fail), and reading text back from both screens.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/headless/screen_reading.hpp"
#include "shell/program.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon::testing {

class ShellPlatform : public FakePlatform {
public:
    // A queued key of the form "@name" runs actions[name] instead of being
    // delivered; the poll then finds no key.
    std::map<std::string, std::function<void()>> actions;

    void queue_action(const std::string& name, std::function<void()> action) {
        actions[name] = std::move(action);
        keys.push_back("@" + name);
    }

    std::string poll_key() override {
        std::string key = FakePlatform::poll_key();
        if (key.size() > 1 && key[0] == '@') {
            actions.at(key.substr(1))();
            return "";
        }
        return key;
    }
};

// The characters of a text-screen row.
inline std::string text_row(const TextScreen& screen, int row, int column, int length) {
    std::string text;
    for (int k = 0; k < length; ++k) text += static_cast<char>(screen.cell(row, column + k).code);
    return text;
}

// The characters drawn in the 8x8 cells of the graphics screen from a text cell
// (whole row and column), read back by their lit pixels; "?" for no glyph.
inline std::string graphics_text(const Framebuffer& screen, int row, int column, int length) {
    return headless::read_graphics_screen(screen, row, column, length);
}

// A menu's tap grid: one band across the screen for each row, holding the row's
// whole marker (red for the selected one, grey for the others), with the selection
// at every poll as the cursor.
inline void expect_menu_tap_grid(FakePlatform& platform, int rows, int first_marker_top,
                                 const std::vector<int>& selections) {
    std::vector<int> cursors;
    for (const TapGrid& grid : platform.tap_grid_at_poll) cursors.push_back(grid.cursor_row);
    EXPECT_EQ(cursors, selections);
    const TapGrid& grid = platform.tap_grid;
    EXPECT_EQ(std::tuple(grid.left, grid.cell_width, grid.columns, grid.rows, grid.long_press_marks),
              std::tuple(0, 640, 1, rows, false));
    for (int i = 0; i < rows; ++i) {
        const int marker_top = first_marker_top + 48 * i;
        EXPECT_LE(grid.top + i * grid.cell_height, marker_top) << "row " << i;
        EXPECT_GE(grid.top + (i + 1) * grid.cell_height - 1, marker_top + 20) << "row " << i;
        EXPECT_EQ(platform.graphics().at(240, grid.top + i * grid.cell_height + grid.cell_height / 2),
                  i == grid.cursor_row ? 4 : 7)
            << "row " << i;
    }
}

struct ShellTest : ::testing::Test {
    ShellPlatform platform;
    Program program{platform};
    MemoryFileSystem& files = platform.file_system;
};

}  // namespace sapperon::testing

#pragma once
// A program on the fake platform, with a few extras for the shell's tests: actions
// that run when a poll reaches them (to change the screen between two keys, or to
// fail), and reading text back from both screens.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/vga_fonts.hpp"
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
    std::string text;
    for (int k = 0; k < length; ++k) {
        const int x0 = 8 * (column + k) - 8, y0 = 8 * row - 8;
        std::uint8_t rows[8];
        for (int r = 0; r < 8; ++r) {
            rows[r] = 0;
            for (int j = 0; j < 8; ++j)
                if (screen.at(x0 + j, y0 + r) != 0) rows[r] = static_cast<std::uint8_t>(rows[r] | (0x80 >> j));
        }
        bool blank = true;
        for (std::uint8_t bits : rows) blank = blank && bits == 0;
        char found = blank ? ' ' : '?';
        for (int code = 1; code < 128 && found == '?'; ++code) {
            bool same = true;
            for (int r = 0; r < 8 && same; ++r) same = font_8x8_row(static_cast<std::uint8_t>(code), r) == rows[r];
            if (same) found = static_cast<char>(code);
        }
        text += found;
    }
    return text;
}

struct ShellTest : ::testing::Test {
    ShellPlatform platform;
    Program program{platform};
    MemoryFileSystem& files = platform.file_system;
};

}  // namespace sapperon::testing

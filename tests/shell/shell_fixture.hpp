#pragma once
// A program on the fake platform, with a few extras for the shell's tests: actions
// that run when a poll reaches them (to change the screen between two keys, or to
// fail), and reading text back from both screens.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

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

struct ShellTest : ::testing::Test {
    ShellPlatform platform;
    Program program{platform};
    MemoryFileSystem& files = platform.file_system;
};

}  // namespace sapperon::testing

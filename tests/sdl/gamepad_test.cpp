// Pads on the desktop, through SDL's virtual joysticks: no hardware needed.  The
// window is SDL's off-screen one; the pads are read exactly as real ones are, on
// a clock of the test's own.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/keys.hpp"
#include "platform/os/posix_files.hpp"
#include "platform/pc/key_repeat.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "shell/main_menu.hpp"
#include "shell/program.hpp"
#include "tests/sdl/virtual_pad.hpp"

namespace sapperon::sdl {
namespace {

// The SDL platform on a clock that moves only when the game waits: a wait takes
// no real time but moves the clock to its end, and SDL's events (the pads') are
// taken after it as after a real one.
class PadPlatform : public SdlPlatform {
public:
    using SdlPlatform::SdlPlatform;
    std::uint64_t now = 0;

protected:
    std::uint64_t ticks() override { return now; }
    int milliseconds_to_next_second() override { return static_cast<int>(1000 - now % 1000); }
    void wait_for_events(std::optional<std::uint64_t> timeout_ms) override {
        if (!timeout_ms) throw std::runtime_error("the game waits for a key that no pad gives");
        now += *timeout_ms;
    }
};

class GamepadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // A poll as the board makes it: the game looked at the clock since the poll
    // before, so a poll that finds no key ends by the next second.
    std::string poll() {
        (void)platform.local_time();
        return platform.poll_key();
    }
    // The next key, waiting for it at most about two seconds.
    std::string next_key() {
        for (int i = 0; i < 3; ++i) {
            std::string key = poll();
            if (!key.empty()) return key;
        }
        return {};
    }
    // Every key that arrives within the given time.
    std::vector<std::string> keys_for(std::uint64_t milliseconds) {
        std::vector<std::string> keys;
        const std::uint64_t end = platform.now + milliseconds;
        while (platform.now < end) {
            std::string key = poll();
            if (!key.empty()) keys.push_back(std::move(key));
        }
        return keys;
    }
    // A pad plugged in, once the game has seen it come.
    std::unique_ptr<VirtualPad> plug_in() {
        auto pad = std::make_unique<VirtualPad>();
        keys_for(50);
        return pad;
    }
    std::string press(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.button(button, true);
        std::string key = next_key();
        pad.button(button, false);
        keys_for(30);
        return key;
    }

    PosixFileSystem files;
    PadPlatform platform{files, CommandLine{}, std::string()};
};

TEST_F(GamepadTest, EveryButtonGivesTheKeyboardsKey) {
    poll();  // the pads' layer starts with the first poll
    auto plugged = plug_in();
    VirtualPad& pad = *plugged;
    const struct {
        SDL_GameControllerButton button;
        std::string key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, keys::up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keys::down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keys::right},
        {SDL_CONTROLLER_BUTTON_A, keys::enter},        {SDL_CONTROLLER_BUTTON_START, keys::enter},
        {SDL_CONTROLLER_BUTTON_X, keys::space},        {SDL_CONTROLLER_BUTTON_Y, keys::space},
        {SDL_CONTROLLER_BUTTON_B, keys::esc},          {SDL_CONTROLLER_BUTTON_BACK, keys::esc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(press(pad, c.button), c.key);
    }
    // Buttons the game has no use for give nothing.
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_EQ(keys_for(100), std::vector<std::string>{});
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    // The left stick is a second d-pad.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(next_key(), keys::left);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(next_key(), keys::down);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(keys_for(100), std::vector<std::string>{});
}

TEST_F(GamepadTest, AHeldDirectionRepeatsUntilLetGo) {
    poll();
    auto plugged = plug_in();
    VirtualPad& pad = *plugged;
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    const std::uint64_t held_for = 1200;
    std::vector<std::uint64_t> arrivals;
    const std::uint64_t start = platform.now;
    const std::uint64_t end = start + held_for;
    while (platform.now < end) {
        const std::string key = platform.poll_key();  // the clock unwatched: only the repeat wakes it
        if (key.empty()) continue;
        EXPECT_EQ(key, keys::right);
        arrivals.push_back(platform.now);
    }
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    // One key at once, then a repeat after the delay and every interval after
    // that, for as long as it is held.
    ASSERT_GE(arrivals.size(), 3U);
    EXPECT_EQ(arrivals[0], start);
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_EQ(arrivals[i] - start, key_repeat_delay_ms + (i - 1) * key_repeat_interval_ms) << i;
    EXPECT_GT(arrivals.back() + key_repeat_interval_ms, end);
    EXPECT_EQ(keys_for(300), std::vector<std::string>{});
}

TEST_F(GamepadTest, APadUnpluggedAndPluggedInAgainStillWorks) {
    poll();
    {
        auto first = plug_in();
        EXPECT_EQ(press(*first, SDL_CONTROLLER_BUTTON_A), keys::enter);
        // Unplugged while a direction is held: the repeat ends with the pad.
        first->button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
        EXPECT_EQ(next_key(), keys::up);
        first->unplug();
        keys_for(50);
        EXPECT_EQ(keys_for(700), std::vector<std::string>{});
    }
    auto second = plug_in();
    auto third = plug_in();  // several pads at once
    EXPECT_EQ(press(*second, SDL_CONTROLLER_BUTTON_B), keys::esc);
    EXPECT_EQ(press(*third, SDL_CONTROLLER_BUTTON_DPAD_DOWN), keys::down);
}

// The pad moves the real main menu and takes its entry.
class MenuPlatform : public PadPlatform {
public:
    using PadPlatform::PadPlatform;
    std::function<void()> before_poll;
    std::string poll_key() override {
        if (before_poll) before_poll();
        return SdlPlatform::poll_key();
    }
};

TEST(GamepadMenu, TheDpadMovesTheMenuAndATakesTheEntry) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PosixFileSystem files;
    MenuPlatform platform(files, CommandLine{}, std::string());
    Program program(platform);
    std::unique_ptr<VirtualPad> pad;
    int filled_before = -1;
    std::uint64_t plugged_at = 0;
    const std::uint64_t give_up = 10000;
    platform.before_poll = [&] {
        // Nothing on the menu reads the clock, so its polls wait for a key alone;
        // a look at the clock here ends each by the next second, to come back here.
        (void)platform.local_time();
        if (platform.now > give_up) throw std::runtime_error("the menu did not follow the pad");
        if (!pad) {
            pad = std::make_unique<VirtualPad>();
            filled_before = platform.graphics().at(240, 186 + 48);
            plugged_at = platform.now;
        } else if (platform.now < plugged_at + 50) {
            // The game sees the pad come.
        } else if (program.menu_selection == 0) {
            pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        } else {
            pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
            pad->button(SDL_CONTROLLER_BUTTON_A, true);
        }
    };
    main_menu_full_entry(program);
    EXPECT_EQ(main_menu_list_entry(program), MenuChoice::options);
    EXPECT_EQ(program.menu_selection, 1);
    EXPECT_NE(platform.graphics().at(240, 186 + 48), filled_before);  // GAME OPTIONS is marked
}

}  // namespace
}  // namespace sapperon::sdl

#include "platform/sdl/key_translation.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"

namespace sapperon::sdl {
namespace {

using namespace std::string_literals;

struct KeyCase {
    SDL_Keycode key;
    std::uint16_t modifiers;
    KeyDownResult expected;
};

TEST(KeyTranslation, KeyDownEventsGiveThePcKeys) {
    const KeyCase cases[] = {
        {SDLK_UP, KMOD_NONE, {keys::up}},
        {SDLK_DOWN, KMOD_NONE, {keys::down}},
        {SDLK_LEFT, KMOD_NONE, {keys::left}},
        {SDLK_RIGHT, KMOD_SHIFT, {keys::right}},
        {SDLK_RETURN, KMOD_NONE, {"\r"s}},
        {SDLK_KP_ENTER, KMOD_NUM, {"\r"s}},
        {SDLK_ESCAPE, KMOD_NONE, {"\x1b"s}},
        {SDLK_BACKSPACE, KMOD_NONE, {"\b"s}},
        {SDLK_TAB, KMOD_NONE, {"\t"s}},
        {SDLK_TAB, KMOD_LSHIFT, {"\0\x0F"s}},
        {SDLK_DELETE, KMOD_NONE, {"\0S"s}},
        {SDLK_HOME, KMOD_NONE, {"\0G"s}},
        {SDLK_END, KMOD_NONE, {"\0O"s}},
        {SDLK_PAGEUP, KMOD_NONE, {"\0I"s}},
        {SDLK_PAGEDOWN, KMOD_NONE, {"\0Q"s}},
        {SDLK_INSERT, KMOD_NONE, {"\0R"s}},
        {SDLK_F1, KMOD_NONE, {"\0;"s}},
        {SDLK_F5, KMOD_NONE, {"\0?"s}},
        {SDLK_F10, KMOD_NONE, {"\0D"s}},
        // The keypad with Num Lock off is a cursor block; with it on, its digits
        // come as text, so the key-down gives nothing.
        {SDLK_KP_8, KMOD_NONE, {keys::up}},
        {SDLK_KP_2, KMOD_NONE, {keys::down}},
        {SDLK_KP_4, KMOD_NONE, {keys::left}},
        {SDLK_KP_6, KMOD_NONE, {keys::right}},
        {SDLK_KP_PERIOD, KMOD_NONE, {keys::del}},
        {SDLK_KP_8, KMOD_NUM, {}},
        {SDLK_KP_5, KMOD_NONE, {}},
        // Keys that type text give nothing here: their text event brings them.
        {SDLK_SPACE, KMOD_NONE, {}},
        {SDLK_a, KMOD_NONE, {}},
        {SDLK_a, KMOD_SHIFT, {}},
        {SDLK_1, KMOD_NONE, {}},
        {SDLK_F11, KMOD_NONE, {}},
        {SDLK_LSHIFT, KMOD_LSHIFT, {}},
        // Ctrl with a letter types its control character; Ctrl+Alt (AltGr) types text.
        {SDLK_a, KMOD_LCTRL, {"\x01"s}},
        {SDLK_z, KMOD_RCTRL, {"\x1a"s}},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, {}},
        // The window's own keys never reach the game.
        {SDLK_RETURN, KMOD_LALT, {"", WindowAction::toggle_full_screen}},
        {SDLK_KP_ENTER, KMOD_RALT, {"", WindowAction::toggle_full_screen}},
        {SDLK_F5, KMOD_LCTRL, {"", WindowAction::screenshot}},
        {SDLK_F5, KMOD_RCTRL | KMOD_NUM, {"", WindowAction::screenshot}},
        {SDLK_F6, KMOD_LCTRL, {"", WindowAction::save_game}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(translate_key_down(c.key, c.modifiers), c.expected)
            << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
    }
}

TEST(KeyTranslation, TextEventsGiveCodePage437Characters) {
    struct TextCase {
        const char* utf8;
        std::vector<std::string> expected;
    };
    const TextCase cases[] = {
        {"a", {"a"}},
        {" ", {" "}},
        {"~", {"~"}},
        {"Ab1", {"A", "b", "1"}},
        {"\xC3\xA9", {"\x82"}},                          // é
        {"\xC3\x84\xC3\xB6", {"\x8E", "\x94"}},          // Äö
        {"\xC3\x9F", {"\xE1"}},                          // ß
        {"\xCE\xB2", {"\xE1"}},                          // β, the same glyph
        {"\xE2\x82\xAC", {}},                            // €: no code page 437 code
        {"\xE2\x96\x84\xE2\x96\x80", {"\xDC", "\xDF"}},  // ▄▀
        {"\xC2\xA0", {"\xFF"}},                          // no-break space
        {"x\xF0\x9F\x98\x80y", {"x", "y"}},              // an emoji between letters
        {"\x7F\r\t\x1b", {}},                            // control characters come as key-downs
        {"\xE2\x98\xBA\xE2\x8C\x82", {}},                // ☺ and ⌂ share their codes with control keys
        {"\xC3", {}},                                    // a cut sequence
        {"\xFFz", {"z"}},                                // a broken byte
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(translate_text(c.utf8), c.expected) << c.utf8;
    }
}

}  // namespace
}  // namespace sapperon::sdl

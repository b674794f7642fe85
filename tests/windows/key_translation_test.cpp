/*
 * Checks the two ways a Windows key press becomes game input: translate_key_down gives a key or a
 * window action, translate_character gives text. A press belongs to one of them and the other
 * answers it with an empty result, so nothing arrives twice: the space bar is empty as a key down
 * and " " as a character, while Enter is a key down and its '\r' is empty.
 */
#include "platform/windows/key_translation.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/keys.hpp"

namespace sapperon::windows {
namespace {

TEST(WindowsKeys, KeyDownsBecomeTheKeysOfAPcKeyboard) {
    // The flags stand in the order Alt, Ctrl, Shift, so {true, true, false} below is Alt with
    // Ctrl.
    const Modifiers none{};
    const Modifiers alt{true, false, false};
    const Modifiers ctrl{false, true, false};
    const Modifiers shift{false, false, true};
    struct Case {
        unsigned key;
        Modifiers modifiers;
        KeyDownResult result;
    };
    // Ctrl with a letter gives the letter's place in the alphabet as a control character: A is 1
    // and Z is 26, or 0x1A. F5 and F6 stand here with and without Ctrl, because the plain keys
    // must still reach the game.
    const Case cases[] = {
        {VK_RETURN, none, {keys::enter}},
        {VK_ESCAPE, none, {keys::esc}},
        {VK_BACK, none, {keys::backspace}},
        {VK_TAB, none, {keys::tab}},
        {VK_TAB, shift, {keys::extended('\x0F')}},
        {VK_UP, none, {keys::up}},
        {VK_NEXT, none, {keys::page_down}},
        {VK_DELETE, none, {keys::del}},
        {VK_F1, none, {keys::function_key(1)}},
        {VK_F10, none, {keys::function_key(10)}},
        {VK_F11, none, {}},
        {'A', ctrl, {"\x01"}},
        {'Z', ctrl, {"\x1A"}},
        {'A', {true, true, false}, {}},  // AltGr types text instead
        {'A', none, {}},                 // typed letters come as characters
        {VK_SPACE, none, {}},
        {VK_RETURN, alt, {{}, WindowAction::toggle_full_screen}},
        {VK_F5, ctrl, {{}, WindowAction::screenshot}},
        {VK_F6, ctrl, {{}, WindowAction::save_game}},
        {VK_F6, none, {keys::function_key(6)}},
        {VK_F5, none, {keys::function_key(5)}},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_key_down(c.key, c.modifiers), c.result) << "key " << c.key;
}

// A character with no place in the code page gives an empty string, not a substitute such as a
// question mark.
TEST(WindowsKeys, TypedCharactersAreCodePage437) {
    EXPECT_EQ(translate_character(U'a'), "a");
    EXPECT_EQ(translate_character(U' '), " ");
    EXPECT_EQ(translate_character(U'\u00FC'), "\x81");  // u with diaeresis
    EXPECT_EQ(translate_character(U'\u00DF'), "\xE1");  // sharp s
    EXPECT_EQ(translate_character(U'\r'), "");
    EXPECT_EQ(translate_character(U'\u20AC'), "");  // no euro sign
    EXPECT_EQ(translate_character(U'\U0001F600'), "");
}

}  // namespace
}  // namespace sapperon::windows

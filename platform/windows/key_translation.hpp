#pragma once
// The window's keyboard as the game's keyboard: Windows' key messages turned into
// the key strings of a PC keyboard (platform/keys.hpp).
//
// Each key has one source.  Keys that type a character (letters, digits, Space,
// punctuation) arrive as WM_CHAR, mapped to code page 437; the others (Enter, Esc,
// Backspace, Tab, the cursor block, F1 to F10, Ctrl with a letter) as WM_KEYDOWN
// (WM_SYSKEYDOWN with Alt held, and for F10).  With Num Lock off the keypad sends
// the cursor block's virtual keys itself.  Alt+Enter and Ctrl+F5 belong to the
// window and never reach the game.
#include <cstdint>
#include <string>

namespace sapperon::windows {

enum class WindowAction {
    none,
    toggle_full_screen,  // Alt+Enter
    screenshot,          // Ctrl+F5
    save_game,           // Ctrl+F6
};

struct KeyDownResult {
    std::string key;  // the game's key string, or "" when the key is not the game's
    WindowAction action = WindowAction::none;

    bool operator==(const KeyDownResult&) const = default;
};

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
};

// A key pressed (or repeated): its virtual-key code.
KeyDownResult translate_key_down(unsigned virtual_key, Modifiers modifiers);

// A typed character (WM_CHAR, surrogate pairs joined) as a key, or "" when code
// page 437 has no code for it or it is a control character.
std::string translate_character(char32_t character);

}  // namespace sapperon::windows

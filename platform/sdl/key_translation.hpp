#pragma once
// The window's keyboard as the game's keyboard: SDL key and text events turned
// into the key strings of a PC keyboard (platform/keys.hpp).
//
// Each key has one source.  Keys that type a character (letters, digits, Space,
// punctuation) arrive through text events, mapped to code page 437; the others
// (Enter, Esc, Backspace, Tab, the cursor block, F1 to F10, the keypad with Num
// Lock off, Ctrl with a letter) arrive through key-down events.  Alt+Enter and
// Ctrl+F5 and Ctrl+F6 belong to the window and never reach the game.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sapperon::sdl {

enum class WindowAction {
    none,
    toggle_full_screen,  // Alt+Enter
    screenshot,          // Ctrl+F5
    save_game,           // Ctrl+F6: the last game's replay and GIF
};

struct KeyDownResult {
    std::string key;  // the game's key string, or "" when the key is not the game's
    WindowAction action = WindowAction::none;

    bool operator==(const KeyDownResult&) const = default;
};

// A key pressed (or repeated by the keyboard): its key code and the modifier
// state (SDL_Keymod bits).
KeyDownResult translate_key_down(SDL_Keycode key, std::uint16_t modifiers);

// The characters of a text event, each as one key; characters that code page 437
// has no code for, and control characters, are dropped.
std::vector<std::string> translate_text(std::string_view utf8);

}  // namespace sapperon::sdl

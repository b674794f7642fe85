/*
 * Turns virtual keys and typed characters into the game's key strings or into actions of the
 * window. Both functions keep no state, and an empty string means that the key or character gives
 * the game nothing.
 */
#include "platform/windows/key_translation.hpp"

#include <windows.h>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace sapperon::windows {

KeyDownResult translate_key_down(unsigned virtual_key, Modifiers modifiers) {
    // The window's combinations are tested first: the switch would return Alt+Enter as plain
    // Enter, and the F-key range below would return Ctrl+F5 as F5.
    if (virtual_key == VK_RETURN && modifiers.alt) return {{}, WindowAction::toggle_full_screen};
    if (virtual_key == VK_F5 && modifiers.ctrl) return {{}, WindowAction::screenshot};
    if (virtual_key == VK_F6 && modifiers.ctrl) return {{}, WindowAction::save_game};

    switch (virtual_key) {
        case VK_RETURN: return {keys::enter};
        case VK_ESCAPE: return {keys::esc};
        case VK_BACK: return {keys::backspace};
        case VK_TAB: return {modifiers.shift ? keys::extended('\x0F') : keys::tab};
        case VK_UP: return {keys::up};
        case VK_DOWN: return {keys::down};
        case VK_LEFT: return {keys::left};
        case VK_RIGHT: return {keys::right};
        case VK_HOME: return {keys::home};
        case VK_END: return {keys::end};
        case VK_PRIOR: return {keys::page_up};
        case VK_NEXT: return {keys::page_down};
        case VK_INSERT: return {keys::insert};
        case VK_DELETE: return {keys::del};
        default: break;
    }
    if (virtual_key >= VK_F1 && virtual_key <= VK_F10) {
        // The key codes are consecutive: VK_F1 gives 0 + 1 = 1 and VK_F10 gives 10. F11 and F12
        // fall through to the empty result.
        return {keys::function_key(static_cast<int>(virtual_key - VK_F1) + 1)};
    }
    // Ctrl with a letter types the control character (Ctrl+A is 1).  Ctrl+Alt is
    // AltGr on many layouts and types text instead.
    if (modifiers.ctrl && !modifiers.alt && virtual_key >= 'A' && virtual_key <= 'Z') {
        // Ctrl+C, for example, is 67 - 65 + 1 = 3.
        return {std::string(1, static_cast<char>(virtual_key - 'A' + 1))};
    }
    return {};
}

std::string translate_character(char32_t character) {
    const int code = typed_cp437_code(character);
    // A negative code means that the character has no key.
    if (code < 0) return {};
    return std::string(1, static_cast<char>(code));
}

}  // namespace sapperon::windows

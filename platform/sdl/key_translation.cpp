/*
 * Turns SDL key codes and typed UTF-8 text into the game's key strings. A key-down is tested in a
 * fixed order: window shortcuts, keys with one fixed meaning, function keys, the keypad, then Ctrl
 * with a letter. What matches none of these gives an empty result, and its character is left to
 * the text path. That path decodes one code point at a time and looks each up in code page 437.
 * Nothing is kept between calls.
 */
#include "platform/sdl/key_translation.hpp"

#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace sapperon::sdl {

namespace {

// Decodes one UTF-8 sequence at text[i], moving i past it; U+FFFD for a broken one.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Needs i below text.size(), which the caller's loop ensures. At least this byte is consumed
    // even when it is broken, so that loop always ends.
    const unsigned char first = byte(i++);
    if (first < 0x80) return first;
    int length = 0;
    char32_t c = 0;
    // The lead byte's high bits give the number of bytes to follow, its low bits the top of the
    // code point. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    if ((first & 0xE0) == 0xC0) {
        length = 1;
        c = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 2;
        c = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 3;
        c = first & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < length; ++k) {
        // The offending byte is not consumed, so it starts the next sequence: C3 41 gives U+FFFD
        // and then A.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

std::string extended_for_keypad(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_8: return keys::up;
        case SDLK_KP_2: return keys::down;
        case SDLK_KP_4: return keys::left;
        case SDLK_KP_6: return keys::right;
        case SDLK_KP_7: return keys::home;
        case SDLK_KP_1: return keys::end;
        case SDLK_KP_9: return keys::page_up;
        case SDLK_KP_3: return keys::page_down;
        case SDLK_KP_0: return keys::insert;
        case SDLK_KP_PERIOD: return keys::del;
        default: return {};
    }
}

}  // namespace

KeyDownResult translate_key_down(SDL_Keycode key, std::uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool num_lock = (modifiers & KMOD_NUM) != 0;

    // Tested before the switch, which would return Enter without looking at Alt; likewise Ctrl+F5
    // and Ctrl+F6 must come before the function key range.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt) return {{}, WindowAction::toggle_full_screen};
    if (key == SDLK_F5 && ctrl) return {{}, WindowAction::screenshot};
    if (key == SDLK_F6 && ctrl) return {{}, WindowAction::save_game};

    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {keys::enter};
        case SDLK_ESCAPE: return {keys::esc};
        case SDLK_BACKSPACE: return {keys::backspace};
        case SDLK_TAB: return {shift ? keys::extended('\x0F') : keys::tab};
        case SDLK_UP: return {keys::up};
        case SDLK_DOWN: return {keys::down};
        case SDLK_LEFT: return {keys::left};
        case SDLK_RIGHT: return {keys::right};
        case SDLK_HOME: return {keys::home};
        case SDLK_END: return {keys::end};
        case SDLK_PAGEUP: return {keys::page_up};
        case SDLK_PAGEDOWN: return {keys::page_down};
        case SDLK_INSERT: return {keys::insert};
        case SDLK_DELETE: return {keys::del};
        default: break;
    }
    // F1 gives 1 and F10 gives 10; F11 and F12 lie outside the range and end as no key.
    if (key >= SDLK_F1 && key <= SDLK_F10) return {keys::function_key(static_cast<int>(key - SDLK_F1) + 1)};
    // With Num Lock off the keypad is a second cursor block; with it on, its
    // digits arrive as text.
    if (!num_lock) {
        std::string keypad = extended_for_keypad(key);
        if (!keypad.empty()) return {keypad};
    }
    // Ctrl with a letter types the control character (Ctrl+A is 1); no text event
    // comes for it.  Ctrl+Alt is AltGr on many layouts and types text instead.
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
        return {std::string(1, static_cast<char>(key - SDLK_a + 1))};
    }
    return {};
}

std::vector<std::string> translate_text(std::string_view utf8) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < utf8.size();) {
        const int code = typed_cp437_code(next_code_point(utf8, i));
        if (code >= 0) result.emplace_back(1, static_cast<char>(code));
    }
    return result;
}

}  // namespace sapperon::sdl

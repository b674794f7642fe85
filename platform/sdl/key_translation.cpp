#include "platform/sdl/key_translation.hpp"

#include <array>

#include "platform/keys.hpp"

namespace sapperon::sdl {

namespace {

// Unicode of the code page 437 characters 128 to 255.
constexpr std::array<char16_t, 128> cp437_upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Look-alikes that keyboards type for a few of those characters.
struct Alias {
    char32_t unicode;
    int code;
};
constexpr std::array<Alias, 3> aliases = {{
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // the ohm sign for omega
}};

// Decodes one UTF-8 sequence at text[i], moving i past it; U+FFFD for a broken one.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i++);
    if (first < 0x80) return first;
    int length = 0;
    char32_t c = 0;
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

int cp437_from_unicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    for (std::size_t i = 0; i < cp437_upper_half.size(); ++i) {
        if (cp437_upper_half[i] == c) return 0x80 + static_cast<int>(i);
    }
    for (const Alias& alias : aliases) {
        if (alias.unicode == c) return alias.code;
    }
    return -1;
}

KeyDownResult translate_key_down(SDL_Keycode key, std::uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool num_lock = (modifiers & KMOD_NUM) != 0;

    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt) return {{}, WindowAction::toggle_full_screen};
    if (key == SDLK_F5 && ctrl) return {{}, WindowAction::screenshot};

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
        const int code = cp437_from_unicode(next_code_point(utf8, i));
        if (code >= 0) result.emplace_back(1, static_cast<char>(code));
    }
    return result;
}

}  // namespace sapperon::sdl

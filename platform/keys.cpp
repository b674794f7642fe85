/*
 * Converts in both directions between the names written in scripts and replays and the key strings
 * of keys.hpp. All three public functions search one table of named keys first, then try F1 to
 * F10, single characters and raw bytes in hexadecimal. key_from_name accepts more spellings than
 * key_name writes, while key_of_key_name keeps to the written ones, so a change to what key_name
 * writes has to be followed in both readers.
 */
#include "platform/keys.hpp"

#include <algorithm>
#include <charconv>

#include "platform/cp437.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

struct Named {
    std::string_view name;
    const std::string& key;
};

// Enter, Tab, Space and the other one-byte keys need their entries here: without them key_name
// would write Enter as "0x0D" and Space as "0x20".
const Named named_keys[] = {
    {"Enter", keys::enter},    {"Esc", keys::esc},
    {"Space", keys::space},    {"Backspace", keys::backspace},
    {"Tab", keys::tab},        {"Delete", keys::del},
    {"Up", keys::up},          {"Down", keys::down},
    {"Left", keys::left},      {"Right", keys::right},
    {"Home", keys::home},      {"End", keys::end},
    {"PageUp", keys::page_up}, {"PageDown", keys::page_down},
    {"Insert", keys::insert},
};

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> key_from_name(std::string_view name) {
    for (const auto& entry : named_keys) {
        if (entry.name == name) return entry.key;
    }
    // A lone "F" is too short for this branch and is read as the letter at the end.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && all_digits(name.substr(1))) {
        int n = 0;
        for (const char digit : name.substr(1)) n = n * 10 + (digit - '0');
        // "F10" gives 10, while "F0", "F01" and "F11" are refused.
        if (n >= 1 && n <= 10 && name[1] != '0') return keys::function_key(n);
        return std::nullopt;
    }
    if (name.size() == 4 && name.substr(0, 2) == "0x") {
        unsigned value = 0;
        const auto hex = name.substr(2);
        // from_chars stops at the first character that is no digit and still reports success, so
        // without this test "0x4G" would pass as 4.
        const bool hex_ok = std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        if (!hex_ok || std::from_chars(hex.data(), hex.data() + hex.size(), value, 16).ec != std::errc{}) {
            return std::nullopt;
        }
        return std::string(1, static_cast<char>(value));
    }
    const auto characters = decode_utf8(name);
    if (!characters || characters->size() != 1) return std::nullopt;
    const char32_t c = characters->front();
    if (c <= 0x20 || c == 0x7F || c == 0xA0) return std::nullopt;  // not printable
    // The key is one byte of code page 437: "é" becomes 0x82, which key_name later writes as
    // "0x82".
    const auto code = unicode_to_cp437(c);
    if (!code) return std::nullopt;
    return std::string(1, static_cast<char>(*code));
}

std::optional<std::string> key_name(const std::string& key) {
    for (const auto& entry : named_keys) {
        if (entry.key == key) return std::string(entry.name);
    }
    for (int n = 1; n <= 10; ++n) {
        if (key == keys::function_key(n)) return "F" + decimal(n);
    }
    if (key.size() != 1) return std::nullopt;
    // Unsigned, because a negative char would make the shift below index outside hex_digits for
    // bytes from 0x80 up.
    const auto code = static_cast<unsigned char>(key[0]);
    if (code > 0x20 && code < 0x7F) return key;  // a printable character of ASCII names itself
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    return std::string{'0', 'x', hex_digits[code >> 4], hex_digits[code & 0xF]};
}

std::optional<std::string> key_of_key_name(std::string_view name) {
    for (const auto& entry : named_keys) {
        if (entry.name == name) return entry.key;
    }
    // An empty name has no first character to read; the zero then fails the range test.
    const auto code = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
    if (name.size() == 1 && code > 0x20 && code < 0x7F) return std::string(name);
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    if (name.size() == 4 && name.substr(0, 2) == "0x") {
        // Lower-case digits are refused, since key_name writes upper case: "0x4a" gives nothing
        // here, though key_from_name reads it.
        const auto high = hex_digits.find(name[2]);
        const auto low = hex_digits.find(name[3]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        return std::string(1, static_cast<char>(high << 4 | low));
    }
    for (int n = 1; n <= 10; ++n) {
        if (name == "F" + decimal(n)) return keys::function_key(n);
    }
    return std::nullopt;
}

}  // namespace sapperon

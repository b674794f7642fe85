#pragma once
// Text as the game says it: what a screen shows, without the blanks that pad it,
// in UTF-8; whole numbers in digits; counts with their noun.
#include <string>
#include <string_view>

#include "platform/cp437.hpp"
#include "platform/digits.hpp"

namespace sapperon {

// Codes 0 to 31 (padding and control codes) are left out; the blanks at either end
// go.  Every other code is the character the screen shows for it.
inline std::string spoken_text(std::string_view codes) {
    std::string kept;
    for (const char c : codes)
        if (static_cast<unsigned char>(c) >= 32) kept += c;
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = kept.find_last_not_of(' ');
    return cp437_to_utf8(std::string_view(kept).substr(first, last - first + 1));
}

// A whole number: "12", "-1".
inline std::string spoken_number(int value) { return decimal(value); }

// "1 square", "14 squares"; nouns with another plural name it.
inline std::string spoken_count(int count, std::string_view one, std::string_view many = {}) {
    const std::string noun = count == 1 ? std::string(one) : many.empty() ? std::string(one) + "s" : std::string(many);
    return spoken_number(count) + " " + noun;
}

}  // namespace sapperon

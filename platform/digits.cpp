/*
 * Writes integers as decimal text: the digits are gathered from the lowest up in a local buffer,
 * then appended in reverse after the sign and the zeros.
 */
#include "platform/digits.hpp"

namespace sapperon {

void append_decimal(std::string& text, std::int64_t value, int width) {
    char digits[24];
    int count = 0;
    // The magnitude as unsigned, which holds even the most negative value's.
    std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    // The sign uses up one place: -5 at width 3 becomes "-05".
    if (value < 0) {
        text += '-';
        --width;
    }
    if (width > count) text.append(static_cast<std::size_t>(width - count), '0');
    while (count > 0) text += digits[--count];
}

std::string decimal(std::int64_t value) {
    std::string text;
    append_decimal(text, value);
    return text;
}

}  // namespace sapperon

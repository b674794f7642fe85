#include "platform/platform.hpp"

namespace sapperon {

namespace {

// The last `count` decimal digits of a number that is not negative, with leading
// zeros: written digit by digit, which keeps the browser build free of the
// printf family's formatting code.
void append_digits(std::string& text, int value, int count) {
    char digits[8];
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    text.append(digits, static_cast<std::size_t>(count));
}

// Three fields of two, two and `last_width` digits, joined by the separator.
std::string fields_text(int first, int second, int last, int last_width, char separator) {
    std::string text;
    append_digits(text, first, 2);
    text += separator;
    append_digits(text, second, 2);
    text += separator;
    append_digits(text, last, last_width);
    return text;
}

}  // namespace

void Platform::set_mode(VideoMode mode) {
    mode_ = mode;
    if (mode == VideoMode::text) {
        text_.clear();
    } else {
        graphics_.clear(0);
    }
}

LocalTime Platform::local_time() {
    clock_read_ = true;
    return read_clock();
}

double Platform::seconds_since_midnight() {
    const LocalTime t = local_time();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.fraction;
}

std::string Platform::date_text() {
    const LocalTime t = local_time();
    return fields_text(t.month, t.day, t.year, 4, '-');
}

std::string Platform::time_text() {
    const LocalTime t = local_time();
    return fields_text(t.hour, t.minute, t.second, 2, ':');
}

}  // namespace sapperon

/*
 * Holds the behaviour that backends share: switching screens, reading the clock and waiting for a
 * key. Clock queries all pass through local_time, which sets a flag before asking the backend's
 * read_clock; take_clock_read reports and empties that flag.
 */
#include "platform/platform.hpp"

#include "platform/digits.hpp"

namespace sapperon {

namespace {

// Three fields of two, two and `last_width` digits, joined by the separator.
std::string fields_text(int first, int second, int last, int last_width, char separator) {
    std::string text;
    append_decimal(text, first, 2);
    text += separator;
    append_decimal(text, second, 2);
    text += separator;
    append_decimal(text, last, last_width);
    return text;
}

}  // namespace

void Platform::set_mode(VideoMode mode) {
    mode_ = mode;
    if (mode == VideoMode::text) {
        text_.clear();
    } else {
        // Both graphics modes share this one framebuffer, so graphics_350 clears it too.
        graphics_.clear(0);
    }
}

LocalTime Platform::local_time() {
    clock_read_ = true;
    return read_clock();
}

double Platform::seconds_since_midnight() {
    const LocalTime t = local_time();
    // For example, 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5.
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.fraction;
}

std::string Platform::date_text() {
    const LocalTime t = local_time();
    // The remainders keep each number within its field's digits.
    return fields_text(t.month % 100, t.day % 100, t.year % 10000, 4, '-');
}

std::string Platform::time_text() {
    const LocalTime t = local_time();
    return fields_text(t.hour % 100, t.minute % 100, t.second % 100, 2, ':');
}

std::string wait_for_key(Platform& platform) {
    std::string key;
    while (key.empty()) key = platform.poll_key();
    return key;
}

}  // namespace sapperon

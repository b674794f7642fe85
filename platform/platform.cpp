#include "platform/platform.hpp"

#include <cstdio>

namespace sapperon {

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
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return text;
}

std::string Platform::time_text() {
    const LocalTime t = local_time();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

}  // namespace sapperon

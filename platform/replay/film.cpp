/*
 * Turns a film's timed rectangles into the frames of an animated GIF. gif_frames paints them one
 * after another onto a copy of the whole screen and gathers them in one box; once the picture
 * would stay long enough, frame_of compares that box with what the GIF already shows and makes one
 * frame of it. GifTimeLine maps film times to shortened GIF times, from which the delays come. The
 * film's frames must be in order of time and the first must cover the screen, since each later one
 * builds on the picture before it.
 */
#include "platform/replay/film.hpp"

#include <algorithm>
#include <array>

#include "platform/framebuffer.hpp"

namespace sapperon {

namespace {

constexpr int screen_width = Framebuffer::width;
constexpr int screen_height = Framebuffer::height;

struct Box {
    // Starts inside out, so that the first add sets all four edges and later ones can only widen
    // them.
    int x1 = screen_width, y1 = screen_height, x2 = 0, y2 = 0;  // [x1, x2) x [y1, y2)
    [[nodiscard]] bool empty() const { return x2 <= x1 || y2 <= y1; }
    void add(int x, int y, int width, int height) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x + width);
        y2 = std::max(y2, y + height);
    }
};

std::size_t at(int x, int y) { return static_cast<std::size_t>(y) * screen_width + static_cast<std::size_t>(x); }

void paint(std::vector<std::uint8_t>& screen, const FilmFrame& frame) {
    for (int row = 0; row < frame.height; ++row) {
        std::copy_n(frame.pixels.begin() + static_cast<std::ptrdiff_t>(row) * frame.width, frame.width,
                    screen.begin() + static_cast<std::ptrdiff_t>(at(frame.x, frame.y + row)));
    }
}

// The box of `now` that differs from `before`, written as a GIF frame.
GifFrame frame_of(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now, const Box& box,
                  bool first) {
    GifFrame frame{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1, {}, -1, 0};
    std::array<bool, 16> used{};
    for (int y = box.y1; y < box.y2; ++y) {
        for (int x = box.x1; x < box.x2; ++x) {
            if (first || before[at(x, y)] != now[at(x, y)]) used[now[at(x, y)] & 15] = true;
        }
    }
    // The first frame has no picture below to keep. Later, only the colours of changed pixels
    // count as used: if those are 0, 1 and 3, the transparent index is 2, even where unchanged
    // pixels have colour 2, as they are written transparent anyway.
    if (!first) {
        const auto unused = std::find(used.begin(), used.end(), false);
        if (unused != used.end()) frame.transparent = static_cast<int>(unused - used.begin());
    }
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    std::uint8_t* out = frame.pixels.data();
    for (int y = box.y1; y < box.y2; ++y) {
        for (int x = box.x1; x < box.x2; ++x) {
            const bool kept = frame.transparent >= 0 && before[at(x, y)] == now[at(x, y)];
            *out++ = kept ? static_cast<std::uint8_t>(frame.transparent) : now[at(x, y)];
        }
    }
    return frame;
}

// Milliseconds to the nearest hundredth of a second.
std::int64_t hundredths(std::int64_t milliseconds) { return (milliseconds + 5) / 10; }

}  // namespace

GifTimeLine::GifTimeLine(const Film& film) : breaks_{0} {
    // Keys at or before the last break are skipped, so the breaks strictly rise and position never
    // divides by a length of zero.
    for (const std::int64_t key : film.key_times)
        if (key > breaks_.back()) breaks_.push_back(key);
    // The last frame may be later than end_time; without the later of the two, position would cut
    // its time short.
    const std::int64_t end = std::max(film.end_time, film.frames.empty() ? 0 : film.frames.back().time);
    if (end > breaks_.back()) breaks_.push_back(end);
}

// Adds up the spans before `time`, each shrunk to at most longest_gif_pause. With breaks 0, 1000
// and 6000, the time 3500 gives 1000 + 2500 * 2000 / 5000 = 2000; times past 6000 stay at 3000.
std::int64_t GifTimeLine::position(std::int64_t time) const {
    std::int64_t position = 0;
    for (std::size_t i = 0; i + 1 < breaks_.size() && time > breaks_[i]; ++i) {
        const std::int64_t length = breaks_[i + 1] - breaks_[i];
        const std::int64_t shown = std::min(length, longest_gif_pause);
        const std::int64_t part = std::min(time, breaks_[i + 1]) - breaks_[i];
        position += part * shown / length;
    }
    return position;
}

std::vector<GifFrame> gif_frames(const Film& film) {
    std::vector<GifFrame> frames;
    if (film.frames.empty()) return frames;
    std::vector<std::uint8_t> shown(at(0, screen_height), 0);  // what the GIF shows so far
    std::vector<std::uint8_t> screen = shown;                  // the film's picture
    Box pending;
    const GifTimeLine time_line(film);
    std::int64_t shown_since = 0;  // in hundredths: when the picture shown now appeared
    for (std::size_t i = 0; i < film.frames.size(); ++i) {
        const FilmFrame& frame = film.frames[i];
        paint(screen, frame);
        pending.add(frame.x, frame.y, frame.width, frame.height);
        const bool last = i + 1 == film.frames.size();
        // Moments are rounded, not delays, so that errors do not add up: changes at 0, 33 and 66
        // ms fall at 0, 3 and 7, giving delays of 3 and 4.
        const std::int64_t until = last ? hundredths(time_line.position(frame.time) + gif_end_hold)
                                        : hundredths(time_line.position(film.frames[i + 1].time));
        // A skipped change stays in `screen` and `pending`, and shown_since does not move, so the
        // next frame takes over both its pixels and its time. The last frame has no next one and
        // is always written.
        if (!last && until - shown_since < 2) continue;  // shown together with the next change
        GifFrame gif = frame_of(shown, screen, pending, frames.empty());
        gif.delay = static_cast<int>(until - shown_since);
        frames.push_back(std::move(gif));
        // This must follow frame_of, which needs the old picture to compare with. Outside the box
        // the two are equal already.
        for (int y = pending.y1; y < pending.y2; ++y) {
            std::copy(screen.begin() + static_cast<std::ptrdiff_t>(at(pending.x1, y)),
                      screen.begin() + static_cast<std::ptrdiff_t>(at(pending.x2, y)),
                      shown.begin() + static_cast<std::ptrdiff_t>(at(pending.x1, y)));
        }
        shown_since = until;
        pending = Box{};
    }
    return frames;
}

}  // namespace sapperon

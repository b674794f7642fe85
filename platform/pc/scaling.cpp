#include "platform/pc/scaling.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/digits.hpp"

namespace sapperon {

namespace {

constexpr std::uint32_t weight_one = 65536;

// The default rounding of the floating-point unit: to nearest, halves to even.
int round_half_even(double value) { return static_cast<int>(std::lrint(value)); }

// Mixes palette colours byte by byte; the weights add up to weight_one.
struct Mix {
    std::uint64_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    void add(std::uint32_t colour, std::uint64_t weight) {
        b0 += (colour & 0xFFU) * weight;
        b1 += ((colour >> 8) & 0xFFU) * weight;
        b2 += ((colour >> 16) & 0xFFU) * weight;
        b3 += ((colour >> 24) & 0xFFU) * weight;
    }
    [[nodiscard]] std::uint32_t colour() const {
        constexpr std::uint64_t total = std::uint64_t{weight_one} * weight_one;
        const auto byte = [](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + total / 2) / total); };
        return byte(b0) | (byte(b1) << 8) | (byte(b2) << 16) | (byte(b3) << 24);
    }
};

// A rectangle of at least this many pixels scaled sharply is written past the
// processor's caches where it can: it is more than they keep for long, and it
// goes on to the window system anyway, so reading the old pixels into the cache
// before overwriting them would only double the traffic to memory.  (The rows of
// a whole multiple are mostly copies, written fast all the same, and the window
// system reads them sooner from the cache: written past it they came slower.)
constexpr long streamed_pixels = 256L * 1024;
#if defined(__SSE2__)
constexpr bool can_stream = true;
#else
constexpr bool can_stream = false;
#endif

#if defined(__SSE2__)
// Writes `count` pixels from `row` on straight to memory, four at a time where
// they are aligned: pixel(i) gives pixel i, four(i) the four from i.
template <typename Pixel, typename Four>
void stream_pixels(std::uint32_t* row, std::size_t count, Pixel pixel, Four four) {
    std::size_t i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(row + i) & 15U) != 0; ++i) row[i] = pixel(i);
    for (; i + 4 <= count; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), four(i));
    for (; i < count; ++i) row[i] = pixel(i);
}
#endif

// Writes a row straight to memory (where the processor cannot, as a copy).
void stream_row(std::uint32_t* target, const std::uint32_t* source, std::size_t width) {
#if defined(__SSE2__)
    stream_pixels(
        target, width, [&](std::size_t i) { return source[i]; },
        [&](std::size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)); });
#else
    std::memcpy(target, source, width * sizeof(std::uint32_t));
#endif
}

// The streamed rows are in memory before whoever reads them next.
void end_streaming() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// The index of a pair of palette colours in a table of their mixes.
unsigned pair_of(std::uint8_t first, std::uint8_t second) { return ((first & 15U) << 4) | (second & 15U); }

}  // namespace

WindowSize first_window_size(int room_width, int room_height, ScaleMode mode) {
    const int factor = std::min(room_width / Framebuffer::width, room_height / Framebuffer::height);
    if (factor >= 2) return {Framebuffer::width * factor, Framebuffer::height * factor};
    if (mode == ScaleMode::whole || factor < 1) return {Framebuffer::width, Framebuffer::height};
    // 4:3 in whole pixels: a multiple of 4 by the same multiple of 3.
    const int step = std::min(room_width / 4, room_height / 3);
    return {4 * step, 3 * step};
}

bool parse_scale_mode(std::string_view text, ScaleMode& mode) {
    if (text == "sharp") {
        mode = ScaleMode::sharp;
    } else if (text == "whole") {
        mode = ScaleMode::whole;
    } else {
        return false;
    }
    return true;
}

ScreenArea fit_screen(int display_width, int display_height, ScaleMode mode) {
    ScreenArea area;
    if (display_width <= 0 || display_height <= 0) return area;
    const bool width_limits = display_width * 3 <= display_height * 4;
    const int factor = std::min(display_width / Framebuffer::width, display_height / Framebuffer::height);
    bool whole = false;
    if (factor >= 1) {
        // Does the whole multiple fill 90 % of the limiting side?
        const int filled = width_limits ? Framebuffer::width * factor : Framebuffer::height * factor;
        const int side = width_limits ? display_width : display_height;
        whole = mode == ScaleMode::whole || filled * 10 >= side * 9;
    }
    if (whole) {
        area.width = Framebuffer::width * factor;
        area.height = Framebuffer::height * factor;
        area.whole_factor = factor;
    } else if (width_limits) {
        area.width = display_width;
        area.height = std::min(display_height, round_half_even(display_width * 3 / 4.0));
    } else {
        area.height = display_height;
        area.width = std::min(display_width, round_half_even(display_height * 4 / 3.0));
    }
    area.x = (display_width - area.width) / 2;
    area.y = (display_height - area.height) / 2;
    return area;
}

void fill_pixels(std::uint32_t* out, std::ptrdiff_t pitch, int width, int height, std::uint32_t colour) {
    if (width <= 0 || height <= 0) return;
    const auto count = static_cast<std::size_t>(width);
    if (!can_stream || static_cast<long>(width) * height < streamed_pixels) {
        for (int y = 0; y < height; ++y) std::fill_n(out + y * pitch, count, colour);
        return;
    }
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (int y = 0; y < height; ++y) {
        stream_pixels(
            out + y * pitch, count, [&](std::size_t) { return colour; }, [&](std::size_t) { return four; });
    }
    end_streaming();
#endif
}

void subtract_rects(const PixelRect& whole, const std::vector<PixelRect>& holes, std::vector<PixelRect>& out) {
    std::vector<int> edges{whole.y, whole.y + whole.height};
    for (const PixelRect& hole : holes) {
        edges.push_back(hole.y);
        edges.push_back(hole.y + hole.height);
    }
    sort_numbers(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<PixelRect> across;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i];
        const int bottom = edges[i + 1];
        across.clear();
        for (const PixelRect& hole : holes) {
            if (hole.y <= top && hole.y + hole.height >= bottom) across.push_back(hole);
        }
        std::sort(across.begin(), across.end(), [](const PixelRect& a, const PixelRect& b) { return a.x < b.x; });
        int x = whole.x;
        for (const PixelRect& hole : across) {
            if (hole.x > x) out.push_back({x, top, hole.x - x, bottom - top});
            x = std::max(x, hole.x + hole.width);
        }
        if (x < whole.x + whole.width) out.push_back({x, top, whole.x + whole.width - x, bottom - top});
    }
}

Scaler::Axis Scaler::make_axis(int source, int output) {
    Axis axis;
    axis.source = source;
    axis.taps.resize(static_cast<std::size_t>(std::max(output, 0)));
    const std::int64_t n = source;
    const std::int64_t d_total = output;
    for (std::int64_t d = 0; d < d_total; ++d) {
        Tap& tap = axis.taps[static_cast<std::size_t>(d)];
        // Area pixel d covers the picture from d*n/D to (d+1)*n/D; in units of 1/D,
        // from d*n to (d+1)*n.
        const std::int64_t from = d * n;
        const std::int64_t to = (d + 1) * n;
        const std::int64_t first = from / d_total;
        const std::int64_t last = std::min(n - 1, (to - 1) / d_total);
        tap.first = static_cast<int>(first);
        if (last == first) continue;  // inside one picture pixel
        if (output >= source) {
            // Straddles the edge between `first` and `first + 1`.  The area pixel
            // under a game pixel's centre shows that pixel alone: the centre of
            // picture pixel j lies at (j + 1/2)*D/n, in area pixel d when
            // 2dn <= (2j + 1)D < 2(d + 1)n.
            const auto holds_centre = [&](std::int64_t j) {
                const std::int64_t centre = (2 * j + 1) * d_total;
                return 2 * from <= centre && centre < 2 * to;
            };
            if (holds_centre(first)) continue;
            if (holds_centre(first + 1)) {
                tap.first = static_cast<int>(first + 1);
                continue;
            }
        }
        // The average of the picture pixels it covers.
        tap.count = static_cast<int>(last - first + 1);
        tap.weights = axis.weights.size();
        std::uint32_t given = 0;
        std::size_t largest = axis.weights.size();
        for (std::int64_t j = first; j <= last; ++j) {
            const std::int64_t overlap = std::min((j + 1) * d_total, to) - std::max(j * d_total, from);
            const auto weight = static_cast<std::uint32_t>((overlap * weight_one + n / 2) / n);
            if (axis.weights.size() == largest || weight > axis.weights[largest]) largest = axis.weights.size();
            axis.weights.push_back(weight);
            given += weight;
        }
        axis.weights[largest] += weight_one - given;  // the rounding's remainder
    }
    return axis;
}

void Scaler::configure(int picture_width, int picture_height, int area_width, int area_height) {
    picture_width_ = picture_width;
    picture_height_ = picture_height;
    x_ = make_axis(picture_width, area_width);
    y_ = make_axis(picture_height, area_height);
    make_steps();
}

void Scaler::make_steps() {
    x_steps_.clear();
    y_steps_.clear();
    table_weights_.clear();
    mixes_.clear();
    const auto takes_two_at_most = [](const Axis& axis) {
        return std::all_of(axis.taps.begin(), axis.taps.end(), [](const Tap& tap) { return tap.count <= 2; });
    };
    enlarging_ = takes_two_at_most(x_) && takes_two_at_most(y_);
    if (!enlarging_) return;
    const auto steps_of = [&](const Axis& axis, std::vector<Step>& steps) {
        steps.reserve(axis.taps.size());
        for (const Tap& tap : axis.taps) {
            if (tap.count == 1) {
                steps.push_back({tap.first, tap.first, 0});
                continue;
            }
            const std::uint32_t weight = axis.weights[tap.weights];
            auto it = std::find(table_weights_.begin(), table_weights_.end(), weight);
            if (it == table_weights_.end()) it = table_weights_.insert(table_weights_.end(), weight);
            const auto table = static_cast<std::uint32_t>(it - table_weights_.begin() + 1) * 256;
            steps.push_back({tap.first, tap.first + 1, table});
        }
    };
    steps_of(x_, x_steps_);
    steps_of(y_, y_steps_);
}

void Scaler::make_mixes(const std::array<std::uint32_t, 16>& palette) const {
    mixes_.resize((table_weights_.size() + 1) * 256);
    for (std::size_t pair = 0; pair < 256; ++pair) mixes_[pair] = palette[pair >> 4];
    for (std::size_t t = 0; t < table_weights_.size(); ++t) {
        const std::uint64_t weight = table_weights_[t];
        std::uint32_t* table = mixes_.data() + (t + 1) * 256;
        for (std::size_t pair = 0; pair < 256; ++pair) {
            Mix mix;
            mix.add(palette[pair >> 4], weight * weight_one);
            mix.add(palette[pair & 15U], (weight_one - weight) * weight_one);
            table[pair] = mix.colour();
        }
    }
    mixes_palette_ = palette;
}

bool Scaler::configured_for(int picture_width, int picture_height, int area_width, int area_height) const {
    return picture_width == picture_width_ && picture_height == picture_height_ &&
           static_cast<int>(x_.taps.size()) == area_width && static_cast<int>(y_.taps.size()) == area_height;
}

int Scaler::Axis::first_touching(int source_first) const {
    const auto it = std::partition_point(taps.begin(), taps.end(),
                                         [&](const Tap& tap) { return tap.first + tap.count - 1 < source_first; });
    return static_cast<int>(it - taps.begin());
}

int Scaler::Axis::last_touching(int source_last) const {
    const auto it =
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& tap) { return tap.first <= source_last; });
    return static_cast<int>(it - taps.begin()) - 1;
}

int Scaler::Axis::first_within(int source_first) const {
    const auto it =
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& tap) { return tap.first < source_first; });
    return static_cast<int>(it - taps.begin());
}

int Scaler::Axis::last_within(int source_last) const {
    const auto it = std::partition_point(taps.begin(), taps.end(),
                                         [&](const Tap& tap) { return tap.first + tap.count - 1 <= source_last; });
    return static_cast<int>(it - taps.begin()) - 1;
}

PixelRect Scaler::inside(const DirtyRect& rect) const {
    if (rect.empty() || x_.taps.empty() || y_.taps.empty()) return {};
    const int x1 = x_.first_within(rect.x1);
    const int x2 = x_.last_within(rect.x2);
    const int y1 = y_.first_within(rect.y1);
    const int y2 = y_.last_within(rect.y2);
    if (x2 < x1 || y2 < y1) return {};
    return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

PixelRect Scaler::affected(const DirtyRect& changed) const {
    if (changed.empty() || x_.taps.empty() || y_.taps.empty()) return {};
    const int x1 = x_.first_touching(std::max(changed.x1, 0));
    const int x2 = x_.last_touching(std::min(changed.x2, picture_width_ - 1));
    const int y1 = y_.first_touching(std::max(changed.y1, 0));
    const int y2 = y_.last_touching(std::min(changed.y2, picture_height_ - 1));
    if (x2 < x1 || y2 < y1) return {};
    return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

void Scaler::draw_row(const std::uint8_t* source, const Step* steps, std::size_t width, std::uint32_t* target) const {
    const std::uint32_t* mixes = mixes_.data();
    for (std::size_t i = 0; i < width; ++i) {
        const Step& step = steps[i];
        target[i] = mixes[step.table + pair_of(source[step.first], source[step.second])];
    }
}

void Scaler::draw_mixed_row(const std::uint8_t* above, const std::uint8_t* below, const Step& row, const Step* steps,
                            std::size_t width, std::uint32_t* target) const {
    const std::uint32_t* mixes = mixes_.data();
    const std::uint32_t* row_mixes = mixes + row.table;
    const std::uint64_t above_weight = table_weights_[row.table / 256 - 1];
    for (std::size_t i = 0; i < width; ++i) {
        const Step& step = steps[i];
        const std::uint8_t a = above[step.first] & 15U;
        const std::uint8_t b = above[step.second] & 15U;
        const std::uint8_t c = below[step.first] & 15U;
        const std::uint8_t d = below[step.second] & 15U;
        if (a == b && c == d) {
            // One colour across: a mix between the rows alone.
            target[i] = row_mixes[pair_of(a, c)];
        } else if (a == c && b == d) {
            // The same pair in both rows: a mix along the row alone.
            target[i] = mixes[step.table + pair_of(a, b)];
        } else {
            const std::uint64_t left_weight = table_weights_[step.table / 256 - 1];
            const std::array<std::uint32_t, 16>& palette = mixes_palette_;
            Mix mix;
            mix.add(palette[a], above_weight * left_weight);
            mix.add(palette[b], above_weight * (weight_one - left_weight));
            mix.add(palette[c], (weight_one - above_weight) * left_weight);
            mix.add(palette[d], (weight_one - above_weight) * (weight_one - left_weight));
            target[i] = mix.colour();
        }
    }
}

void Scaler::draw(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette, const PixelRect& rect,
                  std::uint32_t* out, std::ptrdiff_t pitch) const {
    if (!enlarging_) {
        draw_each_pixel(picture, palette, rect, out, pitch);
        return;
    }
    if (rect.empty()) return;
    if (mixes_.empty() || palette != mixes_palette_) make_mixes(palette);
    const Step* steps = x_steps_.data() + rect.x;
    const auto width = static_cast<std::size_t>(rect.width);
    // The picture pixels of a row that the rectangle takes.
    const std::ptrdiff_t span_first = steps[0].first;
    const auto span = static_cast<std::size_t>(steps[width - 1].second - span_first + 1);
    const auto row_of = [&](int y) { return picture + static_cast<std::ptrdiff_t>(y) * picture_width_; };
    // The last row drawn from a single picture row, and that row: a row of the
    // same pixels is a copy of it (the repeats of a whole multiple, and the many
    // rows of a picture that repeat the one above).
    const std::uint32_t* drawn = nullptr;
    const std::uint8_t* drawn_from = nullptr;
    // A large rectangle scaled sharply: its rows are made in rows of their own
    // (in the cache) and then written out whole.
    const bool streamed =
        can_stream && !table_weights_.empty() && static_cast<long>(rect.width) * rect.height >= streamed_pixels;
    if (streamed) {
        drawn_row_.resize(width);
        mixed_row_.resize(width);
    }
    for (int row = 0; row < rect.height; ++row) {
        const Step& step = y_steps_[static_cast<std::size_t>(rect.y) + static_cast<std::size_t>(row)];
        std::uint32_t* target = out + row * pitch;
        const std::uint8_t* source = row_of(step.first);
        if (step.table != 0 && std::memcmp(source + span_first, row_of(step.second) + span_first, span) != 0) {
            // Between two different rows.
            std::uint32_t* made = streamed ? mixed_row_.data() : target;
            draw_mixed_row(source, row_of(step.second), step, steps, width, made);
            if (streamed) stream_row(target, made, width);
        } else if (drawn != nullptr &&
                   (source == drawn_from || std::memcmp(source + span_first, drawn_from + span_first, span) == 0)) {
            if (streamed) {
                stream_row(target, drawn, width);
            } else {
                std::memcpy(target, drawn, width * sizeof(std::uint32_t));
            }
        } else {
            std::uint32_t* made = streamed ? drawn_row_.data() : target;
            draw_row(source, steps, width, made);
            if (streamed) stream_row(target, made, width);
            drawn = made;
            drawn_from = source;
        }
    }
    if (streamed) end_streaming();
}

void Scaler::draw_each_pixel(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette,
                             const PixelRect& rect, std::uint32_t* out, std::ptrdiff_t pitch) const {
    if (rect.empty()) return;
    const Tap* x_taps = x_.taps.data() + rect.x;
    const auto width = static_cast<std::size_t>(rect.width);
    const Tap* previous = nullptr;
    std::uint32_t* previous_row = nullptr;
    for (int row = 0; row < rect.height; ++row) {
        const Tap& y_tap = y_.taps[static_cast<std::size_t>(rect.y) + static_cast<std::size_t>(row)];
        std::uint32_t* target = out + row * pitch;
        if (previous != nullptr && y_tap.count == 1 && previous->count == 1 && previous->first == y_tap.first) {
            // The same picture row as the row above: a whole multiple's repeats.
            std::memcpy(target, previous_row, width * sizeof(std::uint32_t));
            continue;
        }
        previous = &y_tap;
        previous_row = target;
        if (y_tap.count == 1) {
            const std::uint8_t* source = picture + static_cast<std::ptrdiff_t>(y_tap.first) * picture_width_;
            for (std::size_t i = 0; i < width; ++i) {
                const Tap& x_tap = x_taps[i];
                if (x_tap.count == 1) {
                    target[i] = palette[source[x_tap.first] & 15U];
                    continue;
                }
                Mix mix;
                for (int k = 0; k < x_tap.count; ++k) {
                    mix.add(palette[source[x_tap.first + k] & 15U],
                            std::uint64_t{x_.weights[x_tap.weights + static_cast<std::size_t>(k)]} * weight_one);
                }
                target[i] = mix.colour();
            }
            continue;
        }
        for (std::size_t i = 0; i < width; ++i) {
            const Tap& x_tap = x_taps[i];
            Mix mix;
            for (int r = 0; r < y_tap.count; ++r) {
                const std::uint8_t* source = picture + static_cast<std::ptrdiff_t>(y_tap.first + r) * picture_width_;
                const std::uint64_t wy = y_.weights[y_tap.weights + static_cast<std::size_t>(r)];
                for (int k = 0; k < x_tap.count; ++k) {
                    const std::uint64_t wx =
                        x_tap.count == 1 ? weight_one : x_.weights[x_tap.weights + static_cast<std::size_t>(k)];
                    mix.add(palette[source[x_tap.first + k] & 15U], wy * wx);
                }
            }
            target[i] = mix.colour();
        }
    }
}

}  // namespace sapperon

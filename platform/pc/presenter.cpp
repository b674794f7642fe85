#include "platform/pc/presenter.hpp"

#include <algorithm>
#include <cstring>

#include "platform/pc/render.hpp"

namespace sapperon {

namespace {

// The refresh of VGA's 720x400 text mode: a 28.322 MHz dot clock over 900 dots a
// line and 449 lines a frame, 70.087 frames a second.  As frames of a clock in
// milliseconds: frame = ms * 28322 / 404100.
constexpr std::uint64_t dots_per_ms = 28322;
constexpr std::uint64_t dots_per_frame = std::uint64_t{900} * 449;

// The blink rates are fixed by the card and counted in frames.  FreeVGA's
// "Manipulating the Text-mode Cursor" (section "Cursor Blink Rate"): the cursor
// changes between on and off every 16 vertical frames; characters with the blink
// attribute change every 32 frames (FreeVGA's Attribute Controller Registers,
// Blink Enable; the same counts as in IBM's VGA Technical Reference).
constexpr std::uint64_t cursor_frames = 16;
constexpr std::uint64_t blink_frames = 32;

constexpr int text_cell_width = 9;

std::uint64_t frame_at(std::uint64_t milliseconds) { return milliseconds * dots_per_ms / dots_per_frame; }

// Changes fewer rows apart than this make one band.
constexpr int band_gap = 4;

// The rows of `rect` that differ between two pictures `width` pixels wide, as
// bands of rows, each with the columns from its first to its last difference;
// returns their union.  With `catch_up`, what differs is copied into `before`
// on the way.
DirtyRect changed_bands(const std::uint8_t* now, std::uint8_t* before, int width, const DirtyRect& rect,
                        std::vector<DirtyRect>& bands, bool catch_up) {
    DirtyRect changed;
    const int count = rect.x2 - rect.x1 + 1;
    const auto columns = static_cast<std::size_t>(count);
    for (int y = rect.y1; y <= rect.y2; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + rect.x1;
        const std::uint8_t* now_row = now + start;
        std::uint8_t* old_row = before + start;
        if (std::memcmp(now_row, old_row, columns) == 0) continue;
        int first = 0;
        while (now_row[first] == old_row[first]) ++first;
        int last = count - 1;
        while (now_row[last] == old_row[last]) --last;
        if (catch_up) std::memcpy(old_row + first, now_row + first, static_cast<std::size_t>(last - first) + 1);
        if (!bands.empty() && y - bands.back().y2 < band_gap) {
            bands.back().add(rect.x1 + first, y, rect.x1 + last, y);
        } else {
            bands.push_back({rect.x1 + first, y, rect.x1 + last, y});
        }
        changed.add(rect.x1 + first, y, rect.x1 + last, y);
    }
    return changed;
}

// The first pixel from x up to `end` that is not `colour`, or end.
int end_of_colour(const std::uint8_t* row, int x, int end, std::uint8_t colour) {
    const std::uint64_t all = colour * 0x0101010101010101ULL;
    for (; x + 8 <= end; x += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, row + x, sizeof word);
        if (word != all) break;
    }
    while (x < end && row[x] == colour) ++x;
    return x;
}

// The runs of one colour in a row of `part` that are at least solid_width long,
// left to right.
void find_row_runs(const std::uint8_t* row, int y, const DirtyRect& part, std::vector<Presenter::Solid>& runs) {
    constexpr int window = Presenter::solid_width / 2;  // a run that long holds a whole window
    runs.clear();
    int x = part.x1;
    while (x <= part.x2) {
        // The next window of the row, from a multiple of its width, that is one colour.
        int from = ((x + window - 1) / window) * window;
        while (from + window - 1 <= part.x2 && end_of_colour(row, from, from + window, row[from]) < from + window) {
            from += window;
        }
        if (from + window - 1 > part.x2) break;
        const std::uint8_t colour = row[from];
        int x1 = from;
        while (x1 > x && row[x1 - 1] == colour) --x1;
        const int x2 = end_of_colour(row, from + window, part.x2 + 1, colour) - 1;
        if (x2 - x1 + 1 >= Presenter::solid_width) runs.push_back({{x1, y, x2, y}, colour});
        x = x2 + 1;
    }
}

// The rectangles of `part` that are one colour in the picture, at least
// solid_width pixels wide and solid_height high, that do not overlap: each row's
// long runs of one colour, grown downwards.  A rectangle goes on into the next
// row while a run of its colour there holds its columns and is not much wider;
// one still too low to keep narrows to what it shares with a run, if that is
// wide enough (the rows beside a cell's number); otherwise it ends there, and the
// runs that continue none begin rectangles of their own.
void find_solid_runs(const std::uint8_t* picture, int width, const DirtyRect& part, Presenter::SolidSearch& search,
                     std::vector<Presenter::Solid>& solids) {
    using Solid = Presenter::Solid;
    const auto columns = [](const DirtyRect& rect) { return rect.x2 - rect.x1 + 1; };
    const auto end = [&solids](const Solid& solid) {
        if (solid.rect.y2 - solid.rect.y1 + 1 >= Presenter::solid_height) solids.push_back(solid);
    };
    std::vector<Solid>& open = search.open;  // the rectangles that reached the row above, left to right
    std::vector<Solid>& runs = search.runs;
    std::vector<Solid>& next = search.next;
    std::vector<bool>& continued = search.continued;  // the runs that a rectangle goes on in
    open.clear();
    bool narrowed = false;  // in the row above
    for (int y = part.y1; y <= part.y2; ++y) {
        const std::uint8_t* row = picture + static_cast<std::ptrdiff_t>(y) * width;
        // A row like the one above has the same runs (the flooded board is rows
        // of twenty alike), and unless a rectangle narrowed there, every
        // rectangle goes on as it is.
        const bool like_above = y > part.y1 && std::memcmp(row + part.x1, row - width + part.x1,
                                                           static_cast<std::size_t>(columns(part))) == 0;
        if (like_above && !narrowed) {
            for (Solid& solid : open) solid.rect.y2 = y;
            continue;
        }
        if (!like_above) find_row_runs(row, y, part, runs);
        narrowed = false;
        next.clear();
        continued.assign(runs.size(), false);
        std::size_t first_run = 0;
        for (Solid solid : open) {
            while (first_run < runs.size() && runs[first_run].rect.x2 < solid.rect.x1) ++first_run;
            bool goes_on = false;
            if (first_run < runs.size() && runs[first_run].colour == solid.colour &&
                runs[first_run].rect.x1 <= solid.rect.x2) {
                const DirtyRect& run = runs[first_run].rect;
                const int x1 = std::max(run.x1, solid.rect.x1);
                const int x2 = std::min(run.x2, solid.rect.x2);
                const bool holds = x1 == solid.rect.x1 && x2 == solid.rect.x2;
                const bool low = solid.rect.y2 - solid.rect.y1 + 1 < Presenter::solid_height;
                goes_on = holds ? columns(run) - columns(solid.rect) < Presenter::solid_width
                                : low && x2 - x1 + 1 >= Presenter::solid_width;
                if (goes_on) {
                    narrowed = narrowed || !holds;
                    solid.rect.x1 = x1;
                    solid.rect.x2 = x2;
                    solid.rect.y2 = y;
                    continued[first_run] = true;
                }
            }
            if (goes_on) {
                next.push_back(solid);
            } else {
                end(solid);
            }
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (!continued[i]) next.push_back({{runs[i].rect.x1, y, runs[i].rect.x2, y}, runs[i].colour});
        }
        std::sort(next.begin(), next.end(), [](const Solid& a, const Solid& b) { return a.rect.x1 < b.rect.x1; });
        std::swap(open, next);
    }
    for (const Solid& solid : open) end(solid);
}

void find_solids_in_parts(const std::uint8_t* picture, int width, const std::vector<DirtyRect>& parts,
                          Presenter::SolidSearch& search, std::vector<Presenter::Solid>& solids) {
    for (const DirtyRect& part : parts) find_solid_runs(picture, width, part, search, solids);
}

}  // namespace

void Presenter::find_solids(bool wanted) { find_solids_ = wanted ? find_solids_in_parts : nullptr; }

BlinkPhase blink_phase_at(std::uint64_t milliseconds) {
    const std::uint64_t frame = frame_at(milliseconds);
    return {(frame / cursor_frames) % 2 == 0, (frame / blink_frames) % 2 == 0};
}

std::uint64_t next_blink_toggle(std::uint64_t milliseconds) {
    // Every change of the characters falls on a change of the cursor.
    const std::uint64_t next_frame = (frame_at(milliseconds) / cursor_frames + 1) * cursor_frames;
    return (next_frame * dots_per_frame + dots_per_ms - 1) / dots_per_ms;
}

int picture_width(VideoMode mode) {
    return mode == VideoMode::text ? TextScreen::columns * text_cell_width : Framebuffer::width;
}

int picture_height(VideoMode mode) {
    switch (mode) {
        case VideoMode::text: return TextScreen::rows * 16;
        case VideoMode::graphics: return Framebuffer::height;
        case VideoMode::graphics_350: return 350;
    }
    return Framebuffer::height;
}

DirtyRect Presenter::update(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms) {
    const bool full = full_ || mode != mode_;
    full_ = false;
    mode_ = mode;
    parts_.clear();
    solids_.clear();
    const int width = picture_width(mode);
    const int height = picture_height(mode);
    const DirtyRect whole{0, 0, width - 1, height - 1};
    if (mode != VideoMode::text) {
        graphics_pixels_ = graphics.data();
        const DirtyRect dirty = graphics.take_dirty();
        const std::size_t size = static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height;
        if (full || graphics_shown_.size() != size) {
            graphics_shown_.assign(graphics_pixels_, graphics_pixels_ + size);
            parts_.push_back(whole);
            return whole;
        }
        if (dirty.empty() || dirty.y1 >= height) return {};
        const DirtyRect drawn{dirty.x1, dirty.y1, dirty.x2, std::min(dirty.y2, height - 1)};
        const DirtyRect changed = changed_bands(graphics_pixels_, graphics_shown_.data(), width, drawn, parts_, true);
        if (find_solids_ != nullptr) find_solids_(graphics_pixels_, width, parts_, search_, solids_);
        return changed;
    }

    const BlinkPhase phase = blink_phase_at(now_ms);
    const bool text_changed = text.take_dirty();
    if (!full && !text_changed && phase == phase_) return {};
    phase_ = phase;
    TextRenderOptions options;
    options.cell_width = text_cell_width;
    options.blink_visible = phase.characters_visible;
    options.cursor_visible = phase.cursor_visible;
    IndexedImage image = render_text_screen(text, options);
    DirtyRect changed;
    if (full || text_picture_.size() != image.pixels.size()) {
        changed = whole;
        parts_.push_back(whole);
    } else {
        // Only the part that differs from the picture shown before.
        changed = changed_bands(image.pixels.data(), text_picture_.data(), width, whole, parts_, false);
        if (find_solids_ != nullptr) find_solids_(image.pixels.data(), width, parts_, search_, solids_);
    }
    text_picture_ = std::move(image.pixels);
    return changed;
}

PictureView Presenter::picture() const {
    if (mode_ == VideoMode::text) return {picture_width(mode_), picture_height(mode_), text_picture_.data()};
    return {picture_width(mode_), picture_height(mode_), graphics_pixels_};
}

IndexedImage Presenter::image() const {
    const PictureView view = picture();
    IndexedImage image;
    image.width = view.width;
    image.height = view.height;
    if (view.pixels != nullptr) {
        image.pixels.assign(view.pixels, view.pixels + static_cast<std::size_t>(view.width) * view.height);
    }
    return image;
}

std::optional<std::uint64_t> Presenter::next_change(std::uint64_t now_ms) const {
    if (mode_ != VideoMode::text) return std::nullopt;
    return next_blink_toggle(now_ms);
}

}  // namespace sapperon

#include "platform/web/web_platform.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/failure.hpp"
#include "platform/render.hpp"

// The page's side of these calls is page.js, which keeps its state in
// Module.sapperon.

// clang-format off
EM_JS(void, js_set_canvas_size, (int width, int height), {
    Module.sapperon.setCanvasSize(width, height);
});

EM_JS(void, js_show_pixels, (const void* rgba, int x, int y, int width, int height), {
    // A fresh view: the heap's buffer may have been replaced since the last call.
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.sapperon.showPixels(new ImageData(bytes, width, height), x, y);
});

EM_JS(int, js_take_key, (), {
    return Module.sapperon.takeKey();
});

EM_ASYNC_JS(void, js_wait, (double milliseconds, int wake_on_key), {
    await Module.sapperon.wait(milliseconds, wake_on_key !== 0);
});

EM_JS(double, js_now, (), {
    return Date.now();
});

EM_JS(void, js_local_time, (int* fields), {
    const now = new Date();
    const values = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                    now.getMinutes(), now.getSeconds(), now.getMilliseconds()];
    for (let i = 0; i < 7; i++) HEAP32[(fields >> 2) + i] = values[i];
});

EM_JS(void, js_beep, (), {
    Module.sapperon.beep();
});

EM_JS(int, js_fixed_mines, (int* cells, int capacity), {
    const mines = Module.sapperon.fixedMines;
    if (!mines) return -1;
    const count = Math.min(mines.length, capacity);
    for (let i = 0; i < count; i++) HEAP32[(cells >> 2) + i] = mines[i];
    return mines.length;
});

// The phrases of one key, one a line.
EM_JS(void, js_say, (const char* phrases, int urgent), {
    Module.sapperon.say(UTF8ToString(phrases).split('\n'), urgent !== 0);
});

EM_JS(void, js_ended, (int fault), {
    Module.sapperon.ended(fault !== 0);
});

// The store answers with 0, or with the failure number of what went wrong.
EM_JS(char*, js_store_get, (const char* name, int* failure), {
    const result = Module.sapperon.storeGet(UTF8ToString(name));
    HEAP32[failure >> 2] = result.failure;
    if (result.value === null) return 0;
    const size = lengthBytesUTF8(result.value) + 1;
    const text = _malloc(size);
    stringToUTF8(result.value, text, size);
    return text;
});

EM_JS(int, js_store_set, (const char* name, const char* value), {
    return Module.sapperon.storeSet(UTF8ToString(name), UTF8ToString(value));
});

EM_JS(int, js_store_remove, (const char* name), {
    return Module.sapperon.storeRemove(UTF8ToString(name));
});
// clang-format on

namespace sapperon {

namespace {

// Characters blink as VGA text mode blinks them: 16 frames on, 16 off, at 70 Hz.
constexpr double blink_half_period_ms = 16 * 1000.0 / 70.086;

constexpr int text_cell_width = 9;

std::string key_string(int code) {
    if (code < 0) return {};
    if (code >= 256) return std::string(1, '\0') + static_cast<char>(code - 256);
    return std::string(1, static_cast<char>(code));
}

// The page's live regions.
class LiveRegions final : public SpeechOutput {
public:
    void speak(const std::vector<std::string>& phrases, Urgency urgency) override {
        std::string lines;
        for (const std::string& phrase : phrases) {
            if (!lines.empty()) lines += '\n';
            lines += phrase;
        }
        js_say(lines.c_str(), urgency == Urgency::urgent ? 1 : 0);
    }
};

}  // namespace

std::optional<std::string> LocalStorage::get(const std::string& name) {
    int failure = 0;
    char* text = js_store_get(name.c_str(), &failure);
    if (failure != 0) throw Failure(failure, "reading the highscores from the browser's storage");
    if (text == nullptr) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

void LocalStorage::set(const std::string& name, const std::string& value) {
    const int failure = js_store_set(name.c_str(), value.c_str());
    if (failure != 0) throw Failure(failure, "storing the highscores in the browser");
}

void LocalStorage::remove(const std::string& name) {
    const int failure = js_store_remove(name.c_str());
    if (failure != 0) throw Failure(failure, "removing the highscores from the browser");
}

WebPlatform::WebPlatform() : voice_(std::make_unique<LiveRegions>()) {
    std::vector<int> cells(651);
    const int count = js_fixed_mines(cells.data(), static_cast<int>(cells.size()));
    if (count >= 0 && count <= static_cast<int>(cells.size())) {
        cells.resize(static_cast<std::size_t>(count));
        fixed_mines_ = std::move(cells);
    }
    set_mode(VideoMode::text);
}

void WebPlatform::set_mode(VideoMode mode) {
    Platform::set_mode(mode);
    const bool text_mode = mode == VideoMode::text;
    canvas_width_ = text_mode ? TextScreen::columns * text_cell_width : Framebuffer::width;
    canvas_height_ = text_mode ? TextScreen::rows * 16 : Framebuffer::height;
    // The page clears the canvas to black; what it holds is known again.
    shown_.assign(static_cast<std::size_t>(canvas_width_) * canvas_height_, 0);
    js_set_canvas_size(canvas_width_, canvas_height_);
    if (text_mode) (void)text().take_dirty();
    (void)graphics().take_dirty();
}

void WebPlatform::show(const std::uint8_t* pixels, int width, int height, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
    // Narrow the rectangle down to the pixels that really differ.
    int cx1 = x2 + 1, cy1 = y2 + 1, cx2 = -1, cy2 = -1;
    for (int y = y1; y <= y2; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = x1; x <= x2; ++x) {
            if (pixels[row + x] == shown_[row + x]) continue;
            cx1 = std::min(cx1, x);
            cx2 = std::max(cx2, x);
            cy1 = std::min(cy1, y);
            cy2 = std::max(cy2, y);
        }
    }
    if (cx2 < cx1) return;
    const int w = cx2 - cx1 + 1;
    const int h = cy2 - cy1 + 1;
    rgba_.resize(static_cast<std::size_t>(w) * h);
    for (int y = cy1; y <= cy2; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        std::uint32_t* out = rgba_.data() + static_cast<std::size_t>(y - cy1) * w;
        for (int x = cx1; x <= cx2; ++x) {
            const std::uint8_t index = pixels[row + x] & 15;
            shown_[row + x] = index;
            const std::uint32_t rgb = vga_palette[index];
            // Bytes in memory: red, green, blue, alpha.
            *out++ = 0xFF000000U | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        }
    }
    js_show_pixels(rgba_.data(), cx1, cy1, w, h);
}

bool WebPlatform::text_blinks() {
    for (int row = 1; row <= TextScreen::rows; ++row)
        for (int column = 1; column <= TextScreen::columns; ++column)
            if (text().cell(row, column).blink()) return true;
    return false;
}

void WebPlatform::present() {
    if (mode() == VideoMode::text) {
        const bool visible = std::fmod(js_now(), 2 * blink_half_period_ms) < blink_half_period_ms;
        const bool changed = text().take_dirty();
        if (!changed && (visible == blink_visible_ || !text_blinks())) return;
        blink_visible_ = visible;
        TextRenderOptions options;
        options.cell_width = text_cell_width;
        options.blink_visible = visible;
        const IndexedImage image = render_text_screen(text(), options);
        show(image.pixels.data(), image.width, image.height, 0, 0, image.width - 1, image.height - 1);
        return;
    }
    const DirtyRect dirty = graphics().take_dirty();
    if (dirty.empty()) return;
    show(graphics().data(), Framebuffer::width, Framebuffer::height, dirty.x1, dirty.y1, dirty.x2, dirty.y2);
}

double WebPlatform::wait_limit(double now_ms, bool clock_watched) {
    // While the game watches the clock, a little after the turn of the second, so
    // that the clock reads the new one; otherwise no limit (below zero).
    double limit = clock_watched ? 1000 - std::fmod(now_ms, 1000) + 2 : -1;
    if (mode() == VideoMode::text && text_blinks()) {
        const double blink = blink_half_period_ms - std::fmod(now_ms, blink_half_period_ms) + 1;
        limit = limit < 0 ? blink : std::min(limit, blink);
    }
    return limit;
}

std::string WebPlatform::poll_key() {
    const bool clock_watched = take_clock_read();
    present();
    int code = js_take_key();
    if (code < 0) {
        voice_.flush();  // what the last key made the game say, with its picture
        js_wait(wait_limit(js_now(), clock_watched), 1);
        present();
        code = js_take_key();
    }
    return key_string(code);
}

LocalTime WebPlatform::read_clock() {
    int fields[7] = {};
    js_local_time(fields);
    LocalTime t;
    t.year = fields[0];
    t.month = fields[1];
    t.day = fields[2];
    t.hour = fields[3];
    t.minute = fields[4];
    t.second = fields[5];
    t.fraction = fields[6] / 1000.0;
    return t;
}

void WebPlatform::beep() { js_beep(); }

void WebPlatform::pause(double seconds) {
    // Keys pressed meanwhile wait in the page's queue for the next poll.
    const double end = js_now() + seconds * 1000;
    present();
    voice_.flush();
    for (double now = js_now(); now < end; now = js_now()) {
        const double limit = wait_limit(now, false);
        js_wait(limit < 0 ? end - now : std::min(end - now, limit), 0);
        present();
    }
}

std::optional<std::vector<int>> WebPlatform::take_fixed_mines(int mine_count, int cell_count) {
    if (fixed_mines_.empty() || static_cast<int>(fixed_mines_.size()) != mine_count) return std::nullopt;
    for (const int n : fixed_mines_)
        if (n < 1 || n > cell_count) return std::nullopt;
    return fixed_mines_;
}

void WebPlatform::finish(bool fault) {
    present();
    voice_.flush();
    js_ended(fault ? 1 : 0);
}

}  // namespace sapperon

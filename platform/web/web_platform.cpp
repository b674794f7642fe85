#include "platform/web/web_platform.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/failure.hpp"
#include "platform/pc/key_buffer.hpp"
#include "platform/pc/key_repeat.hpp"
#include "platform/pc/render.hpp"

// The page's side of these calls is page.js, which keeps its state in
// Module.sapperon.

// clang-format off
// The canvas's size in device pixels, as the page last set it.
EM_JS(void, js_canvas_size, (int* size), {
    const canvas = Module.sapperon.canvasSize();
    HEAP32[size >> 2] = canvas[0];
    HEAP32[(size >> 2) + 1] = canvas[1];
});

EM_JS(void, js_show_pixels, (const void* rgba, int x, int y, int width, int height), {
    // A fresh view: the heap's buffer may have been replaced since the last call.
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.sapperon.showPixels(new ImageData(bytes, width, height), x, y);
});

// Where the picture lies on the canvas, and its own size (for taps and tests).
EM_JS(void, js_set_view, (int x, int y, int width, int height, int picture_width, int picture_height), {
    Module.sapperon.setView({x, y, width, height, pictureWidth: picture_width, pictureHeight: picture_height});
});

EM_JS(int, js_whole_scaling, (), {
    return Module.sapperon.wholeScaling ? 1 : 0;
});

EM_JS(void, js_set_key_capacity, (int capacity), {
    Module.sapperon.keyCapacity = capacity;
});

// How the keys the page makes itself (the touch pad's, a gamepad's) repeat while held.
EM_JS(void, js_set_key_repeat, (double delay_ms, double interval_ms), {
    Module.sapperon.keyRepeat = {delay: delay_ms, interval: interval_ms};
});

// Where the screen can be tapped; no columns: nowhere.
EM_JS(void, js_tap_grid, (int left, int top, int cell_width, int cell_height, int columns, int rows,
                          int cursor_column, int cursor_row, int long_press_marks), {
    Module.sapperon.setTapGrid(columns > 0 ? {left, top, cellWidth: cell_width, cellHeight: cell_height, columns,
                                              rows, cursorColumn: cursor_column, cursorRow: cursor_row,
                                              longPressMarks: long_press_marks !== 0} : null);
});

EM_JS(void, js_text_entry, (int active), {
    Module.sapperon.textEntry(active !== 0);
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

// The mines the tests' copy of the page fixes (test_aids.js); the page itself has none.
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

// The page's "Modern rules" switch.
EM_JS(int, js_modern_rules, (), {
    return Module.sapperon.modernRules() ? 1 : 0;
});

// The game's line beside the picture, on the page's message line.
EM_JS(void, js_beside, (const char* line), {
    Module.sapperon.beside(UTF8ToString(line));
});

// The board's status line, for the page's own large text on a phone.
EM_JS(void, js_status, (const char* line), {
    Module.sapperon.showStatus(UTF8ToString(line));
});

// Whether the page's "Save last game" has a game to save.
EM_JS(void, js_last_game_over, (int over), {
    Module.sapperon.lastGame.over(over !== 0);
});

EM_JS(void, js_ended, (int fault), {
    Module.sapperon.ended(fault !== 0);
});

// The store answers with 0, or with the failure number of what went wrong.  It
// keeps each file's bytes in base64; whatever else stands in a value (line
// breaks, a value put there by other means) is skipped, and padding ends it.
EM_JS(std::uint8_t*, js_store_get, (const char* name, int* failure_and_size), {
    const result = Module.sapperon.storeGet(UTF8ToString(name));
    HEAP32[failure_and_size >> 2] = result.failure;
    if (result.value === null) return 0;
    const digits = result.value.split("=")[0].replace(/[^A-Za-z0-9+/]/g, "");
    const bytes = atob(digits.length % 4 === 1 ? digits.slice(0, -1) : digits);
    const value = _malloc(bytes.length + 1);
    for (let i = 0; i < bytes.length; i++) HEAPU8[value + i] = bytes.charCodeAt(i);
    HEAP32[(failure_and_size >> 2) + 1] = bytes.length;
    return value;
});

EM_JS(int, js_store_set, (const char* name, const std::uint8_t* value, int size), {
    let bytes = "";
    for (let i = 0; i < size; i++) bytes += String.fromCharCode(HEAPU8[value + i]);
    return Module.sapperon.storeSet(UTF8ToString(name), btoa(bytes));
});

EM_JS(int, js_store_remove, (const char* name), {
    return Module.sapperon.storeRemove(UTF8ToString(name));
});

// 0 once the lock is had, or the failure number when it could not be had in time.
EM_ASYNC_JS(int, js_store_hold, (const char* name, int exclusive, double milliseconds), {
    return await Module.sapperon.storeHold(UTF8ToString(name), exclusive !== 0, milliseconds);
});

// A modern board from the dealer (dealer_main.cpp, which takes `io` as it is laid
// out there: room for the mines, then three words): the site's module
// sapperon-dealer, fetched the first time a game needs it, or the single-file
// page's own module, which has it inside.  The number of mines dealt, or -1 when
// the dealer cannot be had (offline before it was ever fetched, a failed fetch);
// the next board tries again.
EM_ASYNC_JS(int, js_deal, (int width, int height, int mines, int first_cell, int* io), {
    const page = Module.sapperon;
    try {
        if (!page.dealer) {
            page.dealer = Module['_sapperon_deal'] ? Promise.resolve(Module)
                : page.loadScript('sapperon-dealer.js', 'SapperonDealer').then((make) => make());
        }
        const dealer = await page.dealer;
        const words = mines + 3;
        const at = dealer['_malloc'](4 * words);
        try {
            dealer['HEAP32'].set(HEAP32.subarray(io >> 2, (io >> 2) + words), at >> 2);
            const count = dealer['_sapperon_deal'](width, height, mines, first_cell, at);
            HEAP32.set(dealer['HEAP32'].subarray(at >> 2, (at >> 2) + words), io >> 2);
            return count;
        } finally {
            dealer['_free'](at);
        }
    } catch (error) {
        page.dealer = null;
        return -1;
    }
});

EM_JS(void, js_store_let_go, (const char* name), {
    Module.sapperon.storeLetGo(UTF8ToString(name));
});
// clang-format on

namespace sapperon::web {

namespace {

// The canvas is drawn in bands of rows, so that the pixels handed over stay small.
constexpr int band_rows = 64;

// The palette as the canvas's bytes lie in memory: red, green, blue, alpha.
constexpr std::array<std::uint32_t, 16> canvas_palette = [] {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t rgb = vga_palette[i];
        colours[i] = 0xFF000000U | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    return colours;
}();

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

std::optional<std::vector<std::uint8_t>> LocalStorage::get(const std::string& name) {
    int failure_and_size[2] = {0, 0};
    std::uint8_t* bytes = js_store_get(name.c_str(), failure_and_size);
    if (failure_and_size[0] != 0)
        throw Failure(failure_and_size[0], "reading the highscores from the browser's storage");
    if (bytes == nullptr) return std::nullopt;
    std::vector<std::uint8_t> value(bytes, bytes + failure_and_size[1]);
    std::free(bytes);
    return value;
}

void LocalStorage::set(const std::string& name, std::span<const std::uint8_t> value) {
    const int failure = js_store_set(name.c_str(), value.data(), static_cast<int>(value.size()));
    if (failure != 0) throw Failure(failure, "storing the highscores in the browser");
}

void LocalStorage::hold(const std::string& name, FileHold kind) {
    const int failure =
        js_store_hold(name.c_str(), kind == FileHold::exclusive ? 1 : 0, file_hold_wait_seconds * 1000.0);
    if (failure != 0) throw Failure(failure, "waiting for the highscores in another tab");
}

void LocalStorage::let_go(const std::string& name) noexcept { js_store_let_go(name.c_str()); }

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
    if (js_whole_scaling() != 0) scale_mode_ = ScaleMode::whole;
    js_set_key_capacity(static_cast<int>(KeyBuffer::capacity));
    js_set_key_repeat(static_cast<double>(key_repeat_delay_ms), static_cast<double>(key_repeat_interval_ms));
    set_mode(VideoMode::text);
}

void WebPlatform::set_mode(VideoMode mode) {
    Platform::set_mode(mode);
    // The monitor shows the new mode's empty screen at once.
    present();
}

void WebPlatform::present() {
    int size[2] = {0, 0};
    js_canvas_size(size);
    bool full = size[0] != canvas_width_ || size[1] != canvas_height_;
    if (full) {
        // The page resized the canvas, which clears it to black.
        canvas_width_ = size[0];
        canvas_height_ = size[1];
        area_ = fit_screen(canvas_width_, canvas_height_, scale_mode_);
        presenter_.invalidate();
    }
    presenter_.update(mode(), graphics(), text(), static_cast<std::uint64_t>(std::max(0.0, js_now())));
    const PictureView picture = presenter_.picture();
    if (!scaler_.configured_for(picture.width, picture.height, area_.width, area_.height)) {
        scaler_.configure(picture.width, picture.height, area_.width, area_.height);
        full = true;
    }
    if (full) js_set_view(area_.x, area_.y, area_.width, area_.height, picture.width, picture.height);
    // Each part of the picture that changed (all of it after a resize), in bands of rows.
    const auto show = [&](const PixelRect& rect) {
        for (int top = 0; top < rect.height; top += band_rows) {
            const PixelRect band{rect.x, rect.y + top, rect.width, std::min(band_rows, rect.height - top)};
            rgba_.resize(static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height));
            scaler_.draw(picture.pixels, canvas_palette, band, rgba_.data(), band.width);
            js_show_pixels(rgba_.data(), area_.x + band.x, area_.y + band.y, band.width, band.height);
        }
    };
    if (full) {
        show(scaler_.affected({0, 0, picture.width - 1, picture.height - 1}));
        return;
    }
    for (const DirtyRect& part : presenter_.changed_parts()) show(scaler_.affected(part));
}

double WebPlatform::wait_limit(double now_ms, bool clock_watched) {
    // While the game watches the clock, a little after the turn of the second, so
    // that the clock reads the new one; otherwise no limit (below zero).
    // (The page's clock counts whole milliseconds.)
    const auto into_second = static_cast<double>(static_cast<std::int64_t>(now_ms) % 1000);
    double limit = clock_watched ? 1000 - into_second + 2 : -1;
    const auto now = static_cast<std::uint64_t>(std::max(0.0, now_ms));
    if (const auto blink = presenter_.next_change(now)) {
        const double until_blink = static_cast<double>(*blink - now) + 1;
        limit = limit < 0 ? until_blink : std::min(limit, until_blink);
    }
    return limit;
}

std::string WebPlatform::poll_key() {
    const bool clock_watched = take_clock_read();
    present();
    const bool over = last_game_over && last_game_over();
    if (over != last_game_over_shown_) {
        last_game_over_shown_ = over;
        js_last_game_over(over ? 1 : 0);
    }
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

std::optional<DealtMines> WebPlatform::deal_elsewhere(int width, int height, int mines, int first_cell) {
    // room for the mines, then the random numbers' state and the answer
    std::vector<int> io(static_cast<std::size_t>(std::max(mines, 0)) + 3);
    int* const after = io.data() + io.size() - 3;
    const std::uint64_t state = random().state();
    after[0] = static_cast<int>(static_cast<std::uint32_t>(state));
    after[1] = static_cast<int>(static_cast<std::uint32_t>(state >> 32));
    const int count = js_deal(width, height, mines, first_cell, io.data());
    // (the game deals the safe first move itself when the module is not there or
    // answers out of bounds, with its random numbers as they were)
    if (count < 0 || count > mines) return std::nullopt;
    const std::uint64_t moved_on =
        static_cast<std::uint32_t>(after[0]) | (std::uint64_t{static_cast<std::uint32_t>(after[1])} << 32);
    const bool needs_no_guess = after[2] != 0;
    io.resize(static_cast<std::size_t>(count));
    for (const int n : io)
        if (n < 1 || n > width * height) return std::nullopt;
    random().set_state(moved_on);
    return DealtMines{std::move(io), needs_no_guess};
}

void WebPlatform::show_tap_grid(const TapGrid& grid) {
    if (grid == tap_grid_) return;
    tap_grid_ = grid;
    js_tap_grid(grid.left, grid.top, grid.cell_width, grid.cell_height, grid.columns, grid.rows, grid.cursor_column,
                grid.cursor_row, grid.long_press_marks ? 1 : 0);
}

void WebPlatform::text_entry(bool active) { js_text_entry(active ? 1 : 0); }

RuleSet WebPlatform::rule_set() const { return js_modern_rules() != 0 ? RuleSet::modern : RuleSet::classic; }

void WebPlatform::show_beside(const std::string& line) { js_beside(line.c_str()); }

void WebPlatform::show_status(const std::string& line) {
    if (line == status_) return;
    status_ = line;
    js_status(line.c_str());
}

void WebPlatform::finish(bool fault) {
    present();
    if (last_game_over_shown_) js_last_game_over(0);  // the program's record of it is gone
    voice_.flush();
    js_ended(fault ? 1 : 0);
}

}  // namespace sapperon::web

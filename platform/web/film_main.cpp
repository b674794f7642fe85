// sapperon-film: the module that films the last game for the site's "Save last
// game", loaded when it is first needed; the single-file page links it into the
// game's own module (platform/web/last_game_film.hpp).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/render.hpp"
#include "platform/replay/film.hpp"
#include "platform/replay/memory_files.hpp"
#include "platform/replay/replay_film.hpp"
#include "platform/web/last_game_film.hpp"
#include "platform/web/stored_file.hpp"
#include "shell/run_program.hpp"

// clang-format off
EM_JS(void, js_last_game, (const char* replay, const char* note, const std::uint32_t* palette), {
    Module.sapperon.lastGame.begin(UTF8ToString(replay), UTF8ToString(note),
                                   Array.from(HEAPU32.subarray(palette >> 2, (palette >> 2) + 16)));
});

// A frame of the GIF: its rectangle, its transparent index (or -1), its delay in
// hundredths of a second and its pixels as palette indices.
EM_JS(void, js_last_game_frame,
      (int x, int y, int width, int height, int transparent, int delay, const void* pixels), {
    Module.sapperon.lastGame.frame({x, y, width, height, transparent, delay,
                                    pixels: HEAPU8.slice(pixels, pixels + width * height)});
});

EM_JS(void, js_last_game_problem, (const char* message), {
    Module.sapperon.lastGame.problem(UTF8ToString(message));
});
// clang-format on

namespace sapperon::web {

#ifdef SAPPERON_FILM_INSIDE
namespace {

// In the single-file page the film keeps its highscore file in memory as the
// page keeps its own, as a value of a store (stored_file.hpp): code the module
// has already.  (The site's film module keeps it in the smaller MemoryFiles.)
class MemoryStore final : public ValueStore {
public:
    std::optional<std::vector<std::uint8_t>> get(const std::string& name) override {
        const std::size_t at = find(name);
        if (at == names_.size()) return std::nullopt;
        return std::vector<std::uint8_t>(values_[at].begin(), values_[at].end());
    }
    void set(const std::string& name, std::span<const std::uint8_t> value) override {
        const std::size_t at = find(name);
        if (at == names_.size()) {
            names_.push_back(name);
            values_.emplace_back();
        }
        values_[at].assign(value.begin(), value.end());
    }
    void remove(const std::string& name) override {
        const auto at = static_cast<std::ptrdiff_t>(find(name));
        if (at == static_cast<std::ptrdiff_t>(names_.size())) return;
        names_.erase(names_.begin() + at);
        values_.erase(values_.begin() + at);
    }

private:
    // Where the name is in names_, or names_.size().
    std::size_t find(const std::string& name) const {
        return static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin());
    }
    std::vector<std::string> names_;   // (two lists, not one of pairs: the module has their code already)
    std::vector<std::string> values_;  // of each name, its bytes
};

}  // namespace
#endif

bool film_for_page(const std::string& replay) {
#ifdef SAPPERON_FILM_INSIDE
    MemoryStore store;
    StoredFileSystem files(store);
#else
    replay::MemoryFiles files;
#endif
    replay::ReplayErrors errors;
    const Film film = replay::film_own_replay(replay, "the last game", run_program, files, errors);
    if (!errors.messages.empty()) {
        js_last_game_problem(errors.messages.front().c_str());
        return false;
    }
    js_last_game(replay.c_str(), film.note.c_str(), vga_palette.data());
    for (const GifFrame& frame : gif_frames(film)) {
        js_last_game_frame(frame.x, frame.y, frame.width, frame.height, frame.transparent, frame.delay,
                           frame.pixels.data());
    }
    return true;
}

}  // namespace sapperon::web

#ifndef SAPPERON_FILM_INSIDE
extern "C" EMSCRIPTEN_KEEPALIVE bool sapperon_film_replay(const char* replay) {
    return sapperon::web::film_for_page(replay);
}
#endif

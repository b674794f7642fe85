// The browser game: the module starts it as soon as it is loaded.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <variant>

#include "platform/film.hpp"
#include "platform/headless/replay_film.hpp"
#include "platform/render.hpp"
#include "platform/web/web_platform.hpp"
#include "shell/run_program.hpp"

// clang-format off
// The last game as the page saves it (last_game.js): the replay's text, the note
// to keep with its GIF and the palette (0xRRGGBB), then the GIF's frames one by
// one (palette indices).
EM_JS(void, js_last_game, (const char* replay, const char* note, const std::uint32_t* palette), {
    Module.sapperon.lastGame.begin(UTF8ToString(replay), UTF8ToString(note),
                                   Array.from(HEAPU32.subarray(palette >> 2, (palette >> 2) + 16)));
});

EM_JS(void, js_last_game_frame,
      (int x, int y, int width, int height, int transparent, int delay, const void* pixels), {
    Module.sapperon.lastGame.frame({x, y, width, height, transparent, delay,
                                    pixels: HEAPU8.slice(pixels, pixels + width * height)});
});

EM_JS(void, js_last_game_problem, (const char* message), {
    Module.sapperon.lastGame.problem(UTF8ToString(message));
});
// clang-format on

namespace {

sapperon::WebPlatform& web_platform() {
    static sapperon::WebPlatform platform;
    return platform;
}

}  // namespace

// The page's "Save last game": the last game is played again on the headless
// platform, exactly as sapperon-headless plays its replay, and the page is handed
// the replay and the frames of its GIF.  False when there is no game to save or
// its replay cannot be played.
extern "C" EMSCRIPTEN_KEEPALIVE bool sapperon_film_last_game() {
    sapperon::WebPlatform& platform = web_platform();
    const auto replay = platform.last_game_replay ? platform.last_game_replay() : std::nullopt;
    if (!replay) {
        js_last_game_problem("There is no game to save yet.");
        return false;
    }
    auto filmed = sapperon::headless::film_replay(*replay, "the last game",
                                                  [](sapperon::Platform& p) { sapperon::run_program(p); });
    if (const auto* errors = std::get_if<sapperon::headless::ReplayErrors>(&filmed)) {
        js_last_game_problem(errors->messages.empty() ? "The last game could not be played again."
                                                      : errors->messages.front().c_str());
        return false;
    }
    const sapperon::Film& film = std::get<sapperon::Film>(filmed);
    js_last_game(replay->c_str(), film.note.c_str(), sapperon::vga_palette.data());
    for (const sapperon::GifFrame& frame : sapperon::gif_frames(film)) {
        js_last_game_frame(frame.x, frame.y, frame.width, frame.height, frame.transparent, frame.delay,
                           frame.pixels.data());
    }
    return true;
}

int main() {
    sapperon::WebPlatform& platform = web_platform();
    bool fault = false;
    try {
        sapperon::run_program(platform);
    } catch (const std::exception&) {
        // Not a failure the game reports itself: the page says that it stopped.
        fault = true;
    }
    platform.finish(fault);
    return 0;
}

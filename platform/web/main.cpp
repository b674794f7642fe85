// The browser game: the module starts it as soon as it is loaded.
#include <emscripten/emscripten.h>

#include <exception>

#include "platform/web/web_platform.hpp"
#include "shell/run_program.hpp"
#ifdef SAPPERON_FILM_INSIDE
#include "platform/web/last_game_film.hpp"
#endif

// clang-format off
// The replay of the last game, for the page to film (last_game.js).
EM_JS(void, js_last_game_replay, (const char* replay), {
    Module.sapperon.lastGame.replay(UTF8ToString(replay));
});

EM_JS(void, js_no_last_game, (), {
    Module.sapperon.lastGame.problem('There is no game to save yet.');
});
// clang-format on

namespace {

sapperon::web::WebPlatform& web_platform() {
    static sapperon::web::WebPlatform platform;
    return platform;
}

}  // namespace

// The page's "Save last game": the page is handed the last game's replay, or in
// the single-file page at once its film.  False when there is no game to save.
extern "C" EMSCRIPTEN_KEEPALIVE bool sapperon_save_last_game() {
    sapperon::web::WebPlatform& platform = web_platform();
    const auto replay = platform.last_game_replay ? platform.last_game_replay() : std::nullopt;
    if (!replay) {
        js_no_last_game();
        return false;
    }
#ifdef SAPPERON_FILM_INSIDE
    return sapperon::web::film_for_page(*replay);
#else
    js_last_game_replay(replay->c_str());
    return true;
#endif
}

int main() {
    sapperon::web::WebPlatform& platform = web_platform();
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

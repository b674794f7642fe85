// The desktop game: SAPPERON in a window.
#include <SDL.h>

#include <cstdio>

#include "platform/posix_files.hpp"
#include "platform/posix_process.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "shell/run_program.hpp"

int main(int, char**) {
    sapperon::prepare_process();
    // SIGTERM, SIGINT and SIGHUP end the game as closing its window does; the exit
    // status then says which signal it was.
    sapperon::catch_stop_signals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sapperon::PosixFileSystem files;
    int status = 0;
    try {
        sapperon::sdl::SdlPlatform platform(files);
        try {
            sapperon::run_program(platform);
        } catch (const sapperon::sdl::WindowClosed&) {
            // The window was closed.  The program has unwound as it does at END GAME:
            // the highscore file went with it, closed, and every write to it is whole.
        }
    } catch (const sapperon::sdl::WindowError& error) {
        std::fprintf(stderr, "sapperon: cannot open a window: %s\n", error.what());
        status = 1;
    }
    SDL_Quit();
    if (const int signal = sapperon::stop_signal()) status = 128 + signal;
    return status;
}

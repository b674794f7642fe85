// The desktop game: SAPPERON in a window.
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/stand_in_files.hpp"
#include "shell/run_program.hpp"

int main(int, char**) {
    sapperon::sdl::StandInFileSystem files;
    int status = 0;
    try {
        sapperon::sdl::SdlPlatform platform(files);
        try {
            sapperon::run_program(platform);
        } catch (const sapperon::sdl::WindowClosed&) {
            // The window was closed: the program has unwound as it does at END GAME.
        }
    } catch (const sapperon::sdl::WindowError& error) {
        std::fprintf(stderr, "sapperon: cannot open a window: %s\n", error.what());
        status = 1;
    }
    SDL_Quit();
    return status;
}

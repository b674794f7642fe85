// The desktop game: SAPPERON in a window.
//
//     sapperon [--scale=sharp|whole]
//
// --scale=whole shows the picture only at whole multiples of 640x480 (with black
// around it); the default, sharp, fills the window or screen as far as 4:3 allows.
#include <SDL.h>

#include <cstdio>
#include <string_view>

#include "platform/posix_files.hpp"
#include "platform/scaling.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "shell/run_program.hpp"

int main(int argc, char** argv) {
    sapperon::ScaleMode scale_mode = sapperon::ScaleMode::sharp;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        constexpr std::string_view scale_option = "--scale=";
        if (argument.starts_with(scale_option) &&
            sapperon::parse_scale_mode(argument.substr(scale_option.size()), scale_mode)) {
            continue;
        }
        std::fprintf(stderr, "sapperon: unknown option %s (the one option is --scale=sharp or --scale=whole)\n",
                     argv[i]);
        return 2;
    }
    sapperon::PosixFileSystem files;
    int status = 0;
    try {
        sapperon::sdl::SdlPlatform platform(files, scale_mode);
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
    return status;
}

// The desktop game: SAPPERON in a window.
#include <SDL.h>

#include <cstdio>

#include "platform/command_line.hpp"
#include "platform/sdl/data_folder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/speech.hpp"
#include "platform/sdl/speech_setting.hpp"
#include "shell/run_program.hpp"

int main(int argc, char** argv) {
    using namespace sapperon;
    using namespace sapperon::sdl;
    const ParsedCommandLine parsed =
        parse_command_line({argv + (argc > 0 ? 1 : 0), static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sapperon: %s (sapperon --help lists the options)\n", parsed.error.c_str());
        return bad_command_line_status;
    }
    const CommandLine& options = parsed.options;
    if (options.help || options.version) {
        std::fputs(options.help ? help_text().c_str() : (version_text() + "\n").c_str(), stdout);
        return 0;
    }

    const DataFolder folder = find_data_folder(options.directory);
    if (folder.path.empty()) {
        // The title screen reports it as the disk failure it is; the game goes on
        // without highscores.
        std::fprintf(stderr, "sapperon: cannot make the data folder: %s\n", folder.reason.c_str());
    }
    const auto files = files_of(folder);

    // Speech: as the command line says, and then kept; else as it was kept.  The
    // speech service is reached only when the game is to speak.
    if (options.speak) {
        const std::string problem = keep_speech_setting(folder.path, *options.speak);
        if (!problem.empty()) std::fprintf(stderr, "sapperon: cannot keep the speech setting: %s\n", problem.c_str());
    }
    std::unique_ptr<sapperon::SpeechOutput> speech;
    if (options.speak.value_or(kept_speech_setting(folder.path))) {
        std::string why;
        speech = connect_to_speech_service(why);
        if (!speech)
            std::fprintf(stderr, "sapperon: speech is unavailable (%s); the game goes on without it\n", why.c_str());
    }

    int status = 0;
    try {
        SdlPlatform platform(*files, options, folder.path);
        if (speech) platform.speak_through(std::move(speech));
        try {
            sapperon::run_program(platform);
        } catch (const WindowClosed&) {
            // The window was closed.  The program has unwound as it does at END GAME:
            // the highscore file went with it, closed, and every write to it is whole.
        }
    } catch (const WindowError& error) {
        std::fprintf(stderr, "sapperon: cannot open a window: %s\n", error.what());
        status = 1;
    }
    SDL_Quit();
    return status;
}

// The desktop game: SAPPERON in a window.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/command_line.hpp"
#include "platform/desktop/kept_settings.hpp"
#include "platform/desktop/picture_folder.hpp"
#include "platform/os/outside_text.hpp"
#include "platform/os/posix_process.hpp"
#include "platform/replay/gif_writer.hpp"
#include "platform/replay/replay_film.hpp"
#include "platform/sdl/data_folder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/speech.hpp"
#include "platform/sdl/stop_signal_wake.hpp"
#include "shell/run_program.hpp"

namespace {

// A replay played on the headless platform, as sapperon-headless plays it.
std::variant<sapperon::Film, std::vector<std::string>> film_of_replay(const std::string& text,
                                                                      const std::string& name) {
    auto filmed = sapperon::replay::film_replay(text, name, [](sapperon::Platform& p) { sapperon::run_program(p); });
    if (auto* errors = std::get_if<sapperon::replay::ReplayErrors>(&filmed)) return std::move(errors->messages);
    return std::get<sapperon::Film>(std::move(filmed));
}

// --replay FILE: the replay in the window; 2 when it cannot be played.
int play_replay(const std::string& path, sapperon::FileSystem& files, const sapperon::CommandLine& options) {
    using sapperon::escaped;
    const auto replay = sapperon::read_outside_text(path, sapperon::replay::max_replay_bytes, "replay");
    if (!replay.problem.empty()) {
        std::fprintf(stderr, "sapperon: %s\n", escaped(replay.problem).c_str());
        return 2;
    }
    auto film = film_of_replay(replay.text, path);
    if (const auto* errors = std::get_if<std::vector<std::string>>(&film)) {
        for (const std::string& message : *errors) std::fprintf(stderr, "sapperon: %s\n", escaped(message).c_str());
        return 2;
    }
    sapperon::sdl::SdlPlatform platform(files, options, {});
    try {
        platform.play_film(std::get<sapperon::Film>(film));
    } catch (const sapperon::WindowClosed&) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    sapperon::prepare_process();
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
        const char* home = std::getenv("HOME");
        const std::string data_folder =
            shown_path(user_data_folder(std::getenv("XDG_DATA_HOME"), home), home != nullptr ? home : "");
        const std::string text = options.help ? help_text(data_folder.empty() ? "~/.local/share/sapperon" : data_folder)
                                              : version_text() + "\n";
        if (!write_output(stdout, text)) {
            std::fprintf(stderr, "sapperon: cannot write the %s: %s\n", options.help ? "help" : "version",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }

    const DataFolder folder = find_data_folder(options.directory);
    if (!folder.reason.empty()) {
        // The title screen reports it as the disk failure it is; the game goes on
        // without highscores.
        std::fprintf(stderr, "sapperon: %s\n", folder.reason.c_str());
    }
    const auto files = files_of(folder);
    if (!options.replay.empty()) {
        int status = 0;
        try {
            status = play_replay(options.replay, *files, options);
        } catch (const WindowError& error) {
            std::fprintf(stderr, "sapperon: cannot open a window: %s\n", error.what());
            status = 1;
        }
        SDL_Quit();
        return status;
    }

    // Speech: as the command line says, and then kept; else as it was kept.  The
    // speech service is reached only when the game is to speak.
    std::string problem;
    const bool speak = speech_wanted(folder.path, options.speak, problem);
    if (!problem.empty()) std::fprintf(stderr, "sapperon: cannot keep the speech setting: %s\n", problem.c_str());
    problem.clear();
    const RuleSet rules = rules_to_play_by(folder.path, options.rules, problem);
    if (!problem.empty()) std::fprintf(stderr, "sapperon: cannot keep the rules: %s\n", problem.c_str());
    std::unique_ptr<sapperon::SpeechOutput> speech;
    if (speak) {
        std::string why;
        speech = connect_to_speech_service(why);
        if (!speech)
            std::fprintf(
                stderr, "sapperon: speech is unavailable (%s); the game goes on without it (--no-speak stops trying)\n",
                why.c_str());
    }
    // SIGTERM, SIGINT and SIGHUP end the game as closing its window does; the exit
    // status then says which signal it was.
    sapperon::catch_stop_signals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int status = 0;
    try {
        SdlPlatform platform(*files, options, folder.path);
        const StopSignalWake wake(sapperon::stop_signal_descriptor());
        if (speech) platform.speak_through(std::move(speech));
        platform.play_by(rules);
        platform.gif_of_replay = [](const std::string& text) {
            return gif_of_replay(text, "the last game", [](sapperon::Platform& p) { sapperon::run_program(p); });
        };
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
    if (const int signal = sapperon::stop_signal()) status = 128 + signal;
    return status;
}

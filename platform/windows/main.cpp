// The Windows game: SAPPERON in a window.
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/command_line.hpp"
#include "platform/desktop/kept_settings.hpp"
#include "platform/os/wide_text.hpp"
#include "platform/replay/gif_writer.hpp"
#include "platform/windows/data_folder.hpp"
#include "platform/windows/speech.hpp"
#include "platform/windows/windows_platform.hpp"
#include "shell/run_program.hpp"

namespace {

using namespace sapperon::windows;

// A program started from a console writes its messages there; one started from
// the desktop shows them in a message box.
class Messages {
public:
    Messages() {
        has_output_ =
            GetStdHandle(STD_ERROR_HANDLE) != nullptr && GetStdHandle(STD_ERROR_HANDLE) != INVALID_HANDLE_VALUE;
        if (!has_output_ && AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
            has_output_ =
                std::freopen("CONOUT$", "w", stdout) != nullptr && std::freopen("CONOUT$", "w", stderr) != nullptr;
        }
    }
    // False when the console could not take it.
    bool say(const std::string& text, bool error) const {
        if (has_output_) return sapperon::write_output(error ? stderr : stdout, text);
        MessageBoxW(nullptr, to_wide(text).c_str(), L"SAPPERON", error ? MB_ICONERROR : MB_ICONINFORMATION);
        return true;
    }

private:
    bool has_output_ = false;
};

std::vector<std::string> arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) result.push_back(from_wide(wide[i]));
    LocalFree(wide);
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The picture is scaled by the game, pixel for pixel: Windows must not
    // stretch the window once more on a screen with a higher resolution.
    SetProcessDPIAware();
    // A missing disk is a failure the game reports, not a dialog of Windows.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const Messages messages;
    const std::vector<std::string> texts = arguments();
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    const sapperon::ParsedCommandLine parsed = sapperon::parse_command_line(pointers);
    if (!parsed.error.empty()) {
        messages.say("sapperon: " + parsed.error + " (sapperon --help lists the options)\n", true);
        return sapperon::bad_command_line_status;
    }
    const sapperon::CommandLine& options = parsed.options;
    const std::string app_data = roaming_app_data();
    if (options.help || options.version) {
        const std::string text =
            options.help ? sapperon::help_text(app_data + "\\sapperon") : sapperon::version_text() + "\n";
        if (!messages.say(text, false)) {
            std::fputs("sapperon: cannot write to standard output\n", stderr);
            return 1;
        }
        return 0;
    }

    const DataFolder folder = find_data_folder(options.directory, app_data);
    if (folder.path.empty()) {
        // The title screen reports it as the disk failure it is; the game goes on
        // without highscores.
        std::fprintf(stderr, "sapperon: %s\n", folder.reason.c_str());
    }
    const auto files = files_of(folder);
    int status = 0;
    try {
        std::string problem;
        const bool speak = sapperon::speech_wanted(folder.path, options.speak, problem);
        if (!problem.empty()) messages.say("sapperon: cannot keep the speech setting: " + problem + "\n", true);
        problem.clear();
        const sapperon::RuleSet rules = sapperon::rules_to_play_by(folder.path, options.rules, problem);
        if (!problem.empty()) messages.say("sapperon: cannot keep the rules: " + problem + "\n", true);
        // The voice is started only when the game is to speak.
        std::unique_ptr<sapperon::SpeechOutput> speech;
        if (speak) {
            std::string why;
            // A voice that fails later is told of on standard error alone: a message
            // box would hold the game up.
            speech = connect_to_voice(why, [](const std::string& failure) {
                std::fprintf(stderr, "sapperon: the voice failed (%s); the game goes on\n", failure.c_str());
            });
            if (!speech)
                messages.say("sapperon: speech is unavailable (" + why +
                                 "); the game goes on without it (--no-speak stops trying)\n",
                             true);
        }
        WindowsPlatform platform(*files, options.full_screen, options.scale, folder.path);
        if (speech) platform.speak_through(std::move(speech));
        // Ctrl+F6's GIF: the replay played on the headless platform and filmed.
        platform.gif_of_replay = [](const std::string& text) {
            return sapperon::gif_of_replay(text, "the last game",
                                           [](sapperon::Platform& p) { sapperon::run_program(p); });
        };
        platform.play_by(rules);
        try {
            sapperon::run_program(platform);
        } catch (const sapperon::WindowClosed&) {
            // The window was closed.  The program has unwound as it does at END GAME:
            // the highscore file went with it, closed, and every write to it is whole.
        }
    } catch (const sapperon::WindowError& error) {
        messages.say(std::string("sapperon: cannot open a window: ") + error.what() + "\n", true);
        status = 1;
    }
    return status;
}

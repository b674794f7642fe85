#include "platform/desktop/command_line.hpp"

#include <algorithm>
#include <vector>

#ifndef SAPPERON_VERSION
#error "SAPPERON_VERSION comes from the build (the project's version)"
#endif

namespace sapperon {

namespace {

struct Option {
    std::string_view name;        // without the leading "--"
    std::string_view value_name;  // shown in the help; empty when the option takes no value
    std::string_view help;        // one line
    // Sets what the option says; returns what is wrong with its value, or nothing.
    std::string (*take)(CommandLine& options, std::string_view value);
};

// The options, in the order --help lists them.
constexpr Option option_table[] = {
    {"dir", "DIR", "keep the highscore file and the screenshots in the folder DIR",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (value.empty()) return "option '--dir' needs the name of a folder";
         options.directory = value;
         return {};
     }},
    {"fullscreen", "", "start in full screen (Alt+Enter switches back to a window)",
     [](CommandLine& options, std::string_view) -> std::string {
         options.full_screen = true;
         return {};
     }},
    {"speak", "", "say what the screen shows, through speech-dispatcher (kept for the next runs)",
     [](CommandLine& options, std::string_view) -> std::string {
         options.speak = true;
         return {};
     }},
    {"no-speak", "", "stop saying it (kept for the next runs too)",
     [](CommandLine& options, std::string_view) -> std::string {
         options.speak = false;
         return {};
     }},
    {"rules", "RULES", "classic (the default) or modern: a safe first move, no guessing, chording, P pauses (kept)",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (value == "classic") options.rules = RuleSet::classic;
         if (value == "modern") options.rules = RuleSet::modern;
         if (!options.rules) return "option '--rules' takes classic or modern, not '" + std::string(value) + "'";
         return {};
     }},
    {"replay", "FILE", "play the replay FILE (Ctrl+F6 saves one) in the window; any key stops it",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (value.empty()) return "option '--replay' needs the name of a replay file";
         options.replay = value;
         return {};
     }},
    {"help", "", "show this help and exit",
     [](CommandLine& options, std::string_view) -> std::string {
         options.help = true;
         return {};
     }},
    {"scale", "MODE", "sharp (the default) fills the screen; whole keeps to whole multiples of 640x480",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (!parse_scale_mode(value, options.scale)) {
             return "option '--scale' takes sharp or whole, not '" + std::string(value) + "'";
         }
         return {};
     }},
    {"version", "", "show the version and exit",
     [](CommandLine& options, std::string_view) -> std::string {
         options.version = true;
         return {};
     }},
};

// The option a name given on the command line stands for: the one of that exact
// name, or the only one it abbreviates.
const Option* find_option(std::string_view given, std::string& error) {
    std::vector<const Option*> candidates;
    for (const Option& option : option_table) {
        if (option.name == given) return &option;
        if (option.name.starts_with(given)) candidates.push_back(&option);
    }
    if (candidates.size() == 1) return candidates.front();
    if (candidates.empty()) {
        error = "unknown option '--" + std::string(given) + "'";
    } else {
        error = "option '--" + std::string(given) + "' is ambiguous:";
        for (const Option* option : candidates) error += " --" + std::string(option->name);
    }
    return nullptr;
}

}  // namespace

ParsedCommandLine parse_command_line(std::span<const char* const> arguments) {
    ParsedCommandLine parsed;
    std::string& error = parsed.error;
    for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size()) error = "unexpected argument '" + std::string(arguments[i + 1]) + "'";
            break;
        }
        if (!argument.starts_with("--")) {
            if (argument.starts_with("-") && argument.size() > 1) {
                error = "unknown option '" + std::string(argument) + "'";
            } else {
                error = "unexpected argument '" + std::string(argument) + "'";
            }
            break;
        }
        const std::string_view body = argument.substr(2);
        const std::size_t equals = body.find('=');
        const Option* option = find_option(body.substr(0, equals), error);
        if (option == nullptr) break;
        const std::string name = "--" + std::string(option->name);
        std::string_view value;
        if (option->value_name.empty()) {
            if (equals != std::string_view::npos) {
                error = "option '" + name + "' takes no value";
                break;
            }
        } else if (equals != std::string_view::npos) {
            value = body.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            error = "option '" + name + "' needs a value: ";
            error += name + " ";
            error += option->value_name;
            break;
        }
        error = option->take(parsed.options, value);
    }
    return parsed;
}

std::string help_text() {
    std::string text =
        "Usage: sapperon [OPTION]...\n"
        "A mine-sweeping puzzle played with the keyboard, in the look of a VGA game.\n"
        "\n";
    std::size_t width = 0;
    const auto left_column = [](const Option& option) {
        std::string left = "--" + std::string(option.name);
        if (!option.value_name.empty()) left += " " + std::string(option.value_name);
        return left;
    };
    for (const Option& option : option_table) width = std::max(width, left_column(option).size());
    for (const Option& option : option_table) {
        const std::string left = left_column(option);
        text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option.help) + "\n";
    }
    text +=
        "\n"
        "Keys: the arrow keys, Enter, Space and Esc play; Alt+Enter switches full screen;\n"
        "Ctrl+F5 saves a screenshot (sapperon-NNN.png); S says again where things stand.\n"
        "\n"
        "Files: the highscore files SAPPERON.HIG (and MODERN.HIG for modern rules), the\n"
        "screenshots and the settings (whether the game speaks, the rules) are kept in\n"
        "the folder given with --dir, or else in the user's\n"
#ifdef _WIN32
        "data folder, %APPDATA%\\sapperon, which is created when it is missing.\n";
#else
        "data folder, $XDG_DATA_HOME/sapperon (normally ~/.local/share/sapperon), which is\n"
        "created when it is missing.\n";
#endif
    return text;
}

std::string version_text() { return std::string("sapperon ") + SAPPERON_VERSION; }

}  // namespace sapperon

#include "platform/desktop/command_line.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#ifndef SAPPERON_VERSION
#error "SAPPERON_VERSION comes from the build (the project's version)"
#endif

namespace sapperon {

namespace {

struct Option {
    std::string_view name;        // without the leading "--"
    char short_name;              // -h for --help, or 0
    std::string_view value_name;  // shown in the help; empty when the option takes no value
    std::string_view help;        // a sentence, wrapped by --help
    // Sets what the option says; returns what is wrong with its value, or nothing.
    std::string (*take)(CommandLine& options, std::string_view value);
};

// The options, sorted by name as --help lists them.  The Windows game plays no
// replays, and is not offered the option for them.
constexpr Option option_table[] = {
    {"dir", 0, "DIR",
     "keep the highscore file, the settings and what Ctrl+F5 and Ctrl+F6 save in the folder DIR, made when it is "
     "missing",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (value.empty()) return "option '--dir' needs the name of a folder";
         options.directory = value;
         return {};
     }},
    {"fullscreen", 0, "", "start in full screen (Alt+Enter switches back to a window)",
     [](CommandLine& options, std::string_view) -> std::string {
         options.full_screen = true;
         return {};
     }},
    {"help", 'h', "", "show this help and exit",
     [](CommandLine& options, std::string_view) -> std::string {
         options.help = true;
         return {};
     }},
    {"no-speak", 0, "", "stop saying what the screen shows (kept for the next runs too)",
     [](CommandLine& options, std::string_view) -> std::string {
         options.speak = false;
         return {};
     }},
#ifndef _WIN32
    {"replay", 0, "FILE", "play the replay FILE (Ctrl+F6 saves one) in the window; any key stops it",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (value.empty()) return "option '--replay' needs the name of a replay file";
         options.replay = value;
         return {};
     }},
#endif
    {"rules", 0, "RULES",
     "classic (the default) or modern: a safe first move, no guessing, chording, P pauses (kept for the next runs)",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (value == "classic") options.rules = RuleSet::classic;
         if (value == "modern") options.rules = RuleSet::modern;
         if (!options.rules) return "option '--rules' takes classic or modern, not '" + std::string(value) + "'";
         return {};
     }},
    {"scale", 0, "MODE", "sharp (the default) fills the screen; whole keeps to whole multiples of 640x480",
     [](CommandLine& options, std::string_view value) -> std::string {
         if (!parse_scale_mode(value, options.scale)) {
             return "option '--scale' takes sharp or whole, not '" + std::string(value) + "'";
         }
         return {};
     }},
#ifdef _WIN32
    {"speak", 0, "", "say what the screen shows, in the voice of Windows (kept for the next runs)",
#else
    {"speak", 0, "", "say what the screen shows, through speech-dispatcher (kept for the next runs)",
#endif
     [](CommandLine& options, std::string_view) -> std::string {
         options.speak = true;
         return {};
     }},
    {"version", 'v', "", "show the version and exit",
     [](CommandLine& options, std::string_view) -> std::string {
         options.version = true;
         return {};
     }},
};
static_assert(std::ranges::is_sorted(option_table, {}, &Option::name), "--help lists the options sorted by name");

// The keys, as --help lists them: what they do where.
struct KeyRow {
    std::string_view where;
    std::string_view keys;
};
constexpr KeyRow key_table[] = {
    {"main menu", "Up and Down choose, Enter takes the entry"},
    {"the board",
     "the arrow keys move the cursor; Enter uncovers the cell; Space puts a flag on it, then a question mark, then "
     "nothing; Esc gives the game up"},
    {"modern rules",
     "Enter on an open number with as many flags around it opens its other unmarked cells; P "
     "pauses and hides the board, any key goes on"},
    {"game options", "Up and Down choose, Right and Left change the value, Enter on MAIN MENU or Esc goes back"},
    {"name entry", "type the name; Backspace deletes; Enter or Esc ends"},
    {"highscores", "any key goes back to the menu, as it goes on from the end of a game"},
    {"anywhere",
     "Alt+Enter switches full screen; Ctrl+F5 saves a screenshot (sapperon-NNN.png); Ctrl+F6 saves the last game "
     "as sapperon-NNN.replay and sapperon-NNN.gif; S says again where things stand (with --speak)"},
#ifndef _WIN32
    {"a gamepad",
     "the d-pad and the left stick are the arrow keys; A and Start are Enter; X and Y are Space; B "
     "and Back are Esc"},
#endif
};

// The longest line --help writes.
constexpr std::size_t help_width = 79;

// text in lines of at most `width` characters, broken at spaces.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Rows of a left column and a text wrapped beside it.
std::string two_columns(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t left = 0;
    for (const auto& row : rows) left = std::max(left, row.first.size());
    const std::size_t indent = 2 + left + 2;
    std::string text;
    for (const auto& [name, help] : rows) {
        const std::vector<std::string> lines = wrapped(help, help_width - indent);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string first = i == 0 ? "  " + name : std::string();
            text += first + std::string(indent - first.size(), ' ') + lines[i] + "\n";
        }
    }
    return text;
}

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
        if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
            const auto shorter = std::ranges::find(option_table, argument[1], &Option::short_name);
            if (shorter == std::end(option_table)) {
                error = "unknown option '" + std::string(argument) + "'";
                break;
            }
            error = shorter->take(parsed.options, {});
            continue;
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

std::string help_text(const std::string& data_folder) {
    std::string text =
        "Usage: sapperon [OPTION]...\n"
        "A mine-sweeping puzzle played with the keyboard, in the look of a VGA game.\n"
        "\n"
        "Options:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Option& option : option_table) {
        std::string left = option.short_name != 0 ? std::string("-") + option.short_name + ", " : "    ";
        left += "--" + std::string(option.name);
        if (!option.value_name.empty()) left += " " + std::string(option.value_name);
        rows.emplace_back(std::move(left), option.help);
    }
    text += two_columns(rows);
    text += "\nKeys:\n";
    rows.clear();
    for (const KeyRow& row : key_table) rows.emplace_back(row.where, row.keys);
    text += two_columns(rows);
    text += "\nFiles:\n";
    const std::string files =
        "The highscore files SAPPERON.HIG (and MODERN.HIG for modern rules), the settings (whether the game "
        "speaks, the rules) and what Ctrl+F5 and Ctrl+F6 save are kept in the data folder, " +
        data_folder +
#ifdef _WIN32
        " (in %APPDATA%),"
#else
        " ($XDG_DATA_HOME/sapperon where XDG_DATA_HOME is an absolute path, else ~/.local/share/sapperon),"
#endif
        " made when it is missing; or in the folder given with --dir.";
    for (const std::string& line : wrapped(files, help_width - 2)) text += "  " + line + "\n";
    return text;
}

bool write_output(std::FILE* stream, const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && std::ferror(stream) == 0;
}

std::string version_text() { return std::string("sapperon ") + SAPPERON_VERSION; }

}  // namespace sapperon

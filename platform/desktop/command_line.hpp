#pragma once
// The command line of the desktop games (the SDL and the Windows one), in the
// usual GNU form: long options, a value either after "=" (--dir=DIR) or as the
// next argument (--dir DIR), any unambiguous abbreviation of a name (--full),
// "--" ends the options; -h and -v stand for --help and --version.  The game
// takes no other arguments.
//
// Adding an option takes two lines: a field in CommandLine, and a row in the table
// of options in command_line.cpp, in its place by name (its name, a short name
// or 0, the name of its value, its help, and what it sets); --help is made from
// that table.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/scaling.hpp"
#include "platform/platform.hpp"

namespace sapperon {

struct CommandLine {
    bool help = false;     // --help
    bool version = false;  // --version
    // --dir DIR: the folder of the highscore file and the screenshots, used as the
    // game would use the folder it was started from.  Empty: the user's data folder.
    std::string directory;
    bool full_screen = false;  // --fullscreen: start in full screen
    // --replay FILE: play the replay in the window instead of the game.
    std::string replay;
    // --speak, --no-speak: speak what the screen shows, or not, from now on (the
    // choice is kept); nothing when neither was given.
    std::optional<bool> speak;
    // --rules=modern, --rules=classic: the rule set from now on (the choice is
    // kept); nothing when it was not given.
    std::optional<RuleSet> rules;
    // --scale=whole: whole multiples of 640x480 only; sharp (the default) fills the
    // screen as far as 4:3 allows.
    ScaleMode scale = ScaleMode::sharp;
};

struct ParsedCommandLine {
    CommandLine options;
    // Empty when the command line was good; otherwise one line saying what is wrong
    // with it (the game then exits with status 2).
    std::string error;
};

// The arguments after the program's name.
ParsedCommandLine parse_command_line(std::span<const char* const> arguments);

// What --help prints, naming the data folder as given, and --version ("sapperon 1.00").
std::string help_text(const std::string& data_folder);
std::string version_text();

// Writes what --help or --version shows and flushes it; false (and errno set)
// when it could not be written whole.  The game then exits with status 1.
bool write_output(std::FILE* stream, const std::string& text);

// The exit status of a command line the game cannot take.
inline constexpr int bad_command_line_status = 2;

}  // namespace sapperon

#include "platform/desktop/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sapperon {
namespace {

ParsedCommandLine parse(std::vector<const char*> arguments) { return parse_command_line(arguments); }

TEST(CommandLine, NoArgumentsMeanTheDataFolderInAWindow) {
    const ParsedCommandLine parsed = parse({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.help);
    EXPECT_FALSE(parsed.options.version);
    EXPECT_FALSE(parsed.options.full_screen);
    EXPECT_EQ(parsed.options.directory, "");
}

TEST(CommandLine, TakesTheOptionsInEveryGnuForm) {
    struct Case {
        std::vector<const char*> arguments;
        std::string directory;
        bool full_screen, help, version;
    };
    const Case cases[] = {
        {{"--dir", "/tmp/x"}, "/tmp/x", false, false, false},
        {{"--dir=/tmp/x"}, "/tmp/x", false, false, false},
        {{"--dir=a=b"}, "a=b", false, false, false},
        {{"--di", "here"}, "here", false, false, false},
        {{"--dir", "--fullscreen"}, "--fullscreen", false, false, false},  // a value may look like an option
        {{"--dir", "a", "--dir", "b"}, "b", false, false, false},          // the last one counts
        {{"--fullscreen"}, "", true, false, false},
        {{"--full"}, "", true, false, false},
        {{"--help"}, "", false, true, false},
        {{"--h"}, "", false, true, false},
        {{"--version", "--fullscreen", "--"}, "", true, false, true},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parse(c.arguments);
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.directory, c.directory);
        EXPECT_EQ(parsed.options.full_screen, c.full_screen);
        EXPECT_EQ(parsed.options.help, c.help);
        EXPECT_EQ(parsed.options.version, c.version);
    }
}

TEST(CommandLine, SaysInOneLineWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--help", "--x=1"}, "unknown option '--x'"},
        {{"-h"}, "unknown option '-h'"},
        {{"SAPPERON.HIG"}, "unexpected argument 'SAPPERON.HIG'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--dir"}, "option '--dir' needs a value: --dir DIR"},
        {{"--dir="}, "option '--dir' needs the name of a folder"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--scale=big"}, "option '--scale' takes sharp or whole, not 'big'"},
        {{"--rules=fast"}, "option '--rules' takes classic or modern, not 'fast'"},
        {{"--r"}, "option '--r' is ambiguous: --rules --replay"},
        {{"--"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const std::string error = parse(c.arguments).error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ChoosesTheScaling) {
    EXPECT_EQ(parse({}).options.scale, ScaleMode::sharp);
    EXPECT_EQ(parse({"--scale", "whole"}).options.scale, ScaleMode::whole);
    EXPECT_EQ(parse({"--scale=whole", "--scale=sharp"}).options.scale, ScaleMode::sharp);
}

TEST(CommandLine, AnAbbreviationOfTwoOptionsIsAmbiguous) {
    // "--" followed by nothing at all abbreviates every one of them.
    const std::string error = parse({"--=x"}).error;
    EXPECT_TRUE(
        error.starts_with("option '--' is ambiguous: --dir --fullscreen --speak --no-speak --rules --replay "
                          "--help --scale --version"))
        << error;
}

// Speech is on or off from the command line only when it says so; the last word counts.
TEST(CommandLine, SpeakAndNoSpeakSayWhetherTheGameSpeaks) {
    EXPECT_EQ(parse({}).options.speak, std::nullopt);
    EXPECT_EQ(parse({"--speak"}).options.speak, true);
    EXPECT_EQ(parse({"--no-speak"}).options.speak, false);
    EXPECT_EQ(parse({"--speak", "--no"}).options.speak, false);
    EXPECT_EQ(parse({"--no-speak", "--sp"}).options.speak, true);
    EXPECT_EQ(parse({"--speak=yes"}).error, "option '--speak' takes no value");
}

TEST(CommandLine, RulesAreClassicOrModernWhenGiven) {
    EXPECT_EQ(parse({}).options.rules, std::nullopt);
    EXPECT_EQ(parse({"--rules=modern"}).options.rules, RuleSet::modern);
    EXPECT_EQ(parse({"--rules", "modern", "--rul=classic"}).options.rules, RuleSet::classic);
}

TEST(CommandLine, HelpListsEveryOptionAndTellsWhereTheFilesAre) {
    const std::string help = help_text();
#ifdef _WIN32
    const char* data_folder = "%APPDATA%\\sapperon";
#else
    const char* data_folder = ".local/share/sapperon";
#endif
    for (const char* part : {"--dir DIR", "--fullscreen", "--speak", "--no-speak", "--replay FILE", "--help",
                             "--scale MODE", "--version", "--rules RULES", "SAPPERON.HIG", "MODERN.HIG", data_folder})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(version_text(), "sapperon " SAPPERON_VERSION);
}

}  // namespace
}  // namespace sapperon

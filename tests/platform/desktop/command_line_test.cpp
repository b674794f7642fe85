/*
 * Feeds argument lists to the command line parser and compares the filled-in options or the error
 * text, then checks the help, version and output functions that go with it. The argument lists
 * leave out the program name, so the first string is already the player's. A result carries both
 * an options record and an error, and an empty error means the line was accepted. The option set
 * differs by platform: replays are absent on Windows, which changes the expected abbreviations,
 * error lists and help entries there.
 */
#include "platform/desktop/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sapperon {
namespace {

ParsedCommandLine parse(std::vector<const char*> arguments) { return parse_command_line(arguments); }

// An empty directory stands for "none given" here. It is not an error, unlike the explicit but
// empty "--dir=" tested further down.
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
    // Long names may be cut short while they stay unique: "--di" can only be "--dir". A value
    // starts after the first equals sign, so "--dir=a=b" yields "a=b". The closing "--" ends the
    // options and adds nothing itself.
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
        {{"-h"}, "", false, true, false},
        {{"-v", "--full"}, "", true, false, true},
        {{"--version", "--fullscreen", "--"}, "", true, false, true},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parse(c.arguments);
        // front() needs a first argument, so a row with an empty list must not be added to this
        // table.
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.directory, c.directory);
        EXPECT_EQ(parsed.options.full_screen, c.full_screen);
        EXPECT_EQ(parsed.options.help, c.help);
        EXPECT_EQ(parsed.options.version, c.version);
    }
}

// An error wins even when an earlier argument was fine: "--help" followed by "--x=1" still reports
// the unknown option.
TEST(CommandLine, SaysInOneLineWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        std::string error;
    };
    // A long option is quoted without its value ("--x=1" gives '--x'), but a short one is quoted
    // whole, because "-h=1" and "-hv" are not split into parts. "--dir" with nothing after it and
    // "--dir=" with an empty value are different mistakes and get different texts. After "--",
    // even "--help" is a plain argument.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--help", "--x=1"}, "unknown option '--x'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"-h=1"}, "unknown option '-h=1'"},
        {{"SAPPERON.HIG"}, "unexpected argument 'SAPPERON.HIG'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--dir"}, "option '--dir' needs a value: --dir DIR"},
        {{"--dir="}, "option '--dir' needs the name of a folder"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--scale=big"}, "option '--scale' takes sharp or whole, not 'big'"},
        {{"--rules=fast"}, "option '--rules' takes classic or modern, not 'fast'"},
#ifndef _WIN32
        {{"--r"}, "option '--r' is ambiguous: --replay --rules"},
#endif
        {{"--"}, ""},
    };
    for (const Case& c : cases) {
        // The last argument names the row, since the faulty one stands at the end of each list
        // here.
        SCOPED_TRACE(c.arguments.back());
        const std::string error = parse(c.arguments).error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ChoosesTheScaling) {
    EXPECT_EQ(parse({}).options.scale, ScaleMode::sharp);
    EXPECT_EQ(parse({"--scale", "whole"}).options.scale, ScaleMode::whole);
    // The first value differs from the default, so a parser that stopped at the first "--scale"
    // would answer whole and fail here.
    EXPECT_EQ(parse({"--scale=whole", "--scale=sharp"}).options.scale, ScaleMode::sharp);
}

TEST(CommandLine, AnAbbreviationOfTwoOptionsIsAmbiguous) {
    // No two options share a first letter yet; "--" followed by nothing at all
    // abbreviates every one of them.
#ifdef _WIN32
    const char* all =
        "option '--' is ambiguous: --dir --fullscreen --help --no-speak --rules --scale --speak --version";
#else
    // The names are expected in alphabetical order, so a new long option has to be added at its
    // sorted place in this text and in the Windows one.
    const char* all =
        "option '--' is ambiguous: --dir --fullscreen --help --no-speak --replay --rules --scale --speak --version";
#endif
    // A bare "--" would end the options, so the empty name needs a value attached to be read as an
    // abbreviation. The check compares just the beginning and leaves open what follows the list.
    const std::string error = parse({"--=x"}).error;
    EXPECT_TRUE(error.starts_with(all)) << error;
}

#ifdef _WIN32
// The Windows game plays no replays: it takes no option for them.
TEST(CommandLine, TheWindowsGameTakesNoReplayOption) {
    EXPECT_EQ(parse({"--replay", "x"}).error, "unknown option '--replay'");
}
#endif

// Speech is on or off from the command line only when it says so; the last word counts.
TEST(CommandLine, SpeakAndNoSpeakSayWhetherTheGameSpeaks) {
    // Three states are kept apart: on, off and not mentioned. The empty one lets a choice from an
    // earlier run apply, which a plain false would override.
    EXPECT_EQ(parse({}).options.speak, std::nullopt);
    EXPECT_EQ(parse({"--speak"}).options.speak, true);
    EXPECT_EQ(parse({"--no-speak"}).options.speak, false);
    // "--no" and "--sp" are the shortened forms of "--no-speak" and "--speak". "--s" would not do
    // for the latter, as "--scale" starts with it too.
    EXPECT_EQ(parse({"--speak", "--no"}).options.speak, false);
    EXPECT_EQ(parse({"--no-speak", "--sp"}).options.speak, true);
    EXPECT_EQ(parse({"--speak=yes"}).error, "option '--speak' takes no value");
}

TEST(CommandLine, RulesAreClassicOrModernWhenGiven) {
    EXPECT_EQ(parse({}).options.rules, std::nullopt);
    EXPECT_EQ(parse({"--rules=modern"}).options.rules, RuleSet::modern);
    EXPECT_EQ(parse({"--rules", "modern", "--rul=classic"}).options.rules, RuleSet::classic);
}

// Checks presence, order and line width of the help without fixing its wording, so the
// descriptions can be rewritten freely within 79 columns.
TEST(CommandLine, HelpListsEveryOptionSortedEveryKeyAndTheDataFolderInLinesOf79) {
    const std::string help = help_text("~/somewhere/sapperon");
#ifdef _WIN32
    const std::vector<std::string> options = {"--dir DIR",     "--fullscreen", "-h, --help", "--no-speak",
                                              "--rules RULES", "--scale MODE", "--speak",    "-v, --version"};
    for (const char* absent : {"--replay", "gamepad"})
        EXPECT_EQ(help.find(absent), std::string::npos) << absent << " is not in the Windows game";
#else
    const std::vector<std::string> options = {"--dir DIR",    "--fullscreen",  "-h, --help",
                                              "--no-speak",   "--replay FILE", "--rules RULES",
                                              "--scale MODE", "--speak",       "-v, --version"};
#endif
    std::size_t at = 0;
    for (const std::string& option : options) {
        // The search begins at the previous hit, so an entry standing too early is not found. The
        // spaces around the name make it match an entry of its own, not the beginning of a longer
        // word.
        const std::size_t found = help.find("  " + option + " ", at);
        EXPECT_NE(found, std::string::npos) << option << " missing or out of order";
        // After a miss the position stays put. Moving it to npos would make all later options fail
        // as well and hide which one is really missing.
        if (found != std::string::npos) at = found;
    }
    for (const char* part : {"Up", "Down", "Enter", "Space", "Esc", "Backspace", "Alt+Enter", "Ctrl+F5", "Ctrl+F6",
                             "SAPPERON.HIG", "MODERN.HIG", "~/somewhere/sapperon"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // This has to stop the test: npos + 1 wraps round to 0, and the loop would start over from
        // the first line for ever.
        ASSERT_NE(end, std::string::npos) << "the help ends with a new line";
        EXPECT_LE(end - start, 79U) << help.substr(start, end - start);
        start = end + 1;
    }
    EXPECT_EQ(version_text(), "sapperon " SAPPERON_VERSION);
}

#ifndef _WIN32
TEST(CommandLine, AFailedWriteOfTheHelpIsReported) {
    // Opening this device succeeds, but data written to it fails as if the disk were full. Text
    // can sit in the stdio buffer until it is flushed, so write_output has to notice failures that
    // appear after the formatted write itself.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(write_output(full, help_text("~/x")));
    std::fclose(full);
    std::FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(write_output(null, help_text("~/x")));
    std::fclose(null);
}
#endif

}  // namespace
}  // namespace sapperon

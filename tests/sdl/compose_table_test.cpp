// The compose table the desktop game gives the X input method.
#include "platform/sdl/compose_table.hpp"

#include <gtest/gtest.h>

#include <map>

namespace sapperon::sdl {
namespace {

// An in-memory file system for the tests. The reader captures this, not a copy of the map, so the
// Files object must outlive it, and files changed or erased later are seen by a reader made
// before. A path that is not in the map reads as nullopt, which stands for a file that cannot be
// read.
struct Files {
    std::map<std::string, std::string> files;
    ReadTextFile reader() const {
        return [this](const std::string& path) -> std::optional<std::string> {
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return found->second;
        };
    }
};

// The last three arguments are what an include line's %S, %H and %L stand for, so the tests below
// can name files under /x and /home/p.
std::string game_table(std::string_view table, const Files& files = {}) {
    return game_compose_table(table, files.reader(), "/x", "/home/p", "/x/en/Compose");
}

TEST(ComposeTable, DropsOnlyTheSequencesThatTypeNothingTheGameTakes) {
    struct Case {
        const char* line;
        bool kept;
    };
    // A kept line must come back byte for byte, with its tabs, keysym name and trailing comment; a
    // dropped one leaves nothing, not even its newline.
    const Case cases[] = {
        {"<dead_acute> <e>\t\t: \"\xC3\xA9\"\teacute # LATIN SMALL LETTER E WITH ACUTE\n", true},
        {"<Multi_key> <1> <2>\t: \"\xC2\xBD\"\tonehalf\n", true},
        {"<dead_acute> <c>\t: \"\xC4\x87\"\tcacute\n", false},    // not in code page 437
        {"<Multi_key> <less> <3>\t: \"\xE2\x99\xA5\"\n", false},  // a heart: nothing typed
        {"<Multi_key> <f> <i>\t: \"\xEF\xAC\x81\" # ligature\n", false},
        {"<Multi_key> <q> <x>\t: \"\xC4\x87"
         "a\"\n",
         true},                                                      // a character of it is typed
        {"<dead_diaeresis> <space>\t: \"\\\"\"\tquotedbl\n", true},  // escaped quote
        {"<Multi_key> <slash> <slash>\t: \"\\\\\"\tbackslash\n", true},
        {"<Multi_key> <x> <1>\t: \"\\342\\231\\245\"\n", false},            // octal bytes of the heart
        {"<Multi_key> <x> <2>\t: \"\\x41\"\n", true},                       // hex: "A"
        {"<Multi_key> <colon> <minus>\t: \"\xC3\xB7\"\tdivision\n", true},  // a colon among the keys
        {"<dead_grave> <a>\t: agrave\n", true},                             // a keysym alone
        {"<Multi_key> <e> <e>\t: \"\"\n", true},                            // an empty result
        {"<dead_acute> <c>\t: \"\xE6\"\n", true},                           // not UTF-8: another encoding
        {"# <dead_acute> <c> : \"\xC4\x87\"\n", true},                      // a comment
        {"\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(game_table(c.line), c.kept ? c.line : "");
    }
}

TEST(ComposeTable, ReadsIncludedTablesInPlaceAndKeepsTheIncludesItCannotRead) {
    Files files;
    // The last line has no newline, so this also covers the end of an included file running up
    // against the next line of the one that includes it.
    files.files["/x/en/Compose"] = "<dead_acute> <e> : \"\xC3\xA9\"\n<dead_acute> <c> : \"\xC4\x87\"";
    files.files["/home/p/more"] = "include \"%S/en/Compose\"\n<Multi_key> <o> <o> : \"\xC2\xB0\"\n";
    // Two levels deep: %H/more reads /home/p/more, whose %S/en/Compose reads /x/en/Compose. %L
    // names that same file again, so its one kept line appears twice in the result, while the
    // include of /missing stays as written.
    const std::string table = game_table(
        "<dead_cedilla> <c> : \"\xC3\xA7\"\ninclude \"%H/more\"\ninclude \"/missing\"\ninclude \"%L\"\n", files);
    EXPECT_EQ(table,
              "<dead_cedilla> <c> : \"\xC3\xA7\"\n"
              "<dead_acute> <e> : \"\xC3\xA9\"\n"
              "<Multi_key> <o> <o> : \"\xC2\xB0\"\n"
              "include \"/missing\"\n"
              "<dead_acute> <e> : \"\xC3\xA9\"\n");

    // A table that includes itself stops after a few rounds.
    files.files["/x/loop"] = "include \"/x/loop\"\n";
    // The innermost include is left as a line when the nesting ends, so exactly one comes out.
    EXPECT_EQ(game_table("include \"/x/loop\"\n", files), "include \"/x/loop\"\n");
}

TEST(ComposeTable, FindsTheLocaleTableThroughTheAliasesAsXlibDoes) {
    Files files;
    // An alias may end with a colon, as POSIX: does here. POSIX leads to C, and C is then looked
    // up in the second column of compose.dir, which gives iso8859-1/Compose.
    files.files["/x/locale.alias"] = "# aliases\nC.UTF-8\t\t\ten_US.UTF-8\nPOSIX:\t\tC\n";
    files.files["/x/compose.dir"] = "iso8859-1/Compose:\tC\nen_US.UTF-8/Compose:\ten_US.UTF-8\n";
    const ReadTextFile read = files.reader();
    EXPECT_EQ(locale_compose_file("C.UTF-8", "/x", read), "/x/en_US.UTF-8/Compose");
    EXPECT_EQ(locale_compose_file("en_US.UTF-8", "/x", read), "/x/en_US.UTF-8/Compose");
    EXPECT_EQ(locale_compose_file("POSIX", "/x", read), "/x/iso8859-1/Compose");
    EXPECT_EQ(locale_compose_file("xx_YY.UTF-8", "/x", read), "");
    files.files.erase("/x/compose.dir");
    // The alias is still found, but with no compose.dir there is nothing to map it to a file, so
    // the result is empty.
    EXPECT_EQ(locale_compose_file("C.UTF-8", "/x", read), "");
}

}  // namespace
}  // namespace sapperon::sdl

#pragma once
// Text files from outside (scripts, replays), read as a stranger's: never more
// than their limit and one byte more, whatever kind of file they are (a pipe, a
// device that never ends), and refused at once when their first bytes are not
// text.  Whatever such a file says is escaped before it reaches a terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace sapperon {

// How many bytes at the start of a file must be text.
inline constexpr std::size_t text_check_bytes = 1024;

struct OutsideText {
    std::string text;
    // "PATH:LINE: what is wrong" (or "PATH: cannot read the KIND"), or empty when
    // the file was read
    std::string problem;
};

// Reads the file at `path`, at most `limit` bytes.  `kind` names what it should
// be in the messages ("replay", "script").
OutsideText read_outside_text(const std::string& path, std::size_t limit, std::string_view kind);

// Why `text`, the start of a file named `name`, is not what it claims to be, or
// empty.  The same checks as read_outside_text, for text already read.
std::string outside_text_problem(std::string_view text, std::size_t limit, std::string_view kind,
                                 std::string_view name);

// `text` safe to write to a terminal: every byte of a control character (C0,
// DEL, C1) or of no UTF-8 character written as \xNN; printable UTF-8 as it is.
std::string escaped(std::string_view text);

}  // namespace sapperon

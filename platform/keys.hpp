#pragma once
// Key strings as the keyboard delivers them: empty for no key, one character for an
// ordinary key, or the zero byte followed by the scan code's character for an
// extended key.
#include <optional>
#include <string>
#include <string_view>

namespace sapperon::keys {

using namespace std::string_literals;

inline const std::string none;
inline const std::string backspace = "\b"s;
inline const std::string tab = "\t"s;
inline const std::string enter = "\r"s;
inline const std::string esc = "\x1b"s;
inline const std::string space = " "s;

inline std::string extended(char scan_code) { return std::string(1, '\0') + scan_code; }

inline const std::string up = "\0H"s;
inline const std::string down = "\0P"s;
inline const std::string left = "\0K"s;
inline const std::string right = "\0M"s;
inline const std::string home = "\0G"s;
inline const std::string end = "\0O"s;
inline const std::string page_up = "\0I"s;
inline const std::string page_down = "\0Q"s;
inline const std::string insert = "\0R"s;
inline const std::string del = "\0S"s;
// F1 to F10 have the scan codes 59 to 68 (";" to "D").
inline std::string function_key(int n) { return extended(static_cast<char>(58 + n)); }

// The key that has a screen say again where things stand (the selected entry, the
// status line of a game); no screen uses it otherwise, and it changes nothing.
inline bool is_status_key(const std::string& key) { return key == "S" || key == "s"; }
// R (or r) on the board: the game reads out the squares round the cursor, or the
// border of the area an Enter just opened; no screen uses it otherwise.
inline bool is_read_key(const std::string& key) { return key == "R" || key == "r"; }

inline bool is_extended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

}  // namespace sapperon::keys

namespace sapperon {

// The names of keys in scripts of the headless driver and in replays: "Enter",
// "Up", "F3", a printable character ("a"), or "0x41" for one raw byte.
// The key string a name stands for; nothing for a name that is no key.
std::optional<std::string> key_from_name(std::string_view name);
// The name of a key string, so that key_from_name gives the key back; nothing
// for an extended key that has no name.
std::optional<std::string> key_name(const std::string& key);
// The key string of a name as key_name writes it, for the browser's film, which
// reads only replays the game wrote: far less code than key_from_name, which
// reads every name a script may hold.  Nothing for a name of no form key_name writes.
std::optional<std::string> key_of_key_name(std::string_view name);

}  // namespace sapperon

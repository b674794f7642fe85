#pragma once
// The names of keys in scripts of the headless driver and in replays: "Enter",
// "Up", "F3", a printable character ("a"), or "0x41" for one raw byte.
#include <optional>
#include <string>
#include <string_view>

namespace sapperon {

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

#pragma once
// Windows names its files and windows in UTF-16; the game's strings are UTF-8.
#include <string>
#include <string_view>

namespace sapperon::windows {

std::wstring to_wide(std::string_view utf8);
std::string from_wide(std::wstring_view wide);

}  // namespace sapperon::windows

#pragma once
// Whether the desktop game speaks, kept between runs: --speak and --no-speak
// change it, and it lives in the file "settings" of the data folder as the line
// "speak on" or "speak off" (platform/desktop/kept_settings.hpp).
#include <string>

namespace sapperon::sdl {

// The kept choice; off when the folder or the file is missing or says nothing
// of it.
bool kept_speech_setting(const std::string& folder);

// Keeps the choice for the next runs.  Returns what went wrong, or nothing; the
// file is replaced whole or not at all.
std::string keep_speech_setting(const std::string& folder, bool speak);

}  // namespace sapperon::sdl

#pragma once
// The choices the desktop games keep between runs, in the file "settings" of the
// data folder, one "NAME VALUE" line each ("speak on", "rules modern").  Lines of
// other names are kept as they are.
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace sapperon {

inline constexpr const char* settings_file_name = "settings";

// The value kept under `name`; nothing when the folder or the file is missing or
// says nothing of it.
std::optional<std::string> kept_setting(const std::string& folder, const std::string& name);

// Keeps `value` under `name` for the next runs.  Returns what went wrong, or
// nothing; the file is replaced whole or not at all.
std::string keep_setting(const std::string& folder, const std::string& name, const std::string& value);

// The rule set: as the command line says, and then kept; else as it was kept
// (classic when nothing was).  A setting that cannot be kept is said on `problem`.
RuleSet rules_to_play_by(const std::string& folder, std::optional<RuleSet> given, std::string& problem);

// Whether the game speaks (--speak, --no-speak): as the command line says, and
// then kept ("speak on", "speak off"); else as it was kept (not when nothing
// was).  A setting that cannot be kept is said on `problem`.
bool speech_wanted(const std::string& folder, std::optional<bool> given, std::string& problem);

}  // namespace sapperon

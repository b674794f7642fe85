/*
 * Turns the speech choice into a settings word and back, under one shared key.
 */
#include "platform/sdl/speech_setting.hpp"

#include "platform/desktop/kept_settings.hpp"

namespace sapperon::sdl {

// Any value other than exactly "on" reads as off.
bool kept_speech_setting(const std::string& folder) { return kept_setting(folder, "speak") == "on"; }

std::string keep_speech_setting(const std::string& folder, bool speak) {
    return keep_setting(folder, "speak", speak ? "on" : "off");
}

}  // namespace sapperon::sdl

#pragma once
// The desktop game's voice: speech-dispatcher, the speech service of the desktop
// (the one screen readers use).  The phrases of one key are said as one message;
// a polite message gives way to the next one, an urgent one (a lost game, a
// failure) is not cut short.
#include <memory>
#include <string>

#include "platform/pc/voice.hpp"

namespace sapperon::sdl {

// Nothing when the service cannot be reached (`why` then says what went wrong),
// or when the game was built without its client library.
std::unique_ptr<SpeechOutput> connect_to_speech_service(std::string& why);

}  // namespace sapperon::sdl

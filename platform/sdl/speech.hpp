#pragma once
// The desktop game's voice: speech-dispatcher, the speech service of the desktop
// (the one screen readers use).  The phrases of one key are said as one message;
// a polite message gives way to the next one, an urgent one (a lost game, a
// failure) is not cut short.
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/voice.hpp"

namespace sapperon::sdl {

// Nothing when the service cannot be reached (`why` then says what went wrong),
// or when the game was built without its client library.
std::unique_ptr<SpeechOutput> connect_to_speech_service(std::string& why);

// The message that the phrases of one key make: "row 9, column 9, covered. empty".
std::string spoken_message(const std::vector<std::string>& phrases);

// The square under the cursor as the desktop says it, where the next key cuts the
// speech short: its state first, then only the coordinate that changed since the
// last square said ("row 3, column 5, covered" after row 3, column 4 is "covered,
// column 5"), so that a player arrowing quickly hears the state before the next
// key; both coordinates when both changed or nothing was said before, and the
// phrases as they are when the square comes with others (a new board, the status
// key, an opening).
class SquareWording {
public:
    std::vector<std::string> reword(const std::vector<std::string>& phrases);

private:
    int row_ = 0;
    int column_ = 0;
};

}  // namespace sapperon::sdl

#pragma once
// How the desktop games' voices (speech-dispatcher, SAPI) say the phrases of a
// key: as one message, with the square under the cursor reworded for a voice
// that the next key cuts short.
#include <string>
#include <vector>

namespace sapperon {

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

}  // namespace sapperon

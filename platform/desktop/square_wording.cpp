/*
 * Turns the phrases of one key into what a voice says. square_of picks the row, column and state
 * out of a phrase, and reword puts the state first, leaving out a coordinate that the last square
 * shared. That square is kept between calls, so reword must see the phrases in the order they are
 * spoken.
 */
#include "platform/desktop/square_wording.hpp"

#include <optional>

namespace sapperon {

namespace {

struct Square {
    int row = 0;
    int column = 0;
    std::string state;
};

// A whole number of one to three digits at `text[at]`, and `at` past it; -1 if none.
int number_at(const std::string& text, std::size_t& at) {
    int value = 0;
    std::size_t digits = 0;
    // A fourth digit is left unread, so the text expected after the number does not match and
    // square_of gives nothing.
    while (at < text.size() && digits < 3 && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// "row 3, column 5, covered", or nothing.
std::optional<Square> square_of(const std::string& phrase) {
    const std::string row = "row ";
    const std::string column = ", column ";
    if (phrase.compare(0, row.size(), row) != 0) return std::nullopt;
    std::size_t at = row.size();
    Square square;
    square.row = number_at(phrase, at);
    if (square.row < 0 || phrase.compare(at, column.size(), column) != 0) return std::nullopt;
    at += column.size();
    square.column = number_at(phrase, at);
    if (square.column < 0 || phrase.compare(at, 2, ", ") != 0 || at + 2 >= phrase.size()) return std::nullopt;
    square.state = phrase.substr(at + 2);
    return square;
}

}  // namespace

std::vector<std::string> SquareWording::reword(const std::vector<std::string>& phrases) {
    std::vector<std::string> said = phrases;
    for (std::string& phrase : said) {
        const std::optional<Square> square = square_of(phrase);
        if (!square) continue;
        // True when exactly one coordinate is the same. After row 3, column 4, the square at row
        // 3, column 5 is said with its column only; the same square said again matches in both and
        // gets both coordinates.
        if (phrases.size() == 1 && (square->row == row_) != (square->column == column_)) {
            phrase = square->state + (square->row == row_ ? ", column " + std::to_string(square->column)
                                                          : ", row " + std::to_string(square->row));
        } else if (phrases.size() == 1) {
            phrase =
                square->state + ", row " + std::to_string(square->row) + ", column " + std::to_string(square->column);
        }
        // Remembered also when the phrase was left as it was, so the next single square is
        // compared with the last one said.
        row_ = square->row;
        column_ = square->column;
    }
    return said;
}

std::string spoken_message(const std::vector<std::string>& phrases) {
    std::string message;
    for (const std::string& phrase : phrases) {
        if (!message.empty()) message += ". ";
        message += phrase;
    }
    return message;
}

}  // namespace sapperon

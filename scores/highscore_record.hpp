#pragma once
// One entry of a highscore table: four fixed-width text fields.  Putting a text
// into a field cuts it at the field's width or fills it up with spaces.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sapperon {

template <std::size_t Width>
struct TextField {
    std::array<char, Width> chars{};

    void set(std::string_view text) {
        for (std::size_t i = 0; i < Width; ++i) chars[i] = i < text.size() ? text[i] : ' ';
    }
    // All Width characters, trailing spaces included.
    [[nodiscard]] std::string text() const { return std::string(chars.data(), Width); }
    // The text without its trailing spaces.
    [[nodiscard]] std::string trimmed() const {
        std::size_t n = Width;
        while (n > 0 && chars[n - 1] == ' ') --n;
        return std::string(chars.data(), n);
    }
    bool operator==(const TextField&) const = default;
};

struct HighscoreRecord {
    TextField<4> time;  // whole seconds, digits left-justified; "9999" is an empty slot
    TextField<25> name;
    TextField<10> date;  // dd.mm.yyyy
    TextField<8> clock;  // hh:mm:ss
    bool operator==(const HighscoreRecord&) const = default;
};

// Entry n holds file record n; entry 0 is never used.
using HighscoreTable = std::array<HighscoreRecord, 49>;

}  // namespace sapperon

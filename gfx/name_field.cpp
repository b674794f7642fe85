// A one-line editor for the player's name: printable characters are added at the
// end, Backspace takes the last one away, Enter or Esc ends the editing.  The
// cursor is an underscore behind the text.
#include "gfx/drawing.hpp"
#include "platform/platform.hpp"

namespace sapperon {

namespace {

constexpr char backspace = 8;
constexpr char enter = 13;
constexpr char esc = 27;

void show(Platform& platform, float row, float column, const std::string& text, std::string_view tail) {
    std::string shown = text;
    shown += tail;
    draw_shaded_text(platform.graphics(), shown, row, column, grey_text);
}

// What the field says for each key it takes, for players who cannot see it.
void say_key(Platform& platform, const std::string& phrase) {
    if (platform.speaks()) platform.say(phrase, Urgency::polite);
}

// A character as it is spoken: itself, or the word for the blank.
std::string character_name(char c) { return c == ' ' ? std::string("space") : std::string(1, c); }

}  // namespace

void read_name_field(Platform& platform, int max_length, float row, float column, std::string& text) {
    text.erase(text.find_last_not_of(' ') + 1);
    auto count = static_cast<int>(text.size());
    show(platform, row, column, text, "_");
    platform.text_entry(true);
    for (;;) {
        const std::string key = wait_for_key(platform);
        const char first = key[0];
        const auto code = static_cast<unsigned char>(first);
        // Control keys other than these three, codes above 126 and every extended
        // key (which starts with the zero character) are dropped.
        if (code < 32 && first != backspace && first != enter && first != esc) continue;
        if (code > 126) continue;

        if (first == enter || first == esc) {
            show(platform, row, column, text, " ");  // the cursor goes
            platform.text_entry(false);
            return;
        }
        if (first == backspace) {
            count -= 1;
            if (count < 0) {
                count = 0;
                say_key(platform, "empty");
                continue;
            }
            say_key(platform, "deleted " + character_name(text.back()));
            text.resize(static_cast<std::size_t>(count));
            show(platform, row, column, text, "_ ");  // the old cursor cell is blanked
            continue;
        }
        count += 1;
        if (count > max_length) {  // the field is full: the character is dropped
            count -= 1;
            say_key(platform, "full");
            continue;
        }
        say_key(platform, character_name(first));
        text += first;
        show(platform, row, column, text, "_");
    }
}

}  // namespace sapperon

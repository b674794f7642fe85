#pragma once
// Code page 437, the PC's character set, and Unicode: how a character code looks
// when it is shown as text, and which code a Unicode character is typed as.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sapperon {

// The Unicode character that shows code `code`.  Codes 1 to 31 and 127 are the
// symbols the PC draws for them (1 is a smiling face); code 0 shows as a space.
char32_t cp437_to_unicode(std::uint8_t code);

// The code that shows `character`: codes below 128 stand for themselves (control
// characters included), other characters are looked up; nothing when the code
// page lacks the character.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

// The code (32 to 255) a typed printable character is typed as, or -1: control
// characters are keys of their own, not typed text.  A few look-alikes that
// keyboards type stand for the code page's own characters (Greek beta for the
// sharp s).
int typed_cp437_code(char32_t character);

// Appends the UTF-8 form of a character.
void append_utf8(std::string& text, char32_t character);

// The text as UTF-8, every code as cp437_to_unicode shows it.
std::string cp437_to_utf8(std::string_view codes);

// Splits UTF-8 into its characters; nothing when the bytes are not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);

}  // namespace sapperon

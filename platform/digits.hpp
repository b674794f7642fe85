#pragma once
// Numbers written digit by digit, as printf's "%0Nd" writes them: the browser
// build then carries none of the printf family's formatting code.
#include <cstdint>
#include <string>

namespace sapperon {

// Appends value in decimal with at least `width` characters, zeros after the
// sign filling up the rest ("%0*d").
void append_decimal(std::string& text, std::int64_t value, int width = 1);

// value in decimal, as std::to_string writes it.
std::string decimal(std::int64_t value);

}  // namespace sapperon

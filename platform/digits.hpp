#pragma once
// Numbers written digit by digit, as printf's "%0Nd" writes them: the browser
// build then carries none of the printf family's formatting code.  And lists of
// numbers put in order in little code.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sapperon {

// Appends value in decimal with at least `width` characters, zeros after the
// sign filling up the rest ("%0*d").
void append_decimal(std::string& text, std::int64_t value, int width = 1);

// value in decimal, as std::to_string writes it.
std::string decimal(std::int64_t value);

// Puts the numbers in ascending order, the order std::sort gives them: a heap
// sort, which takes far less code than std::sort's introsort (1.4 KB of the
// browser's module).
inline void sort_numbers(std::vector<int>& numbers) {
    std::make_heap(numbers.begin(), numbers.end());
    std::sort_heap(numbers.begin(), numbers.end());
}

}  // namespace sapperon

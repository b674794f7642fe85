/*
 * Compares the decimal writers with the C and C++ libraries, which serve as the reference for
 * padding, signs and the extreme values.
 */
#include "platform/digits.hpp"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>

namespace sapperon {
namespace {

TEST(Digits, AreWhatPrintfWritesForTheSameWidth) {
    const std::int64_t values[] = {0,
                                   7,
                                   42,
                                   999,
                                   1000,
                                   12345,
                                   -1,
                                   -42,
                                   -12345,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    // The width is a minimum and counts the minus sign: -42 in 6 is -00042, while 12345 in 3 keeps
    // all its digits.
    for (const std::int64_t value : values) {
        for (int width = 0; width <= 6; ++width) {
            // The longest result, the least 64-bit value, takes 20 characters and the closing
            // zero.
            char expected[32];
            std::snprintf(expected, sizeof expected, "%0*" PRId64, width, value);
            // Text already there must stay in front of the digits.
            std::string text = "at ";
            append_decimal(text, value, width);
            EXPECT_EQ(text, std::string("at ") + expected) << value << " in " << width;
        }
    }
}

TEST(Digits, StandInForToString) {
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{-7}, std::int64_t{651}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(decimal(value), std::to_string(value));
}

}  // namespace
}  // namespace sapperon

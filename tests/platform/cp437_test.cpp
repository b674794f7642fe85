/*
 * Checks the conversions between code page 437, Unicode and UTF-8 in both directions, and which
 * characters and byte strings are refused.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

namespace sapperon {
namespace {

TEST(CodePage437, ShowsCodesAsThePcDrawsThem) {
    EXPECT_EQ(cp437_to_utf8("\xDC\xDF"), "▄▀");
    // The length is given because the plain constructor would stop at the leading zero byte.
    EXPECT_EQ(cp437_to_utf8(std::string("\0\x01\x7F", 3)), " ☺⌂");
    EXPECT_EQ(cp437_to_utf8("SAPPERON 1.00"), "SAPPERON 1.00");
    EXPECT_EQ(cp437_to_utf8("\x81\x9E\xB3\xE1\xFE"), "ü₧│ß■");
    EXPECT_EQ(cp437_to_unicode(0xFF), U'\u00A0');
}

TEST(CodePage437, EveryCodeButZeroIsTypedBackAsItself) {
    // Code 0 is shown as a space, which comes back as 32, so it cannot make the round trip.
    for (unsigned code = 1; code < 256; ++code) {
        const auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code);
    }
    EXPECT_EQ(unicode_to_cp437(U'\t'), 9);
    EXPECT_FALSE(unicode_to_cp437(U'\u20AC').has_value());  // no euro sign
}

TEST(CodePage437, TypedCharactersArePrintableCodesOnly) {
    // -1 means not typed. The sharp s and the beta share 0xE1; the smiley has a code, but a
    // control one.
    const std::pair<char32_t, int> cases[] = {
        {U'a', 'a'}, {U' ', ' '},   {U'\u00E9', 0x82}, {U'\u00DF', 0xE1}, {U'\u03B2', 0xE1}, {U'\u00A0', 0xFF},
        {U'\r', -1}, {U'\x7F', -1}, {U'\x1B', -1},     {U'\u263A', -1},   {U'\u20AC', -1},
    };
    for (const auto& [character, code] : cases) {
        EXPECT_EQ(typed_cp437_code(character), code) << static_cast<std::uint32_t>(character);
    }
}

TEST(CodePage437, Utf8IsDecodedStrictly) {
    EXPECT_EQ(decode_utf8("aü▄😀"), std::u32string(U"aü▄😀"));
    // One broken sequence refuses the whole string, even after a good letter as in the last case.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xE2\x96"}) {
        EXPECT_FALSE(decode_utf8(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace sapperon

#include <gtest/gtest.h>

#include "engine/locale/utf8.hpp"

TEST(LocaleUtf8, KeepsWellFormedTextAndReplacesEachBadSubpart) {
    using namespace std::string_literals;
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\u00e9\u20ac\U0001F600\0x"s, "\u00e9\u20ac\U0001F600\0x"s},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xC0\xAF", fffd + fffd},                        // overlong "/" is two bad bytes
        {"\xE0\x80\x80", fffd + fffd + fffd},             // overlong three-byte form
        {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xE2\x82", fffd},                               // truncated at the end: one subpart
        {"\xE2\x82x", fffd + "x"},
        {"\xF0\x9F\x98", fffd},
        {"\x80\x80", fffd + fffd},  // stray continuation bytes
        // Past, across and after runs of eight ASCII bytes.
        {"12345678\xFF", "12345678" + fffd},
        {"1234567\u20ac89abcdef", "1234567\u20ac89abcdef"},
        {"1234567\xE2\x82"
         "89abcdefgh",
         "1234567" + fffd + "89abcdefgh"},
        {"0123456789abcdef\xC0\xAFxyz", "0123456789abcdef" + fffd + fffd + "xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        EXPECT_EQ(eng::utf8::sanitize(c.in), c.out);
        EXPECT_EQ(eng::utf8::valid(c.in), c.in == c.out);
        EXPECT_TRUE(eng::utf8::valid(eng::utf8::sanitize(c.in)));
    }
}

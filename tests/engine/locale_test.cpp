/*
 * Checks number, currency and date handling by culture, currency lookup by country, and the text
 * form of floats that reads back exactly. Most tests run a table or a loop of inputs through one
 * call and compare the result with fixed text, while the float tests also take std::to_chars and
 * std::from_chars as the reference. Cultures come by name through a helper that keeps its copies
 * in a static list, the one piece of state the tests here share. No test depends on another having
 * run first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/locale/locale.hpp"

using eng::Culture;
using eng::Region;

namespace {

// Each call stores a new copy of the culture, even for a name asked for before. The copies sit
// behind unique_ptr, so references handed out earlier stay valid when the vector grows. An unknown
// name throws, so the test fails with that name instead of dereferencing an empty result.
const Culture& culture(const char* name) {
    static std::vector<std::unique_ptr<Culture>> keep;
    auto c = Culture::get(name);
    if (!c) throw std::runtime_error(std::string("no culture ") + name);
    keep.push_back(std::make_unique<Culture>(*c));
    return *keep.back();
}

}  // namespace

TEST(LocaleFormat, CulturesFormatNumbersAndCurrency) {
    struct Case {
        const char* culture;
        double value;
        const char* code;
        const char* expected;
    };
    // N groups the digits and F does not: 1234.5678 in de-DE is 1.234,57 with N2 but 1234,57 with
    // F2. The number after D is a minimum count of digits without the sign, so -5 with D3 gives
    // -005 and 123 with D2 stays as it is. A number after C replaces the currency's own count of
    // decimals.
    const Case cases[] = {
        {"en-GB", 1234567, "N0", "1,234,567"},
        {"en-GB", 1234567, "n0", "1,234,567"},
        {"en-US", 1234.5, "C", "$1,234.50"},
        {"en-GB", 1234.5, "C", "\u00a31,234.50"},
        {"de-AT", 1234.5, "C", "\u20ac\u00a01.234,50"},
        {"fr-FR", 1234567, "N0", "1\u202f234\u202f567"},
        {"de-DE", 1234.5678, "N2", "1.234,57"},
        {"de-DE", 1234.5678, "F2", "1234,57"},
        {"de-DE", 3.14159, "0.00", "3,14"},
        {"en-US", 7, "00", "07"},
        {"en-US", 5, "D2", "05"},
        {"en-US", -5, "D3", "-005"},
        {"en-US", 123, "D2", "123"},
        {"en-US", 2.5, "N0", "3"},  // midpoints away from zero
        {"en-US", -2.5, "N0", "-3"},
        {"en-US", 0.125, "F2", "0.13"},
        {"ja-JP", 1234, "C", "\uffe51,234"},  // the yen has no decimals
        {"en-US", 1234.5, "C0", "$1,235"},
        {"es-ES", 1234, "N0", "1.234"},  // four-digit numbers are grouped in every culture
    };
    for (const Case& c : cases)
        EXPECT_EQ(culture(c.culture).format(c.value, c.code), c.expected)
            << c.culture << " " << c.code << " " << c.value;
    EXPECT_EQ(eng::format(culture("en-GB"), 1234567, "N0"), "1,234,567");
    // This value does not fit in 32 bits, so it would come out wrong if the integer were narrowed
    // on the way.
    EXPECT_EQ(eng::format(culture("en-US"), int64_t(9000000000), "N0"), "9,000,000,000");
}

TEST(LocaleFormat, RejectsUnknownSpecsAndFractionalDecimals) {
    const Culture& us = culture("en-US");
    EXPECT_THROW(us.format(1.0, "X2"), std::invalid_argument);
    EXPECT_THROW(us.format(1.0, ""), std::invalid_argument);
    EXPECT_THROW(us.format(1.0, "N123"), std::invalid_argument);
    EXPECT_THROW(us.format(1.0, "0.0.0"), std::invalid_argument);
    // D asks for a whole value, not for an integer type: 1.5 is refused, while the double 1.0 on
    // the next line formats as 01.
    EXPECT_THROW(us.format(1.5, "D2"), std::invalid_argument);
    EXPECT_EQ(us.format(1.0, "D2"), "01");
}

TEST(LocaleFormat, DecimalTextKeepsEveryDigitAndRoundsItsOwnMidpoints) {
    struct Case {
        const char* culture;
        const char* number;
        const char* code;
        const char* expected;
    };
    // Rounding works on the written digits. In ja-JP the currency has no decimals, so 1234.5 is a
    // midpoint and goes up to 1,235. A fraction of zeros still counts as whole, which lets 7.00
    // through D3.
    const Case cases[] = {
        // Beyond what a double carries: every digit is kept.
        {"en-US", "12345678901234567.89", "C", "$12,345,678,901,234,567.89"},
        {"en-US", "79228162514264337593543950335", "N0", "79,228,162,514,264,337,593,543,950,335"},
        // 1.005 and 2.675 lie below their midpoints as doubles, not as written.
        {"en-US", "1.005", "C", "$1.01"},
        {"en-US", "-2.675", "C", "-$2.68"},
        {"de-AT", "1234.5", "C", "\u20ac\u00a01.234,50"},
        {"ja-JP", "1234.5", "C", "\uffe51,235"},
        {"en-US", "7.00", "D3", "007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(culture(c.culture).format_decimal(c.number, c.code), c.expected) << c.culture << " " << c.number;
    const Culture& us = culture("en-US");
    // The accepted form is narrow: an optional minus, digits, and a point only with digits on both
    // sides. A plus, an exponent, a space or a group separator throws, even where parse_round_trip
    // would take the text, as it does for .5 and +2.5.
    for (const char* bad : {"", "-", "1.", ".5", "1e5", " 1", "+1", "1,000", "0x10", "NaN"})
        EXPECT_THROW(us.format_decimal(bad, "N2"), std::invalid_argument) << bad;
    EXPECT_THROW(us.format_decimal("1.5", "D2"), std::invalid_argument);
    EXPECT_THROW(us.format_decimal("1", "X2"), std::invalid_argument);
}

TEST(LocaleCulture, KnowsNamesSymbolsAndNothingElse) {
    // The lookup takes an underscore and lower case, but name() gives back the usual form, fr-FR.
    auto fr = Culture::get("fr_fr");
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->name(), "fr-FR");
    EXPECT_EQ(fr->country(), "FR");
    EXPECT_EQ(fr->language(), "fr");
    EXPECT_EQ(fr->decimal_separator(), ",");
    EXPECT_EQ(fr->group_separator(), "\u202f");
    EXPECT_EQ(fr->currency_symbol(), "\u20ac");
    EXPECT_EQ(fr->currency_code(), "EUR");
    EXPECT_EQ(culture("en-GB").negative_sign(), "-");
    EXPECT_TRUE(Culture::get("zh-CN"));
    EXPECT_TRUE(Culture::get("zh-Hant-TW"));
    EXPECT_TRUE(Culture::get("de"));
    // Two kinds of bad name: well-shaped ones whose language or country is unknown, such as xx-YY,
    // en-XX and zz, and misshapen ones such as "en GB" or one with an extra part. Both give an
    // empty result and do not throw.
    for (const char* bad : {"xx-YY", "en-XX", "", "-", "english", "en-GB-extra", "e1-GB", "en GB", "zz"})
        EXPECT_FALSE(Culture::get(bad)) << bad;
}

TEST(LocaleCulture, SpecificCulturesAreStableAndAllResolve) {
    const auto& list = Culture::specific_cultures();
    ASSERT_GT(list.size(), 100u);
    // The same address on both calls shows that the list is not rebuilt, so a caller may hold on
    // to the reference.
    EXPECT_EQ(&list, &Culture::specific_cultures());
    EXPECT_NE(std::find(list.begin(), list.end(), "fr-FR"), list.end());
    // A bare language stays out of this list, although Culture::get accepts one such as "de". The
    // loop below relies on the same rule when it expects a country for each name.
    EXPECT_EQ(std::find(list.begin(), list.end(), "fr"), list.end());
    for (const auto& name : list) {
        auto c = Culture::get(name);
        ASSERT_TRUE(c) << name;
        EXPECT_FALSE(c->country().empty()) << name;
    }
}

TEST(LocaleCulture, InvariantAndCustomCurrency) {
    const Culture& inv = Culture::invariant();
    EXPECT_EQ(inv.name(), "");
    EXPECT_EQ(inv.format(1234.5, "N2"), "1,234.50");
    EXPECT_EQ(inv.format(1234.5, "C"), "\u00a41,234.50");
    // with_currency returns a changed culture. The code takes the symbol's place after the number
    // and a space, and the minus stays in front of the digits: -1.99 USD. Formats without a
    // currency, such as N0, do not show the code.
    Culture usd = culture("en-US").with_currency("USD", eng::CurrencyPlacement::AfterSpace);
    EXPECT_EQ(usd.format(1.99, "C"), "1.99 USD");
    EXPECT_EQ(usd.format(-1.99, "C"), "-1.99 USD");
    EXPECT_EQ(usd.format(1234.5, "C"), "1,234.50 USD");
    EXPECT_EQ(usd.currency_symbol(), "USD");
    EXPECT_EQ(usd.format(1234.5, "N0"), "1,235");
    // The original culture is untouched.
    EXPECT_EQ(culture("en-US").format(1.99, "C"), "$1.99");
}

TEST(LocaleRegion, CurrencySymbolsByCountry) {
    EXPECT_EQ(Region::currency_symbol("GB"), "\u00a3");
    EXPECT_EQ(Region::currency_symbol("us"), "$");
    EXPECT_EQ(Region::currency_symbol("AT"), "\u20ac");
    EXPECT_EQ(Region::currency_symbol("JP"), "\uffe5");
    auto gb = Region::get("GB");
    ASSERT_TRUE(gb);
    EXPECT_EQ(gb->code(), "GB");
    EXPECT_EQ(gb->currency_code(), "GBP");
    EXPECT_EQ(gb->english_name(), "United Kingdom");
    // A code must be two letters and name a known country. GBR is too long, 1A has a digit, and QQ
    // has the right shape but no country behind it.
    for (const char* bad : {"XX", "G", "GBR", "", "1A", "QQ"}) EXPECT_FALSE(Region::get(bad)) << bad;
    EXPECT_FALSE(Region::currency_symbol("XX"));
}

TEST(LocaleRoundTrip, ShortestTextReadsBackExactly) {
    EXPECT_EQ(eng::round_trip(0.1f), "0.1");
    EXPECT_EQ(eng::parse_round_trip("0.1"), 0.1f);
    EXPECT_EQ(eng::round_trip(12.5f), "12.5");
    EXPECT_EQ(eng::round_trip(0.0f), "0");
    EXPECT_EQ(eng::round_trip(1440.0f), "1440");
    EXPECT_EQ(eng::round_trip(-3.25f), "-3.25");
    EXPECT_EQ(eng::round_trip(std::numeric_limits<float>::infinity()), "Infinity");
    // Every text is exact for a spread of awkward values, tiny and huge ones included.
    const float values[] = {1.0f / 3,
                            16777217.0f,
                            1e-38f,
                            3.4e38f,
                            -0.0f,
                            123456.789f,
                            1e-7f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max()};
    for (float v : values) {
        std::string text = eng::round_trip(v);
        // The text must be plain decimal digits, with neither exponent nor comma, even for
        // denorm_min and max.
        EXPECT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
        auto back = eng::parse_round_trip(text);
        ASSERT_TRUE(back) << text;
        // -0.0f == 0.0f holds, so the comparison below cannot notice a lost minus; the sign needs
        // this separate check.
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
        EXPECT_EQ(*back, v) << text;
    }
    EXPECT_TRUE(std::isnan(*eng::parse_round_trip("NaN")));
}

TEST(LocaleRoundTrip, WholeValuesWriteWhatTheGeneralSearchWrites) {
    // Whole values take a quicker way; across its edges, the sign of zero included, the text
    // and what follows it in the buffer must be the general search's.
    auto general = [](float v) {
        // 64 characters are ample here: the longest text among these values, 2147483648, has ten.
        char buf[64];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr);
    };
    // 16777216 is 2^24, past which a float can no longer hold every whole number; the next one up
    // is 16777218. 2147483648 is 2^31, one more than a 32-bit int holds. 0.5 and -1.5 are not
    // whole and so belong to the general search.
    std::vector<float> values = {-0.0f,        0.0f,         16777215.0f,   16777216.0f, 16777218.0f,
                                 -16777215.0f, -16777216.0f, 2147483648.0f, 0.5f,        -1.5f};
    for (int i = -3000; i <= 3000; ++i) values.push_back(float(i));
    // This range crosses 8388608, or 2^23, from which neighbouring floats are a whole 1 apart.
    // Below it they can still hold halves.
    for (float f = 8388000.0f; f < 8389000.0f; f += 1) values.push_back(f);
    for (float v : values) {
        // The text starts with an x so that the comparison also shows that appending keeps what
        // was there.
        std::string text = "x";
        eng::append_round_trip(text, v);
        EXPECT_EQ(text, "x" + general(v)) << v;
    }
}

TEST(LocaleRoundTrip, PlainDecimalsReadToTheFloatFromCharsGives) {
    // Short decimals take a quicker way than the longer ones; both must give the very float
    // from_chars rounds the text to, sign of zero included.
    std::mt19937 rng(7);
    // The fixed seed gives the same texts on each run. The point moves through every position: 0
    // gives a leading point as in .12, and a position equal to digits gives a trailing one as in
    // 12.
    for (int digits = 1; digits <= 9; ++digits) {
        for (int point = -1; point <= digits; ++point) {  // -1: no point
            for (int n = 0; n < 300; ++n) {
                // Minus is tested before plus, so n = 21, which both rules match, gets a minus. n
                // = 0 gets one too, and since its digits are all zeros, each combination of length
                // and point includes a negative zero.
                std::string text = n % 3 == 0 ? "-" : n % 7 == 0 ? "+" : "";
                for (int d = 0; d < digits; ++d) {
                    if (d == point) text += '.';
                    text += char('0' + (n == 0 ? 0 : rng() % 10));  // the first of each all zeros
                }
                if (point == digits) text += '.';
                std::string_view body = text;
                // std::from_chars does not accept a leading plus, but parse_round_trip does, so
                // the reference reads the text without it.
                if (body[0] == '+') body.remove_prefix(1);
                float expected = 0;
                ASSERT_EQ(std::from_chars(body.data(), body.data() + body.size(), expected).ec, std::errc()) << text;
                auto read = eng::parse_round_trip(text);
                ASSERT_TRUE(read) << text;
                // Comparing the bits tells -0 from 0, which == would treat as equal.
                EXPECT_EQ(std::bit_cast<uint32_t>(*read), std::bit_cast<uint32_t>(expected)) << text;
            }
        }
    }
}

TEST(LocaleRoundTrip, StrictParserRefusesEverythingElse) {
    EXPECT_EQ(eng::parse_round_trip("-2"), -2.0f);
    EXPECT_EQ(eng::parse_round_trip("+2.5"), 2.5f);
    EXPECT_EQ(eng::parse_round_trip(".5"), 0.5f);
    EXPECT_EQ(eng::parse_round_trip("1e3"), 1000.0f);
    // The spelling of the special values counts: "nan" is refused here, while "NaN" reads in the
    // test above. 1e400 is well formed but too large for a float, and it is refused instead of
    // becoming infinity.
    for (const char* bad :
         {"", " 1", "1 ", "1,5", "0x10", "inf", "nan", "1e", "--1", ".", "-", "1.2.3", "1e400", "12a"})
        EXPECT_FALSE(eng::parse_round_trip(bad)) << bad;
}

TEST(LocaleDates, TheGeneralDateAndTimeFormReadsInItsCultureOnly) {
    using eng::DateTime;
    const DateTime afternoon = DateTime::from_ymdhms(2014, 1, 2, 15, 4, 5);
    const DateTime early = DateTime::from_ymdhms(1, 1, 1, 0, 0, 0);
    struct Case {
        const char* culture;  // empty: the invariant culture
        const char* text;
        std::optional<DateTime> read;
    };
    // The order of the parts depends on the culture: 1/2/2014 in en-US and 02/01/2014 in en-GB
    // both mean 2 January. Leading zeros are optional in en-US. Anything that does not fit the
    // whole form, bytes that are not UTF-8 included, gives an empty result.
    const Case cases[] = {
        {"en-US", "1/2/2014 3:04:05 PM", afternoon},
        {"en-US", "1/2/2014 3:04:05\u202fPM", afternoon},  // as the locale data writes it
        {"en-US", "01/02/2014 03:04:05 PM", afternoon},
        {"en-US", "1/2/2014 3:04:05 AM", DateTime::from_ymdhms(2014, 1, 2, 3, 4, 5)},
        {"en-US", "1/2/2014 15:04:05", std::nullopt},      // no day period
        {"en-US", "1/2/2014", std::nullopt},               // no time
        {"en-US", "1/2/2014 3:04:05 PM x", std::nullopt},  // text left over
        {"en-US", "13/2/2014 3:04:05 PM", std::nullopt},   // no thirteenth month
        {"en-US", "2/30/2014 3:04:05 PM", std::nullopt},
        {"en-US", "1/1/1 12:00:00 AM", early},  // the minimum, not a Julian date
        {"en-GB", "02/01/2014 15:04:05", afternoon},
        {"en-GB", "1/2/2014 3:04:05 PM", std::nullopt},
        {"de-DE", "02.01.2014 15:04:05", afternoon},
        {"de-DE", "02/01/2014 15:04:05", std::nullopt},
        {"", "01/02/2014 15:04:05", afternoon},
        {"", "02.01.2014 15:04:05", std::nullopt},
        {"en-US", "", std::nullopt},
        {"en-US", "\xff\xfe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.text);
        // The invariant culture has an empty name, which Culture::get refuses, so it has to come
        // from invariant().
        const Culture& reader = *c.culture ? culture(c.culture) : Culture::invariant();
        const std::optional<DateTime> read = reader.read_general_date_time(c.text);
        // This must stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (!read) continue;
        EXPECT_EQ(read->ticks, c.read->ticks);
        EXPECT_EQ(read->kind, DateTime::Kind::Local);
    }
}

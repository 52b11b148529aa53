// The text forms of analytics attribute values, in the invariant culture unless a row names one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"
#include "engine/locale/locale.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"

namespace {

using namespace qs;
namespace AT = qs::AttributeText;

// Pins down the conversions from raw values to attribute texts: durations, integers, general
// decimals, JSON arrays, enum names and flags. Most calls pass a culture explicitly, so the
// results do not depend on the machine's locale and no simulation is needed. Durations pass
// through TimeSpanFromSeconds first, whose own rounding and limits are tested here too. The last
// test counts heap allocations while a number is rendered.
const eng::Culture& AttrInvariant() { return eng::Culture::invariant(); }
// The culture is copied into a function-local static, so the returned reference stays valid and
// the lookup runs once.
const eng::Culture& AttrGerman() {
    static const eng::Culture culture = *eng::Culture::get("de-DE");
    return culture;
}
// Swedish is useful for its sign: negative numbers start with U+2212 instead of the ASCII hyphen,
// next to a decimal comma.
const eng::Culture& AttrSwedish() {
    static const eng::Culture culture = *eng::Culture::get("sv-SE");
    return culture;
}

struct AttrDurationRow {
    double seconds;
    const char* text;
};

// 2.5 and 3.5 show that halves go to the even number, 2 and 4, and negatives mirror this. Totals
// past 32 bits stop at the limits instead of wrapping: 3e9 gives 2147483647.
TEST(AttributeText, WholeSecondsRoundHalfToEvenAndClampTo32Bits) {
    const AttrDurationRow rows[] = {
        {2.5, "2"},   {3.5, "4"}, {12.5, "12"}, {13.5, "14"},        {59.96, "60"},         {-2.5, "-2"},
        {-3.5, "-4"}, {0.4, "0"}, {-0.6, "-1"}, {3e9, "2147483647"}, {-3e9, "-2147483648"},
    };
    for (const AttrDurationRow& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(AT::WholeSeconds(TimeSpanFromSeconds(r.seconds), AttrInvariant()), r.text);
    }
}

TEST(AttributeText, TenthsRoundTheTenthsHalfToEvenAndDropAWholeDecimal) {
    const AttrDurationRow rows[] = {
        {12.345, "12.3"}, {12.25, "12.2"}, {12.35, "12.4"},       {7, "7"}, {59.96, "60"},
        {0, "0"},         {-3.25, "-3.2"}, {1e9, "2.147484E+08"},  // held to 32 bits, past seven digits
    };
    for (const AttrDurationRow& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(AT::TenthsOfSeconds(TimeSpanFromSeconds(r.seconds), AttrInvariant()), r.text);
    }
}

// No rounding to tenths here: the fraction survives down to one tick of 100 ns. -15,000,000 ticks
// are -1.5 s.
TEST(AttributeText, SecondsAreTheTotalInTheGeneralFormat) {
    EXPECT_EQ(AT::Seconds(TimeSpanFromSeconds(12.345), AttrInvariant()), "12.345");
    EXPECT_EQ(AT::Seconds(TimeSpan(3333333), AttrInvariant()), "0.3333333");
    EXPECT_EQ(AT::Seconds(TimeSpan(-15'000'000), AttrInvariant()), "-1.5");
}

TEST(AttributeText, IntegersAndTwoDigitCodes) {
    struct Row {
        int64_t value;
        const char* integer;
        const char* twoDigit;
    };
    // A zero is put in front of any value below ten, which is a test on the value and not on the
    // text's width. Negative numbers therefore gain one too, -1 giving 0-1, and 123 is left uncut.
    const Row rows[] = {{0, "0", "00"},      {42, "42", "42"},
                        {-1, "-1", "0-1"},   {1, "1", "01"},
                        {9, "9", "09"},      {10, "10", "10"},
                        {123, "123", "123"}, {std::numeric_limits<int32_t>::min(), "-2147483648", "0-2147483648"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(AT::Integer(r.value, AttrInvariant()), r.integer);
        EXPECT_EQ(AT::TwoDigit(r.value, AttrInvariant()), r.twoDigit);
    }
}

TEST(AttributeText, CulturesGiveTheirSeparatorAndSign) {
    EXPECT_EQ(AT::TenthsOfSeconds(TimeSpanFromSeconds(12.345), AttrGerman()), "12,3");
    EXPECT_EQ(AT::Seconds(TimeSpanFromSeconds(12.345), AttrGerman()), "12,345");
    EXPECT_EQ(AT::General(1.5, AttrGerman()), "1,5");
    // -3.5 rounds to the even -4 first and then takes the culture's minus sign.
    EXPECT_EQ(AT::WholeSeconds(TimeSpanFromSeconds(-3.5), AttrSwedish()), "\u22124");
    EXPECT_EQ(AT::Integer(-1, AttrSwedish()), "\u22121");
    EXPECT_EQ(AT::General(-1.5, AttrSwedish()), "\u22121,5");
    EXPECT_EQ(AT::General(-1.5e-05, AttrSwedish()), "\u22121,5E-05") << "the exponent keeps its own sign";
}

TEST(AttributeText, GeneralFormatOfDoublesAndFloats) {
    struct Row {
        std::string text;  // what the value gives
        std::string expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Doubles keep fifteen significant digits and floats seven, so the argument's type matters. A
    // number needing more integer digits than that goes to exponent form: 1234567.0f stays plain,
    // 12345678.0f becomes 1.234568E+07. Small values switch at 1E-05, while 0.0001 stays plain.
    // Fifteen digits also hide the error in 0.1 + 0.2, and a negative zero loses its sign.
    const Row rows[] = {
        {AT::General(1e-05, AttrInvariant()), "1E-05"},
        {AT::General(1.5e-05, AttrGerman()), "1,5E-05"},
        {AT::General(0.0001, AttrInvariant()), "0.0001"},
        {AT::General(12345678.0f, AttrInvariant()), "1.234568E+07"},
        {AT::General(1234567.0f, AttrInvariant()), "1234567"},
        {AT::General(1e15, AttrInvariant()), "1E+15"},
        {AT::General(123456789012345.0, AttrInvariant()), "123456789012345"},
        {AT::General(0.1 + 0.2, AttrInvariant()), "0.3"},
        {AT::General(0.1f, AttrInvariant()), "0.1"},
        {AT::General(0.0, AttrInvariant()), "0"},
        {AT::General(-0.0, AttrInvariant()), "0"},
        {AT::General(-0.0f, AttrInvariant()), "0"},
        {AT::General(nan, AttrInvariant()), "NaN"},
        {AT::General(float(nan), AttrInvariant()), "NaN"},
        {AT::General(inf, AttrInvariant()), "Infinity"},
        {AT::General(-inf, AttrInvariant()), "-Infinity"},
        {AT::General(1e300, AttrInvariant()), "1E+300"},
        {AT::General(4.99, AttrInvariant()), "4.99"},
        {AT::General(4.99f, AttrInvariant()), "4.99"},
        {AT::General(1.0 / 3.0, AttrInvariant()), "0.333333333333333"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The texts were rendered while the table was built, so the input is gone by now and the
        // trace names the expected text instead.
        SCOPED_TRACE("row " + std::to_string(i) + ", expecting " + rows[i].expected);
        EXPECT_EQ(rows[i].text, rows[i].expected);
    }
}

TEST(AttributeText, JsonArraysEscapeEverythingOutsidePrintableAscii) {
    using List = std::vector<std::optional<std::string>>;
    struct Row {
        List list;
        const char* json;
    };
    // Characters beyond U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
    // upper and lower ten bits give d83d and de00. Invalid UTF-8 turns into the replacement
    // character rather than failing, a missing entry becomes an unquoted null, and the slash stays
    // unescaped.
    const Row rows[] = {
        {{}, "[]"},
        {{"a", "b"}, R"(["a", "b"])"},
        {{"a\"", "\\", "\t", "\n", "\u00e9", "\U0001F600", std::nullopt},
         R"(["a\"", "\\", "\t", "\n", "\u00e9", "\ud83d\ude00", null])"},
        {{"\xff"}, R"(["\ufffd"])"},
        {{"x\xe2\x82y"}, R"(["x\ufffdy"])"},  // a truncated sequence is one replacement
        {{"\b\f\r", "/", "\x7f", std::string(1, '\0')}, R"(["\b\f\r", "/", "\u007f", "\u0000"])"},
        {{""}, R"([""])"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(AT::JsonArray(rows[i].list), rows[i].json);
    }
    // A list of plain strings is accepted as well as one of optionals; the bytes c3 a9 are UTF-8
    // for U+00E9.
    const std::vector<std::string> plain = {"a", "\xc3\xa9"};
    EXPECT_EQ(AT::JsonArray(plain), R"(["a", "\u00e9"])");
}

enum class AttributeTestStance { Idle = 0, NormalE = 3, Stagger = -2 };

TEST(AttributeText, EnumerationsByTheirRegisteredNames) {
    // Registration supplies the names, including one for a negative value. A value without a name,
    // like 99 below, falls back to its number.
    eng::register_enum<AttributeTestStance>("test.AttributeTestStance", {{"Idle", 0}, {"NormalE", 3}, {"Stagger", -2}});
    EXPECT_EQ(AT::EnumName(AttributeTestStance::Idle), "Idle");
    EXPECT_EQ(AT::EnumName(AttributeTestStance::NormalE), "NormalE");
    EXPECT_EQ(AT::EnumName(AttributeTestStance::Stagger), "Stagger");
    EXPECT_EQ(AT::EnumName(AttributeTestStance(99)), "99");
    // An enum type that was never registered also falls back to the number, with its sign kept.
    enum class NeverRegistered { A = 1 };
    EXPECT_EQ(AT::EnumName(NeverRegistered::A), "1");
    EXPECT_EQ(AT::EnumName(NeverRegistered(-7)), "-7");
}

TEST(AttributeText, Flags) {
    EXPECT_EQ(AT::Flag(true), "True");
    EXPECT_EQ(AT::Flag(false), "False");
}

TEST(TimeSpanFromSeconds, WholeMillisecondsWithNaNAndOverflowMended) {
    // One millisecond is 10,000 ticks of 100 ns.
    constexpr int64_t kMilli = 10'000;
    struct Row {
        double seconds;
        int64_t ticks;
    };
    // Seconds are rounded to whole milliseconds with halves away from zero, unlike the texts
    // above: 0.0005 s gives 1 ms, not 0. NaN becomes zero and anything out of range stops at the
    // 64-bit limit. That limit is about 922337203685477.58 ms, so ...477 still converts exactly
    // and ...478 stops at the maximum.
    const Row rows[] = {
        {0, 0},
        {1.5, 1500 * kMilli},
        {0.0004, 0},
        {0.0005, 1 * kMilli},
        {-0.0015, -2 * kMilli},
        {59.96, 59960 * kMilli},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {922337203685.477, 922337203685477 * kMilli},  // the last whole millisecond there is
        {922337203685.478, std::numeric_limits<int64_t>::max()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(TimeSpanFromSeconds(r.seconds).count(), r.ticks);
    }
}

TEST(TimeSpanFromSeconds, DifferencesOfMomentsAreExactTicks) {
    // The two moments differ by a count that is no whole number of milliseconds, so passing it
    // through the seconds conversion would lose ticks. The first argument is the later moment;
    // swapping them flips the sign.
    const eng::DateTime earlier{.ticks = 638'000'000'000'000'001};
    const eng::DateTime later{.ticks = 638'000'000'123'456'789};
    EXPECT_EQ(TimeSpanBetween(later, earlier).count(), 123'456'788);
    EXPECT_EQ(TimeSpanBetween(earlier, later).count(), -123'456'788);
}

TEST(AttributeText, NumberTextsAllocateOnlyTheirResult) {
    const eng::Culture& swedish = AttrSwedish();  // the culture's texts are made before counting
    struct Row {
        const char* form;
        std::string (*render)(const eng::Culture&);
    };
    // Captureless lambdas become plain function pointers, so calling them adds no allocation of
    // its own. The Swedish minus takes three bytes in UTF-8, which makes the smallest 64-bit
    // integer 22 bytes long.
    const Row rows[] = {
        {"short integer", [](const eng::Culture& c) { return AT::Integer(-42, c); }},
        {"long integer", [](const eng::Culture& c) { return AT::Integer(std::numeric_limits<int64_t>::min(), c); }},
        {"tenths", [](const eng::Culture& c) { return AT::TenthsOfSeconds(TimeSpan(123'456'789'000), c); }},
        {"general double", [](const eng::Culture& c) { return AT::General(-1.23456789012345e-100, c); }},
        {"general float", [](const eng::Culture& c) { return AT::General(-12345678.0f, c); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.form);
        std::string text;
        size_t count;
        {
            // The counter lives just around the rendering, and the count is read before the
            // assertion builds any message. Assigning the returned string moves it, so no copy is
            // counted.
            eng::AllocationCounter counter;
            text = r.render(swedish);
            count = counter.count();
        }
        // A text that fits the string's own buffer needs no allocation at all.
        EXPECT_EQ(count, text.size() > std::string().capacity() ? 1u : 0u) << text;
    }
}

}  // namespace

/*
 * Fixes the text forms of the single values a save is built from: integers, booleans, floats,
 * doubles, dates and time spans. Writers are compared with exact strings, and readers get both
 * those forms and near misses, which must give no value instead of a partial one. The Append
 * functions put the same forms at the end of a string that already has content. The tests share
 * nothing but the process locale, which one of them changes and puts back.
 */
#include "profile/save_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

namespace st = qs::SaveText;

TEST(SaveText, IntegersReadTheirFormOnly) {
    struct Row {
        const char* text;
        std::optional<int32_t> value;
    };
    // Blanks around the number, a plus sign and leading zeros are accepted; anything else after
    // the digits refuses the whole text. 2147483648 is one past the largest value, and 4294967296
    // is 2^32, which would turn into 0 if it were cut to 32 bits without a range check.
    const Row rows[] = {
        {" 7 ", 7},
        {"+5", 5},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"7a", std::nullopt},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"0012", 12},
        {"999999999", 999999999},
        {"4294967296", std::nullopt},
        {"12 ", 12},
    };
    for (const Row& r : rows) EXPECT_EQ(st::ReadInt(r.text), r.value) << '"' << r.text << '"';
    EXPECT_EQ(st::Int(-3), "-3");
}

TEST(SaveText, SixtyFourBitIntegersReadByTheSameRules) {
    struct Row {
        const char* text;
        std::optional<int64_t> value;
    };
    // The limits are tried on both sides, one step inside and one outside. 18446744073709551616 is
    // 2^64, which would wrap round to 0 in unsigned arithmetic, while 4294967296 is refused by
    // ReadInt but fits here.
    const Row rows[] = {
        {" 7 ", 7},
        {"+5", 5},
        {"-12", -12},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"4294967296", 4294967296},
        {"12x", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Row& r : rows) {
        // A value no row expects: if it is still 99 after a refused text, ReadInt64 left its
        // output alone.
        int64_t value = 99;
        const bool read = st::ReadInt64(r.text, value);
        EXPECT_EQ(read ? std::optional<int64_t>(value) : std::nullopt, r.value) << '"' << r.text << '"';
        if (!read) {
            EXPECT_EQ(value, 99) << '"' << r.text << '"';
        }
    }
    std::string out = "|";
    // The smallest value has no positive counterpart in 64 bits, so a writer that negated it
    // before taking the digits would overflow.
    st::AppendInt64(out, INT64_MIN);
    EXPECT_EQ(out, "|-9223372036854775808");
}

TEST(SaveText, BooleansReadInAnyCase) {
    EXPECT_EQ(st::Bool(true), "True");
    EXPECT_EQ(st::Bool(false), "False");
    EXPECT_EQ(st::ReadBool("TRUE"), true);
    EXPECT_EQ(st::ReadBool("false"), false);
    EXPECT_EQ(st::ReadBool("yes"), std::nullopt);
    // Unlike ReadInt, this reader does not skip blanks.
    EXPECT_EQ(st::ReadBool(" True"), std::nullopt);
}

TEST(SaveText, NumbersRoundTripAndRefuseOtherForms) {
    EXPECT_EQ(st::Number(12.5f), "12.5");
    EXPECT_EQ(st::Number(0.0f), "0");
    EXPECT_EQ(st::Number(1440.0f), "1440");
    // 0.1 has no exact binary form, so the text needs enough digits to lead back to the very same
    // float.
    EXPECT_EQ(st::ReadNumber(st::Number(0.1f)), 0.1f);
    // Not-a-number and infinity are refused here, although ReadDouble accepts them as NaN and
    // Infinity.
    for (const char* bad : {"1,5", "NaN", "inf", "Infinity", "", " 1"})
        EXPECT_EQ(st::ReadNumber(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveText, NumbersIgnoreTheProcessLocale) {
    // A decimal-comma locale, when the machine has one, must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because the next setlocale call may overwrite the string the pointer leads to.
    std::string saved = previous ? previous : "C";
    // A failed setlocale returns null and leaves the locale as it was, so skipping here needs no
    // restoring.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(st::Number(12.5f), "12.5");
    EXPECT_EQ(st::ReadNumber("12.5"), 12.5f);
    // EXPECT does not leave the test on failure, so the old locale comes back even when a check
    // above fails.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SaveText, DateTimesUseOneExactForm) {
    // At 9.75 seconds, rounding would give 10; the expected text keeps 09.
    eng::DateTime t = eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9).add_seconds(0.75);
    EXPECT_EQ(st::Date(t), "12/19/2026 13:05:09");  // the fraction is cut
    // Every field padded, at both ends of the calendar; past year 9999 the year grows.
    const struct {
        eng::DateTime moment;
        const char* text;
    } forms[] = {
        {eng::DateTime{}, "01/01/0001 00:00:00"},
        {eng::DateTime::from_ymdhms(42, 3, 5, 7, 8, 9), "03/05/0042 07:08:09"},
        {eng::DateTime::from_ymdhms(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
        {eng::DateTime::from_ymdhms(9999, 12, 31, 23, 59, 59).add_seconds(1), "01/01/10000 00:00:00"},
    };
    for (const auto& f : forms) EXPECT_EQ(st::Date(f.moment), f.text);
    std::string text = "at ";
    st::AppendDate(text, t);
    st::AppendInt(text, -7);
    st::AppendNumber(text, 2.5f);
    st::AppendBool(text, true);
    // Nothing is put between the parts, so -7 and 2.5 run together as -72.5. Separators are up to
    // the caller.
    EXPECT_EQ(text, "at 12/19/2026 13:05:09-72.5True");
    EXPECT_EQ(st::ReadDate("12/19/2026 13:05:09"), eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9));
    // 2024 is a leap year; the same day in 2025 is among the refused texts below.
    EXPECT_EQ(st::ReadDate("02/29/2024 00:00:00"), eng::DateTime::from_ymdhms(2024, 2, 29));
    for (const char* bad : {"12/19/2026 13:05", "1/2/2026 00:00:00", "13/01/2026 00:00:00", "02/29/2025 00:00:00",
                            "12/19/2026 24:00:00", "12/19/2026T13:05:09", "12/19/2026 13:05:09 ", "",
                            // Each field holds digits only: no sign, blank or letter, and its separator after it.
                            "+2/19/2026 13:05:09", "12/19/-026 13:05:09", "12/19/2026 1 :05:09", "12/19/20a6 13:05:09",
                            "12/19/2026 13:05: 9", "12-19/2026 13:05:09", "12/19/2026 13:05.09"})
        EXPECT_EQ(st::ReadDate(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveText, DoublesRoundTripWithTheirNonFiniteWords) {
    const double values[] = {0.0,
                             -0.0,
                             1.2,
                             0.1 + 0.2,
                             1e300,
                             -4.9406564584124654e-324,
                             1.0 / 3.0,
                             1e-7,
                             86400.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        const std::string text = st::Double(v);
        SCOPED_TRACE(text);
        const std::optional<double> back = st::ReadDouble(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, v);
        // Zero and minus zero compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
    }
    EXPECT_EQ(st::Double(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(st::Double(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(st::Double(1.2), "1.2");
    EXPECT_EQ(st::Double(30.0), "30");
    const std::optional<double> nan = st::ReadDouble("NaN");
    // Kept out of the table above because NaN is not equal to itself, and the comparison there
    // would fail.
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(st::ReadDouble("+2.5e3"), 2500.0);
    // The special words count in their exact spelling alone, a decimal point needs digits on both
    // sides, and 1e400 is refused instead of becoming infinity.
    for (const char* bad : {"", "inf", "infinity", "nan", " 1", "1 ", ".5", "5.", "1e", "1e+", "0x10", "1,5", "--1",
                            "1e400", "Infinity ", "+Infinity"})
        EXPECT_EQ(st::ReadDouble(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveText, TimeSpansWriteDaysAndFractionOnlyWhenPresent) {
    using Span = st::TimeSpan;
    // A span counts ticks of 100 nanoseconds, ten million to the second, which is why a written
    // fraction has seven digits.
    constexpr int64_t kSecond = 10'000'000;
    // In the second row 26 hours become 1 day and 2 hours, and half a second is written as
    // .5000000. The third is 90 minutes and one tick, negative, with a single sign in front of the
    // whole. The smallest value is one tick larger in size than the largest, so it ends in 8 where
    // the other ends in 7.
    const struct {
        Span span;
        const char* text;
    } forms[] = {
        {Span(0), "00:00:00"},
        {Span((((26 * 60) + 3) * 60 + 4) * kSecond + kSecond / 2), "1.02:03:04.5000000"},
        {Span(-(90 * 60 * kSecond + 1)), "-01:30:00.0000001"},
        {Span(3 * 86400 * kSecond), "3.00:00:00"},
        {Span(INT64_MAX), "10675199.02:48:05.4775807"},
        {Span(INT64_MIN), "-10675199.02:48:05.4775808"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(st::Span(f.span), f.text);
        EXPECT_EQ(st::ReadSpan(f.text), f.span);
    }
    std::string out = "|";
    st::AppendSpan(out, Span(kSecond));
    st::AppendDouble(out, -0.5);
    EXPECT_EQ(out, "|00:00:01-0.5");
    // A fraction must have exactly seven digits, so both .5 and eight digits are refused.
    // 10675199.02:48:05.4775808 is one tick too many without a minus sign, though the table above
    // reads it with one.
    for (const char* bad : {"", "1:02:03", "00:00", "24:00:00", "00:60:00", "00:00:60", "1.02:03:04.5", ".01:00:00",
                            "1.02:03:04.50000000", "+01:00:00", "- 01:00:00", "01:00:00 ", "a.01:00:00",
                            "10675199.02:48:05.4775808", "10675200.00:00:00", "999999999.00:00:00", "00:00:00."})
        EXPECT_EQ(st::ReadSpan(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace

#include "profile/save_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

namespace st = qs::SaveText;

TEST(SaveText, IntegersReadTheirFormOnly) {
    struct Row {
        const char* text;
        std::optional<int32_t> value;
    };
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
        int64_t value = 99;
        const bool read = st::ReadInt64(r.text, value);
        EXPECT_EQ(read ? std::optional<int64_t>(value) : std::nullopt, r.value) << '"' << r.text << '"';
        if (!read) {
            EXPECT_EQ(value, 99) << '"' << r.text << '"';
        }
    }
    std::string out = "|";
    st::AppendInt64(out, INT64_MIN);
    EXPECT_EQ(out, "|-9223372036854775808");
}

TEST(SaveText, BooleansReadInAnyCase) {
    EXPECT_EQ(st::Bool(true), "True");
    EXPECT_EQ(st::Bool(false), "False");
    EXPECT_EQ(st::ReadBool("TRUE"), true);
    EXPECT_EQ(st::ReadBool("false"), false);
    EXPECT_EQ(st::ReadBool("yes"), std::nullopt);
    EXPECT_EQ(st::ReadBool(" True"), std::nullopt);
}

TEST(SaveText, NumbersRoundTripAndRefuseOtherForms) {
    EXPECT_EQ(st::Number(12.5f), "12.5");
    EXPECT_EQ(st::Number(0.0f), "0");
    EXPECT_EQ(st::Number(1440.0f), "1440");
    EXPECT_EQ(st::ReadNumber(st::Number(0.1f)), 0.1f);
    for (const char* bad : {"1,5", "NaN", "inf", "Infinity", "", " 1"})
        EXPECT_EQ(st::ReadNumber(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveText, NumbersIgnoreTheProcessLocale) {
    // A decimal-comma locale, when the machine has one, must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(st::Number(12.5f), "12.5");
    EXPECT_EQ(st::ReadNumber("12.5"), 12.5f);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SaveText, DateTimesUseOneExactForm) {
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
    EXPECT_EQ(text, "at 12/19/2026 13:05:09-72.5True");
    EXPECT_EQ(st::ReadDate("12/19/2026 13:05:09"), eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9));
    EXPECT_EQ(st::ReadDate("02/29/2024 00:00:00"), eng::DateTime::from_ymdhms(2024, 2, 29));
    for (const char* bad : {"12/19/2026 13:05", "1/2/2026 00:00:00", "13/01/2026 00:00:00", "02/29/2025 00:00:00",
                            "12/19/2026 24:00:00", "12/19/2026T13:05:09", "12/19/2026 13:05:09 ", "",
                            // Each field holds digits only: no sign, blank or letter, and its separator after it.
                            "+2/19/2026 13:05:09", "12/19/-026 13:05:09", "12/19/2026 1 :05:09", "12/19/20a6 13:05:09",
                            "12/19/2026 13:05: 9", "12-19/2026 13:05:09", "12/19/2026 13:05.09"})
        EXPECT_EQ(st::ReadDate(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace

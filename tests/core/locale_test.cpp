// Country, culture and currency from the device's locale, decided once per engine.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/device_locale.hpp"
#include "core/locale_manager.hpp"
#include "core/rv_decimal.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace qs;
using LM = LocaleManager;

// Cyprus shows that the culture can differ from the device's own pair: en_CY gives el-GR, while
// fr_CA and de_AT keep theirs. The currency country equals the detected country here because each
// of these has a row of its own.
TEST(LocaleManager, KnownCountriesKeepTheirCulture) {
    struct Case {
        const char *language, *country, *culture;
        RVCountry expected;
    };
    for (const Case& c :
         {Case{"en", "GB", "en-GB", RVCountry::UK}, Case{"fr", "CA", "fr-CA", RVCountry::Canada},
          Case{"en", "CY", "el-GR", RVCountry::Cyprus}, Case{"de", "AT", "de-AT", RVCountry::Austria}}) {
        // A new Sim for each case, because the locale is decided once per engine. One Sim for the
        // whole loop would keep giving the answer for en_GB.
        eng::Sim sim({.locale = std::string(c.language) + "_" + c.country + ".UTF-8"});
        EXPECT_EQ(LM::CurrentCulture().name(), c.culture) << c.language << "_" << c.country;
        EXPECT_EQ(LM::CurrentCountry(), c.expected) << c.language << "_" << c.country;
        EXPECT_EQ(LM::CountryToUseForCurrency(), c.expected);
        EXPECT_FALSE(LM::UsingFallbackCulture());
    }
    eng::Sim sim({.locale = "en_GB.UTF-8"});
    EXPECT_EQ(LM::MakeCurrencyString(1234.5_m), "£1,234.50");
    EXPECT_EQ(LM::CurrentCountryISO(), "GB");
    EXPECT_EQ(LM::CurrentRegion().currency_symbol(), "£");
    EXPECT_TRUE(LM::IsEurozoneCountry(RVCountry::Cyprus));
}

// With an unlisted country the answers part ways. pt_PL gives Unknown as the country and USA for
// currency, yet the ISO code and the region stay PL. Code that needs the real place must not read
// it from the currency country.
TEST(LocaleManager, CountriesOutsideTheTableUseTheFallbackCulture) {
    eng::Sim sim({.locale = "pt_PL"});
    EXPECT_EQ(LM::CurrentCountry(), RVCountry::Unknown);
    EXPECT_TRUE(LM::UsingFallbackCulture());
    EXPECT_EQ(LM::CountryToUseForCurrency(), RVCountry::USA);
    EXPECT_EQ(LM::CurrentCountryISO(), "PL");
    EXPECT_EQ(LM::CurrentRegion().code(), "PL") << "the region still follows the device";
    // The fallback culture writes the amount first and then the code USD, with no symbol. The
    // minus stays in front of the digits, thousands are grouped, and a whole 5 is padded to 5.00.
    EXPECT_EQ(LM::MakeCurrencyString(0.99_m), "0.99 USD");
    EXPECT_EQ(LM::MakeCurrencyString(-1.99_m), "-1.99 USD");
    EXPECT_EQ(LM::MakeCurrencyString(1234.5_m), "1,234.50 USD");
    EXPECT_EQ(LM::MakeCurrencyString(Decimal(5)), "5.00 USD");
}

TEST(LocaleManager, UnknownLanguageSearchesCulturesOfTheCountry) {
    eng::Sim sim({.locale = "qq_FR"});
    const std::string& name = LM::CurrentCulture().name();
    // The length is asserted first because size() - 3 would wrap round on a shorter name and make
    // substr throw.
    ASSERT_GE(name.size(), 3u);
    EXPECT_EQ(name.substr(name.size() - 3), "-FR");
    EXPECT_EQ(LM::CurrentCountry(), RVCountry::France);
}

// The Eurozone value is not itself a eurozone country. These questions and the fallback region are
// answered before this test builds its Sim, so they must not need one.
TEST(LocaleManager, EurozoneAndRegions) {
    EXPECT_FALSE(LM::IsEurozoneCountry(RVCountry::Eurozone));
    EXPECT_FALSE(LM::IsEurozoneCountry(RVCountry::Switzerland));
    EXPECT_TRUE(LM::IsEurozoneCountry(RVCountry::Spain));
    EXPECT_FALSE(LM::IsEurozoneCountry(RVCountry::UK));
    EXPECT_EQ(LM::FallbackRegion().currency_symbol(), "$");

    eng::Sim sim({.locale = "en_QZ"});  // a code no region has
    // PL kept its own region because that region exists. QZ matches none, so the region drops back
    // to US as well.
    EXPECT_EQ(LM::CurrentRegion().code(), "US");
    EXPECT_EQ(LM::CurrentCountry(), RVCountry::Unknown);
}

TEST(LocaleManager, DecidedOncePerEngine) {
    {
        eng::Sim sim({.locale = "en_GB.UTF-8"});
        // Reading the formatting culture does not trigger the decision, so IsDetermined is still
        // false on the next line. CurrentCountry does trigger it and must therefore come after
        // both checks.
        EXPECT_EQ(LM::FormattingCulture().name(), "") << "invariant before the first query";
        EXPECT_FALSE(LM::IsDetermined());
        EXPECT_EQ(LM::CurrentCountry(), RVCountry::UK);
        EXPECT_EQ(LM::FormattingCulture().name(), "en-GB");
        // The device changes after the decision. DeviceLocale reads the new facts at once and says
        // German, while LocaleManager keeps UK and en-GB.
        sim.platform().device.facts().locale = {"de", "DE"};
        EXPECT_EQ(DeviceLocale::SystemLanguage(), "German");
        EXPECT_EQ(LM::CurrentCountry(), RVCountry::UK) << "a later device change waits for the next run";
        EXPECT_EQ(LM::CurrentCulture().name(), "en-GB");
    }
    eng::Sim next({.locale = "de_DE"});
    EXPECT_EQ(LM::CurrentCountry(), RVCountry::Germany) << "a new engine decides again";
}

TEST(LocaleManager, FailingLocaleServiceMeansUnknownCountry) {
    eng::Sim sim;
    // The source throws on each read. The manager has to turn that into an empty ISO code, the
    // fallback culture and the US region, and let no exception reach the caller.
    DeviceLocale::SetSource([]() -> eng::LocaleName { throw std::runtime_error("locale service down"); });
    EXPECT_EQ(LM::CurrentCountryISO(), "");
    EXPECT_EQ(LM::CurrentCountry(), RVCountry::Unknown);
    EXPECT_TRUE(LM::UsingFallbackCulture());
    EXPECT_EQ(LM::CurrentRegion().code(), "US");
    EXPECT_EQ(DeviceLocale::SystemLanguage(), "Unknown");
}

TEST(LocaleManager, OddDeviceTextGivesLettersOrNothing) {
    // Each text runs through the whole decision. An empty language or country passes the letter
    // loops without a turn, which is the "or nothing" half of the rule.
    for (const char* raw : {"", "C", "POSIX", "en_GB.UTF-8@euro", "garbage!", "xx_", "_GB", "e\xff_G\x01"}) {
        eng::Sim sim({.locale = raw});
        eng::LocaleName seen = DeviceLocale::Read();
        for (char c : seen.language) EXPECT_TRUE(c >= 'a' && c <= 'z') << raw;
        for (char c : seen.country) EXPECT_TRUE(c >= 'A' && c <= 'Z') << raw;
        LM::DetermineLocale();
        EXPECT_FALSE(LM::CurrentCulture().format(1.5, "N2").empty()) << raw;
    }
    eng::Sim sim;
    // A part with a bad character is dropped whole: "E!N" does not become "en", nor "g b" "GB".
    DeviceLocale::SetSource([] { return eng::LocaleName{"E!N", "g b"}; });
    EXPECT_EQ(DeviceLocale::Read(), (eng::LocaleName{}));
    EXPECT_TRUE(LM::UsingFallbackCulture());
}

TEST(LocaleManager, ProcessLocaleIsNeverTouched) {
    // A null second argument only asks for the current locale. The answer is copied into a string
    // because a later setlocale call may overwrite the returned text.
    std::string before = std::setlocale(LC_ALL, nullptr);
    eng::Sim sim({.locale = "de_AT.UTF-8@euro"});
    EXPECT_EQ(LM::CurrentCulture().name(), "de-AT");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    char buf[32];
    // printf takes its decimal point from the process locale, so a switch to Austrian settings
    // would give "12,5" here.
    std::snprintf(buf, sizeof buf, "%g", 12.5);
    EXPECT_STREQ(buf, "12.5");
}

TEST(LocaleManager, PricesRoundExactlyHalfAwayFromZero) {
    eng::Sim sim({.locale = "en_US.UTF-8"});
    struct Case {
        Decimal amount;
        const char* shown;
    };
    // 1.005 and 2.675 are below their midpoints as doubles; exactly they are midpoints.
    for (const Case& c :
         {Case{1.005_m, "$1.01"}, Case{2.675_m, "$2.68"}, Case{0.125_m, "$0.13"}, Case{-0.125_m, "-$0.13"},
          Case{0.004_m, "$0.00"}, Case{1234567890123.45_m, "$1,234,567,890,123.45"},
          Case{12345678901234567.895_m, "$12,345,678,901,234,567.90"}}) {
        EXPECT_EQ(LM::MakeCurrencyString(c.amount), c.shown) << c.amount.to_string();
    }
    std::optional<eng::Culture> jp = eng::Culture::get("ja-JP");
    ASSERT_TRUE(jp);
    // Yen are shown without decimals, so 1234.5 is itself a midpoint. It rounds up to 1235, and
    // both calls give the same text.
    EXPECT_EQ(LM::MakeCurrencyString(*jp, 1234.5_m), LM::MakeCurrencyString(*jp, Decimal(1235)));
    EXPECT_EQ(LM::MakeCurrencyString(*eng::Culture::get("de-AT"), 1234.5_m), "€\u00a01.234,50");
}

TEST(Decimal, ParsesAndRoundsExactly) {
    // Parsing keeps the number of decimals, so the trailing zero survives. Equality goes by value
    // all the same, as 1.50 and 1.5 show below.
    EXPECT_EQ(Decimal::parse("-12.340")->to_string(), "-12.340");
    EXPECT_EQ(Decimal::parse("0.5")->rounded(0).to_string(), "1");
    EXPECT_EQ(Decimal::parse("-0.5")->rounded(0).to_string(), "-1");
    EXPECT_EQ(Decimal::parse("-0.004")->rounded(2).to_string(), "0.00") << "no negative zero";
    EXPECT_EQ(Decimal::parse("7")->rounded(2).to_string(), "7.00");
    EXPECT_EQ(*Decimal::parse("1.50"), *Decimal::parse("1.5"));
    EXPECT_EQ(Decimal::parse(".5")->to_string(), "0.5");
    // The minus applies to the finished literal 1.25. The brackets are needed, since
    // 1.25_m.to_string would be read as one malformed number token.
    EXPECT_EQ((-1.25_m).to_string(), "-1.25");
    // The last text is 2 to the power 96, one more than 96 bits can hold. ".5" is accepted above,
    // but "1." with nothing after the point is not.
    for (const char* bad : {"", "-", "1.", "1.2.3", "1e5", " 1", "0x10", "79228162514264337593543950336"})
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
    EXPECT_TRUE(Decimal::parse("79228162514264337593543950335").has_value()) << "96 bits";
    // Called by name, the literal operator takes its digits as text. It throws on bad text, where
    // parse returns an empty optional.
    EXPECT_THROW(operator""_m("1e3"), std::invalid_argument);
}

TEST(Decimal, FromFloatKeepsSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // 1234.5678 has eight digits and is cut to 1234.568. Floats near ten million lie 1 apart, so
    // 9999999.5f is already 10000000 before the conversion. A value too small for the decimal,
    // 1.25e-30, becomes plain 0.
    for (Case c : {Case{0.99f, "0.99"},
                   {2.69f, "2.69"},
                   {1234.5678f, "1234.568"},
                   {-1234.5678f, "-1234.568"},
                   {100.0f, "100"},
                   {0.0f, "0"},
                   {1e10f, "10000000000"},
                   {9999999.5f, "10000000"},
                   {1.25e-30f, "0"}}) {
        SCOPED_TRACE(c.text);
        std::optional<Decimal> d = Decimal::from_float(c.value);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->to_string(), c.text);
    }
    // 1234567.5 is an exact midpoint; the others lie just off theirs.
    EXPECT_EQ(Decimal::from_float(1.0000005f)->to_string(), "1");  // the float lies below the midpoint
    EXPECT_EQ(Decimal::from_float(0.00000012345675f)->to_string(), "0.0000001234567");
    EXPECT_EQ(Decimal::from_float(1234567.5f)->to_string(), "1234568");
    EXPECT_EQ(Decimal::from_float(-1234567.5f)->to_string(), "-1234568");
    // Too large is treated differently from too small: 1e30 does not fit in 96 bits and gives no
    // value, like NaN and infinity.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f})
        EXPECT_FALSE(Decimal::from_float(bad).has_value()) << bad;
}

}  // namespace

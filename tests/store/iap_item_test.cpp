// Currency packs: their prices by country, the tier lines, the remote multiplier, their texts
// and their crediting.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/swrve_analytics_provider.hpp"
#include "store/default_pricing_information.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/store/store_fixture.hpp"

namespace {

using qs::Decimal;
using qs::DefaultPricingInformation;
using qs::IAPItem;
using qs::RVCountry;
using store_test::StoreSim;

// The text must be a valid number, as the parse result is dereferenced unchecked. Going through
// text keeps the expected prices exact decimals, not floats.
Decimal Dec(const char* text) { return *Decimal::parse(text); }

// With no value the resource table stays empty, which is how "no multiplier set" is expressed. The
// value reaches packs only when ApplyABTest is called on them.
void SetCurrencyModifier(std::optional<std::string> value) {
    qs::AbTestContainer::ResourceValues tuning;
    if (value) tuning[std::string(qs::AbTestContainer::CurrencyModifierUid)]["Modifier"] = *value;
    qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(tuning, {}, "");
}

TEST(PriceTiers, EveryLineRisesThroughItsSamples) {
    const auto& lines = DefaultPricingInformation::Lines();
    ASSERT_EQ(lines.size(), 24u);
    for (const auto& line : lines) {
        SCOPED_TRACE(std::string(line.name));
        // Compares addresses, not contents: the lookup must hand out the line's own table and not
        // a copy.
        EXPECT_EQ(DefaultPricingInformation::PriceTierTable(line.country), &line.tiers);
        for (size_t i = 1; i < line.tiers.size(); ++i)
            EXPECT_LT(line.tiers[i - 1].to_double(), line.tiers[i].to_double()) << "tier " << i + 1;
    }
    struct Sample {
        RVCountry country;
        const char* tiers[6];  // 1, 2, 10, 50, 60, 87
    };
    const Sample samples[] = {
        {RVCountry::USA, {"0.99", "1.99", "9.99", "49.99", "99.99", "999.99"}},
        {RVCountry::Mexico, {"13", "26", "129", "649", "1299", "12999"}},
        {RVCountry::Japan, {"85", "170", "850", "4300", "8500", "85000"}},
        {RVCountry::Switzerland, {"1", "2", "10", "48", "100", "1000"}},
        {RVCountry::Eurozone, {"0.89", "1.79", "8.99", "44.99", "89.99", "899.99"}},
        {RVCountry::UK, {"0.69", "1.49", "6.99", "34.99", "69.99", "699.99"}},
        {RVCountry::Singapore, {"1.28", "2.58", "12.98", "64.98", "128.98", "1288.98"}},
        {RVCountry::Indonesia, {"9500", "19000", "95000", "479000", "949000", "9499000"}},
        {RVCountry::Israel, {"3.9", "7.9", "39.9", "199.9", "399.9", "3999.9"}},
        {RVCountry::SaudiArabia, {"3.69", "7.29", "36.99", "184.99", "369.99", "3699.99"}},
    };
    // The tier numbers behind the six columns of Sample::tiers. Tiers count from one, so tier 87
    // is read at index 86, which for the USA is 999.99.
    const int at[6] = {1, 2, 10, 50, 60, 87};
    for (const Sample& s : samples) {
        SCOPED_TRACE(qs::country_name(s.country));
        const auto* line = DefaultPricingInformation::PriceTierTable(s.country);
        // Stops the test here, since the loop below dereferences the table.
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < 6; ++i) EXPECT_EQ((*line)[size_t(at[i] - 1)], Dec(s.tiers[i])) << "tier " << at[i];
    }
    const auto& usa = *DefaultPricingInformation::PriceTierTable(RVCountry::USA);
    // Index 50 is tier 51. The step grows along the line: from 49.99 at tier 50 to 54.99 here, and
    // from 99.99 at tier 60 to 109.99 at tier 61.
    EXPECT_EQ(usa[50], Dec("54.99"));
    EXPECT_EQ(usa[60], Dec("109.99"));
    EXPECT_EQ(*DefaultPricingInformation::PriceTierTable(RVCountry::Canada), usa);
    EXPECT_EQ(*DefaultPricingInformation::PriceTierTable(RVCountry::UAE),
              *DefaultPricingInformation::PriceTierTable(RVCountry::SaudiArabia));
    EXPECT_EQ((*DefaultPricingInformation::PriceTierTable(RVCountry::Eurozone))[2], Dec("2.69"));
    // Tiers between samples keep the line's unit.
    for (const auto& t : *DefaultPricingInformation::PriceTierTable(RVCountry::Indonesia))
        EXPECT_EQ(std::fmod(t.to_double(), t.to_double() < 19000 ? 500 : 1000), 0.0) << t.to_string();
    // Yen prices have no decimals, so rounding to none must change nothing.
    for (const auto& t : *DefaultPricingInformation::PriceTierTable(RVCountry::Japan))
        EXPECT_EQ(t.rounded(0), t) << t.to_string();
    // Null means that the country has no line of its own, and the caller has to look elsewhere.
    // Germany is among them although German devices show euro prices, because those come from the
    // Eurozone line.
    for (RVCountry none : {RVCountry::Germany, RVCountry::Brazil, RVCountry::Korea, RVCountry::Unknown})
        EXPECT_EQ(DefaultPricingInformation::PriceTierTable(none), nullptr) << qs::country_name(none);
}

TEST(IAPItemPrice, DevicesReadOwnPricesThenTheirLineThenTheUsaLine) {
    struct Case {
        const char* locale;
        int tier;
        bool ownEuro;
        const char* shown;
    };
    for (Case c : {Case{"de_DE.UTF-8", 3, false, "2,69\u00a0€"},
                   {"fr_FR.UTF-8", 3, true, "4,49\u00a0€"},
                   {"en_GB.UTF-8", 3, true, "£2.18"},
                   {"pt_BR.UTF-8", 1, false, "R$\u00a00,99"},
                   {"en_GB.UTF-8", 0, false, "???"},
                   {"en_GB.UTF-8", 88, false, "???"}}) {
        SCOPED_TRACE(std::string(c.locale) + " tier " + std::to_string(c.tier));
        // Each case needs a fresh simulation, as the locale is fixed when it is made.
        StoreSim s({.locale = c.locale});
        IAPItem& pack = s.pack("gold_100");
        pack.PriceTier = c.tier;
        // Replaces the pack's own prices with a single euro one. The French device shows it as
        // 4,49, but the British device cannot use it and reads tier 3 of the UK line.
        if (c.ownEuro) pack.Prices = {{RVCountry::Eurozone, 4.49f}};
        EXPECT_EQ(pack.FriendlyAmount(), c.shown);
    }
}

TEST(IAPItemPrice, TheStoreTextWinsAndEverySetIsAnnounced) {
    StoreSim s;
    IAPItem& pack = s.pack("gold_100");
    std::vector<std::string> heard;
    auto listener = [&](std::string_view text) { heard.emplace_back(text); };
    pack.FriendlyAmountChanged.add(listener);
    // Before the store has sent a text, the price comes from the UK line, tier 1.
    EXPECT_EQ(pack.FriendlyAmount(), "£0.69");
    pack.SetFriendlyAmount("£0.79");
    // The same text again is still announced, so listeners must cope with a repeat.
    pack.SetFriendlyAmount("£0.79");
    EXPECT_EQ(pack.FriendlyAmount(), "£0.79");
    EXPECT_EQ(heard, (std::vector<std::string>{"£0.79", "£0.79"}));
    // The UK price of a pack priced only in euros comes from its tier.
    Decimal uk;
    ASSERT_TRUE(s.pack("gold_550").TryGetPriceForCountry(RVCountry::UK, uk));
    EXPECT_EQ(uk, (*DefaultPricingInformation::PriceTierTable(RVCountry::UK))[4]);
}

TEST(IAPItemMultiplier, UnitsFollowTheAnalyticsRoundingOfTheAuthoredUnits) {
    StoreSim s;
    IAPItem& pack = s.pack("gold_100");
    struct Case {
        // The unit count wanted before rounding. The pack is authored with 100 units, so 123 is
        // sent as the multiplier 1.23 and comes out rounded as 125, while 1e14 is too large for an
        // int and is held at INT_MAX.
        double x;
        int units;
    };
    for (Case c : {Case{37.4, 37}, {123, 125}, {1234, 1250}, {1320, 1300}, {99999, 100000}, {1e14, INT_MAX}}) {
        SCOPED_TRACE(c.x);
        SetCurrencyModifier(fmt::format("{}", c.x / 100.0));
        // Each pass starts again from the authored 100. Multiplying the previous result instead
        // would turn the 37 of the first case into about 45 in the second, not 125.
        pack.ApplyABTest();
        EXPECT_EQ(pack.Units, c.units);
    }
    pack.Units = 250;
    IAPItem& other = s.pack("cash_5000");
    // Set before this pack's first ApplyABTest, so the multiplier works from 250.
    other.Units = 250;
    SetCurrencyModifier("1.5");
    // Repeated refreshes must not compound: 250 times 1.5 is 375 however often it is applied,
    // where compounding three times would give about 843.
    for (int refresh = 0; refresh < 3; ++refresh) other.ApplyABTest();
    EXPECT_EQ(other.Units, 375);
    // No value, zero and a negative multiplier leave the pack alone.
    for (std::optional<std::string> v : {std::optional<std::string>{}, {"0"}, {"-1"}}) {
        SetCurrencyModifier(v);
        // The pack keeps the 375 from the last valid multiplier and does not fall back to 250.
        other.ApplyABTest();
        EXPECT_EQ(other.Units, 375) << v.value_or("none");
    }
}

TEST(IAPItemDescription, AmountsCarryTheCurrencyMarkupAndTicketsTheirTexts) {
    StoreSim s;
    s.sim().step();
    IAPItem& gold = s.pack("gold_100");
    gold.Units = 1500;
    // The currency sign, ^ for gold and { for cash, has its own colour tag closed by [-]. The
    // amount follows in the currency's colour, with thousands separated.
    EXPECT_EQ(gold.FriendlyDescription(), "[FFFFFF]^[-][FBC321]1,500");
    IAPItem& cash = s.pack("cash_5000");
    EXPECT_EQ(cash.FriendlyDescription(), "[FFFFFF]{[-][D8D4D5]5,000");
    IAPItem& tickets = s.pack("ticket_5");
    EXPECT_EQ(tickets.FriendlyDescription(), "5 tickets");
    tickets.Units = 1;
    EXPECT_EQ(tickets.FriendlyDescription(), "One ticket");
    EXPECT_EQ(gold.FriendlyName(), "Pile of gold");
    // A value outside the known currencies throws instead of showing a description without a sign.
    gold.Currency = qs::IAPCurrencyType(7);
    EXPECT_THROW(gold.FriendlyDescription(), std::runtime_error);
}

TEST(IAPItemDescription, ABrokenTicketFormatShowsTheCountWithOneWarning) {
    // The NTickets text has braces that do not close, so formatting it fails. OneTicket is intact
    // but does not help, because five tickets need the plural text.
    StoreSim s({.files = {{"resources/English.txt", "OneTicket = One ticket\nNTickets = {0 tickets {\n"}}});
    s.sim().step();
    EXPECT_EQ(s.pack("ticket_5").FriendlyDescription(), "5");
    int warnings = 0;
    for (const auto& r : s.sim().log()) warnings += r.text.find("NTickets") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(PurchaseResolver, GoldAndCoinPacksAreCreditedSavedAndReported) {
    StoreSim s;
    // The hub keeps the bought-currency flag in its store.
    qs_analytics_test::AnalyticsSession analytics(s.sim());
    qs::CustomisationPlayer& p = s.profile();
    // Balances and the save count are read before buying, so the checks measure only what the
    // purchases change.
    const int gold = p.GetCurrentGold(), coins = p.GetCurrentCoins();
    const int saves = s.sim().prefs().save_count();
    qs::PurchaseResolver resolver;
    ASSERT_TRUE(resolver.CompletePurchase(s.pack("gold_100")));
    EXPECT_EQ(p.GetCurrentGold(), gold + 100);
    EXPECT_GT(s.sim().prefs().save_count(), saves) << "saved at once";
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::UKPriceSpent(), 0.69f);
    EXPECT_TRUE(qs::AnalyticsSubmitter::ConvertedPlayer());
    EXPECT_TRUE(analytics.hub->PersistentStorage()->HasBoughtCashOrGold());
    const auto events = analytics.Named();
    ASSERT_FALSE(events.empty());
    // The purchase event is the last one sent, and it carries the store's product id and not the
    // pack's name.
    EXPECT_EQ(events.back().name, "purchase.A_qs_gold_100");

    ASSERT_TRUE(resolver.CompletePurchase(s.pack("ticket_5")));
    EXPECT_EQ(p.GetCurrentCoins(), coins + 5) << "tickets are credited as coins";
    EXPECT_EQ(p.GetCurrentGold(), gold + 100);
    // A pack without any UK price adds nothing to the real-money total.
    IAPItem& cash = s.pack("cash_5000");
    // Tier 0 takes away the table price and the only price left is American, so no UK price can be
    // found.
    cash.PriceTier = 0;
    cash.Prices = {{RVCountry::USA, 0.99f}};
    // Read again here, because the ticket sale above may have raised the total since the last
    // check.
    const float spent = qs::AnalyticsSubmitter::UKPriceSpent();
    ASSERT_TRUE(resolver.CompletePurchase(cash));
    // The 5 tickets and the 5,000 cash both went into coins. The missing UK price affects the
    // reported spending, not the credit.
    EXPECT_EQ(p.GetCurrentCoins(), coins + 5005);
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::UKPriceSpent(), spent);
}

}  // namespace

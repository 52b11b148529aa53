// Remote tuning values: the typed readers, the global getters, floor limits and record updates.
#include <gtest/gtest.h>

#include "analytics/attributes/floor_id.hpp"
#include "catalogue/ab_test_container.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"

namespace {

using qs::AbTestContainer;
using namespace qs::catalogue;

// Builds tuning tables from triples of resource, attribute and value text, then checks what the
// container makes of them. The helper installs a table through GetABTestDifferences, after which a
// test either calls a typed getter or lets UpdateWithAbTestValues write the values into a
// catalogue record. Values stay as text in the container and are parsed when read, so an
// unreadable text counts as no override. Records are matched by their swrveID, or for floors by an
// id made from district, tower and floor numbers.
std::unique_ptr<AbTestContainer> with(std::initializer_list<std::tuple<std::string, std::string, std::string>> values) {
    auto c = std::make_unique<AbTestContainer>();
    AbTestContainer::ResourceValues table;
    // Triples with the same resource gather under one entry; a repeated attribute would overwrite
    // the earlier value.
    for (const auto& [resource, attribute, value] : values) table[resource][attribute] = value;
    c->GetABTestDifferences(table, {}, "");
    return c;
}

// Covers the state before any table is installed: getters report absence, and updating a record
// must leave its authored values alone.
TEST(TuningGetters, AnEmptyTableAnswersNothingAndChangesNothing) {
    AbTestContainer c;
    EXPECT_FALSE(c.LastSeenAbId);
    EXPECT_FALSE(c.CurrencyPurchaseModifier());
    // On an optional this checks that no value is present. A present false is a different answer,
    // as the arcade stamina case in the next test shows.
    EXPECT_FALSE(c.IsStaminaDisabled());
    EXPECT_FALSE(c.StaminaRegenTime());
    EXPECT_FALSE(c.FloorTimeLimitModifier());
    EXPECT_FALSE(c.EnemyHealthModifier());
    EXPECT_FALSE(c.EnemyDamageModifier());
    EXPECT_FALSE(c.RevivePriceModifier());
    EXPECT_FALSE(c.SlotAttemptPriceModifier());
    EXPECT_FALSE(c.SlotHoursBetweenFreeAttemptsModifier());
    EXPECT_FALSE(c.SlotFreeAttemptsAwardedModifier());
    EXPECT_FALSE(c.SlotMultiplierStartValueModifier());
    EXPECT_FALSE(c.SlotMultiplierMaxValueModifier());
    EXPECT_FALSE(c.SlotMultiplierIncreaseValueModifier());
    EXPECT_FALSE(c.IsArcadeStaminaDisabled());
    EXPECT_FALSE(c.ArcadeCashBagBaseValueMultiplier());
    EXPECT_FALSE(c.ArcadeCashBagIncreaseModifier());
    EXPECT_FALSE(c.GetFloorTimeLimit(1, 1, 1));

    WeaponType w;
    w.swrveID = "w";
    w.coinPrice = 5;
    w.stats = WeaponStats(1, 2, 3, 4);
    ValuePack pack;
    pack.SwrveID = "p";
    pack.Price = "99";
    // The cast selects the overload for the shop item base, which also reaches the stats of the
    // weapon behind it.
    c.UpdateWithAbTestValues(static_cast<WeaponShopItem&>(w));
    c.UpdateWithAbTestValues(pack);
    EXPECT_EQ(w.coinPrice, 5);
    EXPECT_EQ(w.stats, WeaponStats(1, 2, 3, 4));
    EXPECT_EQ(pack.Price, "99");
}

// The attribute is often not called Modifier, so the pairs below are the contract with the
// delivered table. Nearly all values differ, which makes a getter wired to the wrong resource
// fail.
TEST(TuningGetters, EachGetterReadsItsResourceAndAttribute) {
    auto c = with({
        {"CurrencyPurchaseModifier", "Modifier", "1.5"},
        {"StaminaDisabled", "IsStaminaDisabled", " TRUE "},
        {"StaminaRegenTime", "TimeInSeconds", "300"},
        {"FloorTimeLimitModifier", "Modifier", "0.5"},
        {"EnemyHealthModifier", "Modifier", "2"},
        {"EnemyDamageModifier", "Modifier", "3"},
        {"RevivePriceModifier", "Modifier", "-2"},
        {"SlotAttemptPrice", "SlotPrice", "4"},
        {"SlotHoursBetweenFreeAttempts", "SlotHours", "5"},
        {"SlotFreeAttemptsAwarded", "SlotFreeAttempts", "6"},
        {"SlotMultiplierStartValue", "MultiplierStartValue", "1.25"},
        {"SlotMultiplierMaxValue", "MultiplierMaxValue", "8.5"},
        {"SlotMultiplierIncreaseValue", "MultiplierIncreaseValue", "7"},
        {"ArcadeStaminaDisabled", "IsArcadeStaminaDisabled", "false"},
        {"ArcadeMoneyBagBaseValue", "MoneyBagBaseValue", "0.75"},
        {"ArcadeMoneyCashIncrease", "MoneyCashIncrease", "9"},
    });
    EXPECT_EQ(c->CurrencyPurchaseModifier(), 1.5);
    // The text is " TRUE ", so blanks around the word and its letter case do not matter.
    EXPECT_EQ(c->IsStaminaDisabled(), true);
    EXPECT_EQ(c->StaminaRegenTime(), 300.0);
    EXPECT_EQ(c->FloorTimeLimitModifier(), 0.5);
    EXPECT_EQ(c->EnemyHealthModifier(), 2.0);
    EXPECT_EQ(c->EnemyDamageModifier(), 3.0);
    // Negative numbers pass through; the getter does not clamp them.
    EXPECT_EQ(c->RevivePriceModifier(), -2);
    EXPECT_EQ(c->SlotAttemptPriceModifier(), 4);
    EXPECT_EQ(c->SlotHoursBetweenFreeAttemptsModifier(), 5);
    EXPECT_EQ(c->SlotFreeAttemptsAwardedModifier(), 6);
    EXPECT_EQ(c->SlotMultiplierStartValueModifier(), 1.25f);
    EXPECT_EQ(c->SlotMultiplierMaxValueModifier(), 8.5f);
    EXPECT_EQ(c->SlotMultiplierIncreaseValueModifier(), 7);
    // The value is present and false, which is distinct from having no override.
    EXPECT_EQ(c->IsArcadeStaminaDisabled(), false);
    EXPECT_EQ(c->ArcadeCashBagBaseValueMultiplier(), 0.75f);
    EXPECT_EQ(c->ArcadeCashBagIncreaseModifier(), 9);
}

// Numbers use a dot for the decimals and no grouping, whatever the machine's locale. Surrounding
// blanks, a leading sign and an exponent are accepted; hexadecimal, nan, infinities and results
// beyond the type's range are not.
TEST(TuningReaders, AcceptOnlyTheLanguageNeutralGrammar) {
    using qs::tuning::ReadBool;
    using qs::tuning::ReadDouble;
    using qs::tuning::ReadFloat;
    using qs::tuning::ReadInt;
    struct Case {
        const char* text;
        // An empty optional in a row means that reader must refuse the text.
        std::optional<double> dbl;
        std::optional<int> integer;
        std::optional<bool> boolean;
    } cases[] = {
        {"abc", {}, {}, {}},
        {" TRUE ", {}, {}, true},
        {"False", {}, {}, false},
        {"1", 1.0, 1, {}},
        {"1.5e1", 15.0, {}, {}},
        {"1,5", {}, {}, {}},
        {" -3 ", -3.0, -3, {}},
        {"+7", 7.0, 7, {}},
        {"\t.5\n", 0.5, {}, {}},
        {"2.", 2.0, {}, {}},
        {"1e+2", 100.0, {}, {}},
        {"nan", {}, {}, {}},
        {"inf", {}, {}, {}},
        {"-Infinity", {}, {}, {}},
        {"0x10", {}, {}, {}},
        {"1e999", {}, {}, {}},
        {"1e", {}, {}, {}},
        {".", {}, {}, {}},
        {"+-1", {}, {}, {}},
        {"1 000", {}, {}, {}},
        {"", {}, {}, {}},
        {"2147483647", 2147483647.0, 2147483647, {}},
        {"-2147483648", -2147483648.0, -2147483647 - 1, {}},
        {"2147483648", 2147483648.0, {}, {}},
        {"\xc2\xa0"
         "1",
         {},
         {},
         {}},  // a no-break space is no blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadDouble(c.text), c.dbl);
        // The integer reader goes by the form of the text, not its value: "1.5e1" is 15 and "2."
        // is 2, yet both are refused. 2147483647 is the last value that fits, and one more gives
        // no value instead of wrapping.
        EXPECT_EQ(ReadInt(c.text), c.integer);
        // Just the words true and false count, so "1" is a number but not a boolean.
        EXPECT_EQ(ReadBool(c.text), c.boolean);
        // The float reader takes the same texts as the double reader here, with the result
        // narrowed to single precision.
        if (c.dbl)
            EXPECT_EQ(ReadFloat(c.text), static_cast<float>(*c.dbl));
        else
            EXPECT_FALSE(ReadFloat(c.text));
    }
    EXPECT_FALSE(ReadFloat("1e39"));  // beyond single precision
    EXPECT_EQ(ReadDouble("1e39"), 1e39);
}

// A value that cannot be parsed behaves as if it were absent, so a bad delivery leaves the game on
// its authored numbers.
TEST(TuningReaders, UnreadableValuesAreNoOverride) {
    auto c = with({{"RevivePriceModifier", "Modifier", "abc"}, {"StaminaDisabled", "IsStaminaDisabled", "1"}});
    EXPECT_FALSE(c->RevivePriceModifier());
    EXPECT_FALSE(c->IsStaminaDisabled());
    // The raw text remains readable even though the typed getter refuses it.
    EXPECT_EQ(c->AllAbTestData.GetAsString("RevivePriceModifier", "Modifier"), "abc");
    EXPECT_FALSE(c->AllAbTestData.GetAsString("RevivePriceModifier", "Other"));
    EXPECT_FALSE(c->AllAbTestData.GetAsString("Other", "Modifier"));
}

// Each number is padded to at least two digits, so 3 becomes 03 and 10 stays as it is. With the
// last argument true the numbers are ignored and the id is Endless.
TEST(FloorTuning, FloorIdsAndTimeLimits) {
    EXPECT_EQ(qs::AnalyticsAttributes::FloorId(1, 12, 3, false).TextValue(), "D01_T12_F03");
    EXPECT_EQ(qs::AnalyticsAttributes::FloorId(1, 2, 10, false).TextValue(), "D01_T02_F10");
    EXPECT_EQ(qs::AnalyticsAttributes::FloorId(1, 2, 10, true).TextValue(), "Endless");

    // Zero and negative limits count as no override, just like unreadable text; 90 is taken as it
    // stands.
    const std::pair<const char*, std::optional<int>> limits[] = {
        {"0", std::nullopt}, {"-5", std::nullopt}, {"90", 90}, {"x", std::nullopt}};
    for (auto [text, expected] : limits) {
        SCOPED_TRACE(text);
        auto c = with({{"D01_T12_F03", "timeToComplete", text}});
        EXPECT_EQ(c->GetFloorTimeLimit(1, 12, 3), expected);
        // The table names floor 3, so its neighbour must not pick up the limit.
        EXPECT_FALSE(c->GetFloorTimeLimit(1, 12, 4));
    }
}

// The id is put together on the way down: district 1, tower 2 and floor 3 give D01_T02_F03, the
// key used in the table.
TEST(FloorTuning, RatingsTakeTimeCutoffAndExperienceByFloorId) {
    auto c = with({{"D01_T02_F03", "greatTimeCutoff", "75.5"}, {"D01_T02_F03", "floorCompleteXP", "120"}});
    auto floor = std::make_shared<FloorRatingData>();
    floor->floorNumber = 3;
    floor->greatTimeCutoff = 90;
    floor->floorCompleteXP = 10;
    // A copy that differs just in its floor number serves as the control and must keep 90 and 10.
    auto other = std::make_shared<FloorRatingData>(*floor);
    other->floorNumber = 4;
    auto tower = std::make_shared<TowerRatingData>();
    tower->towerNumber = 2;
    tower->floorRatingDatas = {floor, other};
    auto district = std::make_shared<DistrictRatingData>();
    district->districtNumber = 1;
    district->towerRatingDatas = {tower};
    // The list holds shared pointers, so the changes are visible through floor and other
    // afterwards.
    c->UpdateWithAbTestValues(List<DistrictRatingData>{district});
    EXPECT_EQ(floor->greatTimeCutoff, 75.5f);
    EXPECT_EQ(floor->floorCompleteXP, 120);
    EXPECT_EQ(other->greatTimeCutoff, 90);
    EXPECT_EQ(other->floorCompleteXP, 10);
}

// Currency names match without regard to letter case. Any other text here, even a digit or an
// empty one, sets Cash instead of leaving the field alone, unlike an unreadable number.
TEST(ValuePackTuning, CurrencyByNameOnlyAndPricesAsDelivered) {
    const std::pair<const char*, qs::CurrencyType> names[] = {{"gOLD", qs::CurrencyType::Gold},
                                                              {"real", qs::CurrencyType::Real},
                                                              {"Euro", qs::CurrencyType::Cash},
                                                              {"1", qs::CurrencyType::Cash},
                                                              {"", qs::CurrencyType::Cash}};
    for (auto [text, expected] : names) {
        SCOPED_TRACE(text);
        auto c = with({{"pack", "currencyType", text}, {"pack", "StarPrice", "-1"}, {"pack", "Price", ""}});
        ValuePack pack;
        pack.SwrveID = "pack";
        pack.Price = "99";
        c->UpdateWithAbTestValues(pack);
        EXPECT_EQ(pack.currencyType, expected);
        // The price is not checked for sense: -1 is stored as delivered.
        EXPECT_EQ(pack.StarPrice, -1);
        EXPECT_EQ(pack.Price, "");  // an empty text is still a text
    }
}

TEST(TuningChanges, EveryInstallRaisesOnceAndASubscriberMayLeaveDuringTheRaise) {
    AbTestContainer c;
    int calls = 0;
    int leaver_calls = 0;
    // Declared before it is assigned because the lambda refers to the handler in order to remove
    // it.
    eng::Event<>::Handler leaver;
    // Lambdas cannot be compared with one another, so the key made from this address gives the
    // handler an identity.
    leaver = eng::Event<>::Handler(eng::DelegateKey(&leaver_calls), [&] {
        ++leaver_calls;
        c.AbTestDataChanged.remove(leaver);
    });
    c.AbTestDataChanged.add([&] { ++calls; });
    c.AbTestDataChanged.add(leaver);
    AbTestContainer::ResourceValues table{{"A", {{"x", "1"}}}};
    c.GetABTestDifferences(table, {}, "");
    // Installing the same table again still raises the event, so subscribers must not take it as
    // proof that a value changed. That gives two calls for the staying subscriber and one for the
    // leaver.
    c.GetABTestDifferences(table, table, "raw");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(leaver_calls, 1);
    EXPECT_EQ(c.AllAbTestData.size(), 1u);
    // Init drops the installed table.
    c.Init(nullptr);
    EXPECT_TRUE(c.AllAbTestData.empty());
}

// One call on the upgrade also updates its attachments and patterns, but these look up their own
// ids, att and pat, not the upgrade's lvl.
TEST(WeaponTuning, PricesStatsThenAttachmentsAndPatternsUnderTheirOwnIds) {
    WeaponUpgrade level;
    level.swrveID = "lvl";
    level.coinPrice = 1;
    level.purchaseXPBonus = 2;
    level.stats = WeaponStats(1, 1, 1, 1);
    level.attachments.push_back(std::make_shared<WeaponAttachment>());
    level.attachments[0]->swrveID = "att";
    level.patterns.push_back(std::make_shared<WeaponPattern>());
    level.patterns[0]->swrveID = "pat";

    auto first = with({
        {"lvl", "goldPrice", "10"},
        {"lvl", "coinPrice", "11"},
        {"lvl", "starPrice", "12"},
        {"lvl", "purchaseXPBonus", "1.5"},
        {"lvl", "stats.firePower", "20"},
        {"lvl", "stats.tagCount", "21"},
        {"lvl", "stats.cooldownSeconds", "22"},
        {"lvl", "stats.maxClip", "23"},
        {"att", "coinPrice", "30"},
        {"att", "stats.firePower", "99"},  // attachments take prices only
        {"pat", "goldPrice", "40"},
    });
    first->UpdateWithAbTestValues(static_cast<WeaponShopItem&>(level));
    EXPECT_EQ(level.goldPrice, 10);
    EXPECT_EQ(level.coinPrice, 11);
    EXPECT_EQ(level.starPrice, 12);
    // The XP bonus is a float, so 1.5 arrives unrounded.
    EXPECT_EQ(level.purchaseXPBonus, 1.5f);
    EXPECT_EQ(level.stats, WeaponStats(20, 21, 22, 23));
    EXPECT_EQ(level.attachments[0]->coinPrice, 30);
    EXPECT_EQ(level.attachments[0]->stats, WeaponStats());
    EXPECT_EQ(level.patterns[0]->goldPrice, 40);

    // A later table without an attribute leaves the applied value in place.
    auto later = with({{"lvl", "coinPrice", "50"}, {"lvl", "stats.maxClip", "oops"}});
    // Only coinPrice has a readable value in this table. The text "oops" leaves maxClip at 23, and
    // goldPrice keeps the 10 from the first table.
    later->UpdateWithAbTestValues(static_cast<WeaponShopItem&>(level));
    EXPECT_EQ(level.coinPrice, 50);
    EXPECT_EQ(level.goldPrice, 10);
    EXPECT_EQ(level.stats, WeaponStats(20, 21, 22, 23));
    EXPECT_EQ(level.attachments[0]->coinPrice, 30);
}

}  // namespace

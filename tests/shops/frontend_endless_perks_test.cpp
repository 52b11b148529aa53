// The endless perks: the perk discounts, a perk widget's binding, prices, locks and held states,
// its button, and the screen's sentry and resolve button.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "shops/frontend_endless_perk.hpp"
#include "shops/frontend_endless_perk_purchase_button.hpp"
#include "shops/frontend_endless_perks_sentry.hpp"
#include "shops/frontend_resolve_consumables.hpp"
#include "tests/shops/perk_shop_fixture.hpp"

namespace {

using perk_shop_test::PerkShop;
using qs::FrontendEndlessPerk;
using qs::catalogue::ConsumedEffect;

// Rebuilds the global progression tree as a single chain four levels deep, so its one leaf carries
// the whole star total. Earlier children are dropped first; without the clear, a second call would
// add its stars to the first call's.
void SetEndlessPerkStars(int total) {
    auto& world = qs::LevelProgressionData::GetWorld();
    world.children.clear();
    world.children.emplace_back().children.emplace_back().children.emplace_back().children.emplace_back();
    world.children[0].children[0].children[0].children[0].FloorData.NumStars = total;
}

// A discount is looked up by the consumable's tag among the records in the order they were added,
// and the fraction read back lies between 0 and 1. With no matching record the modifier is 0,
// meaning full price.
TEST(FrontendPerkDiscountContainer, FirstMatchWinsAndFractionsAreClamped) {
    qs::catalogue::ConsumableType cash, other;
    cash.uniqueTag = "CASH";
    other.uniqueTag = "OTHER";
    qs::FrontendPerkDiscountContainer d;
    EXPECT_FALSE(d.HasDiscounts());
    EXPECT_FALSE(d.HasDiscount(&cash));
    EXPECT_EQ(d.GetDiscountModifier(&cash), 0);
    d.AddDiscount("CASH", 0.5f);
    EXPECT_TRUE(d.HasDiscount(&cash));
    EXPECT_FALSE(d.HasDiscount(&other));
    // This later record covers both consumables, yet CASH still reads 0.5 because its own record
    // was added first. OTHER has no earlier match and so reads 0.2.
    d.AddDiscount("", 0.2f);
    EXPECT_EQ(d.GetDiscountModifier(&cash), 0.5f);
    EXPECT_EQ(d.GetDiscountModifier(&other), 0.2f);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Fractions that are not finite count as no discount, negative ones rise to 0, and 1.5 drops
    // to 1. Positive infinity therefore reads 0, not 1: it is rejected rather than clamped.
    for (auto [given, read] :
         std::vector<std::pair<float, float>>{{nan, 0}, {inf, 0}, {-inf, 0}, {-0.5f, 0}, {1.5f, 1}}) {
        SCOPED_TRACE(given);
        qs::FrontendPerkDiscountContainer one;
        one.AddDiscount("", given);
        EXPECT_EQ(one.GetDiscountModifier(&cash), read);
    }
    d.ClearDiscounts();
    EXPECT_FALSE(d.HasDiscounts());
}

// The constructor fills the catalogue, readies the shop, then builds one perk widget, its buy
// button and a star mediator in the simulated world. The tests name groups by number, so adding or
// reordering the endless rows here changes what Bound(0), Bound(1) and Bound(2) mean.
struct EndlessPerks : PerkShop {
    EndlessPerks() {
        auto cash1 = Row(ConsumedEffect::Multipler_Cash, "CASH_1", 120, -1, {"Endless"});
        cash1.multiplierValue = 2;
        cash1.lifetimeWaves = 10;
        cash1.lifetimeFloors = 1;
        cash1.starPrice = 4;
        cash1.fromVendingMachine = true;
        // The second level is copied from the first and then changed, so it shares the one-floor
        // lifetime and the vending machine flag. A field added to cash1 above this line reaches
        // both levels.
        auto cash2 = cash1;
        cash2.analyticsId = "CASH_2";
        cash2.coinPrice = 200;
        cash2.multiplierValue = 3;
        cash2.lifetimeWaves = 20;
        cash2.starPrice = 8;
        // A braced list is evaluated from left to right, so CASH_1 is added before CASH_2 and
        // cash[0] is the lower level.
        cash = {Add(cash1), Add(cash2)};
        // The wave number serves as both the gold price and the modifier value, so the wave-5
        // start costs 5 gold and the wave-10 start costs 10. The coin price of -1 keeps these
        // levels from being sold for coins.
        for (int wave : {5, 10}) {
            auto start =
                Row(ConsumedEffect::Modifier_Endless_Start, "START_" + std::to_string(wave), -1, wave, {"Endless"});
            start.modifierValue = wave;
            start.modeTags = {"Endless"};
            Add(start);
        }
        // Health has a base price of 0 so that the price test can show a zero price being lifted
        // to 1.
        auto health = Row(ConsumedEffect::Health, "HEALTH", 0, -1, {"Endless"});
        health.modifierValue = 50;
        Add(health);
        // Ammunition carries a different mode tag from the other rows, so no group index reaches
        // it; the tests bind it through SetOneShotAmmo().
        auto ammo = Row(ConsumedEffect::Ammo, "AMMO", 0, -1, {"OneShot"});
        ammo.weaponName = "ANY";
        Add(ammo);
        Ready();
        eng::World& w = s.sim().world();
        perk = w.create_object("Perk")->add<FrontendEndlessPerk>();
        button = w.create_object("Buy")->add<qs::FrontendEndlessPerkPurchaseButton>();
        perk->purchaseButton = eng::Ref<qs::FrontendEndlessPerkPurchaseButton>(button);
        stars = w.create_object("Stars")->add<qs::FrontendStarRewardMediator>();
        // Twenty stars cover both cash star prices, 4 and 8, so nothing is star-locked until a
        // test lowers the total.
        SetEndlessPerkStars(20);
        s.sim().step();
    }
    // Group indices: cash 0, start 1, health 2.
    FrontendEndlessPerk* Bound(int index) {
        perk->SetPerkIndex(index);
        return perk;
    }
    // Reads through the widget's reflected type, by property name, instead of calling a getter. A
    // name that cannot be read fails the test with that name but does not stop it, and the caller
    // then gets a default value.
    eng::Value Read(const char* property) {
        eng::Value v;
        EXPECT_TRUE(perk->type().get_value(static_cast<const eng::Component*>(perk), property, v)) << property;
        return v;
    }
    // Kept because a test needs a level's type pointer to hand that level to the profile without
    // buying it.
    std::vector<equip_test::Perk> cash;
    FrontendEndlessPerk* perk = nullptr;
    qs::FrontendEndlessPerkPurchaseButton* button = nullptr;
    qs::FrontendStarRewardMediator* stars = nullptr;
};

// Binding a group sets the active level from what the profile already holds, and points the button
// at this widget and at the group's currency.
TEST(FrontendEndlessPerk, BindsAfterTheLastHeldLevel) {
    EndlessPerks e;
    // Nothing is bound yet. The fallbacks -5 and "x" differ from the expected 0 and blank text, so
    // a property that yields no value of the right kind cannot pass by accident.
    EXPECT_EQ(e.Read("Price").as_int(-5), 0);
    EXPECT_EQ(e.Read("PriceString").as_string("x"), "");
    EXPECT_EQ(e.Bound(0)->activePerkLevel, 0);
    EXPECT_EQ(e.button->parentPerk.get(), e.perk);
    EXPECT_TRUE(e.button->isCoins);
    // Only the second level is handed over, yet rebinding moves the active level from 0 to 2: it
    // is one past the highest held level, not a count of held ones. At 2 it equals NumLevels,
    // which means no level is left to sell.
    ASSERT_TRUE(e.s.profile().AcceptBoughtConsumable(ConsumedEffect::Multipler_Cash, e.cash[1].type));
    EXPECT_EQ(e.Bound(0)->activePerkLevel, 2);
    EXPECT_EQ(e.Read("NumLevels").as_int(), 2);

    e.Bound(1);
    EXPECT_FALSE(e.button->isCoins);  // the start perk is sold for gold
    const auto* bound = e.perk->perkGroup.get();
    // With three groups, 3 is the first index past the end. An index outside the range is ignored
    // and the earlier group stays bound, so the widget does not go blank.
    for (int outside : {-1, 3, 99}) {
        e.perk->SetPerkIndex(outside);
        EXPECT_EQ(e.perk->perkGroup.get(), bound) << outside;
    }
    e.perk->SetOneShotAmmo();
    ASSERT_TRUE(e.perk->perkGroup);
    EXPECT_EQ(e.perk->perkGroup->effect, ConsumedEffect::Ammo);
    EXPECT_EQ(e.perk->activePerkLevel, 0);
}

// Runs each row on a new fixture, so discounts and found upgrades from one row cannot reach the
// next. The price, its text, the shown percentage and the currency are read separately because
// they do not always move together.
TEST(FrontendEndlessPerk, PricesFollowThePerkDiscounts) {
    struct Case {
        const char* name;
        int group;                                             // 0 cash, 1 start, 2 health (base 0), 3 ammunition
        std::vector<std::pair<std::string, float>> discounts;  // "*" stands for the perk's own tag
        bool found;
        bool gun;
        int price;
        std::string text;
        int discount;
        bool coins;
    };
    const std::string coin = "[FFFFFF]{[-][D8D4D5]", gold = "[FFFFFF]^[-][FBC321]";
    // A quarter off 120 gives 90. With 0.2 recorded before 0.5 the price is 96, not 60. Everything
    // off would give 0 and is lifted to 1. A found perk is free but still reports its 30 percent,
    // and the start perk reports 50 percent while its price stays at 5 gold.
    const std::vector<Case> cases = {
        {"no discount", 0, {}, false, false, 120, coin + "120[-]", 0, true},
        {"a quarter", 0, {{"", 0.25f}}, false, false, 90, coin + "90[-]", 25, true},
        {"first match wins", 0, {{"", 0.2f}, {"*", 0.5f}}, false, false, 96, coin + "96[-]", 20, true},
        {"all off", 0, {{"", 1.0f}}, false, false, 1, coin + "1[-]", 100, true},
        {"base 0", 2, {{"", 0.3f}}, false, false, 1, coin + "1[-]", 30, true},
        {"found", 0, {{"", 0.3f}}, true, false, 0, "Free", 30, true},
        {"start ignores discounts", 1, {{"", 0.5f}}, false, false, 5, gold + "5[-]", 50, false},
        {"ammunition", 3, {{"", 0.5f}}, false, true, 25, coin + "25[-]", 50, true},
        {"ammunition without a record", 3, {{"", 0.5f}}, false, false, -1, coin + "-1[-]", 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessPerks e;
        // The gun has to be there for ammunition to have a price: with it, half off gives 25, and
        // without it the price is -1 and no discount touches that.
        if (c.gun) e.EquipGun(2);
        if (c.group == 3)
            e.perk->SetOneShotAmmo();
        else
            e.Bound(c.group);
        const qs::catalogue::ConsumableType* level = e.perk->GetConsumableType();
        ASSERT_NE(level, nullptr);
        // The level is bound before the discounts are added, because "*" is replaced by that
        // level's tag. It also shows that the prices are worked out when read, not stored at
        // binding.
        for (const auto& [id, fraction] : c.discounts)
            e.s.profile().GetPerkDiscountContainer()->AddDiscount(id == "*" ? level->uniqueTag : id, fraction);
        if (c.found) e.s.profile().foundUpgrades.push_back(level->uniqueTag);
        EXPECT_EQ(e.Read("Price").as_int(), c.price);
        EXPECT_EQ(e.Read("PriceString").as_string(), c.text);
        EXPECT_EQ(e.Read("Discount").as_int(), c.discount);
        EXPECT_EQ(e.Read("IsCoins").as_bool(), c.coins);
    }
    EndlessPerks e;
    e.Bound(1);
    e.s.profile().GetPerkDiscountContainer()->AddDiscount("", 0.5f);
    // The original price text leaves the discount out, so it can stand beside a reduced price.
    EXPECT_EQ(e.Read("OriginalPriceString").as_string(), gold + "5[-]");
    e.perk->SetOneShotAmmo();
    // Ammunition has no star price, which reads as -1.
    EXPECT_EQ(e.Read("StarPrice").as_int(), -1);
}

// DisplayPerkIndex picks which level of the bound group the properties describe. Wave locks
// compare with the highest endless level reached, star locks with the total stars, and both open
// when the value equals the requirement.
TEST(FrontendEndlessPerk, LocksStarsAndWaves) {
    EndlessPerks e;
    e.Bound(1);
    e.perk->DisplayPerkIndex = 1;  // the wave-10 start
    e.s.profile().SetEndlessHighestLevel(9);
    EXPECT_TRUE(e.Read("Locked").as_bool());
    e.s.profile().SetEndlessHighestLevel(10);
    EXPECT_FALSE(e.Read("Locked").as_bool());

    e.Bound(0);
    e.perk->DisplayPerkIndex = 1;  // 8 stars
    // Seven stars are one short of 8, so the level is locked and no unlock animation is due. At 8
    // the lock opens and the animation becomes due in the same step.
    SetEndlessPerkStars(7);
    EXPECT_TRUE(e.Read("StarLocked").as_bool());
    EXPECT_FALSE(e.Read("ShouldPlayStarAnimation").as_bool());
    SetEndlessPerkStars(8);
    EXPECT_FALSE(e.Read("StarLocked").as_bool());
    EXPECT_TRUE(e.Read("ShouldPlayStarAnimation").as_bool());
    // Writing true reports the animation as played: the star mediator remembers 8, and the
    // property then reads false. Without that memory the same unlock would be due again at each
    // read.
    ASSERT_TRUE(e.perk->type().set_value(static_cast<eng::Component*>(e.perk), "ShouldPlayStarAnimation", true));
    EXPECT_EQ(e.stars->LastStarTotalAnimated, 8);
    EXPECT_FALSE(e.Read("ShouldPlayStarAnimation").as_bool());

    // Level 0 lasts 10 waves and level 1 lasts 20. Indices outside the group fall to the last
    // level, and this includes -3, which does not fall to the first.
    for (int display : {0, 1, 7, -3}) {
        SCOPED_TRACE(display);
        e.perk->DisplayPerkIndex = display;
        EXPECT_EQ(e.Read("NumWavesAvailable").as_int(), display == 0 ? 10 : 20);
    }
}

// What counts as maxed depends on the effect: cash goes by the active level, ammunition by what
// the equipped weapon holds.
TEST(FrontendEndlessPerk, HeldStates) {
    EndlessPerks e;
    e.Bound(2);  // health: false without a local player
    EXPECT_FALSE(e.Read("IsPerkLevelMaxed").as_bool());
    e.Bound(0);
    EXPECT_FALSE(e.Read("IsPerkLevelMaxed").as_bool());
    // The level is written directly, without a purchase, so this checks the property alone. One
    // held level is enough here although the group has two.
    e.perk->activePerkLevel = 1;
    EXPECT_TRUE(e.Read("IsPerkLevelMaxed").as_bool());

    // With no gun equipped, ammunition can neither be bought nor shown as available. Equipping one
    // below turns the purchasable state on without rebinding the widget.
    e.perk->SetOneShotAmmo();
    EXPECT_FALSE(e.Read("IsPurchasable").as_bool());
    EXPECT_FALSE(e.Read("Available").as_bool());
    e.EquipGun(4);
    EXPECT_TRUE(e.Read("IsPurchasable").as_bool());
    EXPECT_FALSE(e.Read("IsPerkLevelMaxed").as_bool());
    // The ammunition goes to the profile and not through the widget, yet the maxed state turns
    // true at the next read. It follows the weapon's record and not activePerkLevel.
    ASSERT_TRUE(e.s.profile().AcceptWeaponAmmo("ANY", 0, 1, 5));
    EXPECT_TRUE(e.Read("IsPerkLevelMaxed").as_bool());
}

// Walks one button through a sale, a star lock, a full set, a wave lock and repeatable ammunition.
// The wallet and the purchase count are checked after the steps, so a refused press must leave
// both unchanged.
TEST(FrontendEndlessPerkPurchaseButton, BuysTheNextLevelUnlessLockedOrHeld) {
    EndlessPerks e;
    qs::EndlessPurchaseAnalyticsContainer& analytics = *qs::EndlessPurchaseAnalyticsContainer::Instance();
    // The analytics container is a single shared instance that may already hold purchases from
    // earlier tests, so the checks compare with this starting count.
    const int before = analytics.NumberOfPurchasesThisSession();
    auto* machine = e.button->object().add<eng::fsm::Fsm>();
    machine->add_state("Idle");
    machine->add_state("Bought");
    // The transition is global, so the machine reaches Bought from whichever state it is in when
    // the purchase succeeds. The state checked below is the proof that the button sent the event.
    machine->add_global("OnPurchaseSucceeded", "Bought");
    e.button->fsm = eng::Ref<eng::fsm::Fsm>(machine);
    e.s.sim().step();
    e.Bound(0);
    e.Wallet(500, 0);
    SetEndlessPerkStars(4);  // the second level's 8 stars are not reached

    // The first press goes through the message system, as a real click would, and needs a step
    // before its effects are checked. Later presses call Trigger() directly. The sale takes 120
    // from 500 and leaves 380.
    e.s.sim().world().send_message(&e.button->object(), "OnClick");
    e.s.sim().step();
    EXPECT_EQ(e.s.profile().currentCoins, 380);
    EXPECT_EQ(e.perk->activePerkLevel, 1);
    EXPECT_EQ(analytics.NumberOfPurchasesThisSession(), before + 1);
    EXPECT_EQ(machine->current_state(), "Bought");

    // The active level is now 1, whose star price of 8 is above the 4 stars set earlier. The 380
    // coins would cover its 200, so the refusal comes from the stars alone.
    e.button->Trigger();  // star-locked
    EXPECT_EQ(e.s.profile().currentCoins, 380);
    SetEndlessPerkStars(8);
    // The same press goes through once the stars reach 8: 380 less 200 leaves 180, and the active
    // level moves past the last one.
    e.button->Trigger();
    EXPECT_EQ(e.s.profile().currentCoins, 180);
    EXPECT_EQ(e.perk->activePerkLevel, 2);
    e.button->Trigger();  // all held
    EXPECT_EQ(e.s.profile().currentCoins, 180);
    EXPECT_EQ(analytics.NumberOfPurchasesThisSession(), before + 2);

    e.Bound(1);
    e.Wallet(0, 50);
    // The highest level reached is 4, one short of the wave-5 start. The 50 gold covers its price
    // of 5, so only the wave lock can stop the sale.
    e.s.profile().SetEndlessHighestLevel(4);
    e.button->Trigger();  // the wave-5 start is locked
    EXPECT_EQ(e.s.profile().currentGold, 50);

    // Ammunition can be bought again and again: two presses empty the 100 coins and bring the
    // weapon to 3, while the active level stays at 0. A level that rose after each sale would end
    // the group as it does for cash.
    e.EquipGun(1);
    e.perk->SetOneShotAmmo();
    e.Wallet(100, 0);
    e.button->Trigger();
    e.button->Trigger();
    EXPECT_EQ(e.s.profile().currentCoins, 0);
    EXPECT_EQ(e.s.profile().GetEquippedWeaponAmmo(), 3);
    EXPECT_EQ(e.perk->activePerkLevel, 0);
}

// Leaving the menu clears the profile's perk discounts. Then a held perk is moved into the
// temporary loadout and spent by the resolve button.
TEST(FrontendEndlessPerksSentry, ExitEmptiesTheDiscountsAndResolveUsesUpTheFloor) {
    EndlessPerks e;
    auto* sentry = e.s.sim().world().create_object("Sentry")->add<qs::FrontendEndlessPerksSentry>();
    e.s.profile().GetPerkDiscountContainer()->AddDiscount("", 0.2f);
    sentry->DoMenuExit();
    EXPECT_FALSE(e.s.profile().GetPerkDiscountContainer()->HasDiscounts());

    ASSERT_TRUE(e.s.profile().AcceptBoughtConsumable(ConsumedEffect::Multipler_Cash, e.cash[0].type));
    // The perk must be held before this call, since the loadout is built from what the profile
    // owns. CASH_1 lasts one floor, so a single resolve is enough to empty the loadout again.
    sentry->DoPerksLoadout();
    EXPECT_EQ(e.s.profile().GetTemporaryBuffsLoadout().size(), 1u);
    e.s.sim().world().create_object("Resolve")->add<qs::FrontendResolveConsumables>()->OnClick();
    EXPECT_TRUE(e.s.profile().GetTemporaryBuffsLoadout().empty());
}

}  // namespace

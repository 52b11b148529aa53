// The supplies mediator over a small catalogue: pistol ammunition (left out of the shop), two
// health refills, a stamina refill, a shield refill (which the profile refuses without a fighter
// on the floor), a star-priced boost, and the items the shop never lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/rows.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "levels/level_progression_data.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_widgets.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace supplies_test {

using qs::FrontendConsumablesMediator;
using Effect = qs::catalogue::ConsumedEffect;
using Result = FrontendConsumablesMediator::PurchaseResult;

// Each test starts from the same five listed items, numbered 0 to 4 in the order SetUp adds them;
// the unlisted rows take no number. Tests name an item by that index or by its tag, then read the
// outcome from the profile inside shop, the events held by session and the mediator's public
// state. The fixture is built anew for each test, so discounts and balances set on it do not carry
// over.
class Supplies : public ::testing::Test {
public:
    // The catalogue is filled before the mediator is added, and one frame then runs before a test
    // calls it. Both ammunition rows go in first, yet the first health refill is still item 0,
    // because the index counts only what the shop lists.
    void SetUp() override {
        shop.weapon("PISTOL", {1, 1, 0, 20});
        shop.profile().AcceptWeaponLevel("PISTOL", 0, "", 5, true);
        ammo(0, "AMMO_PISTOL_0");
        ammo(1, "AMMO_PISTOL_1");
        supply(Effect::Health, "SUP_HEALTH_S", 250, 3, 25);        // item 0
        supply(Effect::Health, "SUP_HEALTH_L", -1, 5, 100);        // item 1
        supply(Effect::Stamina, "SUP_STAMINA_3", 100, -1, 3);      // item 2
        supply(Effect::Modifier_Shield, "SUP_SHIELD", 300, 4, 1);  // item 3
        qs::catalogue::ConsumableRow star = row(Effect::Multipler_XP, "SUP_XP_STAR", 100, 1, 0);
        star.starPrice = 5;
        star.lifetimeFloors = 2;
        star.multiplierValue = 2;
        shop.perk(star);  // item 4
        // This perk and the endless one below share their effect with the star-priced boost, which
        // is listed, so it is the shop tag and not the effect that keeps them out.
        qs::catalogue::ConsumableRow oneShot = row(Effect::Multipler_XP, "SUP_XP_ONESHOT", 10, 1, 0);
        oneShot.shopTags = {"OneShot"};
        shop.perk(oneShot);
        qs::catalogue::ConsumableRow endless = row(Effect::Multipler_XP, "SUP_XP_ENDLESS", 10, 1, 0);
        endless.shopTags = {"Endless"};
        shop.perk(endless);
        qs::catalogue::ConsumableRow bonus = row(Effect::Bonus_Cash01, "SUP_BONUS", 10, 1, 0);
        bonus.slot = "Bonus_Cash01";
        shop.perk(bonus);
        central = shop.sim().world().create_object("CustomisationCentral");
        mediator = central->add<FrontendConsumablesMediator>();
        shop.sim().step();
    }
    // The tag given here is what the mediator later reports as uniqueTag. A price of -1 means the
    // item is not sold in that currency, and GetMoneyPrice hands that -1 back instead of treating
    // it as an amount.
    static qs::catalogue::ConsumableRow row(Effect effect, const std::string& tag, int coin, int gold, int value) {
        qs::catalogue::ConsumableRow r;
        r.effect = effect;
        r.analyticsId = tag;
        r.coinPrice = coin;
        r.goldPrice = gold;
        r.modifierValue = value;
        return r;
    }
    void supply(Effect effect, const std::string& tag, int coin, int gold, int value) {
        shop.perk(row(effect, tag, coin, gold, value));
    }
    // Both rows have a coin and a gold price, so a missing price cannot be what leaves them out of
    // the list. They differ only in floors and tag, which lets the reference test tell which one a
    // number picked.
    void ammo(int floors, const std::string& tag) {
        qs::catalogue::ConsumableRow r = row(Effect::Ammo, tag, 50, 1, 0);
        r.weaponName = "PISTOL";
        r.lifetimeFloors = floors;
        shop.perk(r);
    }
    // An index the mediator does not know gives "", so a test can compare tags without checking
    // the lookup first.
    std::string tagOf(int index) {
        std::shared_ptr<qs::catalogue::ConsumableGroup> group;
        std::shared_ptr<qs::catalogue::ConsumableType> type;
        return mediator->GetConsumableInfo(index, group, type) ? type->uniqueTag : "";
    }
    // Counts by name prefix over what the session still holds, so a test that expects none clears
    // session.record beforehand.
    int purchaseEvents() {
        int n = 0;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name.starts_with("game_purchase.")) ++n;
        return n;
    }

    equip_test::EquipSim shop;
    // Must stay below shop: members are built in declaration order, and the session needs the
    // simulation that shop owns.
    qs_analytics_test::AnalyticsSession session{shop.sim()};
    eng::Object* central = nullptr;
    FrontendConsumablesMediator* mediator = nullptr;
};

TEST_F(Supplies, TheListLeavesOutAmmunitionOneShotEndlessAndBonusItems) {
    EXPECT_EQ(mediator->GetNumItems(), 5);
    const std::vector<std::string> expected = {"SUP_HEALTH_S", "SUP_HEALTH_L", "SUP_STAMINA_3", "SUP_SHIELD",
                                               "SUP_XP_STAR"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tagOf(i), expected[size_t(i)]) << "item " << i;
    // The index 5 is the first one past the end. The price for a bad index is the same -1 as for
    // an unsold currency, so callers cannot tell the two apart by price alone.
    for (int outside : {-1, 5, 1000}) {
        EXPECT_EQ(tagOf(outside), "") << outside;
        EXPECT_EQ(mediator->GetMoneyPrice(true, outside, false), -1) << outside;
        EXPECT_EQ(mediator->RequestPurchase(true, outside, 0, false), Result::Failure) << outside;
    }
}

TEST_F(Supplies, PricesRoundTheDiscountDownAndKeepUnsoldCurrenciesStarsAndFoundItemsApart) {
    struct Case {
        const char* name;
        int item;
        bool coins, stars;
        // The pairs follow ApplyDiscount's argument order, gold before coin, while GetMoneyPrice
        // takes the coin flag first.
        std::vector<std::pair<float, float>> discounts;  // gold, coin
        int price;
    };
    // It is the amount taken off that is rounded down, not the price: 15% of 250 is 37.5, so 37
    // comes off and 213 remains. Half of 3 gold is 1.5, so 1 comes off and 2 remain. With two
    // records the later one applies alone, 250 - 100 = 150, and the cuts are not added up. A cut
    // of 7 counts as 1, which gives 0 and not a negative price.
    const Case cases[] = {
        {"coins", 0, true, false, {{0, 0.15f}}, 213},
        {"gold", 0, false, false, {{0.5f, 0}}, 2},
        {"free", 0, true, false, {{0, 1}}, 0},
        {"the last record counts", 0, true, false, {{0, 0.1f}, {0, 0.4f}}, 150},
        {"beyond 1 clamps", 0, true, false, {{0, 7}}, 0},
        {"unsold coins", 1, true, false, {{0, 0.5f}}, -1},
        {"stars ignore discounts", 4, false, true, {{0.5f, 0.5f}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records pile up per item, so without this a case would leave its discounts to the next
        // one on the same item.
        mediator->ClearDiscounts();
        for (auto [gold, coin] : c.discounts) mediator->ApplyDiscount(tagOf(c.item), gold, coin);
        EXPECT_EQ(mediator->GetMoneyPrice(c.coins, c.item, c.stars), c.price);
    }
    mediator->ClearDiscounts();
    mediator->ApplyDiscount("SUP_HEALTH_S", 0.3f, 0.1f);
    // The second record would set the price, since the last one counts there, but IsDiscounted
    // reports the first: 0.1 coin and 0.3 gold become 10 and 30. Its out parameters come coin
    // first, the reverse of ApplyDiscount.
    mediator->ApplyDiscount("SUP_HEALTH_S", 0, 0.4f);
    int coin = 0, gold = 0;
    ASSERT_TRUE(mediator->IsDiscounted("SUP_HEALTH_S", coin, gold));
    EXPECT_EQ(coin, 10) << "the badge reads the first record";
    EXPECT_EQ(gold, 30);

    // A found upgrade costs 0 in all three ways of paying, even in stars, for which this item was
    // given no price. It also comes before the discounts still recorded on the item.
    shop.profile().foundUpgrades.push_back("SUP_HEALTH_S");
    for (auto [coins, stars] : {std::pair{true, false}, {false, false}, {false, true}})
        EXPECT_EQ(mediator->GetMoneyPrice(coins, 0, stars), 0);
}

TEST_F(Supplies, APurchaseChargesDeliversAndUsesUpTheItemsDiscounts) {
    shop.profile().currentCoins = 1000;
    // The later record sets the charge: 40% off 250 leaves 150, so 1000 coins become 850. The
    // purchase then drops both of this item's records, while the one on the shield stays.
    mediator->ApplyDiscount("SUP_HEALTH_S", 0, 0.1f);
    mediator->ApplyDiscount("SUP_HEALTH_S", 0, 0.4f);
    mediator->ApplyDiscount("SUP_SHIELD", 0, 0.5f);
    session.record.clear();
    mediator->wantsRegenerate = false;
    ASSERT_EQ(mediator->RequestPurchase(true, 0, 0, false), Result::Success);
    EXPECT_EQ(shop.profile().currentCoins, 850);
    EXPECT_FALSE(mediator->IsDiscounted("SUP_HEALTH_S"));
    EXPECT_TRUE(mediator->IsDiscounted("SUP_SHIELD"));
    EXPECT_TRUE(mediator->wantsRegenerate) << "the grid redraws its prices";

    shop.profile().currentCoins = 50;
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false), Result::Failure) << "too few coins";
    EXPECT_EQ(shop.profile().currentCoins, 50);
    // A balance of 50 is more than -1, so a plain comparison of balance and price would let this
    // through, and subtracting -1 would leave 51 coins. The unsold price has to be refused before
    // anything is charged.
    EXPECT_EQ(mediator->RequestPurchase(true, 1, 0, false), Result::Failure) << "not sold for coins";
    EXPECT_EQ(shop.profile().currentCoins, 50) << "a price of -1 credits nothing";
}

TEST_F(Supplies, ARefusedDeliveryGivesTheChargeBackAndReportsNothing) {
    // Both balances cover the shield's 300 coins or 4 gold, so the failures below come from the
    // delivery and not from a lack of money. Each currency is tried because each has its own
    // balance to restore.
    shop.profile().currentCoins = 1000;
    shop.profile().currentGold = 10;
    session.record.clear();
    ASSERT_TRUE(mediator->CanBeBought(3)) << "refused only once charged";
    EXPECT_EQ(mediator->RequestPurchase(true, 3, 0, false), Result::Failure);
    EXPECT_EQ(mediator->RequestPurchase(false, 3, 0, false), Result::Failure);
    EXPECT_EQ(shop.profile().currentCoins, 1000);
    EXPECT_EQ(shop.profile().currentGold, 10);
    EXPECT_EQ(purchaseEvents(), 0);
}

TEST_F(Supplies, MessageReferencesNameSuppliesByWhatTheyDo) {
    // Ammunition and refills treat a bad number differently. After EQUIPPED_AMMO_ spaces are
    // ignored, and text or a number too large for an int falls back to 0, which finds
    // AMMO_PISTOL_0. HEALTH_ and STAMINA_ compare with the row's modifierValue, 25, 100 or 3 here,
    // and find nothing when the number is missing, unreadable or unmatched. Prefixes are case
    // sensitive, and a plain tag is not a reference. Ammunition is found although the shop does
    // not list it.
    const struct {
        const char* reference;
        const char* match;
    } cases[] = {
        {"EQUIPPED_AMMO_1", "AMMO_PISTOL_1"},
        {"EQUIPPED_AMMO_ 1 ", "AMMO_PISTOL_1"},
        {"EQUIPPED_AMMO_abc", "AMMO_PISTOL_0"},
        {"EQUIPPED_AMMO_99999999999", "AMMO_PISTOL_0"},
        {"HEALTH_25", "SUP_HEALTH_S"},
        {"HEALTH_+100", "SUP_HEALTH_L"},
        {"STAMINA_3", "SUP_STAMINA_3"},
        {"HEALTH_abc", ""},
        {"HEALTH_", ""},
        {"STAMINA_4", ""},
        {"equipped_ammo_1", ""},
        {"SUP_HEALTH_S", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // Starts with text so that a failed lookup is seen to empty the output and not leave the
        // old value.
        std::string tag = "stale";
        EXPECT_EQ(mediator->DoItemReferenceLookUp(tag, c.reference), *c.match != 0);
        EXPECT_EQ(tag, c.match);
    }
}

TEST_F(Supplies, MessagesDiscountPromptAndGiftByTagOrReference) {
    EXPECT_EQ(qs::IGMAction::GetShopInterface("Perks"), static_cast<qs::IFrontendShopMediator*>(mediator));
    EXPECT_TRUE(mediator->IsDiscountValid("SUP_HEALTH_S"));
    EXPECT_TRUE(mediator->IsDiscountValid("HEALTH_25"));
    EXPECT_FALSE(mediator->IsDiscountValid("HEALTH_abc"));
    EXPECT_FALSE(mediator->IsDiscountValid("NO_SUCH_SUPPLY"));
    mediator->ApplyDiscount("HEALTH_25", 0, 0.5f);
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), 125);
    // The record count stays at the one made through HEALTH_25, so an unresolved reference is
    // dropped and not stored under its own text.
    mediator->ApplyDiscount("HEALTH_abc", 0, 0.5f);
    EXPECT_EQ(mediator->discounts.size(), 1u) << "a reference naming nothing records nothing";

    // Any button that answers a press will do to watch the prompt press it.
    auto* opener = shop.sim().world().create_object("Button_JumpToSupplies")->add<qs::FrontendDojoEnableButton>();
    // A long delay keeps the press pending after the prompt, so IsSet can show that the button was
    // pressed.
    opener->delay.time = 10;
    shop.sim().step();
    mediator->PromptItem("STAMINA_3");
    EXPECT_TRUE(opener->delay.IsSet());
    // The resolved tag is stored, not the reference, because the grid later looks for an entry by
    // tag.
    EXPECT_EQ(mediator->promptedItem, "SUP_STAMINA_3");
    EXPECT_TRUE(mediator->DoesSuppressIGM());

    // With no coins at all, an ordinary purchase of this 250-coin item would be refused. The gift
    // leaves the balance at 0 and does not count as a purchase.
    shop.profile().currentCoins = 0;
    session.record.clear();
    mediator->GiftItem("HEALTH_25");
    EXPECT_EQ(shop.profile().currentCoins, 0);
    EXPECT_EQ(purchaseEvents(), 0);
}

}  // namespace supplies_test

namespace supplies_test {

TEST_F(Supplies, OnlyMoreThanTwoSecondsOnAnItemReportItsViewingTime) {
    // Returns the viewing events since the last call and clears the record, so each expectation
    // sees only its own step.
    auto menuEvents = [this] {
        std::vector<std::string> names;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name.starts_with("Menu.")) names.push_back(e.name);
        session.record.clear();
        return names;
    };
    mediator->OnConsumablesMenuActivate();
    EXPECT_TRUE(mediator->wantsRegenerate);
    session.record.clear();
    mediator->UpdateCenterSelectionItem(0);
    shop.sim().steps(64);
    // Naming the same item again neither ends nor reports its viewing. Moving on to item 1 does
    // end it, after 64 frames or one second, which is too short to report.
    mediator->UpdateCenterSelectionItem(0);
    mediator->UpdateCenterSelectionItem(1);
    EXPECT_TRUE(menuEvents().empty()) << "one second";
    // Three seconds pass on item 1 before the selection moves to item 2, so the report names the
    // item being left and not the one arrived at.
    shop.sim().steps(3 * 64);
    mediator->UpdateCenterSelectionItem(2);
    EXPECT_EQ(menuEvents(), std::vector<std::string>{"Menu.SUP_HEALTH_L"});
    shop.sim().steps(4 * 64);
    mediator->OnConsumablesMenuDeactivate();
    EXPECT_EQ(menuEvents(), std::vector<std::string>{"Menu.SUP_STAMINA_3"}) << "closing ends the viewing";
    EXPECT_EQ(mediator->currentItemIndex, -1);
}

}  // namespace supplies_test

namespace supplies_test {

TEST_F(Supplies, AStarPurchaseSpendsNothingAndSucceedsOnceTheTotalReachesThePrice) {
    std::vector<qs::GameplayEvent::PurchasedThing> bought;
    qs::EventDistributor::Instance()->RegisterDelegate(
        qs::EventDistributor::OnEventRecieveDel([&bought](qs::GameplayEventPtr e) {
            if (e->type != qs::GameplayEvent::Type::Purchase) return;
            // The pointer form of any_cast gives null for another payload type, where the
            // reference form would throw.
            if (const auto* t = std::any_cast<qs::GameplayEvent::PurchasedThing>(&e->additionalInfo))
                bought.push_back(*t);
        }));
    // The star total is read from the level data, so one leaf four levels down is enough to set
    // it. That data is reached through a static accessor and not through the fixture, which is why
    // the test sets it back to 0 at the end.
    auto setStars = [](int total) {
        auto& world = qs::LevelProgressionData::GetWorld();
        world.children.clear();
        world.children.emplace_back().children.emplace_back().children.emplace_back().children.emplace_back();
        world.children[0].children[0].children[0].children[0].FloorData.NumStars = total;
    };
    shop.profile().currentCoins = 1000;
    shop.profile().currentGold = 10;
    std::shared_ptr<qs::catalogue::ConsumableGroup> group;
    std::shared_ptr<qs::catalogue::ConsumableType> star;
    ASSERT_TRUE(mediator->GetConsumableInfo(4, group, star));

    // One star short of the price of 5. The 10 gold would cover the item's gold price of 1, so the
    // failure also shows that the star flag does not fall back to gold.
    setStars(4);
    EXPECT_EQ(mediator->RequestPurchase(false, 4, 0, true), Result::Failure);
    // Without this frame the list would be empty even if an event had been sent, since events are
    // delivered late.
    shop.sim().step();
    EXPECT_TRUE(bought.empty());
    EXPECT_FALSE(shop.profile().HasTemporaryUpgrade(group->effect, star.get()));

    setStars(5);
    EXPECT_EQ(mediator->RequestPurchase(false, 4, 0, true), Result::Success);
    shop.sim().step();  // events reach their receivers at the frame's end
    EXPECT_EQ(shop.profile().currentCoins, 1000);
    EXPECT_EQ(shop.profile().currentGold, 10);
    EXPECT_TRUE(shop.profile().HasTemporaryUpgrade(group->effect, star.get()));
    EXPECT_EQ(bought, std::vector{qs::GameplayEvent::PurchasedThing::Supplies});
    setStars(0);
}

}  // namespace supplies_test

// The common perk purchase: its checks, charge, application, feedback and analytics, over a button
// whose perk, group and price each case sets.
#include <gtest/gtest.h>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "shops/frontend_perk_purchase_button.hpp"
#include "tests/shops/perk_shop_fixture.hpp"

namespace {

using perk_shop_test::PerkShop;
using qs::catalogue::ConsumedEffect;

// Replaces everything that differs between perk buttons with plain fields, so what remains under
// test is the base class's DoPurchase.
class RecordingPerkButton : public qs::FrontendPerkPurchaseButton {
public:
    // These pointers own nothing. The perk groups must outlive the button's use of them, which the
    // fixture's shared pointers and the map see to.
    const ConsumableGroup* group = nullptr;
    const ConsumableType* item = nullptr;
    int price = 0;
    int GetPrice() override { return price; }
    const ConsumableGroup* GetGroup() override { return group; }
    const ConsumableType* GetItem() override { return item; }
    // Both analytics hooks are empty, so the purchase events the tests read are sent from
    // elsewhere than these two methods.
    void CollectAnalytics() override {}
    void SubmitAnalytics() override {}
    void Trigger() override {}  // the tests buy through DoPurchase directly
    static void describe(eng::TypeBuilder<RecordingPerkButton>& b) { b.base<qs::FrontendPerkPurchaseButton>(); }
};

struct PerkPurchase : PerkShop {
    PerkPurchase() {
        // The static makes the registration run once for the whole test program, although a new
        // fixture is built for each case.
        static const bool registered = (eng::register_type<RecordingPerkButton>("test.RecordingPerkButton"), true);
        (void)registered;
        // The row's prices of 120 coins and 12 gold do not limit the cases: the charge follows the
        // button's own price, such as 100 coins.
        auto cashRow = Row(ConsumedEffect::Multipler_Cash, "PRK_CASH", 120, 12, {"OneShot"});
        cashRow.multiplierValue = 2;
        cashRow.lifetimeFloors = 1;
        cash = Add(cashRow);
        auto ammoRow = Row(ConsumedEffect::Ammo, "PRK_AMMO_ROW", 0, -1, {"OneShot"});
        ammoRow.weaponName = "ANY";
        ammo = Add(ammoRow);
        Ready();
        ammoGroup = map->GetOneShotAmmoPerk();
        cashGroup = Group(ConsumedEffect::Multipler_Cash);
        EXPECT_TRUE(ammoGroup && cashGroup);
        button = s.sim().world().create_object("Buy")->add<RecordingPerkButton>();
        success = eng::make_asset<eng::AudioClip>();
        // The clips are far longer than the few steps a case runs, so they cannot end before
        // Feedback looks for them.
        success->length = 100;
        failure = eng::make_asset<eng::AudioClip>();
        failure->length = 100;
        button->purchaseSuccessAudio = eng::AssetRef<eng::AudioClip>(success);
        button->purchaseFailureAudio = eng::AssetRef<eng::AudioClip>(failure);
        s.sim().step();
        // Any events from the set-up are thrown away here, so later reads hold only those of the
        // purchase being tested.
        TakePurchaseEvents();
    }
    std::shared_ptr<qs::catalogue::ConsumableGroup> Group(ConsumedEffect effect) {
        for (const auto& g : map->GetAllOneShotPerks())
            if (g->effect == effect) return g;
        return nullptr;
    }
    void Sell(const std::shared_ptr<qs::catalogue::ConsumableGroup>& group, int price, bool coins) {
        button->group = group.get();
        // The group's first consumable is the one on sale. A null group gives a null item, which
        // is how the case without a group is made.
        button->item = group ? group->consumables.front().get() : nullptr;
        button->price = price;
        button->isCoins = coins;
    }
    // The sounds heard since the buy, and which panel is up.
    std::string Feedback() {
        // Sounds come before panels and each sound word ends in a space, so a lone success reads
        // as the word with a trailing space, and the table must keep it.
        std::string out;
        for (const eng::AudioSource* a : s.sim().world().find_all<eng::AudioSource>(true))
            for (const eng::AudioClip* c : a->one_shot_clips())
                out += c == success ? "success " : c == failure ? "failure " : "other ";
        if (coinPanel->current_state() == "Shown") out += "coin-panel";
        if (goldPanel->current_state() == "Shown") out += "gold-panel";
        return out;
    }

    equip_test::Perk cash, ammo;
    std::shared_ptr<qs::catalogue::ConsumableGroup> ammoGroup, cashGroup;
    RecordingPerkButton* button = nullptr;
    eng::AudioClip* success = nullptr;
    eng::AudioClip* failure = nullptr;
};

TEST(FrontendPerkPurchase, DoPurchaseChecksChargesAppliesAndReports) {
    struct Case {
        const char* name;
        bool ammoGroup;  // else the cash perk; no group when both this and `none`
        bool none;
        // The gun's clip holds 5, so a value of 5 is the full clip that the ammunition purchase
        // refuses.
        int uses;  // of the equipped gun; -1 no gun
        int coins, gold;
        int price;
        bool isCoins;
        bool timedCashHeld;  // the profile then refuses a floor-limited cash boost
        // A refusal by the profile leaves the wallet at 500, though 100 coins could be paid, and
        // gives the same feedback as being short of coins.
        bool bought;
        int coinsAfter, goldAfter;
        // An empty text is a silent refusal: no group, no weapon for the ammunition, a negative
        // price or a full clip. A price of 0 is valid and buys, even with an empty wallet.
        const char* feedback;
        // The first event ends in the quantity and the price paid, so the gold purchase reports 1
        // and 12. Refused purchases must report nothing.
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"no group", false, true, 2, 500, 50, 100, true, false, false, 500, 50, "", {}},
        {"ammunition, no weapon", true, false, -1, 500, 50, 50, true, false, false, 500, 50, "", {}},
        {"coins short", false, false, 2, 99, 50, 100, true, false, false, 99, 50, "failure coin-panel", {}},
        {"gold short", false, false, 2, 500, 11, 12, false, false, false, 500, 11, "failure gold-panel", {}},
        {"found perk, price 0",
         false,
         false,
         2,
         0,
         0,
         0,
         true,
         false,
         true,
         0,
         0,
         "success ",
         {"game_purchase.Perk_Any PRK_CASH 1 0", "game_purchase.Item_Any PRK_CASH - -"}},
        {"negative price", false, false, 2, 500, 50, -1, true, false, false, 500, 50, "", {}},
        {"ammunition, full clip", true, false, 5, 500, 50, 50, true, false, false, 500, 50, "", {}},
        {"refused by the profile", false, false, 2, 500, 50, 100, true, true, false, 500, 50, "failure coin-panel", {}},
        {"success in gold",
         false,
         false,
         2,
         500,
         50,
         12,
         false,
         false,
         true,
         500,
         38,
         "success ",
         {"game_purchase.Perk_Any PRK_CASH 1 12", "game_purchase.Item_Any PRK_CASH - -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PerkPurchase p;
        if (c.uses >= 0) p.EquipGun(c.uses);
        // The far expiry date keeps the timed boost running for the whole case. It is stored under
        // the profile's translated type, which is what the purchase is checked against.
        if (c.timedCashHeld)
            p.s.profile().timeBasedUpgrades.push_back(
                equip_test::timed(p.s.profile().Translate(ConsumedEffect::Multipler_Cash, p.cash.type),
                                  eng::DateTime::from_ymdhms(9000, 1, 1)));
        p.Sell(c.none ? nullptr : c.ammoGroup ? p.ammoGroup : p.cashGroup, c.price, c.isCoins);
        p.Wallet(c.coins, c.gold);
        EXPECT_EQ(p.button->DoPurchase(), c.bought);
        // The panel's machine gets a step to reach Shown before its state is read.
        p.s.sim().step();
        EXPECT_EQ(p.s.profile().currentCoins, c.coinsAfter);
        EXPECT_EQ(p.s.profile().currentGold, c.goldAfter);
        EXPECT_EQ(p.Feedback(), c.feedback);
        EXPECT_EQ(p.TakePurchaseEvents(), c.events);
    }
}

TEST(FrontendPerkPurchase, AmmunitionAddsOneUnitAndPlaysTheGunsSoundAfterTheDelay) {
    // Both kinds of button charge the same and add the same unit. Only the item name in the events
    // differs.
    for (bool oneShot : {true, false}) {
        SCOPED_TRACE(oneShot ? "one-shot button" : "other button");
        PerkPurchase p;
        p.EquipGun(2);
        p.Sell(p.ammoGroup, 50, true);
        // With the button's own success clip removed, the one clip counted at the end must be the
        // gun's sound.
        p.button->purchaseSuccessAudio = {};
        p.button->IsOneShot = oneShot;
        p.button->purchaseSoundDelay = 0.5f;
        p.Wallet(100, 0);
        ASSERT_TRUE(p.button->DoPurchase());
        // One unit is added to the 2 already in the gun.
        EXPECT_EQ(p.s.profile().GetEquippedWeaponAmmo(), 3);
        EXPECT_EQ(p.s.profile().currentCoins, 50);
        // The generic round is reported as one unit of the equipped gun's ammunition.
        const std::string item = oneShot ? "ammo_unit_gun" : "PRK_AMMO_ROW";
        EXPECT_EQ(p.TakePurchaseEvents(), (std::vector<std::string>{"game_purchase.Perk_Any " + item + " 1 50",
                                                                    "game_purchase.Item_Any " + item + " - -"}));
        // After 16 steps the half-second delay is still running and nothing may be heard. By 40
        // steps in all it has passed, and the sound must have played exactly once.
        p.s.sim().steps(16);
        EXPECT_EQ(p.PlayedClips(), 0);
        p.s.sim().steps(24);
        EXPECT_EQ(p.PlayedClips(), 1);
    }
}

}  // namespace

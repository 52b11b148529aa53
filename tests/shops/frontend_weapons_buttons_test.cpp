// The weapons page's small components over the small shop catalogue: the entry buttons' delays,
// what a purchase's result sounds and shows, the equip and move-to buttons, the purchase
// tutorial's trigger, the ammunition bar and the panel for ammunition of an unowned weapon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/fsm/actions.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "tests/shops/weapons_shop_fixture.hpp"

namespace {

using qs::FrontendWeaponsMediator;
using qs::PaymentMethod;
using weapons_shop_test::WeaponsShop;

// Drives the weapons page's small components in a simulated world and checks what they do to the
// profile, the sounds and the panels. The fixture's fresh() lays down the failure panels, the two
// clips and the money, own() then gives the shotgun levels a test needs, and button() builds a
// component that copies the clip pointers, so fresh() has to come first. A click goes in through
// tap(), wait() moves real time past a component's delay, and the result is read back from the
// profile, sounding() and shown(). The click counter stands in for the object that the tutorial is
// to notify.
class WeaponsButtonsClicks : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<WeaponsButtonsClicks>& b) {
        b.method("OnClick", &WeaponsButtonsClicks::OnClick);
    }
};

// A failure panel whose machine shows its first child on the panel's display event.
template <class Panel>
eng::Object* WeaponsButtonsFailurePanel(eng::World& w, const char* name, const char* event, const char* type) {
    // The type string must name the same component as Panel: the machine's action is told its
    // target by that string alone, while the component itself comes from the template argument.
    eng::Object* panel = w.create_object(name);
    w.create_object("Window", panel)->set_active(false);
    auto* machine = panel->add<eng::fsm::Fsm>();
    machine->add_state("Hidden");
    auto& call = machine->add_action<eng::fsm::CallMethod>("Shown");
    call.component_type = type;
    call.method = "Trigger";
    machine->add_global(event, "Shown");
    machine->start = "Hidden";
    panel->add<Panel>();
    return panel;
}

class WeaponsButtons : public WeaponsShop {
public:
    void SetUp() override {
        // The static initialiser runs once per process, although SetUp runs before each test, so
        // the type is registered a single time. The comma expression exists to give the flag a
        // value.
        static const bool registered = (eng::register_type<WeaponsButtonsClicks>("test.WeaponsButtonsClicks"), true);
        (void)registered;
        WeaponsShop::SetUp();
        eng::World& w = world();
        w.create_object("Listener")->add<eng::AudioListener>();
        fresh(0, 0);
    }

    // Failure panels and clips of their own, the shotgun unowned and the player's money.
    void fresh(int coins, int gold) {
        eng::World& w = world();
        // Tests driven by a table call fresh() once per case, and a panel opened by one case would
        // still be open in the next. On the first call both pointers are null and nothing is
        // destroyed.
        for (eng::Object* panel : {coinPanel, goldPanel})
            if (panel) w.destroy_now(panel);
        coinPanel = WeaponsButtonsFailurePanel<qs::FrontendCoinFailurePanel>(
            w, "Panel_CoinFailure", "TriggerCoinFailurePanel", "frontend.FrontendCoinFailurePanel");
        goldPanel = WeaponsButtonsFailurePanel<qs::FrontendGoldFailurePanel>(
            w, "Panel_GoldFailure", "TriggerGoldFailurePanel", "frontend.FrontendGoldFailurePanel");
        success = clip("success");
        failure = clip("failure");
        // Null entries in the list are left alone, because the test for null comes before the tag
        // is read.
        std::erase_if(shop.profile().ownedWeapons(),
                      [](const auto& weapon) { return weapon && weapon->uniqueTag == "SHOTGUN"; });
        shop.profile().currentCoins = coins;
        shop.profile().currentGold = gold;
        shop.sim().step();
    }

    eng::World& world() { return shop.sim().world(); }
    // Seconds of real time on the simulated clock, in binary-exact frames.
    void wait(double seconds) { shop.sim().steps(int(seconds * 64), 1.0 / 64); }
    eng::AudioClip* clip(const char* name) {
        auto* c = eng::make_asset<eng::AudioClip>();
        c->name = name;
        // Well above the half second that the ammunition test lets pass before it counts sounds.
        c->length = 5;
        return c;
    }
    // Clips are matched by pointer and not by name. Since fresh() makes new clips, a "success"
    // still sounding from an earlier case does not count towards the next one.
    int sounding(const eng::AudioClip* c) {
        int n = 0;
        for (const eng::AudioSource* s : world().find_all<eng::AudioSource>(true))
            for (const eng::AudioClip* one : s->one_shot_clips()) n += one == c;
        return n;
    }
    bool shown(eng::Object* panel) { return panel->find_child("Window")->active_self(); }
    template <class B>
    B* button(const char* name) {
        // The clips are copied at this moment, so a button made before a later fresh() would go on
        // playing the old ones, which sounding() no longer looks for.
        B* b = world().create_object(name)->add<B>();
        b->purchaseSuccessAudio = success;
        b->purchaseFailureAudio = failure;
        b->delay.time = 0.3f;
        return b;
    }
    template <class B>
    void tap(B* b) {
        // The click travels as a named message to the object instead of a direct call on B, so the
        // component's own handler and its delay are part of what is tested.
        world().send_message(&b->object(), "OnClick");
    }

    eng::Object* coinPanel = nullptr;
    eng::Object* goldPanel = nullptr;
    eng::AudioClip* success = nullptr;
    eng::AudioClip* failure = nullptr;
};

// With a delay of 0.3 s, the check at 0.25 s finds nothing bought and the one at 0.375 s finds the
// purchase. The second tap comes at 0.125 s; had it restarted the delay, the purchase would fall
// at 0.425 s and the second check would fail.
TEST_F(WeaponsButtons, TwoTapsBuyOnceAfterTheDelayOfRealTimeAndDisablingBuysAtOnce) {
    own({}, 99999, 0);
    auto* buy = button<qs::FrontendWeaponsPurchaseButton>("Buy");
    buy->SetItemIndex(0);
    shop.sim().clock().set_time_scale(0);
    tap(buy);
    wait(0.125);
    tap(buy);
    wait(0.125);
    EXPECT_FALSE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", 0)) << "still within the delay";
    wait(0.125);
    EXPECT_TRUE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", 0)) << "real time counts at time scale 0";
    EXPECT_EQ(shop.profile().currentCoins, 99999 - 2500) << "one purchase";
    wait(1);
    EXPECT_EQ(shop.profile().currentCoins, 99999 - 2500);
    shop.sim().clock().set_time_scale(1);

    buy->SetItemIndex(1);
    tap(buy);
    shop.sim().step();
    buy->set_enabled(false);
    EXPECT_TRUE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", 1)) << "the page switched away: bought at once";
    // Enabling the button again must not revive the purchase that disabling it completed, so the
    // coins stay at 99999 - 2500 - 4000 = 93499 after another second.
    buy->set_enabled(true);
    wait(1);
    EXPECT_EQ(shop.profile().currentCoins, 99999 - 2500 - 4000);
}

TEST_F(WeaponsButtons, EachPurchaseResultSoundsAndShowsItsOwnAnswer) {
    struct Case {
        const char* what;
        PaymentMethod method;
        int item;
        int coins, gold;
        bool owned;  // the level before it, so that the upgrade may be bought
        bool bought;
        bool coinShown, goldShown;
    };
    // The coin rows sit on either side of the price: 2500 buys and 2499 does not. A shortage of
    // stars opens the gold panel. The last row has gold to spare, but the item is not sold for
    // gold, so the failure clip sounds and neither panel opens.
    const Case cases[] = {
        {"coins", PaymentMethod::Coins, 0, 2500, 0, false, true, false, false},
        {"short coins", PaymentMethod::Coins, 0, 2499, 99, false, false, true, false},
        {"short gold", PaymentMethod::Gold, 0, 9999, 24, false, false, false, true},
        {"short stars", PaymentMethod::Stars, 2, 99999, 999, true, false, false, true},
        {"not sold in gold: refused", PaymentMethod::Gold, 2, 0, 999, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(c.coins, c.gold);
        if (c.owned)
            own({0, 1}, c.coins, c.gold);
        else
            own({}, c.coins, c.gold);
        auto* buy = button<qs::FrontendWeaponsPurchaseButton>("Buy");
        auto* tutorial = world().create_object("TutorialDone")->add<WeaponsButtonsClicks>();
        buy->QueueWeaponPurchaseTutorialFinish(&tutorial->object());
        buy->SetItemIndex(c.item);
        buy->SetPaymentMethod(c.method);
        // Trigger() skips the delay that a tap goes through, so the results can be read at once
        // without stepping the clock.
        buy->Trigger();
        EXPECT_EQ(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", c.item), c.bought);
        EXPECT_EQ(sounding(success), c.bought ? 1 : 0);
        EXPECT_EQ(sounding(failure), c.bought ? 0 : 1);
        EXPECT_EQ(tutorial->clicks, c.bought ? 1 : 0);
        EXPECT_EQ(shown(coinPanel), c.coinShown);
        EXPECT_EQ(shown(goldPanel), c.goldShown);
    }
}

TEST_F(WeaponsButtons, TheAmmoButtonRefillsOrShowsTheFailurePanelOfItsCurrency) {
    struct Case {
        const char* what;
        bool isCoins;
        int coins, gold;
        bool refilled;
        bool coinShown, goldShown;
    };
    // The refill costs 80 coins, so 79 is one short. In the last row 9999 coins do not help,
    // because the button was told to charge gold.
    const Case cases[] = {
        {"coins", true, 80, 0, true, false, false},
        {"short coins", true, 79, 99, false, true, false},
        {"short gold", false, 9999, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(c.coins, c.gold);
        own({0}, c.coins, c.gold, 1);
        auto* refill = button<qs::FrontendAmmoPurchaseButton>("Refill");
        refill->SetInfo(c.isCoins, 0, false);
        tap(refill);
        wait(0.5);
        // own() left a single use, so a count above 1 can only come from the refill.
        EXPECT_EQ(shop.profile().GetWeaponUses("SHOTGUN", 0) > 1, c.refilled);
        EXPECT_EQ(sounding(c.refilled ? success : failure), 1);
        EXPECT_EQ(shown(coinPanel), c.coinShown);
        EXPECT_EQ(shown(goldPanel), c.goldShown);
    }
}

// Level 1 is equipped by hand before the taps and again after the button has acted. At 0.125 s the
// 0.25 s delay still runs, at 0.375 s level 0 is on, and a second equip left over from the second
// tap would undo the manual change during the last second.
TEST_F(WeaponsButtons, TheEquipButtonEquipsOnceAfterItsDelay) {
    own({0, 1}, 0, 0);
    shop.profile().EquipWeapon("SHOTGUN", 1);
    auto* equip = world().create_object("Equip")->add<qs::FrontendWeaponsEquipButton>();
    equip->delay.time = 0.25f;
    equip->itemIndex = 0;
    shop.sim().step();
    shop.sim().clock().set_time_scale(0);
    tap(equip);
    tap(equip);
    wait(0.125);
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 1));
    wait(0.25);
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 0));
    shop.profile().EquipWeapon("SHOTGUN", 1);
    wait(1);
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 1)) << "equipped once";
}

TEST_F(WeaponsButtons, TheTutorialTriggerPromptsTheDefaultTypeThenArmsItsObjectAfterItsDelay) {
    auto* done = world().create_object("TutorialDone")->add<WeaponsButtonsClicks>();
    auto* trigger = world().create_object("Trigger")->add<qs::FrontendWeaponsPurchaseTutorialTrigger>();
    trigger->onWeaponPurchaseTrigger = eng::Ref<eng::Object>(&done->object());
    trigger->delay.time = 0.25f;
    shop.sim().step();
    tap(trigger);
    EXPECT_EQ(mediator->promptedItem, "PISTOL") << "the catalogue's first type";
    // The prompt is immediate but the object is handed over after the delay, so right after the
    // tap the mediator must still hold nothing.
    EXPECT_EQ(mediator->tutorialCompleteObject.get(), nullptr);
    wait(0.5);
    EXPECT_EQ(mediator->tutorialCompleteObject.get(), &done->object());
}

TEST_F(WeaponsButtons, TheUnownedAmmoPanelAimsItsMoveToButtonWhichThenCentresThatType) {
    eng::Object* panel = world().create_object("AmmoPanel");
    auto* tween = panel->add<eng::ui::ScaleTween>();
    // Switched off beforehand, so that finding it enabled later proves FirePanel turned it on.
    tween->set_enabled(false);
    auto* moveTo = world().create_object("MoveTo", panel)->add<qs::FrontendWeaponsMoveToWeaponButton>();
    auto* fire = panel->add<qs::FrontendWeaponsAmmoForUnownedWeaponPanel>();
    shop.sim().step();
    EXPECT_EQ(mediator->ammoForUnownedWeaponPanel.get(), fire);

    show("PISTOL");
    tap(moveTo);
    EXPECT_EQ(mediator->activeItem.GetWeaponName(), "PISTOL") << "no target: nothing";
    fire->FirePanel("SHOTGUN");
    EXPECT_EQ(moveTo->targetWeapon, "SHOTGUN");
    EXPECT_TRUE(tween->enabled()) << "the panel's tween plays";
    tap(moveTo);
    EXPECT_EQ(mediator->activeItem.GetWeaponName(), "SHOTGUN");
}

// The sign of the count is looked at before the maximum: -1 of 0 is full while 0 of 0 is empty.
// With a usable maximum the fill is the quotient, so 5 of 10 gives 0.5.
TEST(WeaponAmmoBar, AnyNegativeCountFillsTheBarAndANonPositiveMaximumFillsOnlyWithAmmunition) {
    struct Case {
        int ammo, maxAmmo;
        float fill;
    };
    for (const Case& c : {Case{-1, 10, 1}, Case{-7, 10, 1}, Case{5, 10, 0.5f}, Case{10, 10, 1}, Case{0, 10, 0},
                          Case{5, 0, 1}, Case{-1, 0, 1}, Case{0, 0, 0}, Case{3, -4, 1}}) {
        SCOPED_TRACE(std::to_string(c.ammo) + " of " + std::to_string(c.maxAmmo));
        EXPECT_FLOAT_EQ(qs::FrontendWeaponAmmoBar::AmmoFill(c.ammo, c.maxAmmo), c.fill);
    }
}

TEST_F(WeaponsButtons, TheAmmoBarFillsFromTheProfilesFirstLevelEveryFrame) {
    auto* sprite = world().create_object("Bar")->add<eng::ui::Sprite>();
    sprite->set_kind(eng::ui::SpriteKind::Filled);
    auto* bar = sprite->object().add<qs::FrontendWeaponAmmoBar>();
    bar->SetWeaponName("SHOTGUN");
    own({0}, 0, 0, 5);
    shop.sim().step();
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 0.5f);
    {
        // The counter's block covers just the three frames, after the first frame has already set
        // the fill, so set-up allocations are not counted.
        eng::AllocationCounter counter;
        shop.sim().steps(3);
        EXPECT_EQ(counter.count(), 0u) << "an unchanged frame allocates nothing";
    }
    // The profile is changed directly and the bar is told nothing, so the new fill shows that it
    // reads the count again in the next frame.
    shop.profile().FindWeaponLevel("SHOTGUN", 0)->usesLeft = -1;
    shop.sim().step();
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 1);
    shop.profile().FindWeaponLevel("SHOTGUN", 0)->usesLeft = 0;
    bar->MaxAmmo = 0;
    shop.sim().step();
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 0);
}

}  // namespace

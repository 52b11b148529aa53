// Shop items over a small catalogue: the profile's item-discount list, the generic purchase
// button, the weapon and vest items, and the label binder.
#include <gtest/gtest.h>

#include <stdexcept>

#include "catalogue/rows.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/actions.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "shops/frontend_discount_container.hpp"
#include "shops/frontend_item.hpp"
#include "shops/frontend_item_display.hpp"
#include "shops/frontend_purchase_button.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::FrontendPurchaseButton;

// Ids are compared exactly, case included, and the earliest record for an id wins, so the later
// 0.3 never shows through the 0.1. An id without a record reads as a modifier of 0 and as no
// discount, and clearing the list brings every id back to that answer.
TEST(FrontendDiscountContainer, TheFirstRecordOfAnExactIdAnswersUntilCleared) {
    qs::FrontendDiscountContainer list;
    list.AddDiscount("pack_starter", 0.1f);
    list.AddDiscount("pack_starter", 0.3f);
    EXPECT_FLOAT_EQ(list.GetDiscountModifier("pack_starter"), 0.1f);
    EXPECT_TRUE(list.HasDiscount("pack_starter"));
    EXPECT_EQ(list.GetDiscountModifier("Pack_Starter"), 0);
    EXPECT_FALSE(list.HasDiscount("Pack_Starter"));
    EXPECT_EQ(list.GetDiscountModifier("unknown"), 0);
    EXPECT_FALSE(list.HasDiscount("unknown"));
    list.ClearDiscounts();
    EXPECT_TRUE(list.discounts.empty());
    EXPECT_FALSE(list.HasDiscount("pack_starter"));
}

// An item whose answers the test sets, sold through the button.
struct ScriptedItem : qs::FrontendItem {
    // The defaults describe an item that can be bought, so a test changes only the answer it is
    // about.
    bool purchasable = true, starLocked = false, buyAnswer = true;
    float price = 0;
    int currency = 0;
    // The count of buys goes up on each call of Buy, even one that answers false. The applied
    // index stays at -1 until ApplyItemIndex runs, which tells a bound item from an unbound one.
    int buys = 0, applied = -1;

    bool IsPurchasable() const override { return purchasable; }
    // The sprite and the name carry the applied index, so a label or icon shows which index was
    // bound when it was written.
    std::string Sprite() const override { return "icon_" + std::to_string(applied); }
    std::string Name() const override { return "NAME_" + std::to_string(applied); }
    std::string Description() const override { return "DESC"; }
    float Price() const override { return price; }
    float OriginalPrice() const override { return price; }
    // This differs from the prices the tests use, so a star price that was charged or shown in
    // place of the price would stand out.
    float StarPrice() const override { return 6; }
    bool StarLocked() const override { return starLocked; }
    int TypeOfCurrency() const override { return currency; }
    // The two price strings start with different words, so a label reveals which of the two
    // methods the binder chose. The cast drops any fraction.
    std::string OriginalPriceString() const override { return "full " + std::to_string(int(price)); }
    std::string DiscountPriceString() const override { return "cut " + std::to_string(int(price)); }
    void ApplyItemIndex(int index) override { applied = index; }
    bool Buy() override {
        // Counting comes before the answer, so a refused purchase can be told from one that never
        // reached Buy.
        ++buys;
        return buyAnswer;
    }
    static void describe(eng::TypeBuilder<ScriptedItem>& b) { b.base<qs::FrontendItem>(); }
};

// Builds a failure panel whose machine rests in Hidden until its event arrives. The event moves it
// to Shown, whose action calls Trigger on the component named by the type string. The Panel
// argument and that string are given separately, so they must name the same component.
template <class Panel>
eng::Object* ItemShopPanel(eng::Sim& sim, const char* name, const char* event, const char* type) {
    eng::Object* panel = sim.world().create_object(name);
    // The window starts switched off, so finding it active later means that the panel was really
    // triggered.
    sim.world().create_object("Window", panel)->set_active(false);
    auto* machine = panel->add<eng::fsm::Fsm>();
    machine->add_state("Hidden");
    auto& call = machine->add_action<eng::fsm::CallMethod>("Shown");
    call.component_type = type;
    call.method = "Trigger";
    // The transition names no source state, so the event does not depend on where the machine
    // stands.
    machine->add_global(event, "Shown");
    machine->start = "Hidden";
    panel->add<Panel>();
    return panel;
}

// A button selling a scripted item, with both clips, an effect, both failure panels and a
// machine that records "OnPurchaseSucceeded".
struct ButtonShop {
    ButtonShop() {
        // Registration has to come before the item is added below. It runs again for each
        // ButtonShop, ten times in the outcome table, so it must accept repeats.
        eng::register_type<ScriptedItem>("shops_test.ScriptedItem");
        eng::World& w = shop.sim().world();
        // Only a listener is put here. The audio source that heard() looks for is not part of the
        // set-up.
        ears = w.create_object("Ears");
        ears->add<eng::AudioListener>();
        success = eng::make_asset<eng::AudioClip>();
        failure = eng::make_asset<eng::AudioClip>();
        success->length = failure->length = 0.5f;
        coinPanel = ItemShopPanel<qs::FrontendCoinFailurePanel>(shop.sim(), "CoinPanel", "TriggerCoinFailurePanel",
                                                                "frontend.FrontendCoinFailurePanel");
        goldPanel = ItemShopPanel<qs::FrontendGoldFailurePanel>(shop.sim(), "GoldPanel", "TriggerGoldFailurePanel",
                                                                "frontend.FrontendGoldFailurePanel");
        // The item sits on this entry, with the button and the effect as its children. The label
        // binder test adds its labels to the same entry.
        eng::Object* entry = w.create_object("Entry");
        item = entry->add<ScriptedItem>();
        eng::Object* buttonObject = w.create_object("AButton", entry);
        machine = buttonObject->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        machine->add_state("Bought");
        // Nothing else leads to Bought, so the machine's state alone tells whether the success
        // event was sent.
        machine->add_global(FrontendPurchaseButton::SucceededEvent, "Bought");
        machine->start = "Idle";
        button = buttonObject->add<FrontendPurchaseButton>();
        button->purchaseSuccessAudio = eng::AssetRef<eng::AudioClip>(success);
        button->purchaseFailureAudio = eng::AssetRef<eng::AudioClip>(failure);
        button->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        // The purchase waits for this delay after the click. One step must not use it up, while
        // the 30 steps the tests run must outlast it.
        button->delay.time = 0.25f;
        eng::Object* effectObject = w.create_object("Effect", entry);
        effect = effectObject->add<eng::ParticleSystem>();
        // The effect starts switched off, so an active object later shows that a successful
        // purchase turned it on.
        effectObject->set_active(false);
        button->purchaseEffect = eng::Ref<eng::ParticleSystem>(effect);
        item->purchaseButton = eng::Ref<FrontendPurchaseButton>(button);
        // The item must already know its button here, because setting the index also makes the
        // item the button's item. In the other order the button would be left without one.
        item->SetItemIndex(0);
        shop.sim().step();
    }
    // What the listener has been asked to play.
    std::vector<eng::AudioClip*> heard() const {
        // A missing source reads as an empty list, so silence can be compared like any other
        // outcome.
        auto* source = ears->get<eng::AudioSource>();
        return source ? source->one_shot_clips() : std::vector<eng::AudioClip*>{};
    }
    void pressAndWait() {
        button->OnClick();
        shop.sim().steps(30);
    }

    // The object and component pointers below point into this simulation's world and are good only
    // as long as it lives.
    equip_test::EquipSim shop;
    eng::Object* ears = nullptr;
    eng::AudioClip* success = nullptr;
    eng::AudioClip* failure = nullptr;
    eng::Object* coinPanel = nullptr;
    eng::Object* goldPanel = nullptr;
    ScriptedItem* item = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    FrontendPurchaseButton* button = nullptr;
    eng::ParticleSystem* effect = nullptr;
};

// The fixture has already called SetItemIndex(0), so the first two checks look at what that call
// left behind.
TEST(FrontendPurchaseButton, SetItemIndexBindsTheItemAndMakesItTheButtonsItem) {
    ButtonShop s;
    EXPECT_EQ(s.item->applied, 0);
    EXPECT_EQ(s.button->item.get(), s.item);
    s.shop.profile().GetDiscountContainer()->AddDiscount("scene_id", 0.2f);
    // The list holds a record, but the item does not carry its id yet. Setting the id is enough to
    // make the discount appear, so the lookup happens when asked and not when the item is bound.
    EXPECT_FALSE(s.item->HasDiscount());
    s.item->swrveID = "scene_id";
    EXPECT_TRUE(s.item->HasDiscount());
    EXPECT_FLOAT_EQ(s.item->Discount(), 0.2f);
}

TEST(FrontendPurchaseButton, ChargesGrantsAndPlaysTheFeedbackOfEachOutcome) {
    // Silence is kept apart from Failure because an item that is not purchasable gives no sound,
    // while the other refusals play the failure clip.
    enum Heard { Silence, Success, Failure };
    struct Case {
        const char* what;
        // The charge drops the fraction: 12.9 takes 12 of the 20 coins and leaves 8, where
        // rounding up would leave 7.
        float price;
        // In these rows 0 charges coins and 1 charges gold, while 2 is refused with the failure
        // clip, without Buy being called.
        int currency;
        // The star lock does not stop the button itself: that row pays its price of 4 from 5 gold
        // and leaves 1, although StarPrice answers 6.
        bool purchasable, starLocked, buyAnswer;
        // When Buy answers false the count is 1 but the wallet still holds 20 and 5, so a refused
        // grant costs nothing.
        int coinsAfter, goldAfter, buys;
        Heard heard;
        // Only a shortfall opens a panel, the one for the currency that is short. A price of 1e12
        // counts as gold short, whereas a negative price plays the failure clip and opens neither
        // panel.
        bool coinPanel, goldPanel;
    };
    // 20 coins and 5 gold held in every row.
    const Case cases[] = {
        {"12.9 coins", 12.9f, 0, true, false, true, 8, 5, 1, Success, false, false},
        {"free", 0, 1, true, false, true, 20, 5, 1, Success, false, false},
        {"not purchasable", 3, 0, false, false, true, 20, 5, 0, Silence, false, false},
        {"real money", 3, 2, true, false, true, 20, 5, 0, Failure, false, false},
        {"coins short", 21, 0, true, false, true, 20, 5, 0, Failure, true, false},
        {"gold short", 6, 1, true, false, true, 20, 5, 0, Failure, false, true},
        {"Buy answers false", 12, 0, true, false, false, 20, 5, 1, Failure, false, false},
        {"negative charge", -5, 0, true, false, true, 20, 5, 0, Failure, false, false},
        {"beyond the int range", 1e12f, 1, true, false, true, 20, 5, 0, Failure, false, true},
        {"star-locked", 4, 1, true, true, true, 20, 1, 1, Success, false, false},
    };
    // Each row gets a fresh shop, since sounds, the effect and the machine's state would otherwise
    // carry over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonShop s;
        s.shop.profile().currentCoins = 20;
        s.shop.profile().currentGold = 5;
        // The item was bound in the constructor, before these answers were set, so the button must
        // read them at the click or later and not keep copies from binding.
        s.item->price = c.price;
        s.item->currency = c.currency;
        s.item->purchasable = c.purchasable;
        s.item->starLocked = c.starLocked;
        s.item->buyAnswer = c.buyAnswer;
        s.button->OnClick();
        s.shop.sim().step();
        EXPECT_EQ(s.item->buys, 0) << "nothing before the delay";
        s.shop.sim().steps(30);
        EXPECT_EQ(s.shop.profile().GetCurrentCoins(), c.coinsAfter);
        EXPECT_EQ(s.shop.profile().GetCurrentGold(), c.goldAfter);
        EXPECT_EQ(s.item->buys, c.buys);
        std::vector<eng::AudioClip*> expected;
        if (c.heard == Success) expected = {s.success};
        if (c.heard == Failure) expected = {s.failure};
        // The whole list is compared, so a clip played twice or an extra clip fails as well as a
        // wrong one.
        EXPECT_EQ(s.heard(), expected);
        EXPECT_EQ(s.effect->object().active_self(), c.heard == Success);
        EXPECT_EQ(s.machine->current_state(), c.heard == Success ? "Bought" : "Idle");
        EXPECT_EQ(s.coinPanel->find_child("Window")->active_self(), c.coinPanel);
        EXPECT_EQ(s.goldPanel->find_child("Window")->active_self(), c.goldPanel);
    }
}

// Switching the button off during the delay completes the purchase at once instead of dropping it:
// 20 coins less 5 leaves 15. The pending count must end there, or switching the button on again
// would buy a second time.
TEST(FrontendPurchaseButton, SwitchedOffWhileCountingItBuysAtOnceAndOnlyOnce) {
    ButtonShop s;
    s.shop.profile().currentCoins = 20;
    s.item->price = 5;
    s.button->OnClick();
    s.button->OnClick();  // a second press while counting changes nothing
    s.shop.sim().step();
    s.button->object().set_active(false);
    EXPECT_EQ(s.item->buys, 1);
    EXPECT_EQ(s.shop.profile().GetCurrentCoins(), 15);
    s.button->object().set_active(true);
    // These steps outlast the delay, so a count that had survived the switch would show up as a
    // second buy.
    s.shop.sim().steps(30);
    EXPECT_EQ(s.item->buys, 1);
}

// ---- Weapons and vests

struct WeaponShop : ::testing::Test {
    void SetUp() override {
        // The figures in braces are fire power, tag count, cooldown seconds and clip size, as the
        // tests read them back.
        shop.weapon("PISTOL", {1, 1, 0, 20});
        shop.weapon("SHOTGUN", {5, 2, 3, 8});
        // This upgrade is added with the number 2 but lies at upgrades[0], so the tests select it
        // with index 0.
        shop.upgrade("SHOTGUN", 2, {7, 3, 2, 10});
        shop.cat().allWeaponTypes[1]->iconName = "icon_shotgun";
        shop.cat().allWeaponTypes[1]->localisationKey = "WPN_SHOTGUN";
        shop.cat().allWeaponTypes[1]->upgrades[0]->localisationKey = "WPN_SHOTGUN_2";
        // The last two figures are the durability, 4, and the maximum shield, 30.
        shop.gear("VEST_A", qs::GearType::Clothing, "Torso", 4, 30);
        // The last entry is the vest only because it was just added. Adding other clothing before
        // this line would give the star price to the wrong item.
        shop.cat().allClothingItemTypes.back()->starPrice = 3;
        weapon = shop.sim().world().create_object("Weapon")->add<qs::FrontendWeapon>();
        vest = shop.sim().world().create_object("Vest")->add<qs::FrontendVest>();
    }
    equip_test::EquipSim shop;
    qs::FrontendWeapon* weapon = nullptr;
    qs::FrontendVest* vest = nullptr;
};

TEST_F(WeaponShop, AWeaponAnswersItsUpgradesStatsAndKeyOrItsOwn) {
    weapon->SetItemIndex(1);
    weapon->SetWeaponUpgradeIndex(0);
    EXPECT_EQ(weapon->Name(), "WPN_SHOTGUN_2");
    // The icon was set on the weapon's own row, and it is still the answer while the upgrade is
    // selected.
    EXPECT_EQ(weapon->Sprite(), "icon_shotgun");
    EXPECT_EQ(weapon->Description(), "There is currently no descriptions for weapons");
    EXPECT_EQ(weapon->FirePower(), 7);
    EXPECT_EQ(weapon->TagCount(), 3);
    EXPECT_EQ(weapon->CooldownSeconds(), 2);
    // The modifier is read from the profile rather than assumed, because MaxClip adds it to the
    // clip size of the row in use: 10 with the upgrade and 8 without.
    const int pool = shop.profile().GetAmmoPoolModifier();
    EXPECT_EQ(weapon->MaxClip(), 10 + pool);
    // An index of -1 selects no upgrade, so the name and the figures come from the weapon's own
    // row again.
    weapon->SetWeaponUpgradeIndex(-1);
    EXPECT_EQ(weapon->Name(), "WPN_SHOTGUN");
    EXPECT_EQ(weapon->FirePower(), 5);
    EXPECT_EQ(weapon->MaxClip(), 8 + pool);

    // A valid upgrade is selected first, so the fall back to the weapon's name proves that index 4
    // cleared the selection and did not just leave it alone.
    weapon->SetWeaponUpgradeIndex(0);
    weapon->SetWeaponUpgradeIndex(4);
    EXPECT_TRUE(shop.sim().logged("FrontendWeapon: upgrade index 4"));
    EXPECT_EQ(weapon->Name(), "WPN_SHOTGUN") << "an upgrade the weapon lacks clears the upgrade";
    // Price and Buy throw instead of answering a default, even with a weapon bound, so code that
    // handles items in general must not call them on a weapon.
    EXPECT_THROW(weapon->Price(), std::logic_error);
    EXPECT_THROW(weapon->Buy(), std::logic_error);
}

TEST_F(WeaponShop, AnIndexOutsideTheCatalogueBindsNothingAndAnswersTheDefaults) {
    // Binding a real weapon first shows that the bad index drops the earlier binding. Otherwise
    // the name would still be the shotgun's.
    weapon->SetItemIndex(1);
    weapon->SetItemIndex(7);
    EXPECT_TRUE(shop.sim().logged("FrontendWeapon: weapon index 7"));
    EXPECT_EQ(weapon->Name(), "");
    EXPECT_EQ(weapon->Description(), "");
    EXPECT_EQ(weapon->FirePower(), 0);
    EXPECT_EQ(weapon->MaxClip(), 0);
    vest->SetItemIndex(-1);
    EXPECT_FALSE(vest->IsPurchasable());
    EXPECT_EQ(vest->StarPrice(), 0);
    EXPECT_FALSE(vest->HasDiscount());
}

TEST_F(WeaponShop, AVestAnswersItsFiguresAndIsPurchasableUntilOwned) {
    // The index is worked out from the size because the fixture adds its vest last, so any
    // clothing before it does no harm.
    vest->SetItemIndex(int(shop.cat().allClothingItemTypes.size()) - 1);
    EXPECT_EQ(vest->StarPrice(), 3);
    EXPECT_EQ(vest->MaxShield(), 30);
    EXPECT_EQ(vest->Durability(), 4);
    EXPECT_TRUE(vest->IsPurchasable());
    // The vest is not bound again after this, so IsPurchasable must ask the profile each time it
    // is called.
    shop.profile().AcceptBoughtGear("VEST_A", qs::GearType::Clothing, "Torso", 4, 30);
    EXPECT_FALSE(vest->IsPurchasable());
    // The exception is caught by hand because its message is checked too, which EXPECT_THROW
    // cannot do.
    try {
        vest->TypeOfCurrency();
        ADD_FAILURE() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "FrontendVest.TypeOfCurrency is not supported");
    }
}

// ---- The label binder

TEST(FrontendItemDisplay, WritesTheItemsTextsAndButtonOnlyWhenTheyChange) {
    ButtonShop s;
    eng::Object* entry = &s.item->object();
    eng::World& w = s.shop.sim().world();
    // The display is handed no references to these labels, so it has to find them under the entry
    // by name. The names are part of what is tested.
    auto label = [&](const char* name) { return w.create_object(name, entry)->add<eng::ui::Label>(); };
    eng::ui::Label* name = label("Label_NAME");
    eng::ui::Label* price = label("Label_PRICE");
    eng::ui::Label* stars = label("Label_STARS");
    auto* icon = w.create_object("Sprite_ICON", entry)->add<eng::ui::Sprite>();
    s.item->price = 40;
    auto* display = entry->add<qs::FrontendItemDisplay>();
    // The fixture bound index 0, so texts ending in 3 show that the display applied its own index.
    // It is set before the first step, when the display first runs.
    display->itemIndex = 3;
    s.shop.sim().step();
    EXPECT_EQ(s.item->applied, 3);
    EXPECT_EQ(name->text(), "NAME_3");
    EXPECT_EQ(icon->sprite_name(), "icon_3");
    // No discount applies yet, so the label takes the original price string. The stars label stays
    // empty while the item is not star-locked.
    EXPECT_EQ(price->text(), "full 40");
    EXPECT_EQ(stars->text(), "");
    EXPECT_TRUE(s.button->object().active_self());

    // An unchanged frame writes nothing: a text changed behind its back stays.
    price->set_text("untouched");
    s.shop.sim().step();
    EXPECT_EQ(price->text(), "untouched");

    s.shop.profile().GetDiscountContainer()->AddDiscount("cut", 0.5f);
    // Gaining a discount switches the label to the discount string. The binder does no sums of its
    // own: the text says 40, as the item answers, and not half of it.
    s.item->swrveID = "cut";
    s.item->starLocked = true;
    s.shop.sim().step();
    EXPECT_EQ(price->text(), "cut 40");
    // Without its colour markup the label is the star sign followed by the item's star price of 6.
    EXPECT_EQ(eng::ui::Label::strip_markup(stars->text()), "}6");
    EXPECT_FALSE(s.button->object().active_self()) << "star-locked";

    // Both answers change within one step, so the stars text goes while the button stays hidden
    // for the other reason. It shows only when the item is purchasable and not star-locked.
    s.item->starLocked = false;
    s.item->purchasable = false;
    s.shop.sim().step();
    EXPECT_EQ(stars->text(), "");
    EXPECT_FALSE(s.button->object().active_self()) << "not purchasable";
    s.item->purchasable = true;
    s.shop.sim().step();
    EXPECT_TRUE(s.button->object().active_self());
}

}  // namespace

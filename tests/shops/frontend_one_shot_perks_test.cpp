// The one-shot perks panel (slots, buttons, prices and held marks), its weapon box, and the price
// display of the purchase dialogue.
#include <gtest/gtest.h>

#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "shops/frontend_one_shot_consumable_populator.hpp"
#include "shops/frontend_one_shot_purchase_button.hpp"
#include "shops/frontend_one_shot_weapon_info.hpp"
#include "shops/frontend_price_display.hpp"
#include "tests/shops/perk_shop_fixture.hpp"

namespace {

using perk_shop_test::PerkShop;
using qs::catalogue::ConsumedEffect;

// Seven one-shot perks: a +2 target count (100 coins), a gold-only attack boost (7 gold), then
// five cash boosts; and an ammunition perk the panel is given by hand, since the map economy's
// one-shot groups leave the ammunition group out.
struct OneShotPanel : PerkShop {
    // The order matters: the rows go in before Ready, the ammunition and the gun come next, and
    // the populator is added last, so its first drawing sees all of them.
    explicit OneShotPanel(bool withAmmo = false, bool gun = false) {
        // The figures after the name are the coin price and the gold price, where -1 means the
        // perk is not sold in that currency.
        auto targets = Row(ConsumedEffect::Modifier_Target_Count, "TARGETS", 100, -1, {"OneShot"});
        targets.modifierValue = 2;
        targets.lifetimeFloors = 1;
        Add(targets);
        auto attack = Row(ConsumedEffect::Multipler_Attack, "ATTACK", -1, 7, {"OneShot"});
        attack.multiplierValue = 1.25f;
        attack.lifetimeFloors = 1;
        Add(attack);
        for (int i = 1; i <= 5; ++i) {
            // Each cash perk has its own price, from 10 to 50 coins, so a price in a slot tells
            // which perk was put there.
            auto cash = Row(ConsumedEffect::Multipler_Cash, "CASH_" + std::to_string(i), 10 * i, -1, {"OneShot"});
            cash.multiplierValue = 1.0f + float(i);
            cash.lifetimeFloors = 1;
            Add(cash);
        }
        auto ammo = Row(ConsumedEffect::Ammo, "AMMO", 0, -1, {"OneShot"});
        ammo.weaponName = "ANY";
        Add(ammo);
        Ready();
        // Inserting at the front moves the other perks back by one slot: the target count goes
        // from slot 1 to 2 and the attack from 2 to 3.
        if (withAmmo) map->oneShotPerks.insert(map->oneShotPerks.begin(), map->GetOneShotAmmoPerk());
        if (gun) EquipGun(2);
        eng::World& w = s.sim().world();
        panel = w.create_object("Panel_OneShotPerks");
        // Seven slots are built although the populator fills five, so the tests can check that the
        // spare ones stay empty.
        for (int n = 1; n <= 7; ++n) {
            eng::Object* slot = w.create_object("Panel_PERK_" + std::to_string(n), panel);
            w.create_object("Icon", slot)->add<eng::ui::Sprite>();
            w.create_object("Label_TITLE", slot)->add<eng::ui::Label>();
            w.create_object("Label_INFO", slot)->add<eng::ui::Label>();
            eng::Object* equip = w.create_object("Button_Equip", slot);
            equip->add<eng::ui::Button>();
            // The purchase button shares its object with the plain button, so a test can reach
            // both the perk's price and its enabled state from there.
            equip->add<qs::FrontendOneShotPurchaseButton>();
            w.create_object("Label_PRICE", w.create_object("Background", equip))->add<eng::ui::Label>();
            eng::Object* equipped = w.create_object("Button_Equipped", slot);
            w.create_object("Label_EQUIPPED", equipped)->add<eng::ui::Label>();
            w.create_object("SlicedSprite_SURROUND", slot);
        }
        // The slots must be complete by now, since the populator gets no references and has to
        // find their parts by name.
        populator = panel->add<qs::FrontendOneShotConsumablePopulator>();
        s.sim().step();
    }
    eng::Object* Slot(int n) { return panel->find_child("Panel_PERK_" + std::to_string(n)); }
    qs::FrontendOneShotPurchaseButton* Button(int n) {
        return Slot(n)->find_child("Button_Equip")->get<qs::FrontendOneShotPurchaseButton>();
    }
    std::string Text(int n, const char* path) { return Slot(n)->find_child(path)->get<eng::ui::Label>()->text(); }
    // The slot's state: its price, or the held mark's text when it shows as held.
    std::string Shows(int n) {
        // The held mark and the buy button exclude each other. The checks sit inside this helper,
        // so each call that meets a held slot tests that the button and the surround are off.
        if (Slot(n)->find_child("Button_Equipped")->active_self()) {
            EXPECT_FALSE(Slot(n)->find_child("Button_Equip")->active_self());
            EXPECT_FALSE(Slot(n)->find_child("SlicedSprite_SURROUND")->active_self());
            return Text(n, "Button_Equipped/Label_EQUIPPED");
        }
        return Text(n, "Button_Equip/Background/Label_PRICE");
    }

    eng::Object* panel = nullptr;
    qs::FrontendOneShotConsumablePopulator* populator = nullptr;
};

// Coins and gold each have their own sign and colour. Tests add the amount and a closing tag, as
// in the 7 gold of the attack perk.
const std::string kOneShotCoin = "[FFFFFF]{[-][D8D4D5]", kOneShotGold = "[FFFFFF]^[-][FBC321]";

TEST(FrontendOneShotConsumablePopulator, FillsFiveSlotsInGroupOrder) {
    OneShotPanel p;
    const std::vector<std::string> titles = {"TARGETSName", "ATTACKName", "CASH_1Name", "CASH_2Name", "CASH_3Name"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(p.Text(n, "Label_TITLE"), titles[size_t(n - 1)]);
        EXPECT_EQ(p.Text(n, "Label_INFO"),
                  titles[size_t(n - 1)].substr(0, titles[size_t(n - 1)].size() - 4) + "Description");
        // The index on the button counts from 1, like the slot names, not from 0.
        EXPECT_EQ(p.Button(n)->itemIndex, n);
    }
    EXPECT_EQ(p.Slot(2)->find_child("Icon")->get<eng::ui::Sprite>()->sprite_name(), "icon_ATTACK");
    EXPECT_EQ(p.Shows(2), kOneShotGold + "7[-]");
    EXPECT_EQ(p.Shows(3), kOneShotCoin + "10[-]");
    // CASH_4 and CASH_5 exist but get no slot. The last two buttons have no perk behind them, so
    // triggering them with a full wallet must leave the coins alone.
    for (int n : {6, 7}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(p.Text(n, "Label_TITLE"), "");
        p.Wallet(500, 50);
        p.Button(n)->Trigger();
        EXPECT_EQ(p.s.profile().currentCoins, 500);
    }
}

TEST(FrontendOneShotConsumablePopulator, ButtonsPayInTheirCurrencyAndNeedAWeapon) {
    OneShotPanel p(true);
    // Slot 1 the ammunition, 2 the target count, 3 the gold-only attack.
    EXPECT_TRUE(p.Button(1)->isCoins);
    EXPECT_TRUE(p.Button(2)->isCoins);
    EXPECT_FALSE(p.Button(3)->isCoins);
    // Without a gun the ammunition and the target count cannot be used, so their buttons are
    // disabled and marked. The attack boost needs no weapon and stays on sale.
    EXPECT_FALSE(p.Slot(1)->find_child("Button_Equip")->get<eng::ui::Button>()->is_enabled());
    EXPECT_FALSE(p.Slot(2)->find_child("Button_Equip")->get<eng::ui::Button>()->is_enabled());
    EXPECT_TRUE(p.Slot(3)->find_child("Button_Equip")->get<eng::ui::Button>()->is_enabled());
    EXPECT_EQ(p.Shows(1), "NotAvailable");
    EXPECT_EQ(p.Shows(2), "NotAvailable");

    p.Wallet(500, 50);
    p.s.profile().GetPerkDiscountContainer()->AddDiscount("", 0.5f);
    p.Button(3)->Trigger();
    // The full price of 7 is taken from 50 gold.
    EXPECT_EQ(p.s.profile().currentGold, 43);  // never discounted
    EXPECT_EQ(p.s.profile().currentCoins, 500);
    EXPECT_EQ(p.Shows(3), "Equipped");  // redrawn after the purchase
}

TEST(FrontendOneShotConsumablePopulator, MarksFoundHeldAndFullClipPerks) {
    OneShotPanel p(true, true);
    // The ammunition row was added with a price of 0, so the 50 coins shown do not come from that
    // row.
    EXPECT_EQ(p.Shows(1), kOneShotCoin + "50[-]");
    p.Wallet(100, 0);
    // The message goes to the button's object, as a click would, instead of calling Trigger
    // directly.
    p.s.sim().world().send_message(&p.Button(1)->object(), "OnClick");
    p.s.sim().step();
    EXPECT_EQ(p.s.profile().currentCoins, 50);
    // The purchase brought the clip from 2 to 3 of 5, so there is still room and the perk stays on
    // sale.
    EXPECT_EQ(p.Shows(1), kOneShotCoin + "50[-]");
    // Two more units fill the clip, 3 plus 2 making 5. They bypass the panel's button, so the
    // prices must be regenerated by hand before the slot shows it.
    ASSERT_TRUE(p.s.profile().AcceptWeaponAmmo("ANY", 0, 2, 5));
    p.populator->RegeneratePrices();
    EXPECT_EQ(p.Shows(1), "Equipped");  // a full clip

    // The ammunition sits at index 0 after the insertion, which leaves the target count at index
    // 1.
    const qs::catalogue::ConsumableType* targets = p.map->GetAllOneShotPerks()[1]->consumables.front().get();
    p.s.profile().foundUpgrades.push_back(targets->uniqueTag);
    p.populator->RegeneratePrices();
    EXPECT_EQ(p.Shows(2), "Free");
    // A found perk costs nothing, so it can be taken with 50 coins although its listed price is
    // 100.
    p.Button(2)->Trigger();
    EXPECT_EQ(p.s.profile().currentCoins, 50);
    EXPECT_EQ(p.s.profile().GetDisplayWeaponTargetCountModifier(), 2);
    EXPECT_EQ(p.Shows(2), "Equipped");
}

TEST(FrontendOneShotWeaponInfo, ShowsTheEquippedWeaponAndRedrawsOnChange) {
    PerkShop p;
    auto targets = PerkShop::Row(ConsumedEffect::Modifier_Target_Count, "TARGETS", 100, -1, {"OneShot"});
    targets.modifierValue = 2;
    targets.lifetimeFloors = 1;
    equip_test::Perk boost = p.Add(targets);
    p.Ready();
    eng::World& w = p.s.sim().world();
    eng::Object* box = w.create_object("WeaponBox");
    w.create_object("Label_WEAPON_NAME", box)->add<eng::ui::Label>();
    auto* count = w.create_object("Label_AMOUNT", w.create_object("TargetCount", box))->add<eng::ui::Label>();
    auto* ammo = w.create_object("Label_AMOUNT", w.create_object("Ammo", box))->add<eng::ui::Label>();
    box->add<qs::FrontendOneShotWeaponInfo>();
    p.s.sim().step();
    // With no weapon the component switches its own object off, which is why the test turns it on
    // again after equipping the gun.
    EXPECT_FALSE(box->active_self());  // no weapon

    p.EquipGun(2);
    box->set_active(true);
    p.s.sim().step();
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(ammo->text(), "[FFFFFF]2[FFFFFF]/5");
    EXPECT_EQ(box->find_child("Label_WEAPON_NAME")->get<eng::ui::Label>()->text(), "GUN_NAME");

    count->set_text("scribbled");
    p.s.sim().step();
    EXPECT_EQ(count->text(), "scribbled");  // nothing changed, nothing redrawn
    ASSERT_TRUE(p.s.profile().AcceptBoughtConsumable(boost.effect, boost.type));
    p.s.sim().step();
    // The bonus is written beside the base count in its own colour, not added into a total of 5.
    EXPECT_EQ(count->text(), "3[00FF00] + 2");
    ASSERT_TRUE(p.s.profile().AcceptWeaponAmmo("ANY", 0, 1, 5));
    p.s.sim().step();
    EXPECT_EQ(ammo->text(), "[FFFFFF]3[FFFFFF]/5");
}

TEST(FrontendPriceDisplay, WritesAndHoldsThePriceAndHeader) {
    PerkShop p;
    eng::World& w = p.s.sim().world();
    eng::Object* dialogue = w.create_object("Dialogue");
    auto* price = w.create_object("Label_CURRENCY_CASH", dialogue)->add<eng::ui::Label>();
    auto* header = w.create_object("Label_COST_HEADER", dialogue)->add<eng::ui::Label>();
    auto* display = dialogue->add<qs::FrontendPriceDisplay>();
    // The display needs a step to start before SetPrice is called.
    p.s.sim().step();
    display->SetPrice(0, true, false);
    EXPECT_EQ(price->text(), "Free");
    EXPECT_EQ(header->text(), "ThisItemIsFreeBeginning");
    // The second argument chooses coins or gold. Amounts from a thousand up get a separator, so
    // 1200 reads 1,200, and the header goes back from the free wording.
    display->SetPrice(1200, true, true);
    EXPECT_EQ(price->text(), "[FFFFFF]{[-][D8D4D5]1,200[-]");
    EXPECT_EQ(header->text(), "ThisItemCosts");
    display->SetPrice(7, false, false);
    EXPECT_EQ(price->text(), "[FFFFFF]^[-][FBC321]7[-]");
    // Unlike the item label binder, this display writes its texts again on the next step, so text
    // set by others does not last.
    price->set_text("other");
    header->set_text("other");
    p.s.sim().step();
    EXPECT_EQ(price->text(), "[FFFFFF]^[-][FBC321]7[-]");
    EXPECT_EQ(header->text(), "ThisItemCosts");

    // This dialogue has no header label, and SetPrice must still write the price.
    eng::Object* bare = w.create_object("Bare");
    auto* only = w.create_object("Label_CURRENCY_CASH", bare)->add<eng::ui::Label>();
    auto* bareDisplay = bare->add<qs::FrontendPriceDisplay>();
    p.s.sim().step();
    bareDisplay->SetPrice(5, true, false);
    EXPECT_EQ(only->text(), "[FFFFFF]{[-][D8D4D5]5[-]");
}

}  // namespace

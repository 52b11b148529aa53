// Stamina perks as shop items of the catalogue's sixth consumable group, the ten-stamina refill
// and the wait until health allows play.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catalogue/customisation_map_data.hpp"
#include "combat/player_health_regen.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/player_save_data.hpp"
#include "profile/save_text.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_discount_container.hpp"
#include "shops/frontend_purchase_button.hpp"
#include "shops/frontend_stamina_perk.hpp"
#include "tests/shops/perk_shop_fixture.hpp"

namespace {

using perk_shop_test::PerkShop;
using qs::catalogue::ConsumableRow;
using qs::catalogue::ConsumedEffect;

// The perk shop with five groups ahead of the stamina group (or of another group at index 5).
struct StaminaShop : PerkShop {
    // The perks under test read their goods from the group at index 5, so the five fillers must
    // come first and take indexes 0 to 4. Passing another effect puts a different kind of group at
    // that index, and withSixth set to false leaves just the five.
    explicit StaminaShop(ConsumedEffect sixth = ConsumedEffect::Stamina, bool withSixth = true) {
        const ConsumedEffect before[] = {ConsumedEffect::Health, ConsumedEffect::Ammo, ConsumedEffect::Multipler_Cash,
                                         ConsumedEffect::Multipler_Attack, ConsumedEffect::Modifier_Endless_Start};
        int n = 0;
        // The counter gives each filler its own id, from filler_0 to filler_4.
        for (ConsumedEffect e : before) Add(Row(e, "filler_" + std::to_string(n++), 10, -1, {}));
        if (withSixth) {
            // The sixth group gets three perks, which the tests address by position: 0 costs 120
            // coins and gives 3 stamina, 1 costs 5 gold and gives 6, and 2 has no price at all. A
            // price of -1 means that the perk is not sold in that currency.
            ConsumableRow row = Row(sixth, "stamina_3", 120, -1, {});
            row.modifierValue = 3;
            row.iconName = "icon_grp_stamina";
            Add(row);
            ConsumableRow gold = Row(sixth, "stamina_6", -1, 5, {});
            gold.modifierValue = 6;
            Add(gold);
            Add(Row(sixth, "stamina_unsold", -1, -1, {}));
        }
        Ready();
        stamina = qs::StaminaBridge::Instance();
        // A store of 7 out of 10 leaves room, so a perk starts out purchasable; a full store would
        // take it off sale before a test had begun.
        SetStamina(7, 10);
    }
    void SetStamina(int current, int max) {
        // The maximum is written first, so the current amount is set with its new limit already in
        // place.
        auto& saved = *stamina->GetCurrentModeStaminaContainer().staminaSaveData;
        saved.MaxStamina = max;
        saved.SetCurrentStaminaLeft(current);
    }
    // The button has to be assigned before SetItemIndex, because that call also hands the perk to
    // its button. An index outside the group is allowed and gives a perk with no type.
    qs::FrontendStaminaPerk* Perk(int index) {
        eng::Object* o = s.sim().world().create_object("Perk");
        auto* perk = o->add<qs::FrontendStaminaPerk>();
        auto* button = s.sim().world().create_object("Buy", o)->add<qs::FrontendPurchaseButton>();
        perk->purchaseButton = eng::Ref<qs::FrontendPurchaseButton>(button);
        s.sim().step();
        perk->SetItemIndex(index);
        return perk;
    }
    // The fraction is the part taken off, so 0.25 turns 120 into 90. An empty id applies to the
    // perks of the stamina group in general and not to one of them.
    void Discount(const std::string& id, float fraction) {
        s.profile().GetPerkDiscountContainer()->AddDiscount(id, fraction);
    }
    qs::StaminaBridge* stamina = nullptr;
};

// Every row builds its own shop, so a discount or a found perk from one row cannot change the
// price in the next.
TEST(FrontendStaminaPerk, PricesFollowTheCurrencyTheDiscountAndFoundPerks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        int index;
        const char* discountId;  // null: no discount record
        float discount;
        bool found;
        // The amount taken off is rounded up before it is subtracted: half of 5 is 2.5, which
        // takes 3 and leaves 2, and 0.251 of 120 is 30.12, which takes 31 and leaves 89. A
        // discount of 3 is cut to 1, giving 0, and the floor then lifts the price to 1. Only the
        // found perk costs 0.
        float price, original;
        // 0 stands for coins and 1 for gold. The value tells nothing about whether the perk is
        // sold: the one without a price reads 1 and the missing one reads 0, both with a price of
        // -1.
        int currency;
        bool purchasable;
    } rows[] = {
        {"coins, no discount", 0, nullptr, 0, false, 120, 120, 0, true},
        {"a quarter off 120 takes exactly 30", 0, "stamina_3", 0.25f, false, 90, 120, 0, true},
        {"0.251 off 120 takes the ceiling of 30.12", 0, "stamina_3", 0.251f, false, 89, 120, 0, true},
        {"gold only", 1, nullptr, 0, false, 5, 5, 1, true},
        {"found", 0, nullptr, 0, true, 0, 0, 0, true},
        {"an empty id discounts every stamina perk", 1, "", 0.5f, false, 2, 5, 1, true},
        {"a discount above 1 counts as 1, and the floor is 1", 0, "", 3.0f, false, 1, 120, 0, true},
        {"a NaN discount counts as 0", 0, "", nan, false, 120, 120, 0, true},
        {"sold in neither currency", 2, nullptr, 0, false, -1, -1, 1, false},
        {"no such perk", 7, nullptr, 0, false, -1, -1, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StaminaShop shop;
        // The test is for a null pointer and not for an empty string, since the empty id is itself
        // a case that must add a record.
        if (row.discountId) shop.Discount(row.discountId, row.discount);
        qs::FrontendStaminaPerk* perk = shop.Perk(row.index);
        // This needs the type that Perk() has just bound. The perk is not bound again afterwards,
        // so the price of 0 shows that Price() looks at the profile when it is asked.
        if (row.found) shop.s.profile().AcceptFoundConsumable(perk->perkType.get());
        EXPECT_FLOAT_EQ(perk->Price(), row.price);
        EXPECT_FLOAT_EQ(perk->OriginalPrice(), row.original);
        EXPECT_EQ(perk->TypeOfCurrency(), row.currency);
        EXPECT_EQ(perk->IsPurchasable(), row.purchasable);
    }
}

// Half off a price of 0 still gives 0, and the floor for discounted prices raises it to 1. The row
// joins the group behind the three perks of the fixture, hence index 3.
TEST(FrontendStaminaPerk, CoinsZeroWithHalfOffIsLiftedToOne) {
    StaminaShop shop;
    ConsumableRow free = PerkShop::Row(ConsumedEffect::Stamina, "stamina_free", 0, -1, {});
    shop.s.cat().AddConsumable(free);
    shop.Discount("", 0.5f);
    EXPECT_FLOAT_EQ(shop.Perk(3)->Price(), 1);
}

// The name is built from the group's icon name, which just the first row sets, while the
// description and the sprite are built from the perk's own id.
TEST(FrontendStaminaPerk, TextsComeFromTheGroupAndThePerk) {
    StaminaShop shop;
    qs::FrontendStaminaPerk* perk = shop.Perk(0);
    EXPECT_EQ(perk->Name(), "icon_grp_staminaName");
    EXPECT_EQ(perk->Description(), "stamina_3Description");
    EXPECT_EQ(perk->Sprite(), "icon_stamina_3");
    EXPECT_EQ(perk->purchaseButton->item.get(), perk) << "SetItemIndex hands the perk to its button";
    // The count includes the perk that has no price.
    EXPECT_EQ(qs::FrontendBoostGUIInfo::staminaPerksCount(), 3);

    // An index of -1 must give empty texts and a star price of -1 without touching a type.
    qs::FrontendStaminaPerk* none = shop.Perk(-1);
    EXPECT_EQ(none->Name(), "");
    EXPECT_EQ(none->Description(), "");
    EXPECT_FLOAT_EQ(none->StarPrice(), -1);
    EXPECT_FALSE(none->StarLocked());
}

TEST(FrontendStaminaPerk, IsNotPurchasableAtFullStaminaForAnotherGroupOrWithoutASixthGroup) {
    {
        StaminaShop shop;
        qs::FrontendStaminaPerk* perk = shop.Perk(0);
        EXPECT_TRUE(perk->IsPurchasable());
        // The perk is neither bound again nor stepped, so the changed answer comes from reading
        // the store at the time of the call.
        shop.SetStamina(10, 10);
        EXPECT_FALSE(perk->IsPurchasable()) << "full stamina";
    }
    {
        // Prices and stamina are the same as in the first block, which leaves the kind of the
        // group as the only reason to refuse.
        StaminaShop shop(ConsumedEffect::Multipler_XP);
        EXPECT_FALSE(shop.Perk(0)->IsPurchasable()) << "group 5 is not the stamina group";
    }
    {
        StaminaShop shop(ConsumedEffect::Stamina, false);
        qs::FrontendStaminaPerk* perk = shop.Perk(0);
        EXPECT_FALSE(perk->IsPurchasable()) << "five groups only";
        EXPECT_FLOAT_EQ(perk->Price(), -1);
        EXPECT_EQ(qs::FrontendBoostGUIInfo::staminaPerksCount(), 0);
    }
}

// The purchase runs from the button through the profile to the stamina store and is announced as
// an event. The listener is registered before the press so that it cannot miss it.
TEST(FrontendStaminaPerk, TheGenericButtonChargesItAndTheStaminaRises) {
    StaminaShop shop;
    shop.Wallet(0, 20);
    std::vector<qs::GameplayEvent::PurchasedThing> bought;
    qs::EventDistributor::Instance()->RegisterDelegate([&](qs::GameplayEventPtr e) {
        if (e->type == qs::GameplayEvent::Type::Purchase)
            if (auto* thing = std::any_cast<qs::GameplayEvent::PurchasedThing>(&e->additionalInfo))
                bought.push_back(*thing);
    });
    qs::FrontendStaminaPerk* perk = shop.Perk(1);  // six stamina for 5 gold
    // With 2 of 10 there is room for the whole perk: 2 + 6 gives 8, and the 20 gold falls by 5 to
    // 15.
    shop.SetStamina(2, 10);
    perk->purchaseButton->Trigger();
    shop.s.sim().steps(2);
    EXPECT_EQ(shop.stamina->CurrentStamina(), 8);
    EXPECT_EQ(shop.s.profile().currentGold, 15);
    EXPECT_EQ(bought, std::vector{qs::GameplayEvent::PurchasedThing::Supplies});

    // Full now: the button leaves the perk alone.
    shop.SetStamina(10, 10);
    perk->purchaseButton->Trigger();
    EXPECT_EQ(shop.s.profile().currentGold, 15);
}

// The ten-stamina refill at the map economy's price.
struct TenStamina : StaminaShop {
    TenStamina() {
        // The flag says whether the price is in coins, so this is 9 gold. It has to be set before
        // the step at the end of the constructor, since the label builds its text once, at its
        // start.
        map->GetTenStaminaPrice()->Set(9, false);
        eng::Object* o = s.sim().world().create_object("Button_TenStamina");
        machine = o->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        machine->add_state("Bought");
        machine->add_state("Refused");
        // Global transitions fire from whichever state the machine is in, so the name of the
        // current state tells a test which event the button sent.
        machine->add_global(qs::FrontendTenStaminaBuyButton::SucceededEvent, "Bought");
        machine->add_global(qs::FrontendTenStaminaBuyButton::FailedEvent, "Refused");
        button = o->add<qs::FrontendTenStaminaBuyButton>();
        button->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        label = s.sim().world().create_object("Label_Price")->add<eng::ui::Label>();
        label->object().add<qs::FrontendTenStaminaPriceLabel>();
        s.sim().step();
    }
    eng::fsm::Fsm* machine = nullptr;
    qs::FrontendTenStaminaBuyButton* button = nullptr;
    eng::ui::Label* label = nullptr;
};

// The price does not shrink with the amount missing: at 7 of 10 only three stamina are gained, yet
// the full 9 gold goes and 20 becomes 11. A full store is refused before the wallet is looked at,
// so no panel opens, while 8 gold against a price of 9 opens the gold panel.
TEST(FrontendTenStaminaBuyButton, RefillsAPartialStoreAndRefusesAFullOneOrAShortWallet) {
    const struct {
        const char* name;
        int stamina, gold;
        int staminaAfter, goldAfter;
        const char* state;
        bool goldPanel;
    } rows[] = {
        {"7 of 10 rises to 10", 7, 20, 10, 11, "Bought", false},
        {"full: refused before the charge", 10, 20, 10, 20, "Refused", false},
        {"too little gold", 7, 8, 7, 8, "Refused", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TenStamina shop;
        shop.Wallet(0, row.gold);
        shop.SetStamina(row.stamina, 10);
        shop.button->OnClick();
        shop.s.sim().steps(2);
        EXPECT_EQ(shop.stamina->CurrentStamina(), row.staminaAfter);
        EXPECT_EQ(shop.s.profile().currentGold, row.goldAfter);
        EXPECT_EQ(shop.machine->current_state(), row.state);
        EXPECT_EQ(shop.goldPanel->current_state() == "Shown", row.goldPanel);
        // The price is in gold, so the coin panel has to stay closed in all three cases.
        EXPECT_NE(shop.coinPanel->current_state(), "Shown");
    }
}

// The sign in front gives the currency, ^ for gold and { for coins, each with its own number
// colour, and thousands are grouped, so 1200 reads 1,200. The second label is created after the
// price has changed and therefore shows the new one.
TEST(FrontendTenStaminaPriceLabel, ShowsThePriceInItsCurrencyOnceAtStart) {
    TenStamina shop;
    EXPECT_EQ(shop.label->text(), "[FFFFFF]^[-][FBC321]9[-]");
    shop.map->GetTenStaminaPrice()->Set(1200, true);
    shop.s.sim().step();
    EXPECT_EQ(shop.label->text(), "[FFFFFF]^[-][FBC321]9[-]") << "built once";
    auto* coins = shop.s.sim().world().create_object("Coins")->add<eng::ui::Label>();
    coins->object().add<qs::FrontendTenStaminaPriceLabel>();
    shop.s.sim().step();
    EXPECT_EQ(coins->text(), "[FFFFFF]{[-][D8D4D5]1,200[-]");
}

// Days appear only from 86,400 seconds on: 93,784 is one day, 2 hours, 3 minutes and 4 seconds,
// written 1.02:03:04. A negative span carries a single minus sign in front of the whole text.
TEST(FrontendHealthTimeRemainingValue, SpansReadHoursMinutesSecondsWithDaysInFront) {
    const struct {
        long long seconds;
        const char* text;
    } rows[] = {
        {0, "00:00:00"},       {62, "00:01:02"},      {86399, "23:59:59"},
        {86400, "1.00:00:00"}, {93784, "1.02:03:04"}, {-62, "-00:01:02"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(qs::FormatTimeSpan(row.seconds), row.text);
    }
}

TEST(FrontendHealthTimeRemainingValue, TheLabelShowsTheWaitForHealth) {
    PerkShop shop;
    qs::PlayerSaveData* saved = qs::SaveData::GetPlayerSaveData();
    ASSERT_NE(saved, nullptr);
    // The last regeneration time is set to the simulation's default start time before the
    // regeneration object is fetched, so there is no earlier gap to be credited as health.
    shop.s.sim().prefs().set_string(qs::PlayerHealthRegen::LastRegenTimeKey, qs::SaveText::Date(eng::SimOptions{}.utc));
    qs::PlayerHealthRegen* regen = qs::PlayerHealthRegen::Instance();
    ASSERT_NE(regen, nullptr);
    saved->MaxHealth = 1000;
    saved->SetCurrentHealth(1000);
    auto* label = shop.s.sim().world().create_object("Label_Health")->add<eng::ui::Label>();
    label->object().add<qs::FrontendHealthTimeRemainingValue>();
    shop.s.sim().step();
    EXPECT_EQ(label->text(), "00:00:00");

    // 125 short of a quarter of 1,000 at 2 a second.
    regen->RegenHealthPerSecond = 2;
    regen->MinimumHealthRatio = 0.25f;
    saved->SetCurrentHealth(125);
    shop.s.sim().step();
    // The threshold is 0.25 * 1,000 = 250, and 250 - 125 leaves 125 to regain. At 2 a second that
    // takes 62.5 seconds, shown in whole seconds as 1 minute and 2. The same label read zero
    // before, so its text follows the health from step to step.
    EXPECT_EQ(label->text(), "00:01:02");
}

}  // namespace

// The dojo page's hero bar and the one-shot perks' purchase dialogue opener.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/texts.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "shops/frontend_hero_bar.hpp"
#include "shops/frontend_one_shot_consumable_populator.hpp"
#include "shops/frontend_one_shot_purchase_button.hpp"
#include "shops/frontend_price_display.hpp"
#include "shops/frontend_purchase_dialogue.hpp"
#include "tests/shops/perk_shop_fixture.hpp"

namespace {

using perk_shop_test::PerkShop;
using qs::catalogue::ConsumedEffect;

// A hero bar wired by hand to its two sprites and its label, in a simulation of its own. Building
// a new one per case keeps fills and texts from carrying over.
struct HeroBar {
    HeroBar() {
        eng::World& w = s.sim().world();
        eng::Object* root = w.create_object("Bar_Attack");
        current = w.create_object("Sprite_Current", root)->add<eng::ui::Sprite>();
        modified = w.create_object("Sprite_Modified", root)->add<eng::ui::Sprite>();
        label = w.create_object("Label_Progress", root)->add<eng::ui::Label>();
        bar = root->add<qs::FrontendUniversalHeroBar>();
        bar->currentFillBar = eng::Ref<eng::ui::Sprite>(current);
        bar->modifiedFillBar = eng::Ref<eng::ui::Sprite>(modified);
        bar->progressLabel = eng::Ref<eng::ui::Label>(label);
        s.sim().step();
    }
    // Sets the inputs directly and draws, bypassing RefreshDisplay, which would overwrite them
    // with the profile's values. The display value feeds the label alone and has no part in the
    // fills.
    void Draw(float now, float next, float max, float display = 0) {
        bar->dojoMultiplier = now;
        bar->nextDojoMultiplier = next;
        bar->max = max;
        bar->fullDojoMultiplier = display;
        bar->DrawBars();
    }
    // Owns the world in which the objects below live, so those pointers are valid for as long as
    // this helper exists.
    equip_test::EquipSim s;
    qs::FrontendUniversalHeroBar* bar = nullptr;
    eng::ui::Sprite* current = nullptr;
    eng::ui::Sprite* modified = nullptr;
    eng::ui::Label* label = nullptr;
};

TEST(FrontendUniversalHeroBar, FillsAreFractionsOfTheMaximumAndTheNextStepNeverFallsShort) {
    const struct {
        const char* name;
        float now, next, max;
        float currentFill, modifiedFill;
        const char* nextText;
        bool showNext;
    } rows[] = {
        {"a step ahead", 1.5f, 3.2f, 4, 0.375f, 0.8f, "+ 1", true},
        {"next below current", 2, 1, 4, 0.5f, 0.5f, "+ -1", false},
        {"a maximum of 0", 1.5f, 3.2f, 0, 0, 0, "+ 1", true},
        {"a negative maximum", 1.5f, 3.2f, -2, 0, 0, "+ 1", true},
    };
    // In the first row 1.5 / 4 fills 0.375 and 3.2 / 4 fills 0.8, and the difference of 1.7 is cut
    // to "+ 1". In the second, 1 / 4 would be 0.25, but the modified bar is held at the current
    // 0.5. A maximum of zero or less gives empty bars instead of a division.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HeroBar h;
        h.Draw(row.now, row.next, row.max, 37.9f);
        EXPECT_FLOAT_EQ(h.current->fill_amount(), row.currentFill);
        EXPECT_FLOAT_EQ(h.modified->fill_amount(), row.modifiedFill);
        EXPECT_EQ(h.bar->NextDojoValueString(), row.nextText);
        EXPECT_EQ(h.bar->ShouldDisplayNextDojoValue(), row.showNext);
        // 37.9 is cut down to 37, not rounded, both in the label and in FormatProgress.
        EXPECT_EQ(h.label->text(), "37");
        EXPECT_EQ(h.bar->FormatProgress(), "37");
    }
}

TEST(FrontendUniversalHeroBar, BarPositionsAndTheEmptyTest) {
    HeroBar h;
    // The scale acts as the width at full fill, so positions are fill times 200.
    h.current->object().set_local_scale({200, 1, 1});
    h.modified->object().set_local_scale({200, 1, 1});
    h.label->object().set_local_scale({30, 1, 1});
    h.Draw(2, 3, 4);
    // The current fill of 2 / 4 ends at 100 and has its centre at 50. The modified fill of 3 / 4
    // ends at 150, and its centre is taken over the part that sticks out, from 100 to 150, hence
    // 125.
    EXPECT_FLOAT_EQ(h.bar->RightOfCurrentBarPosition(), 100);
    EXPECT_FLOAT_EQ(h.bar->CentreOfCurrentBarPosition(), 50);
    EXPECT_FLOAT_EQ(h.bar->CentreOfModifiedBarPosition(), 125);
    EXPECT_FALSE(h.bar->CurrentBarIsEmpty());
    h.Draw(1, 3, 4);
    // The bar is 50 wide here, more than the 40 the label needs, so it is the multiplier of 1 and
    // not the width that makes it count as empty.
    EXPECT_TRUE(h.bar->CurrentBarIsEmpty()) << "a multiplier of exactly 1";
    h.Draw(0.6f, 3, 4);  // 30 wide, under the label's 30 + 10
    EXPECT_TRUE(h.bar->CurrentBarIsEmpty());
}

TEST(FrontendUniversalHeroBar, RefreshReadsTheProfileAndSurvivesALevelWithoutParts) {
    HeroBar h;
    h.bar->RefreshDisplay();
    const qs::CustomisationPlayer& p = h.s.profile();
    // The expected values are read from the same profile instead of being written out, so the test
    // holds whatever a new profile starts with.
    EXPECT_FLOAT_EQ(h.bar->dojoMultiplier, p.GetDojoSkillsDisplayAttackMultiplier());
    EXPECT_FLOAT_EQ(h.bar->nextDojoMultiplier, p.GetDojoSkillsNextAttackMultiplier());
    EXPECT_EQ(h.label->text(), std::to_string(p.GetDojoSkillsAttackDisplayValue()));
    // The catalogue holds no dojo levels, so the level has no highest multiplier.
    ASSERT_LE(h.bar->max, 0);
    EXPECT_FLOAT_EQ(h.current->fill_amount(), 0);
    EXPECT_FLOAT_EQ(h.modified->fill_amount(), 0);
}

// A purchase dialogue with a price display, and with a one-shot button unless asked not to.
struct Dialogue : PerkShop {
    // Each perk is sold in one currency, with -1 standing for the other: TARGETS costs 100 coins
    // and ATTACK 7 gold. Both have to be added before Ready(). Without a button the member stays
    // null, which the test uses to tell the cases apart.
    explicit Dialogue(bool withButton) {
        auto targets = Row(ConsumedEffect::Modifier_Target_Count, "TARGETS", 100, -1, {"OneShot"});
        targets.lifetimeFloors = 1;
        Add(targets);
        auto attack = Row(ConsumedEffect::Multipler_Attack, "ATTACK", -1, 7, {"OneShot"});
        attack.lifetimeFloors = 1;
        Add(attack);
        Ready();
        eng::World& w = s.sim().world();
        dialogue = w.create_object("Dialogue");
        dialogue->add<eng::ui::Panel>();
        w.create_object("Label_PRICE", dialogue)->add<eng::ui::Label>();
        if (withButton) button = w.create_object("Button_Buy", dialogue)->add<qs::FrontendOneShotPurchaseButton>();
        display = dialogue->add<qs::FrontendPriceDisplay>();
        // The dialogue starts closed, so finding it active later proves that the opener opened it.
        dialogue->set_active(false);
        opener = w.create_object("Opener")->add<qs::FrontendEnablePurchaseDialogue>();
        opener->purchaseDialogue = eng::Ref<eng::ui::Panel>(dialogue->get<eng::ui::Panel>());
        s.sim().step();
    }
    // The method and index must be set before the click, which hands them on. The two steps give
    // the newly opened dialogue time to work out its text.
    void Open(qs::PaymentMethod method, int itemIndex) {
        opener->paymentMethod = method;
        opener->itemIndex = itemIndex;
        opener->OnClick();
        s.sim().steps(2);
    }
    eng::Object* dialogue = nullptr;
    qs::FrontendOneShotPurchaseButton* button = nullptr;
    qs::FrontendPriceDisplay* display = nullptr;
    qs::FrontendEnablePurchaseDialogue* opener = nullptr;
};

TEST(FrontendEnablePurchaseDialogue, OpensTheDialogueWithTheOneShotPerksPrice) {
    const struct {
        const char* name;
        bool withButton;
        qs::PaymentMethod method;
        int itemIndex;
        std::string text;
        bool coins;
    } rows[] = {
        {"coins", true, qs::PaymentMethod::Coins, 1, std::string(qs::FrontendUtils::CashPrefix) + "100[-]", true},
        {"gold", true, qs::PaymentMethod::Gold, 2, std::string(qs::FrontendUtils::GoldPrefix) + "7[-]", false},
        {"no button", false, qs::PaymentMethod::Coins, 1, "", true},
    };
    // Index 1 is priced as TARGETS and index 2 as ATTACK, the order in which the constructor adds
    // them. The row without a button leaves its text empty because the check below does not use
    // it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Dialogue d(row.withButton);
        d.Open(row.method, row.itemIndex);
        EXPECT_TRUE(d.dialogue->active_self());
        // Without a button the price is 0, which the display shows as free.
        EXPECT_EQ(d.display->wantedText, row.withButton ? row.text : qs::catalogue::LocalisedText("Free"));
        if (d.button) {
            // The opener passes the index and the currency on to the button, so that buying
            // applies to the item whose price is shown.
            EXPECT_EQ(d.button->itemIndex, row.itemIndex);
            EXPECT_EQ(d.button->isCoins, row.coins);
        }
    }
}

}  // namespace

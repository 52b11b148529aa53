// The shipped main menu's stamina page (its perks and the ten-stamina refill), the character
// screen's buffs view, the dojo page's hero bars and the one-shot slots' purchase dialogues.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "combat/player_health_regen.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_buffs_view.hpp"
#include "shops/frontend_hero_bar.hpp"
#include "shops/frontend_purchase_dialogue.hpp"
#include "shops/frontend_stamina_perk.hpp"

namespace {

// Runs the real main menu from the content directory without the small shops that the unit tests
// build, so it checks how scenes, machines and components are wired together. The profile and
// stamina pointers are borrowed from the running game and are valid only after the scene has
// loaded and stepped.
struct ShippedMenu {
    // The comma expression registers the game's types before the simulation is constructed, so
    // they are known when the content is loaded.
    ShippedMenu() : sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})) {
        sim.start();
        EXPECT_TRUE(sim.load_scene_now("MainMenu"));
        sim.steps(3);
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        stamina = qs::StaminaBridge::Instance();
    }
    // The button is found by its object name and gets the same message as a real press, followed
    // by 20 steps for the machines to react. A failed assertion here leaves only this helper, so
    // the calling test carries on.
    void Click(const char* name) {
        eng::Object* button = sim.world().find(name);
        ASSERT_NE(button, nullptr) << name;
        sim.world().send_message(button, "OnClick");
        sim.steps(20);
    }
    void SetStamina(int current, int max) {
        auto& saved = *stamina->GetCurrentModeStaminaContainer().staminaSaveData;
        saved.MaxStamina = max;
        saved.SetCurrentStaminaLeft(current);
    }
    eng::Sim sim;
    qs::CustomisationPlayer* profile = nullptr;
    qs::StaminaBridge* stamina = nullptr;
};

// The order of the steps matters: the store starts at 7 of 10 so that the perks are on sale when
// the page opens, and the refill then fills it, which takes them off sale. Gold goes from 30 to 21
// on the first press and stays there on the second.
TEST(ShippedStamina, ThePageSellsItsPerksAndRefillsTenStaminaUnlessFull) {
    ShippedMenu m;
    ASSERT_TRUE(m.profile && m.stamina);
    m.profile->currentGold = 30;
    m.SetStamina(7, 10);
    m.Click("Button_JumpToStamina");
    eng::Object* panel = m.sim.world().find("Panel_Stamina");
    ASSERT_NE(panel, nullptr) << "the jump button opened the page";

    ASSERT_GE(qs::FrontendBoostGUIInfo::staminaPerksCount(), 2);
    for (const char* name : {"Perk_Stamina1", "Perk_Stamina2"}) {
        SCOPED_TRACE(name);
        auto* perk = panel->find_child(name)->get<qs::FrontendStaminaPerk>();
        ASSERT_NE(perk->perkType, nullptr) << "bound to a perk of the stamina group";
        EXPECT_EQ(perk->Name(), "icon_grp_staminaName");
        EXPECT_TRUE(perk->IsPurchasable());
        EXPECT_TRUE(panel->find_child(std::string(name) + "/Button_Buy")->active_self());
    }

    eng::Object* ten = panel->find_child("Button_TenStamina");
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->find_child("Label_Price")->get<eng::ui::Label>()->text(), "[FFFFFF]^[-][FBC321]9[-]");
    m.Click("Button_TenStamina");
    EXPECT_EQ(m.stamina->CurrentStamina(), 10);
    EXPECT_EQ(m.profile->currentGold, 21);

    // Full now: refused before the charge, and the perks are off sale.
    m.Click("Button_TenStamina");
    EXPECT_EQ(m.stamina->CurrentStamina(), 10);
    EXPECT_EQ(m.profile->currentGold, 21);
    EXPECT_FALSE(panel->find_child("Perk_Stamina1/Button_Buy")->active_self());
    const qs::PlayerHealthRegen* regen = qs::PlayerHealthRegen::Instance();
    ASSERT_NE(regen, nullptr);
    // The expected text is computed from the regeneration object and not written out, so the check
    // does not depend on the health with which the menu starts.
    EXPECT_EQ(panel->find_child("Label_HealthTime")->get<eng::ui::Label>()->text(),
              qs::FormatTimeSpan(regen->GetTimeToEnoughHealthToPlay().count()));
}

TEST(ShippedStamina, TheOtherScreensCarryTheBuffsViewHeroBarsAndDialogues) {
    ShippedMenu m;
    eng::Object* buffs = m.sim.world().find("BuffsView");
    ASSERT_NE(buffs, nullptr);
    auto* view = buffs->get<qs::FrontendBuffsView>();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < qs::FrontendBuffsView::NumSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(view->buffSlots[size_t(i)].get(), nullptr);
    }

    m.Click("Button_JumpToDojo");
    for (const char* name : {"HeroBar_Attack", "HeroBar_Defense"}) {
        SCOPED_TRACE(name);
        eng::Object* o = m.sim.world().find(name);
        ASSERT_NE(o, nullptr);
        auto* bar = o->get<qs::FrontendUniversalHeroBar>();
        ASSERT_TRUE(bar && bar->currentFillBar && bar->modifiedFillBar && bar->progressLabel);
        // The bar with the modifiers must reach at least as far as the plain one, or the bonus
        // would be hidden.
        EXPECT_GE(bar->modifiedFillBar->fill_amount(), bar->currentFillBar->fill_amount());
        // A purchase's event has the page's bars read the profile again.
        const float drawn = bar->dojoMultiplier;
        // The drawn value is spoilt on purpose. Only a fresh read of the profile can bring it
        // back, so the test fails if the event is ignored.
        bar->dojoMultiplier = drawn + 50;
        m.sim.world().find("HeroBars")->get<eng::fsm::Fsm>()->send_event("DojoPurchaseMade");
        m.sim.steps(2);
        EXPECT_FLOAT_EQ(bar->dojoMultiplier, drawn);
    }

    eng::Object* opener = m.sim.world().find("OneShotPerks");
    ASSERT_NE(opener, nullptr);
    // Panel names and item indexes both count from 1, and each dialogue has to open for its own
    // panel's number.
    for (int n = 1; n <= 5; ++n) {
        eng::Object* slot = opener->find_child("Panel_OneShotPerks/Panel_PERK_" + std::to_string(n));
        ASSERT_NE(slot, nullptr);
        auto* open = slot->find_child("Button_Info")->get<qs::FrontendEnablePurchaseDialogue>();
        ASSERT_TRUE(open && open->purchaseDialogue);
        EXPECT_EQ(open->itemIndex, n);
    }
}

}  // namespace

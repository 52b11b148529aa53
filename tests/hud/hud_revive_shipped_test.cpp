// The shipped revive offer and menu bar: the offer shows the first revive's price, a Yes short
// of gold opens the gold-failure panel and hides the offer, closing that panel brings the offer
// back counting on, and No hands the failure to the offer's machine.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "combat/player_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_prefab_spawner.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_updates.hpp"
#include "profile/customisation_player.hpp"

namespace {

// Plays one offer through in the real content: opening, a Yes without the gold, the return from
// the gold-failure panel, and a No. The countdown labels 8, 8 and 7 show that the time spent
// hidden is not counted.
TEST(ShippedReviveOffer, GoldFailureHoldsTheOfferAndItsCloseBringsItBack) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(3 * 64);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // The first revive costs 5. A profile that could pay would be revived by the Yes below and
    // never reach the gold-failure panel.
    ASSERT_LT(profile->GetCurrentGold(), 5) << "a fresh profile cannot pay";

    eng::World& w = sim.world();
    eng::Object* player = w.create_object("Player");
    player->set_tag("Player");
    // With no player a Yes is rejected outright, so one is needed for the press to fail for lack
    // of gold.
    player->add<qs::PlayerController>();
    // The root is built by hand but carries the name of an instantiated HUD, which the revive
    // buttons need. The bar and the panel are then hung beneath it.
    eng::Object* root = w.create_object("UI Root(Clone)");
    root->add<qs::HUDUpdates>();
    root->add<qs::HUDPrefabSpawner>();
    eng::Object* bar = eng::instantiate(w, *sim.content()->find_template("hud/MenuBar"), root);
    eng::Object* panel = eng::instantiate(w, *sim.content()->find_template("hud/RevivePanel"), root);
    ASSERT_TRUE(bar && panel);
    // Drops the suffix that instantiate adds, so the panel has its plain name under the root.
    panel->set_name("RevivePanel");
    ASSERT_FALSE(panel->active_self()) << "authored inactive";
    sim.step();

    panel->set_active(true);
    panel->get<qs::HUDRevivePanel>()->ResetTimer();
    // Two seconds plus one step for the label to catch up, hence 10 - 2 = 8 below.
    sim.steps(2 * 64 + 1);
    auto text = [&](const char* path) { return panel->find_child(path)->get<eng::ui::Label>()->visible_text(); };
    EXPECT_TRUE(panel->find_child("Window")->active_self());
    EXPECT_EQ(text("Window/Label_Price"), "^5");
    EXPECT_EQ(text("Window/Label_Gold"), "^" + std::to_string(profile->GetCurrentGold()));
    EXPECT_EQ(text("Window/Label_Time"), "8");

    eng::Object* goldWindow = bar->find_child("GoldFailurePanel/Window");
    w.send_message(panel->find_child("Button_ReviveYes"), "OnClick");
    sim.step();
    EXPECT_TRUE(goldWindow->active_self());
    EXPECT_FALSE(panel->active_self());

    // Three seconds pass behind the gold-failure panel. Had they counted, the label would come
    // back as 5 instead of 8.
    sim.steps(3 * 64);
    // Closes the panel through its machine rather than through a button. The offer must become
    // active again as a result, with no call from the test.
    bar->find_child("GoldFailurePanel")->get<eng::fsm::Fsm>()->send_event("Close");
    sim.step();
    EXPECT_FALSE(goldWindow->active_self());
    ASSERT_TRUE(panel->active_self());
    EXPECT_TRUE(panel->find_child("Window")->active_self());
    EXPECT_EQ(text("Window/Label_Time"), "8") << "counts on from where it stood";
    sim.steps(64);
    sim.step();
    EXPECT_EQ(text("Window/Label_Time"), "7");

    w.send_message(panel->find_child("Button_ReviveNo"), "OnClick");
    sim.step();
    // The refusal has to move the panel's own machine into its Failed state, which also takes the
    // window away.
    EXPECT_EQ(panel->get<eng::fsm::Fsm>()->current_state(), "Failed");
    EXPECT_FALSE(panel->find_child("Window")->active_self());
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

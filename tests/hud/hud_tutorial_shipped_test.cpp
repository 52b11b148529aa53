// The shipped tutorial floor's prompts: the HUD on Lighthouse_Floor2 (0, 0, 1) carries
// "HUD_Tutorial" with an arrow and a text for every direction, the two tap hints, the gun and
// pickup hints, both hint effects and the chime, all hidden until the tutorial manager asks for one.
#include <gtest/gtest.h>

#include <string>

#include "engine/testkit/sim.hpp"
#include "goals/tutorial_manager.hpp"
#include "hud/hud_tutorial_visibility.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

TEST(ShippedTutorialHud, TheTutorialFloorCarriesEightArrowsAndTwoTapHintsThatTheManagerShows) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 1, "Lighthouse_Floor2"));
    sim.step();

    eng::Object* root = sim.world().find("UI Root(Clone)/HUD_Tutorial");
    ASSERT_NE(root, nullptr);
    auto* hud = root->get<qs::HUDTutorialVisibility>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->started());
    const char* const directions[] = {"Right", "Down", "Up", "UpRight", "DownRight", "Left", "UpLeft", "DownLeft"};
    ASSERT_EQ(hud->tutorialLabels.size(), 8u);
    ASSERT_EQ(hud->tutorialText.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(directions[i]);
        ASSERT_TRUE(hud->tutorialLabels[i]);
        ASSERT_TRUE(hud->tutorialText[i]);
        EXPECT_EQ(hud->tutorialLabels[i]->name(), std::string("Arrow_") + directions[i]);
        EXPECT_FALSE(hud->tutorialLabels[i]->active_in_hierarchy());
        EXPECT_FALSE(hud->tutorialText[i]->active_in_hierarchy());
    }
    ASSERT_EQ(hud->tapText.size(), 2u);
    ASSERT_TRUE(hud->tapText[0] && hud->tapText[1]);
    EXPECT_EQ(hud->tapText[0]->name(), "TapHint_Right");
    EXPECT_EQ(hud->tapText[1]->name(), "TapHint_Left");
    ASSERT_TRUE(hud->gunLabel && hud->pickupLabel);
    EXPECT_EQ(hud->gunLabel->name(), "GunHint");
    EXPECT_EQ(hud->pickupLabel->name(), "PickupHint");
    EXPECT_TRUE(hud->tapFxPrefab && hud->slowTapFxPrefab && hud->TutorialAudio);

    // The floor's manager reaches it: the barricade prompt shows the right-hand hint with its
    // effect, and the end of the step hides both.
    qs::TutorialManager* manager = qs::TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->OnTutorialBarricade.raise();
    EXPECT_TRUE(sim.world().find("UI Root(Clone)/HUD_Tutorial/TapHint_Right"));
    ASSERT_TRUE(hud->tapFx);
    EXPECT_EQ(hud->tapFx->name(), "TutorialTapHint(Clone)");
    EXPECT_EQ(hud->tapFx->parent(), root);
    manager->OnTutorialFinish.raise();
    EXPECT_FALSE(hud->tapText[0]->active_in_hierarchy());
    EXPECT_FALSE(hud->tapFx);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

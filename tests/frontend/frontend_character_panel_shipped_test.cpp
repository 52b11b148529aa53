// The shipped character panel's stamina parts: Continue with enough stamina spends the bar's
// pip and goes on; short of stamina past the opening it opens the stamina failure panel alone.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_stamina.hpp"
#include "levels/level_manager.hpp"
#include "profile/stamina_bridge.hpp"

namespace {

TEST(ShippedCharacterPanel, ContinueSpendsAPipOrOpensTheStaminaFailurePanel) {
    for (const bool shortOfStamina : {false, true}) {
        SCOPED_TRACE(shortOfStamina ? "short of stamina" : "enough stamina");
        register_game_types();
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        ASSERT_TRUE(sim.load_scene_now("MainMenu"));
        const eng::Template* source = sim.content()->find_template("frontend/CharacterPanel");
        ASSERT_NE(source, nullptr);
        eng::Object* panel = eng::instantiate(sim.world(), *source);
        qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
        ASSERT_NE(stamina, nullptr);
        qs::LevelManager::Instance()->SetCurrentGameMode(qs::Mode::Arcade);  // short stamina fails at once
        stamina->GetStaminaContainerByMode(qs::Mode::Story)
            .staminaSaveData->SetCurrentStaminaLeft(shortOfStamina ? 0 : 5);
        sim.step();

        eng::Object* bar = panel->find_child("StaminaBar");
        eng::Object* fail = panel->find_child("Panel_StaminaFail");
        ASSERT_TRUE(bar && fail);
        auto* loss = bar->get<qs::FrontendStaminaLoss>();
        auto* checker = bar->get<qs::FrontendStaminaChecker>();
        ASSERT_TRUE(loss && checker);
        ASSERT_EQ(loss->staminaLossParticles.size(), 5u);
        EXPECT_FLOAT_EQ(loss->moddedCurrentNumber, shortOfStamina ? 0 : 5);

        sim.world().send_message(panel->find_child("Button_Continue"), "OnClick");
        sim.steps(14);  // past the failure panel's 0.2 s
        EXPECT_EQ(fail->active_self(), shortOfStamina);
        EXPECT_EQ(loss->staminaLossParticles[4].get()->is_playing(), !shortOfStamina);
        EXPECT_FLOAT_EQ(loss->moddedCurrentNumber, shortOfStamina ? 0 : 4);
    }
}

}  // namespace

// The stamina button's check: short stamina fails the press once the opening twenty minutes are
// played, or at once in arcade play; the chosen list's actions run after their real-time delay.
#include "frontend/frontend_stamina_condition_action.hpp"

#include <gtest/gtest.h>

#include "levels/level_manager.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

TEST(FrontendStaminaConditionAction, ShortStaminaFailsPastTheOpeningOrInArcadePlay) {
    const struct {
        const char* name;
        bool shortOfStamina;
        bool pastOpening;
        qs::Mode mode;
        bool fails;
    } rows[] = {
        {"enough stamina", false, true, qs::Mode::Story, false},
        {"short, in the opening", true, false, qs::Mode::Story, false},
        {"short, past the opening", true, true, qs::Mode::Story, true},
        {"short, arcade", true, false, qs::Mode::Arcade, true},
        {"arcade, below the endless cost", false, false, qs::Mode::Arcade, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        profile_test::ProfileSim ps;
        eng::Sim& sim = ps.sim();
        qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
        ASSERT_NE(stamina, nullptr);
        if (row.shortOfStamina) stamina->ClearStamina();
        if (row.mode == qs::Mode::Arcade && !row.shortOfStamina) {
            // A full story count does not help: the endless run asks the endless cost of arcade.
            qs::LevelManager::Instance()->SetLastVisitedLevelData("", 0, true);
            stamina->GetStaminaContainerByMode(qs::Mode::Arcade).staminaSaveData->SetCurrentStaminaLeft(1);
        }
        qs::LevelManager::Instance()->SetCurrentGameMode(row.mode);
        sim.step();
        ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;

        eng::World& w = sim.world();
        eng::Object* success = w.create_object("Success");
        eng::Object* failure = w.create_object("Failure");
        success->set_active(false);
        failure->set_active(false);
        auto* button = w.create_object("Button")->add<qs::FrontendStaminaConditionAction>();
        button->onSuccess.resize(1);
        button->onSuccess[0].target = success->ref();
        button->onFailure.resize(1);
        button->onFailure[0].target = failure->ref();
        button->onFailure[0].delay.time = button->onSuccess[0].delay.time = 0.25f;
        button->staminaFailPanel = failure->ref();
        sim.step();

        button->set_enabled(false);
        button->OnClick();  // messages reach disabled components; it takes none
        button->set_enabled(true);
        sim.steps(32);
        EXPECT_FALSE(success->active_self() || failure->active_self());
        EXPECT_EQ(stamina->GetStaminaRegenerator().staminaFailPanel.get(), nullptr) << "handed over while disabled";

        sim.clock().set_time_scale(0);  // the delay counts real time
        button->OnClick();
        sim.steps(8);
        EXPECT_FALSE(success->active_self() || failure->active_self()) << "before the delay";
        sim.steps(16);
        EXPECT_EQ(failure->active_self(), row.fails);
        EXPECT_EQ(success->active_self(), !row.fails);
        EXPECT_EQ(stamina->GetStaminaRegenerator().staminaFailPanel.get(), failure);
    }
}

}  // namespace

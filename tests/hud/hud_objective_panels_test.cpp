// The objective panels as the objective manager drives them: firing shows the panel object and
// keeps what it was fired with, closing hides it and tells the listeners; the score screen
// without a panel object ignores a firing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/challenge.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_objective_display.hpp"

namespace {

struct ObjectivePanelsWorld : ::testing::Test {
    void SetUp() override { register_game_types(); }
    eng::Object* Panel() {
        eng::Object* o = sim.world().create_object("Panel");
        o->set_active(false);
        return o;
    }
    eng::Sim sim;
};

TEST_F(ObjectivePanelsWorld, FiringShowsThePanelAndKeepsItsArgumentsClosingHidesItAndTells) {
    const std::vector<std::shared_ptr<qs::Challenge>> list{std::make_shared<qs::Challenge>()};
    for (bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with a list" : "without a list");
        auto* intro = sim.world().create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
        auto* outro = sim.world().create_object("Outro")->add<qs::HUDObjectiveDisplay>();
        eng::Object* introPanel = Panel();
        eng::Object* outroPanel = Panel();
        intro->objectiveDisplayPanel = introPanel->ref();
        outro->objectiveDisplayPanel = outroPanel->ref();
        int introClosed = 0, outroClosed = 0;
        intro->OnPanelDeactivate.add([&] { ++introClosed; });
        outro->OnPanelDeactivate.add([&] { ++outroClosed; });
        EXPECT_FALSE(intro->IsPanelActive());
        EXPECT_FALSE(outro->IsPanelActive());

        qs::FrontendReportCard card;
        card.starCount = 2;
        intro->FirePanel(withList ? &list : nullptr, 0, 1, 2);
        outro->FirePanel(withList ? &list : nullptr, 1, 0, 2, card);
        EXPECT_TRUE(intro->IsPanelActive());
        EXPECT_TRUE(outro->IsPanelActive());
        EXPECT_EQ(intro->mySubObjectives.has_value(), withList);
        EXPECT_EQ(outro->mySubobjectives.has_value(), withList);
        if (withList) {
            EXPECT_EQ(*intro->mySubObjectives, list);
            EXPECT_EQ(*outro->mySubobjectives, list);
        }
        EXPECT_EQ(intro->firedTower, 1);
        EXPECT_EQ(intro->firedFloor, 2);
        EXPECT_EQ(outro->firedDistrict, 1);
        EXPECT_EQ(outro->eolData.starCount, 2);

        intro->DeactivatePanel();
        outro->DeactivatePanel();
        EXPECT_FALSE(introPanel->active_self());
        EXPECT_FALSE(outroPanel->active_self());
        EXPECT_EQ(introClosed, 1);
        EXPECT_EQ(outroClosed, 1);
    }
}

TEST_F(ObjectivePanelsWorld, WithoutAPanelObjectNeitherShowsAndTheScoreScreenKeepsNothing) {
    auto* intro = sim.world().create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
    auto* outro = sim.world().create_object("Outro")->add<qs::HUDObjectiveDisplay>();
    qs::FrontendReportCard card;
    card.score = 77;
    intro->FirePanel(nullptr, 0, 0, 1);
    outro->FirePanel(nullptr, 0, 0, 1, card);
    EXPECT_FALSE(intro->IsPanelActive());
    EXPECT_FALSE(outro->IsPanelActive());
    EXPECT_EQ(intro->firedFloor, 1);
    EXPECT_EQ(outro->firedFloor, -1);
    EXPECT_NE(outro->eolData.score, 77);
}

}  // namespace

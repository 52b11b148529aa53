// The shipped floors' star panels in play, from the floor's load: on the Warehouse's first floor
// the intro cinematic's end fires the real container's intro panel, which holds play frozen until
// its continue button, and after the last kill the outro panel holds the way off the floor until
// its own; the Lighthouse's two plain fights keep the blank container and leave with no click.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_health.hpp"
#include "combat/input_facade.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_star_panels.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/floor_play.hpp"
#include "tests/levels/star_panel_clicks.hpp"

namespace {

constexpr int kStarFloorsGestureEvery = 16;  // frames between gestures: a quarter second

class StarFloorsPlay : public floor_play_test::FloorPlay {
public:
    // Loads the floor and gives its player the health to stand the whole fight.
    ::testing::AssertionResult Enter(int district, int tower, int floor, const std::string& scene) {
        qs::LevelManager* level = qs::LevelManager::Instance();
        if (!level) return ::testing::AssertionFailure() << "no level manager";
        level->LoadLevel(district, tower, floor, false);
        if (!sim().step_until([&] { return sim().engine().active_scene() == scene; }, 64 * 10))
            return ::testing::AssertionFailure() << scene << " never loaded";
        if (!sim().step_until([&] { return Player() != nullptr; }, 64 * 5))
            return ::testing::AssertionFailure() << "no player";
        Player()->get<qs::CombatHealth>()->LoadHealth(1000, 1000);
        return ::testing::AssertionSuccess();
    }

    // Fights by gestures until `done` holds; false when it does not within the seconds.
    template <class Done>
    bool FightUntil(Done done, double seconds) {
        for (int frame = 0; frame < seconds * 64; ++frame) {
            if (done()) return true;
            eng::Object* enemy = frame % kStarFloorsGestureEvery == 0 ? Fighter() : nullptr;
            if (enemy)
                GestureToward(*enemy);
            else
                sim().step();
        }
        return done();
    }

    bool OffTheFloor() {
        const std::string& scene = sim().engine().active_scene();
        return scene == "LoadingMap" || scene == "MainMenu";
    }

    std::string Shown(const std::string& path) {
        eng::Object* o = sim().world().find(path, true);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label at " + path + ">";
    }
};

bool StarFloorsInputOff() {
    const qs::InputFacade* input = qs::InputFacade::Instance();
    return input && input->InputDisabled();
}

TEST(ShippedStarPanelFloors, TheWarehousesFirstFloorWaitsOnBothPanelsForTheirContinueButtons) {
    StarFloorsPlay play;
    eng::Sim& sim = play.sim();
    eng::World& world = sim.world();
    ASSERT_TRUE(play.BootToTitle());
    ASSERT_TRUE(play.Enter(0, 1, 0, "Warehouse_Floor1"));
    // The floor's objectives are shown first, with play frozen under them.
    ASSERT_TRUE(level_test::CloseIntroObjectivePanel(sim));
    auto* container = world.find_first<qs::HUDStarPanelContainer>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(&qs::HUDServiceLocator::GetStarPanelContainer(), static_cast<qs::IPanelContainer*>(container));
    EXPECT_TRUE(container->IsIntroPanelActive()) << "waiting from the container's first frame";

    // The intro cinematic's end fires the panel, on the floor's rating (1,2,1): great score 4000,
    // great time 90 s of a 200 s floor.
    ASSERT_TRUE(sim.step_until([&] { return container->introPanel->IsActive; }, 64 * 5));
    EXPECT_TRUE(sim.logged("[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for IntroCinematic"));
    sim.step();
    const std::string intro = level_test::kIntroStarPanel;
    EXPECT_EQ(play.Shown(intro + "/Label_HighScore"), "4,000");
    EXPECT_EQ(play.Shown(intro + "/Label_FastestTime"), "01:30");
    EXPECT_FLOAT_EQ(container->introPanel->FastestTimeThreshold(), 110);
    for (int second = 0; second < 3; ++second) {
        sim.steps(64);
        EXPECT_FLOAT_EQ(sim.clock().time_scale(), 0) << "after " << second + 1 << " s";
        EXPECT_TRUE(StarFloorsInputOff()) << "after " << second + 1 << " s";
    }
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim, 1));
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 1);
    EXPECT_FALSE(StarFloorsInputOff());
    EXPECT_FALSE(container->IsIntroPanelActive());

    // After the last kill the outro panel shows the report card's score, and the floor is left
    // only once its continue button is clicked.
    ASSERT_TRUE(play.FightUntil([&] { return container->IsOutroPanelActive(); }, 180));
    ASSERT_TRUE(container->outroPanel->eolData.has_value());
    const int score = container->outroPanel->eolData->score;
    EXPECT_GT(score, 0);
    sim.step();
    EXPECT_EQ(play.Shown(std::string(level_test::kOutroStarPanel) + "/Label_FinalScore"),
              qs::StarPanelScoreText(score));
    sim.steps(64 * 5);
    EXPECT_EQ(sim.engine().active_scene(), "Warehouse_Floor1");
    EXPECT_TRUE(container->IsOutroPanelActive());
    ASSERT_TRUE(level_test::ContinuePastOutroPanel(world));
    EXPECT_TRUE(sim.step_until([&] { return play.OffTheFloor(); }, 64 * 5));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(ShippedStarPanelFloors, ThePlainFightsKeepTheBlankContainerAndLeaveWithNoClick) {
    struct PlainFight {
        int district, tower, floor;
        const char* scene;
    };
    for (const PlainFight& f : {PlainFight{0, 0, 0, "Lighthouse_Floor1"}, PlainFight{0, 0, 3, "Lighthouse_Floor4"}}) {
        SCOPED_TRACE(f.scene);
        StarFloorsPlay play;
        eng::Sim& sim = play.sim();
        ASSERT_TRUE(play.BootToTitle());
        ASSERT_TRUE(play.Enter(f.district, f.tower, f.floor, f.scene));
        EXPECT_EQ(sim.world().find_first<qs::HUDStarPanelContainer>(), nullptr);
        qs::IPanelContainer& container = qs::HUDServiceLocator::GetStarPanelContainer();
        EXPECT_NE(dynamic_cast<qs::HUDBlankPanelContainer*>(&container), nullptr);
        EXPECT_FALSE(container.IsIntroPanelActive());
        EXPECT_TRUE(play.FightUntil([&] { return play.OffTheFloor(); }, 180)) << "the floor was never left";
        EXPECT_TRUE(sim.unclaimed_errors().empty());
    }
}

}  // namespace

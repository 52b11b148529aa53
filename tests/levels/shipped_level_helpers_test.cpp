// The level helpers as the shipped scenes place them: every campaign floor's pause button, the
// title screen's mode buttons, and the props of the warehouse's second floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/physics/physics.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_helpers.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_types.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

// A floor as LoadLevel takes it, with the scene name that shows it has arrived. District and floor
// are counted from 0, and the tower is its TowerIndex.
struct ShippedFloor {
    int district, tower, floor;
    std::string scene;
};

// Returns false when there is no level manager, or when the scene is not the active one within 4 *
// 64 steps, four seconds. The title has to be up already, since the manager is not created here.
bool PlayShippedFloor(eng::Sim& sim, const ShippedFloor& f) {
    qs::LevelManager* manager = qs::LevelManager::Instance();
    if (!manager) return false;
    manager->LoadLevel(f.district, f.tower, f.floor, false);
    if (!sim.step_until([&] { return sim.engine().active_scene() == f.scene; }, 4 * 64)) return false;
    sim.step();  // the scene's components start
    return true;
}

TEST(ShippedLevelHelpers, EveryCampaignFloorHasAPauseButtonInTheTopLeftCorner) {
    register_game_types();
    std::vector<ShippedFloor> floors;
    {
        // This Sim is only for reading the floor list and ends with the block, before any floor's
        // own run is made. The scene names are copied into `floors`, so nothing points back into
        // its content.
        eng::Sim reader({.content = std::string(QS_SOURCE_DIR) + "/content"});
        const auto* game = eng::Resources::load<qs::GameParameters>("GameParams");
        ASSERT_NE(game, nullptr);
        for (size_t d = 0; d < game->Districts.size(); ++d)
            for (const auto& tower : game->Districts[d]->TowerWithinDistrict) {
                // Counts on across the tower's groups: with two groups of two scenes the floors
                // are 0, 1, 2, 3, not 0, 1, 0, 1.
                int floor = 0;
                for (const qs::FloorData& group : tower->FloorData)
                    for (const std::string& scene : group.GeneratedFloorScenes)
                        floors.push_back({int(d), tower->TowerIndex, floor++, scene});
            }
    }
    ASSERT_EQ(floors.size(), 7u);

    // The screen's pixels run from the bottom-left; the button's are counted from the centre.
    const eng::Vec2 centre{640, 360};
    // Two points level with the centre and 260 pixels to either side of it: 640 + 260 = 900 and
    // 640 - 260 = 380.
    const eng::Vec2 fightTaps[] = {{900, 360}, {380, 360}};
    for (const ShippedFloor& f : floors) {
        SCOPED_TRACE(f.scene);
        // A new run for each floor, so a pause or an error left by one cannot reach the next.
        boss_floor_test::BossFloorRun run;
        ASSERT_TRUE(run.BootToTitle());
        eng::Sim* sim = &run.sim();
        ASSERT_TRUE(PlayShippedFloor(*sim, f));
        eng::Object* button = sim->world().find("UI Root(Clone)/Button_Pause");
        ASSERT_NE(button, nullptr);
        auto* pause = button->get<qs::Pause>();
        ASSERT_NE(pause, nullptr);
        EXPECT_FLOAT_EQ(pause->delay.time, 0.2f);
        auto* box = button->get<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const eng::Bounds b = box->bounds();
        // Shifts the collider's bounds from centre-based to screen pixels: an edge at x = -600
        // lands at 40, and one at y = 320 lands at 680.
        const eng::Vec2 low{b.min().x + centre.x, b.min().y + centre.y};
        const eng::Vec2 high{b.max().x + centre.x, b.max().y + centre.y};
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.y, 720);
        // With the line below, this keeps the whole button within 200 pixels of the left edge and
        // of the top edge, as 720 - 520 = 200.
        EXPECT_LT(high.x, 200) << "not in the left corner";
        EXPECT_GT(low.y, 520) << "not at the top";
        for (eng::Vec2 tap : fightTaps)
            EXPECT_FALSE(tap.x >= low.x && tap.x <= high.x && tap.y >= low.y && tap.y <= high.y);

        // Pressed, it pauses the floor 0.2 s later; pressed again, it resumes.
        sim->world().send_message(button, "OnClick");
        // Fourteen steps at 64 a second are about 0.219 s, just past the 0.2 s delay, which takes
        // 12.8 steps.
        sim->steps(14);
        EXPECT_EQ(sim->clock().time_scale(), 0.0f);
        sim->world().send_message(button, "OnClick");
        // The time scale is 0 during this wait, so the button's delay has to run out even while
        // the game's clock stands still.
        sim->steps(14);
        EXPECT_GT(sim->clock().time_scale(), 0.0f);
        EXPECT_TRUE(sim->unclaimed_errors().empty());
    }
}

TEST(ShippedLevelHelpers, TheTitleSwitchesModesAndTheWarehouseFloorCarriesItsProps) {
    boss_floor_test::BossFloorRun run;
    ASSERT_TRUE(run.BootToTitle());
    eng::Sim* sim = &run.sim();
    qs::LevelManager* manager = qs::LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (const char* name : {"Button_Story", "Button_Arcade"}) {
        SCOPED_TRACE(name);
        eng::Object* button = sim->world().find(name);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->get<qs::SwitchGameMode>(), nullptr);
    }
    // Arcade comes first, so the switch back to Story is a real change, and the floor below is
    // then entered in Story mode.
    sim->world().find("Button_Arcade")->get<qs::SwitchGameMode>()->SwitchToArcadeMode();
    EXPECT_EQ(manager->CurrentGameMode(), qs::Mode::Arcade);
    sim->world().find("Button_Story")->get<qs::SwitchGameMode>()->SwitchToStoryMode();
    EXPECT_EQ(manager->CurrentGameMode(), qs::Mode::Story);

    // District 0, tower 1, floor 1, counted from 0: the second floor of the second tower.
    ASSERT_TRUE(PlayShippedFloor(*sim, {0, 1, 1, "Warehouse_Floor2"}));
    eng::World& world = sim->world();

    std::vector<float> markers;
    for (eng::Object* o : world.tagged("BarricadeSpawnPoint"))
        if (o) markers.push_back(o->position().x);
    // Sorted so that the comparison does not depend on the order in which `tagged` returns the
    // markers.
    std::sort(markers.begin(), markers.end());
    EXPECT_EQ(markers, (std::vector<float>{-4, 6}));

    // Something walking into the lamp post's volume shows the sign.
    eng::Object* sign = world.find("StreetSign", true);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->active_self());
    eng::Object* passer = world.create_object("Passer");
    passer->set_position({-20, 0, 0});
    passer->add<eng::BoxCollider>();
    // One step with the passer far off at x = -20, so that the move to x = 3 is an entry into the
    // volume and not a start inside it.
    sim->step(1.0 / 32);
    passer->set_position({3, 1, 0});
    sim->step(1.0 / 32);
    EXPECT_TRUE(sign->active_self());

    eng::Object* rubble = world.find("Debris");
    ASSERT_NE(rubble, nullptr);
    // Kept as a Ref because the object is expected to go: `rubble` must not be used after the
    // section ends, while `alive` can still be asked.
    const eng::Ref<eng::Object> debris = rubble->ref();
    manager->EndPreviousSection();
    sim->step();
    EXPECT_FALSE(debris.alive());

    eng::Object* effects = world.find("EndLevelEffects");
    ASSERT_NE(effects, nullptr);
    manager->LevelCleared.raise();
    // No step runs between raising the event and this search, so the sound has to start within
    // `raise`.
    bool sounding = false;
    // Any source under the effects object will do. The clip is tested for null before its name is
    // read, since a source may have none.
    for (eng::AudioSource* source : effects->get_all_in_children<eng::AudioSource>())
        if (source->is_playing() && source->clip && source->clip->name == "FloorCleared") sounding = true;
    EXPECT_TRUE(sounding);
    EXPECT_TRUE(sim->unclaimed_errors().empty());
}

}  // namespace

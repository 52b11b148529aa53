// The position monitor: keeping the player inside the section, pushing crowding enemies back, and
// learning and forgetting the player with the level.
#include <gtest/gtest.h>

#include "combat/character_position_monitor.hpp"
#include "combat/player_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

using qs::CharacterPositionMonitor;
using qs::CharacterTag;
using qs::LevelManager;
using qs::PlayerController;
using Fixed = CharacterTag::Fixed;

// Stands in for the HUD panel, so a test can make the outro count as fired by flipping one field.
struct Outro : eng::Behaviour, qs::IPanelContainer {
    bool fired = false;
    bool HasFiredOutroPanel() const override { return fired; }
};

struct MonitorRig {
    std::unique_ptr<eng::Sim> sim = input_test::make_sim();
    CharacterPositionMonitor* monitor = nullptr;
    LevelManager* level = nullptr;
    PlayerController* player = nullptr;

    // The section's left side coincides with the level's at x = 0 and so is an outer side, while
    // its right side at 20 lies short of the level's 40 and is an inner one. The player is added
    // before LevelStarted is raised, because that event is where the monitor picks up a player who
    // already exists. Passing false for start_level leaves the raising to the test.
    explicit MonitorRig(float player_x = 0, bool start_level = true) {
        eng::register_type<Outro>("test.Outro");
        monitor = CharacterPositionMonitor::Instance();
        level = LevelManager::Instance();
        level->GetLevelData()->CurrentSectionSides = {{0, 0, 0}, {20, 0, 0}};
        level->GetLevelData()->LevelSides = {{0, 0, 0}, {40, 0, 0}};
        eng::Object* p = sim->world().create_object("Player");
        p->set_position({player_x, 0, 0});
        player = p->add<PlayerController>();
        if (start_level) level->LevelStarted.raise();
    }
    float x() const { return player->object().position().x; }
    // The object tag is set either way; with_tags only decides whether the tag component is there
    // too.
    eng::Object* enemy(eng::Vec3 at, bool with_tags = true) {
        eng::Object* e = sim->world().create_object("Enemy");
        e->set_tag("Enemy");
        if (with_tags) e->add<qs::CharacterTagsComponent>();
        e->set_position(at);
        return e;
    }
};

// An outer side keeps the player 1.8 units away, so from 0.5 the target is 0 + 1.8 and the gap is
// 1.3.
TEST(BodyMonitor, PullsThePlayerAwayFromTheLevelsOuterSide) {
    MonitorRig rig(0.5f);
    ASSERT_EQ(rig.monitor->Player(), rig.player);   // it existed when the level started
    ASSERT_NE(rig.monitor->PlayerTags(), nullptr);  // and was given a tag component
    rig.sim->step();
    // One step from rest closes about 74% of the gap: 1.8 - 1.3 * 0.25807 = 1.4645. The worked
    // figures are at the damped step test below.
    EXPECT_NEAR(rig.x(), 1.4645f, 1e-4);
    rig.sim->steps(9);
    EXPECT_NEAR(rig.x(), 1.8f, 1e-4);
}

// An inner side keeps 0.8 units instead of 1.8. The section's left side at -3 is not the level's
// at -10, so the player settles at -3 + 0.8 = -2.2. With no level sides to compare against, a side
// is treated as inner, so both passes expect the same numbers.
TEST(BodyMonitor, InnerSidesAndMissingOuterSidesKeepTheShorterDistance) {
    for (bool outer_missing : {false, true}) {
        SCOPED_TRACE(outer_missing);
        MonitorRig rig(0.5f);
        rig.level->GetLevelData()->CurrentSectionSides = {{-3, 0, 0}, {20, 0, 0}};
        rig.level->GetLevelData()->LevelSides = {{-10, 0, 0}, {40, 0, 0}};
        if (outer_missing) rig.level->GetLevelData()->LevelSides.clear();
        rig.player->object().set_position({-2.9f, 0, 0});
        rig.sim->steps(20);
        EXPECT_NEAR(rig.x(), -2.2f, 1e-4);

        // The distance is taken inwards from the right side: 20 - 0.8 = 19.2.
        rig.player->object().set_position({19.9f, 0, 0});  // the right side is inner as well
        rig.sim->steps(20);
        EXPECT_NEAR(rig.x(), 19.2f, 1e-4);
    }
}

// Each case starts at 0.5, where an active monitor would pull the player towards 1.8. The
// comparison is therefore exact: even one small step of correction would fail it.
TEST(BodyMonitor, LeavesThePlayerAloneWhenToldTo) {
    struct Case {
        const char* why;
        std::function<void(MonitorRig&)> set;
    };
    // Only its address matters, as the token that holds the monitor off. Being static, it can be
    // used by the lambda without a capture.
    static int flow;
    const Case cases[] = {
        {"token", [](MonitorRig& r) { r.monitor->DisablePlayerMonitor.Activate(&flow); }},
        {"tag",
         [](MonitorRig& r) {
             auto* cinematic = eng::make_asset<CharacterTag>();
             cinematic->FixedValue = Fixed::Cinematic;
             // Both halves are needed: the monitor lists the tag, and the player carries it. The
             // player gets the plain fixed bit rather than this asset, so the match goes by
             // FixedValue.
             r.monitor->DisablePlayerFromSideMonitorTags = {cinematic};
             r.monitor->PlayerTags()->AddTag(Fixed::Cinematic);
         }},
        {"outro",
         [](MonitorRig& r) {
             auto* o = r.sim->world().create_object("Hud")->add<Outro>();
             o->fired = true;
             qs::HUDServiceLocator::SetStarPanelContainer(o);
         }},
        {"same sides",
         [](MonitorRig& r) {
             // Two sides at the same x leave no room between them, so there is no position to pull
             // the player to.
             r.level->GetLevelData()->CurrentSectionSides = {{5, 0, 0}, {5, 0, 0}};
         }},
        {"one side",
         [](MonitorRig& r) {
             r.level->GetLevelData()->CurrentSectionSides = {{0, 0, 0}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MonitorRig rig(0.5f);
        c.set(rig);
        rig.sim->steps(5);
        EXPECT_EQ(rig.x(), 0.5f);
    }
}

// The minimum distance is 0.8 on x. The untagged and inactive enemies stand 0.4 and 0.3 from the
// player, close enough to be pushed if their filter failed, so their staying put proves the filter
// and not the distance.
TEST(BodyMonitor, PushesCrowdingEnemiesBackToTheMinimumDistance) {
    // The object tag alone makes an enemy, as it does for targeting: a tag component or none.
    for (bool with_tags : {true, false}) {
        SCOPED_TRACE(with_tags ? "with a tags component" : "object tag only");
        MonitorRig rig(5);
        eng::Object* near_x = rig.enemy({5.5f, 0, 0}, with_tags);
        eng::Object* far = rig.enemy({7.5f, 0, 0}, with_tags);
        eng::Object* untagged = rig.enemy({4.6f, 0, 0}, with_tags);
        // Overrides the "Enemy" tag that the helper has just set.
        untagged->set_tag("Untagged");
        eng::Object* inactive = rig.enemy({4.7f, 0, 0}, with_tags);
        inactive->set_active(false);
        rig.sim->step();
        // The target is 5 + 0.8 = 5.8 and the gap 0.3; the same damping as for the player leaves
        // 0.3 * 0.25807 = 0.07742 of it, which gives 5.72258.
        EXPECT_NEAR(near_x->position().x, 5.72258f, 1e-5);
        EXPECT_EQ(far->position().x, 7.5f);  // beyond 2 units
        EXPECT_EQ(untagged->position().x, 4.6f);
        EXPECT_EQ(inactive->position().x, 4.7f);
        rig.sim->steps(10);
        EXPECT_NEAR(near_x->position().x, 5.8f, 1e-4);
    }
}

TEST(BodyMonitor, AnEnemyStraightAlongZHasNoDirectionOnOneAxis) {
    MonitorRig rig(5);
    eng::Object* e = rig.enemy({5, 0, 0.5f});
    rig.sim->steps(20);
    // With only x counted the direction is zero, so it is drawn onto the player's own position.
    EXPECT_NEAR(e->position().z, 0, 1e-4);
    EXPECT_NEAR(e->position().x, 5, 1e-4);

    // With z counted as well, the direction is (0, 0, 1) and the enemy settles at 0.8 along z.
    rig.monitor->EnemyPlayerMonitor2D = qs::EnemyPlayerPositionMonitorMode::TwoDimension;
    // The first half left the enemy on the player's position, where no direction exists in either
    // mode, so it is moved out again.
    e->set_position({5, 0, 0.5f});
    rig.sim->steps(20);
    EXPECT_NEAR(e->position().z, 0.8f, 1e-4);
}

TEST(BodyMonitor, IgnoredAndPushbackProofEnemiesStay) {
    MonitorRig rig(5);
    eng::Object* e = rig.enemy({5.5f, 0, 0});
    rig.monitor->AddIgnoreEnemy(e);
    rig.monitor->AddIgnoreEnemy(e);
    rig.sim->steps(3);
    EXPECT_EQ(e->position().x, 5.5f);
    rig.monitor->RemoveIgnoreEnemy(e);  // one call frees it from both entries
    EXPECT_FALSE(rig.monitor->IsIgnored(e));

    auto* pushback = eng::make_asset<CharacterTag>();
    pushback->FixedValue = Fixed::DisableEnemyPushback;
    // The monitor looks for this tag on the player, not on the enemy. The ignore entries are gone
    // by now, so the tag alone holds the enemy at 5.5, and removing it lets the push resume on the
    // next step.
    rig.monitor->DisableEnemyPlayerMonitorTag = pushback;
    rig.monitor->PlayerTags()->AddTag(pushback);
    rig.sim->steps(3);
    EXPECT_EQ(e->position().x, 5.5f);
    rig.monitor->PlayerTags()->RemoveTag(pushback);
    rig.sim->step();
    EXPECT_GT(e->position().x, 5.5f);
}

TEST(BodyMonitor, LearnsAndForgetsThePlayerWithTheLevel) {
    MonitorRig rig(0.5f, false);
    EXPECT_EQ(rig.monitor->Player(), nullptr);
    rig.sim->steps(2);
    EXPECT_EQ(rig.x(), 0.5f);  // no level started: nothing is kept inside
    rig.level->LevelStarted.raise();
    EXPECT_EQ(rig.monitor->Player(), rig.player);

    rig.level->LevelExit.raise();
    EXPECT_EQ(rig.monitor->Player(), nullptr);
    // Starting the level again learns the same player anew, so that the null after destruction
    // comes from the destruction and not from the earlier exit. The level then stays started for
    // the later spawn.
    rig.level->LevelStarted.raise();
    rig.sim->world().destroy_now(&rig.player->object());
    EXPECT_EQ(rig.monitor->Player(), nullptr);
    EXPECT_EQ(PlayerController::LocalPlayer(), nullptr);

    // A player spawned later during the level is learnt when it starts.
    eng::Object* again = rig.sim->world().create_object("Player2");
    auto* p2 = again->add<PlayerController>();
    EXPECT_EQ(rig.monitor->Player(), nullptr);
    rig.sim->step();
    EXPECT_EQ(rig.monitor->Player(), p2);
}

TEST(BodyMonitor, DampedStepNeverPassesItsTarget) {
    eng::Vec3 v{};
    // With a smooth time of 0.01 the rate is 2 / 0.01 = 200, and x = 200 / 64 = 3.125. The decay 1
    // / (1 + x + 0.48x² + 0.235x³) is 0.06256, so the result is 1.8 - (1.3 + 1.3 * 3.125) *
    // 0.06256 = 1.46451.
    eng::Vec3 r = qs::CriticallyDampedStep({0.5f, 0, 0}, {1.8f, 0, 0}, v, 0.01f, 1.0f / 64);
    EXPECT_NEAR(r.x, 1.46451f, 1e-5);
    // Undamped, this speed covers 1000 / 64 = 15.6 units in a step against a gap of 0.1. The
    // result must land exactly on the target, and the velocity passed by reference is cleared so
    // the next step does not carry on past it.
    v = {1000, 0, 0};  // a velocity that would overshoot
    r = qs::CriticallyDampedStep({1.7f, 0, 0}, {1.8f, 0, 0}, v, 0.01f, 1.0f / 64);
    EXPECT_EQ(r.x, 1.8f);
    EXPECT_EQ(v, (eng::Vec3{}));
    v = {};
    EXPECT_EQ(qs::CriticallyDampedStep({1, 2, 3}, {4, 5, 6}, v, 0.01f, 0).x, 1);  // no time, no move
    // A smooth time of zero must still give a finite position, although the rate is derived by
    // dividing by it.
    EXPECT_TRUE(std::isfinite(qs::CriticallyDampedStep({1, 0, 0}, {4, 0, 0}, v, 0, 1.0f / 64).x));
}

TEST(PlayerListeners, SpawnedAtOnceThenOnEveryStartAndDestroyedInOrder) {
    // Outlives the engine: the level-ended listener is still registered when the last player goes at teardown.
    std::vector<std::string> seen;
    auto sim = input_test::make_sim();
    // The handlers are kept in named variables because the same two are handed over again for
    // removal.
    PlayerController::PlayerHandler on_spawn = [&](PlayerController* p) {
        seen.push_back("spawned " + p->object().name());
    };
    PlayerController::PlayerHandler on_destroy = [&](PlayerController* p) {
        seen.push_back("destroyed " + p->object().name());
    };
    PlayerController::AddLevelEndedListener(
        [&](PlayerController* p) { seen.push_back("ended " + p->object().name()); });
    auto* first = sim->world().create_object("One")->add<PlayerController>();
    sim->step();
    // The step above has already made One the local player, so registering reports it at once
    // instead of waiting for the next spawn.
    PlayerController::AddLocalPlayerListener(on_spawn, on_destroy);
    EXPECT_EQ(seen, (std::vector<std::string>{"spawned One"}));

    // A later player replaces the first; the first going does not clear its successor.
    auto* second = sim->world().create_object("Two")->add<PlayerController>();
    sim->step();
    // One is no longer the local player, yet its going is still reported, with "destroyed" ahead
    // of "ended".
    sim->world().destroy_now(&first->object());
    EXPECT_EQ(PlayerController::LocalPlayer(), second);
    sim->world().destroy_now(&second->object());
    EXPECT_EQ(PlayerController::LocalPlayer(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"spawned One", "spawned Two", "destroyed One", "ended One",
                                              "destroyed Two", "ended Two"}));

    PlayerController::RemoveLocalPlayerListener(on_spawn, on_destroy);
    // Neither removed handler may add a seventh entry. The ended listener is still registered, but
    // Three is alive when the size is checked.
    sim->world().create_object("Three")->add<PlayerController>();
    sim->step();
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace

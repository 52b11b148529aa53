// The shipped enemies: every enemy template carries the parts an enemy needs, every enemy kind
// maps its normal state, and the shipped player punches the shipped thug down through the real
// input path.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace {

const std::string kThugContentFolder = std::string(QS_SOURCE_DIR) + "/content";

template <class T>
bool CarriesComponent(const eng::ObjectDesc& root) {
    const eng::TypeInfo* wanted = eng::type_of<T>();
    for (const eng::ComponentDesc& c : root.components)
        if (c.type == wanted) return true;
    return false;
}

TEST(ShippedEnemies, EveryEnemyTemplateCarriesTheEnemysPartsAndEveryKindMapsItsNormalState) {
    register_game_types();
    eng::Sim sim({.content = kThugContentFolder});
    const eng::Content* content = sim.content();
    ASSERT_NE(content, nullptr);
    int enemies = 0;
    for (const std::string& id : content->template_ids()) {
        const eng::Template* t = content->find_template(id);
        if (!t || t->root().tag != "Enemy") continue;
        SCOPED_TRACE(id);
        ++enemies;
        EXPECT_TRUE(CarriesComponent<qs::EnemyController>(t->root()));
        EXPECT_TRUE(CarriesComponent<qs::MovementController>(t->root()));
        EXPECT_TRUE(CarriesComponent<qs::CombatController>(t->root()));
        EXPECT_TRUE(CarriesComponent<qs::CombatHealth>(t->root()));
        EXPECT_TRUE(CarriesComponent<qs::CharacterFacing>(t->root()));
    }
    EXPECT_GE(enemies, 1);
    int kinds = 0;
    for (const std::string& id : content->asset_ids()) {
        const auto* params = content->asset<qs::EnemyParameters>(id);
        if (!params) continue;
        SCOPED_TRACE(id);
        ++kinds;
        EXPECT_NE(params->StateFor(params->NormalStateTag.get()), nullptr);
    }
    EXPECT_NE(content->asset<qs::EnemyParameters>("enemies/thug/Thug"), nullptr) << "the catalogue names it Thug";
    EXPECT_GE(kinds, 1);
}

TEST(ShippedEnemies, TheThugWalksInAndRightTapsPunchItDownAndItGoesFiveSecondsLater) {
    register_game_types();
    eng::Sim sim({.content = kThugContentFolder});
    ASSERT_NE(sim.content(), nullptr);
    eng::World& world = sim.world();
    eng::Object* camera = world.create_object("Camera");
    camera->set_tag("MainCamera");
    camera->set_position({0, 0, -10});
    camera->add<eng::Camera>()->orthographic = true;
    eng::Object* player = eng::instantiate(world, *sim.content()->find_template("Player"));
    player->set_euler({0, 90, 0});
    eng::Object* thug = eng::instantiate(world, *sim.content()->find_template("Thug"));
    thug->set_position({5, 0, 0});
    auto* enemy = thug->get<qs::EnemyController>();
    auto* health = thug->get<qs::CombatHealth>();
    ASSERT_NE(enemy, nullptr);
    int defeated = 0;
    enemy->Defeated.add([&](qs::EnemyController*) { ++defeated; });
    int reactions = 0;
    thug->get<qs::CombatReactionController>()->ReactionStarted.add([&](qs::CombatReactionPtr) { ++reactions; });
    sim.steps(4);
    EXPECT_TRUE(enemy->IsInState(sim.content()->asset<qs::EnemyStateTag>("enemies/thug/Normal")));
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 35);
    // Into the zone the host's formation gives the first waiting enemy, 0.8..1.2, by its walk
    // clip's root motion, stopping just past the zone's outer edge less the overshoot, facing
    // the player.
    ASSERT_TRUE(sim.step_until([&] { return thug->position().x < 0.9f; }, 10 * 64));
    sim.steps(8);
    EXPECT_NEAR(thug->position().x, 0.9f, 0.1f);
    EXPECT_LT(thug->forward().x, -0.99f);
    EXPECT_FLOAT_EQ(thug->get<qs::MovementController>()->MinSafeZoneFromOpponent(), 0.8f);
    EXPECT_FLOAT_EQ(thug->get<qs::MovementController>()->MaxSafeZoneFromOpponent(), 1.2f);

    const eng::Ref<eng::Object> thugRef = thug->ref();
    int taps = 0;
    while (defeated == 0 && taps < 6) {
        const float before = health->CurrentHealth();
        sim.touch_down(0, 900, 360);
        sim.steps(2);
        sim.touch_up(0);
        ++taps;
        ASSERT_TRUE(sim.step_until([&] { return health->CurrentHealth() < before; }, 40)) << "tap " << taps;
        EXPECT_EQ(reactions, taps) << "the thug reacts to every punch";
        if (defeated == 0) sim.steps(30);
    }
    EXPECT_EQ(taps, 3) << "three punches put it down";
    EXPECT_EQ(defeated, 1);
    sim.steps(5 * 64 - 4);
    EXPECT_TRUE(thugRef.alive());
    sim.steps(8);
    EXPECT_FALSE(thugRef.alive());
    EXPECT_EQ(defeated, 1);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

// The shipped enemies: every enemy template carries the parts an enemy needs, every enemy kind
// maps its normal state, and the shipped player punches the shipped thug down through the real
// input path.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "enemies/ai_behaviour.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace {

// QS_SOURCE_DIR has to be defined by the build as a string, since the path is assembled from it.
const std::string kThugContentFolder = std::string(QS_SOURCE_DIR) + "/content";

// Accepts a component whose type is T or derives from it, so a template may carry a specialised
// version. Entries without a type are skipped, and only the root's own components are searched,
// not those of child objects.
template <class T>
bool CarriesComponent(const eng::ObjectDesc& root) {
    const eng::TypeInfo* wanted = eng::type_of<T>();
    for (const eng::ComponentDesc& c : root.components)
        if (c.type && c.type->is_a(*wanted)) return true;
    return false;
}

TEST(ShippedEnemies, EveryEnemyTemplateCarriesTheEnemysPartsAndEveryKindMapsItsNormalState) {
    register_game_types();
    eng::Sim sim({.content = kThugContentFolder});
    const eng::Content* content = sim.content();
    ASSERT_NE(content, nullptr);
    // Counted because the loop skips whatever is not an enemy: with no matches it would check
    // nothing and still pass.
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
        EXPECT_TRUE(CarriesComponent<qs::AIBehaviourComponent>(t->root())) << "an enemy without one never attacks";
    }
    EXPECT_GE(enemies, 1);
    int kinds = 0;
    for (const std::string& id : content->asset_ids()) {
        // Ids of other asset types give null here and are passed over.
        const auto* params = content->asset<qs::EnemyParameters>(id);
        if (!params) continue;
        SCOPED_TRACE(id);
        ++kinds;
        // Each kind is asked for the state under its own normal tag, so kinds need not share one
        // tag.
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
    // A count rather than a flag, so that a second Defeated for the same thug fails the checks
    // below.
    int defeated = 0;
    enemy->Defeated.add([&](qs::EnemyController*) { ++defeated; });
    int reactions = 0;
    thug->get<qs::CombatReactionController>()->ReactionStarted.add([&](qs::CombatReactionPtr) { ++reactions; });
    sim.steps(4);
    EXPECT_TRUE(enemy->IsInState(sim.content()->asset<qs::EnemyStateTag>("enemies/thug/Normal")));
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 35);
    // In by its locomotion clips' root motion, walking to its zone or running in on its turn,
    // until it stands within the player's punch, facing the player.
    ASSERT_TRUE(sim.step_until([&] { return thug->position().x < 1.3f; }, 10 * 64));
    EXPECT_GT(thug->position().x, 0.5f);
    EXPECT_LT(thug->forward().x, -0.99f);

    // Outlives the object: once the thug is removed, this can still be asked whether it is alive,
    // while the plain pointer must not be used.
    const eng::Ref<eng::Object> thugRef = thug->ref();
    int taps = 0, landed = 0;
    // The cap of 12 taps turns a thug that never falls into a failed check instead of an endless
    // loop.
    while (defeated == 0 && taps < 12) {
        // Read before the touch, so a punch that lands during the two held steps still counts.
        const float before = health->CurrentHealth();
        sim.touch_down(0, 900, 360);
        sim.steps(2);
        sim.touch_up(0);
        ++taps;
        if (sim.step_until([&] { return health->CurrentHealth() < before; }, 40)) ++landed;
        // Leaves time between punches, but not after the last one: 30 extra steps there would eat
        // into the five seconds measured below.
        if (defeated == 0) sim.steps(30);
    }
    EXPECT_EQ(defeated, 1);
    EXPECT_GE(landed, 3) << "at least three punches put it down";
    // Fails both when a punch draws no reaction and when one punch starts two.
    EXPECT_EQ(reactions, landed) << "the thug reacts to every punch that lands";
    EXPECT_EQ(defeated, 1);
    // Five seconds are 320 steps. The thug must still exist after 316 and be gone after 324, which
    // leaves four steps of slack on either side for where the loop ended.
    sim.steps(5 * 64 - 4);
    EXPECT_TRUE(thugRef.alive());
    sim.steps(8);
    EXPECT_FALSE(thugRef.alive());
    EXPECT_EQ(defeated, 1);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

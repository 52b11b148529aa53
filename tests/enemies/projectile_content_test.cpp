// The shipped projectiles and throwers: every projectile template can show its effects, every
// projectile is built from kinds the factory knows, and the shipped blade thrower, brought in by
// the factory beside the shipped player, throws blades at head height that hurt.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_health.hpp"
#include "enemies/ai_behaviours_components.hpp"
#include "enemies/enemy_factory.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "enemies/projectile_launcher.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "levels/spawn_parameters.hpp"

namespace {

const std::string kProjectileContentFolder = std::string(QS_SOURCE_DIR) + "/content";

// Searches the component descriptions of a template's root, so a template can be examined without
// instantiating it. The is_a test accepts a component of a type derived from T as well, and the
// first match in the list wins. Components on child objects are not looked at, and null means the
// root has none.
template <class T>
const eng::ComponentDesc* ProjectileContentComponent(const eng::ObjectDesc& root) {
    const eng::TypeInfo* wanted = eng::type_of<T>();
    for (const eng::ComponentDesc& c : root.components)
        if (c.type && c.type->is_a(*wanted)) return &c;
    return nullptr;
}

// A null pointer fails each dynamic_cast, so an unset mover reference is reported the same way as
// one of an unlisted kind.
bool ProjectileListedMover(const eng::Asset* a) {
    return dynamic_cast<const qs::ProjectileMover_StraightLineParameters*>(a) ||
           dynamic_cast<const qs::ProjectileMover_ArcToTargetParameters*>(a) ||
           dynamic_cast<const qs::ProjectileMover_DropDownParameters*>(a);
}

TEST(ShippedProjectiles, EveryTemplateHasEffectsAndEveryProjectileIsBuiltFromListedKinds) {
    register_game_types();
    eng::Sim sim({.content = kProjectileContentFolder});
    const eng::Content* content = sim.content();
    ASSERT_NE(content, nullptr);
    int templates = 0;
    for (const std::string& id : content->template_ids()) {
        const eng::Template* t = content->find_template(id);
        // The bridge marks a template as a projectile; the rest are passed over.
        if (!t || !ProjectileContentComponent<qs::ProjectileBridge>(t->root())) continue;
        SCOPED_TRACE(id);
        ++templates;
        EXPECT_NE(ProjectileContentComponent<qs::CombatEffects>(t->root()), nullptr);
    }
    // Guards against an empty run: had the loop met no projectile template, its expectation would
    // never have been tried.
    EXPECT_GE(templates, 2);
    int projectiles = 0;
    for (const std::string& id : content->asset_ids()) {
        const auto* p = content->asset<qs::ProjectileParameters>(id);
        if (!p) continue;
        SCOPED_TRACE(id);
        ++projectiles;
        EXPECT_TRUE(ProjectileListedMover(p->Mover.get()));
        const eng::Asset* receiver = p->StrikeReceiver.get();
        const auto* breaks = dynamic_cast<const qs::ProjectileStrikeReceiver_BreakOnHitParameters*>(receiver);
        // An unset receiver fails here too, because both casts of a null pointer give null.
        EXPECT_TRUE(breaks || dynamic_cast<const qs::ProjectileStrikeReceiver_NoResponseParameters*>(receiver));
        if (breaks) {
            EXPECT_TRUE(ProjectileListedMover(breaks->BreakMover.get())) << "its break mover";
        }
        // Fatal, because the next line reads through the prefab.
        ASSERT_NE(p->Prefab.get(), nullptr);
        EXPECT_NE(ProjectileContentComponent<qs::ProjectileBridge>(p->Prefab->root()), nullptr);
        EXPECT_NE(p->AttackParameters.get(), nullptr);
        EXPECT_GT(p->StrikeDistance, 0);
    }
    EXPECT_GE(projectiles, 2);
}

TEST(ShippedProjectiles, TheBladeThrowerThrowsBladesAtHeadHeightThatHurtThePlayer) {
    register_game_types();
    eng::Sim sim({.content = kProjectileContentFolder});
    ASSERT_NE(sim.content(), nullptr);
    for (const char* name : {"BarrelThrower", "BladeThrower"}) {
        SCOPED_TRACE(name);
        const eng::Template* t = sim.content()->find_template(name);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(ProjectileContentComponent<qs::AIBehaviourComponent_Ranged>(t->root()), nullptr);
        EXPECT_NE(ProjectileContentComponent<qs::CharacterSockets>(t->root()), nullptr);
    }
    eng::Object* player = eng::instantiate(sim.world(), *sim.content()->find_template("Player"));
    player->set_euler({0, 90, 0});
    auto* health = player->get<qs::CombatHealth>();
    ASSERT_NE(health, nullptr);
    // Limits the factory to one side, which fixes the throw's direction: the blade must later be
    // found at a smaller x than its thrower.
    qs::SpawnParameters::Instance()->ValidSpawnSides = qs::SpawnParameters::SpawnSide::SpawnRight;
    qs::EnemyFactory factory(5);
    eng::Object* thrower = factory.SpawnEnemy(*sim.content()->find_template("BladeThrower"), 0, *player);
    ASSERT_NE(thrower, nullptr);
    const float before = health->CurrentHealth();

    eng::Object* blade = nullptr;
    // Up to 640 frames for the first throw. A projectile still in the hand has a parent, so the
    // predicate waits for one that has been let go.
    ASSERT_TRUE(sim.step_until(
        [&] {
            for (eng::Object* o : sim.world().tagged("Enemy"))
                if (o->get<qs::ProjectileBridge>() && !o->parent()) blade = o;
            return blade != nullptr;
        },
        10 * 64));
    // One more frame gives the released blade time to move, so that the x comparison has a
    // difference to find.
    sim.step();
    EXPECT_NEAR(blade->position().y, 1.3f, 1e-4f);
    EXPECT_LT(blade->position().x, thrower->position().x);
    // The blade has 128 frames to arrive and lower the health recorded before the throw.
    ASSERT_TRUE(sim.step_until([&] { return health->CurrentHealth() < before; }, 2 * 64));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

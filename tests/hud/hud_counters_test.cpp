// The enemy counters on a floor whose flows declare 10 enemies, and the enemy tracking they
// share with the enemy damage numbers.
#include "hud/hud_counters.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_damage_numbers.hpp"
#include "tests/hud/hud_widgets_fixture.hpp"

namespace {

// Checks the enemy counters and the subscriptions they keep on the enemies. The first test follows
// the label texts from the declared total through two deaths. The second runs the same spawn and
// removal steps over the two counters that react to deaths and over the damage numbers, asking
// each enemy's health whether the tracker's handler is attached. Handlers run inside the call that
// raises the event, so texts are compared right after a kill.
eng::ui::Label* AddCounterLabel(eng::Object* o, std::string text) {
    auto* label = o->add<eng::ui::Label>();
    label->set_text(std::move(text));
    return label;
}

TEST(HudCounters, RemainingKilledAndTotalFollowTheDeclaredEnemiesAndTheDeaths) {
    hud_test::HudWidgets hud;
    eng::World& w = hud.world();
    eng::Object* remaining = w.create_object("Label_EnemiesRemaining");
    // This counter writes to the label on its own object, so the label is added before it.
    eng::ui::Label* remainingLabel = AddCounterLabel(remaining, "");
    remaining->add<qs::HUDEnemiesRemainingLabel>();
    // The killed and total counters take the first label below them.
    eng::Object* killed = w.create_object("Killed");
    // The dash is a marker: a counter that wrote its zero early would replace it and fail the
    // check before the first kill.
    eng::ui::Label* killedLabel = AddCounterLabel(w.create_object("Label", killed), "-");
    killed->add<qs::HUDEnemyKilledCounter>();
    eng::Object* total = w.create_object("Total");
    eng::ui::Label* totalLabel = AddCounterLabel(w.create_object("Label", total), "");
    total->add<qs::HUDTotalEnemyCounter>();
    // The label is already resolved here, before any step has run.
    ASSERT_EQ(killed->get<qs::HUDEnemyKilledCounter>()->m_Label.get(), killedLabel);

    // Read before the first step on purpose: the remaining count is there as soon as the component
    // is added, while the total is only checked after a step.
    EXPECT_EQ(remainingLabel->text(), "10") << "written when it wakes";
    hud.Step();
    EXPECT_EQ(totalLabel->text(), "10") << "written when it starts";
    EXPECT_EQ(killedLabel->text(), "-") << "the authored text until the first death";

    qs::EnemyController* first = hud.SpawnEnemy({0, 0, 5});
    qs::EnemyController* second = hud.SpawnEnemy({1, 0, 5});
    // Each death takes one from the remaining count and adds one to the killed count: 10 - 1 = 9,
    // then 10 - 2 = 8. The total is not touched by deaths.
    hud.HealthOf(first)->Kill();
    EXPECT_EQ(remainingLabel->text(), "9");
    EXPECT_EQ(killedLabel->text(), "1");
    hud.HealthOf(second)->Kill();
    EXPECT_EQ(remainingLabel->text(), "8");
    EXPECT_EQ(killedLabel->text(), "2");
    EXPECT_EQ(totalLabel->text(), "10");
}

// Each tracker's handler on an enemy's health: on from the enemy's start, off once its
// controller goes; an enemy without health is ignored.
TEST(HudCounters, EveryTrackerHoldsOneHandlerOnEachLivingEnemyAndLetsGo) {
    // Hides the component type behind two functions, so that one loop can run over trackers with
    // no common base in this test.
    struct Tracker {
        const char* name;
        std::function<void(eng::Object*)> add;
        // Whether the tracker on the object has its handler on the health.
        std::function<bool(qs::CombatHealth&, eng::Object*)> hooked;
    };
    using Died = eng::Delegate<void(qs::CombatHealth*)>;
    using Damage = eng::Delegate<void(qs::CombatHealth*, float)>;
    const Tracker trackers[] = {
        {"remaining", [](eng::Object* o) { o->add<qs::HUDEnemiesRemainingLabel>(); },
         [](qs::CombatHealth& h, eng::Object* o) {
             // A freshly bound delegate matches the stored one when object and method are the
             // same, so this asks for this very tracker's handler and not just for some
             // subscriber.
             return h.Died.contains(
                 Died::bind(o->get<qs::HUDEnemiesRemainingLabel>(), &qs::HUDEnemiesRemainingLabel::OnEnemyDied));
         }},
        {"killed", [](eng::Object* o) { o->add<qs::HUDEnemyKilledCounter>(); },
         [](qs::CombatHealth& h, eng::Object* o) {
             return h.Died.contains(
                 Died::bind(o->get<qs::HUDEnemyKilledCounter>(), &qs::HUDEnemyKilledCounter::OnEnemyDied));
         }},
        {"damage numbers", [](eng::Object* o) { o->add<qs::HUDEnemyDamageNumbers>(); },
         [](qs::CombatHealth& h, eng::Object* o) {
             // Damage numbers listen for damage instead of death, and that event also carries the
             // amount, hence the second delegate type.
             return h.DamageTaken.contains(
                 Damage::bind(o->get<qs::HUDEnemyDamageNumbers>(), &qs::HUDEnemyDamageNumbers::OnEnemyTakesDamage));
         }},
    };
    for (const Tracker& t : trackers) {
        SCOPED_TRACE(t.name);
        hud_test::HudWidgets hud;
        // The spawn event is static and may already have subscribers from the fixture, so only the
        // growth by one is checked.
        const size_t spawnedBefore = qs::EnemyController::EnemySpawned().count();
        eng::Object* tracker = hud.world().create_object("Tracker");
        t.add(tracker);
        hud.Step();
        EXPECT_EQ(qs::EnemyController::EnemySpawned().count(), spawnedBefore + 1);

        qs::EnemyController* living = hud.SpawnEnemy({0, 0, 5});
        qs::EnemyController* leaving = hud.SpawnEnemy({1, 0, 5});
        hud.SpawnEnemy({2, 0, 5}, false);  // ignored
        // Both healths are fetched while the controllers exist: the lookup goes through the
        // controller, and one of those pointers dangles after the destroy below.
        qs::CombatHealth* livingHealth = hud.HealthOf(living);
        qs::CombatHealth* leavingHealth = hud.HealthOf(leaving);
        EXPECT_TRUE(t.hooked(*livingHealth, tracker));
        EXPECT_TRUE(t.hooked(*leavingHealth, tracker));

        // The controller goes first, while the health still stands.
        hud.world().destroy_now(leaving);
        // Only the handler of the enemy that left is dropped. A tracker that cleared all its
        // handlers here would miss the other enemy's hits.
        EXPECT_FALSE(t.hooked(*leavingHealth, tracker));
        EXPECT_TRUE(t.hooked(*livingHealth, tracker));
    }
}

}  // namespace

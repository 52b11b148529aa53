// The AI coordinator: attack turns on its tick, their pacing, sides and run speeds, the
// formation of the waiting enemies, stopping, disabling and killing all enemies, and the tutorial
// checks it runs.
#include "enemies/ai_coordinator.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/character_body.hpp"
#include "core/debug_manager.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/level_manager.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using controller_test::Arena;
using qs::AICoordinator;
using qs::CombatToken;
using qs::EnemyController;
using qs::Facing;

// Works only on enemies whose object carries the fixture's TestBehaviourComponent; the pointers
// are followed unchecked. The result is a reference, so a change to canAttack or journal acts on
// the live enemy.
controller_test::RecordingBehaviour& BehaviourOf(EnemyController* enemy) {
    return *enemy->object().get<controller_test::TestBehaviourComponent>()->behaviour;
}

// An arena whose coordinator has had its first frame, with enemies registered at the given x
// (facing the player, so Left on the right of it and Right on the left), Grunts unless the
// matching entry of `templates` names another kind (the ranged "Thrower", say).
struct CoordinatorArena : Arena {
    // The coordinator takes a frame alone before the enemies are spawned, and the turn listener is
    // added last, so `turns` holds only what happens after construction. `templates` may be
    // shorter than `xs`, and an empty entry also means Grunt.
    explicit CoordinatorArena(std::vector<float> xs = {}, std::vector<std::string> templates = {})
        : Arena(controller_test::ThrowerFiles()) {
        coordinator = AICoordinator::Instance();
        Step();
        for (size_t i = 0; i < xs.size(); ++i)
            enemies.push_back(Spawn(i < templates.size() && !templates[i].empty() ? templates[i] : "Grunt", xs[i]));
        Step();  // the enemies start, register and take their facing
        // The token is copied into the record before RemoveCombatToken, so a test can still check
        // which side was given. Handing it back at once leaves no holder, and the next permission
        // is free to pick either side.
        EnemyController::EnemyStartedAttacking().add([this](EnemyController* e) {
            turns.push_back({e, e->EnemyCombatToken(), float(sim->clock().time())});
            if (giveTokensBack) e->RemoveCombatToken();
        });
    }
    // Reaches only the enemies in the list at the time of the call. One that is pushed later can
    // attack until this is called again.
    void NoOneCanAttack(bool noOne = true) {
        for (EnemyController* e : enemies) BehaviourOf(e).canAttack = !noOne;
    }
    int IndexOf(const EnemyController* e) const {
        for (size_t i = 0; i < enemies.size(); ++i)
            if (enemies[i] == e) return int(i);
        return -1;
    }
    // Runs frames until the permission step has run once more; the time it ran, or -1.
    float UntilNextPermission(float limit = 10) {
        // Counts permission steps rather than turns, so the wait also ends on a step that found
        // nobody able to attack. The limit is in seconds, at 64 frames each; callers that expect a
        // long delay must stay below it.
        const int before = coordinator->PermissionSteps();
        const bool ran = sim->step_until([&] { return coordinator->PermissionSteps() > before; }, int(limit * 64),
                                         controller_test::kStep);
        return ran ? float(sim->clock().time()) : -1;
    }

    struct Turn {
        EnemyController* enemy;
        CombatToken token;
        float time;
    };
    AICoordinator* coordinator = nullptr;
    std::vector<EnemyController*> enemies;
    std::vector<Turn> turns;
    // While true, each turn's token goes back from inside the event. Tests that read a holder's
    // token after the turn set it to false first.
    bool giveTokensBack = true;
};

// Timers fire on whole frames, so a measured delay can be off by up to one step. The timing checks
// use this as their tolerance.
constexpr float kFrameTime = float(controller_test::kStep);

TEST(AICoordinatorTest, StartsItsTickAtOnceWithDefaultSpeedsAndAKillDisplay) {
    Arena arena;
    arena.Step();  // the player's own display first
    qs::DebugManager* debug = qs::DebugManager::Instance();
    const size_t displays = debug->DebugDisplays().size();
    AICoordinator* coordinator = AICoordinator::Instance();
    // The list exists before the coordinator's first frame but is empty. The default single speed
    // of 1 appears only after the step below.
    EXPECT_EQ(coordinator->AttackSpeeds()->size(), 0u);
    arena.Step();
    EXPECT_TRUE(coordinator->is_invoking("UpdateCoordinator"));
    EXPECT_EQ(coordinator->CachedPlayer(), arena.player) << "the tick ran in the first frame";
    EXPECT_TRUE(coordinator->is_invoking("UpdateFormation"));
    ASSERT_NE(coordinator->AttackSpeeds(), nullptr);
    EXPECT_EQ(*coordinator->AttackSpeeds(), std::vector<float>{1});
    EXPECT_EQ(debug->DebugDisplays().size(), displays + 1);
    EXPECT_NE(dynamic_cast<qs::Formation_Single*>(coordinator->formation.get()), nullptr);
}

TEST(AICoordinatorTest, ForgetsThePlayerAndTheChecksWhenTheLevelEnds) {
    Arena arena;
    auto* level = arena.sim->world().create_object("Level")->add<qs::LevelManager>();
    AICoordinator* coordinator = AICoordinator::Instance();
    arena.Step();
    auto* check = eng::make_asset<qs::TutorialEventCheck_PunchDistance>();
    // Each ending is tried in its own pass, so a handler missing from just one of the three events
    // fails the test. Every pass has to build the state again, because the one before cleared both
    // the player and the checks.
    for (eng::Event<>* ending : {&level->LevelCleared, &level->LevelFail, &level->LevelQuit}) {
        arena.Step(8);  // the tick caches the player again
        ASSERT_EQ(coordinator->CachedPlayer(), arena.player);
        coordinator->AddTutorialEvent(check);
        ASSERT_EQ(coordinator->TutorialMonitor().Checkers().size(), 1u);
        ending->raise();
        EXPECT_EQ(coordinator->CachedPlayer(), nullptr);
        EXPECT_TRUE(coordinator->TutorialMonitor().Checkers().empty());
    }
}

TEST(AICoordinatorTest, TheFirstEnemyIsOfferedItsTurnATenthOfASecondAfterRegistering) {
    CoordinatorArena arena;
    arena.enemies.push_back(arena.Spawn("Grunt", 3));
    arena.Step();
    const float registered = float(arena.sim->clock().time());
    // Ten frames are about 0.156 s. The 0.1 s delay ends on the seventh frame, at about 0.109 s,
    // which is within one frame of the expected time.
    arena.Step(10);
    ASSERT_EQ(arena.turns.size(), 1u);
    EXPECT_NEAR(arena.turns[0].time - registered, 0.1f, kFrameTime);
}

TEST(AICoordinatorTest, ALoneEnemyWithoutATurnWaitsOneAndAHalfSecondsWhateverTheTimings) {
    CoordinatorArena arena({3});
    std::vector<float> timings{5};
    arena.coordinator->SetAttackTimings(&timings);
    arena.NoOneCanAttack();
    // The permission scheduled during construction is dropped first. The tick called by hand then
    // schedules a new one at a known moment, and the delay can be measured from there.
    arena.coordinator->cancel_invoke("GiveAttackPermission");
    arena.coordinator->UpdateCoordinator();  // a tick that finds no permission pending
    const float lone = float(arena.sim->clock().time());
    // The list asks for 5 s, yet the wait is 1.5 s: with a single enemy registered the timings are
    // not consulted.
    EXPECT_NEAR(arena.UntilNextPermission() - lone, 1.5f, kFrameTime);

    // With a second enemy the timings count; the ticks meanwhile leave the permission as it is.
    arena.enemies.push_back(arena.Spawn("Grunt", 3.5f));
    // Called again for the newcomer, which the first call could not reach. The step after it lets
    // the enemy register, so that the next tick counts two enemies and uses the 5 s timing.
    arena.NoOneCanAttack();
    arena.Step();
    arena.coordinator->cancel_invoke("GiveAttackPermission");
    arena.coordinator->UpdateCoordinator();
    const float pair = float(arena.sim->clock().time());
    EXPECT_NEAR(arena.UntilNextPermission() - pair, 5, kFrameTime);
}

TEST(AICoordinatorTest, TurnsFollowTheTimingsTwoSecondsApartWithoutAFlowAndFourAfterAnEmptyList) {
    struct Row {
        const char* name;
        bool setEmpty;
        float gap;
    };
    // Only the gaps between turns are compared, so it does not matter that the first permission
    // may have been scheduled before the timings were set.
    for (const Row& row : {Row{"no flow", false, 2}, Row{"empty list", true, 4}}) {
        SCOPED_TRACE(row.name);
        CoordinatorArena arena({3, -3});
        std::vector<float> empty;
        if (row.setEmpty) {
            arena.coordinator->SetAttackTimings(&empty);
            // An empty list is not kept: the coordinator puts a list holding a single 4 in its
            // place, so there is always a delay to read.
            EXPECT_EQ(*arena.coordinator->AttackTimings(), std::vector<float>{4});
        }
        arena.sim->step_until([&] { return arena.turns.size() >= 3; }, 64 * 15, controller_test::kStep);
        ASSERT_EQ(arena.turns.size(), 3u);
        for (size_t i = 1; i < arena.turns.size(); ++i) {
            const float gap = arena.turns[i].time - arena.turns[i - 1].time;
            EXPECT_GE(gap, row.gap - kFrameTime) << i;
            // The next permission is scheduled by a tick that finds none pending, not by the turn
            // itself, so a gap may run over by up to 0.1 s. With a 2 s timing and 1/64 s frames,
            // about 1.98 to 2.12 s passes.
            EXPECT_LE(gap, row.gap + 0.1f + kFrameTime) << i;
        }
    }
}

TEST(AICoordinatorTest, APermissionThatFindsNoEnemyKeepsTheTimingIndex) {
    CoordinatorArena arena({3, -3});
    std::vector<float> timings{1, 3};
    arena.coordinator->SetAttackTimings(&timings);
    arena.NoOneCanAttack();
    // Drops the permission left from construction, so the next tick schedules one under the new
    // timings. The first wait only gives a starting time for the gaps measured after it.
    arena.coordinator->cancel_invoke("GiveAttackPermission");
    float last = arena.UntilNextPermission();
    for (int i = 0; i < 2; ++i) {
        const float next = arena.UntilNextPermission();
        EXPECT_NEAR(next - last, 1, 0.1f + kFrameTime) << "no turn given: the same delay again";
        last = next;
    }
    EXPECT_TRUE(arena.turns.empty());
    EXPECT_EQ(arena.coordinator->CurrentAttackTimeIndex, 0);
    arena.NoOneCanAttack(false);
    // This permission still comes after the delay at index 0. Only the turn it gives moves the
    // index to 1, so the wait that follows is 3 s instead of 1 s.
    const float turn = arena.UntilNextPermission();
    ASSERT_EQ(arena.turns.size(), 1u);
    EXPECT_EQ(arena.coordinator->CurrentAttackTimeIndex, 1);
    EXPECT_NEAR(arena.UntilNextPermission() - turn, 3, 0.1f + kFrameTime);
}

TEST(AICoordinatorTest, TheNextTurnGoesToTheSideThatIsFree) {
    // Enemies left of the player face Right and attack as CombatLeft; those right of it face Left.
    // A ranged holder takes no side, whatever its token, and bars only a second ranged enemy.
    struct Enemy {
        float x;
        bool ranged = false;
        CombatToken token = CombatToken::None;  // a holder's
    };
    struct Row {
        const char* name;
        std::vector<Enemy> holders;
        std::vector<Enemy> waiting;
        // One more value is used: -2 means that the holder itself is expected to take the turn,
        // for the row in which nobody is waiting.
        int taken;  // index among the waiting enemies, -1 for none
        CombatToken token;
    };
    // Where some waiting enemy can take the turn beside a holder, the barred ones are listed
    // before it. An implementation that simply took the first in line would fail those rows.
    const Row rows[] = {
        {"left held: a melee enemy not facing Right, as CombatRight",
         {{-2, false, CombatToken::CombatLeft}},
         {{-3}, {3}},
         1,
         CombatToken::CombatRight},
        {"right held: one not facing Left, as CombatLeft",
         {{2, false, CombatToken::CombatRight}},
         {{3}, {-3}},
         1,
         CombatToken::CombatLeft},
        {"both sides held: none",
         {{-2, false, CombatToken::CombatLeft}, {2, false, CombatToken::CombatRight}},
         {{-3}, {3}},
         -1,
         CombatToken::None},
        {"ranged + left held: a melee enemy not facing Right, as CombatRight",
         {{3, true, CombatToken::CombatRight}, {-2, false, CombatToken::CombatLeft}},
         {{4, true}, {-3}, {2.5f}},
         2,
         CombatToken::CombatRight},
        {"a ranged holder: no second ranged enemy",
         {{3, true, CombatToken::CombatRight}},
         {{4, true}, {3.5f}},
         1,
         CombatToken::CombatRight},
        {"none held, a ranged enemy first: it takes the turn", {}, {{3, true}, {-3}}, 0, CombatToken::CombatRight},
        {"none held, facing Left: CombatRight", {}, {{3}, {-3}}, 0, CombatToken::CombatRight},
        {"none held, facing Right: CombatLeft", {}, {{-3}, {3}}, 0, CombatToken::CombatLeft},
        {"a lone holder gets its turn again, its token replaced",
         {{-2, false, CombatToken::CombatLeft}},
         {},
         -2,
         CombatToken::CombatRight},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Holders come first, so a waiting enemy's index is the number of holders plus its place
        // in the row. With a ranged and a left holder and `taken` 2, the expected index is 4, the
        // Grunt at 2.5.
        std::vector<Enemy> all = row.holders;
        all.insert(all.end(), row.waiting.begin(), row.waiting.end());
        std::vector<float> xs;
        std::vector<std::string> templates;
        for (const Enemy& e : all) {
            xs.push_back(e.x);
            templates.push_back(e.ranged ? "Thrower" : "Grunt");
        }
        CoordinatorArena arena(xs, templates);
        arena.giveTokensBack = false;
        arena.coordinator->cancel_invoke("GiveAttackPermission");
        // Confirms that the templates gave the kinds the row asks for. Without this, a Thrower
        // that did not count as ranged would make the ranged rows test something else.
        for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(arena.enemies[i]->IsRangedBehaviour(), all[i].ranged) << i;
        // Giving a token directly does not raise EnemyStartedAttacking, so the holders add nothing
        // to `turns` and the single entry expected below comes from the permission alone.
        for (size_t i = 0; i < row.holders.size(); ++i) arena.enemies[i]->GiveCombatToken(row.holders[i].token);
        const int given = arena.coordinator->TotalPermissionsGiven;
        arena.coordinator->GiveAttackPermission();
        if (row.taken == -1) {
            EXPECT_TRUE(arena.turns.empty());
            EXPECT_EQ(arena.coordinator->TotalPermissionsGiven, given);
            continue;
        }
        ASSERT_EQ(arena.turns.size(), 1u);
        // In the lone holder's row the enemy at -2 faces Right and would get CombatLeft if nothing
        // were held. As it already holds CombatLeft, it ends up with CombatRight.
        const int expected = row.taken == -2 ? 0 : int(row.holders.size()) + row.taken;
        EXPECT_EQ(arena.IndexOf(arena.turns[0].enemy), expected);
        EXPECT_EQ(arena.turns[0].token, row.token) << "the token is given before the run starts";
        EXPECT_EQ(arena.turns[0].enemy->EnemyCombatToken(), row.token);
        EXPECT_EQ(arena.coordinator->TotalPermissionsGiven, given + 1);
    }
}

TEST(AICoordinatorTest, EachTurnHandsOutTheNextRunSpeed) {
    struct Row {
        const char* name;
        bool set;                                  // off: the coordinator's default
        std::optional<std::vector<float>> speeds;  // none: no list at all
        std::vector<float> handed;
    };
    const Row rows[] = {{"0 counts as 1", true, std::vector<float>{0, 1.2f}, {1, 1.2f, 1}},
                        {"no list", true, std::nullopt, {1, 1, 1}},
                        {"empty list", true, std::vector<float>{}, {1, 1, 1}},
                        {"the default", false, std::nullopt, {1, 1, 1}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CoordinatorArena arena({3});
        arena.coordinator->cancel_invoke("GiveAttackPermission");
        // Points into the row, which outlives the arena. The coordinator keeps this pointer rather
        // than a copy, and the comparison at the end of the loop checks exactly that.
        const std::vector<float>* speeds = row.speeds ? &*row.speeds : nullptr;
        if (row.set) arena.coordinator->SetAttackSpeeds(speeds);
        // The one enemy can be picked each time because the fixture returns its token. For the
        // list {0, 1.2} the turns read 1, 1.2 and 1 again: the zero is replaced and the index
        // wraps after the second entry.
        for (float speed : row.handed) {
            arena.coordinator->GiveAttackPermission();
            EXPECT_FLOAT_EQ(arena.enemies[0]->MovementControl()->CombatMoveSpeed, speed);
        }
        EXPECT_EQ(arena.turns.size(), row.handed.size());
        if (row.set) {
            EXPECT_EQ(arena.coordinator->AttackSpeeds(), speeds) << "the flow's list itself";
        }
    }
}

TEST(AICoordinatorTest, TheSearchStartsAfterTheLastAttackerAndWraps) {
    CoordinatorArena arena({2, 3, 4});
    arena.coordinator->cancel_invoke("GiveAttackPermission");
    // The search starts at this index, and each turn moves the start to the place after the
    // attacker. From 1 the order is 1, 2, then round to 0 and back to 1.
    arena.coordinator->EnemyIndexToAttack = 1;
    for (int i = 0; i < 4; ++i) arena.coordinator->GiveAttackPermission();
    std::vector<int> order;
    for (const auto& turn : arena.turns) order.push_back(arena.IndexOf(turn.enemy));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
    // An enemy that cannot attack is passed over.
    BehaviourOf(arena.enemies[2]).canAttack = false;
    // After the turn of enemy 1 the search begins at 2, which is now unable to attack, and wraps
    // to 0.
    arena.coordinator->GiveAttackPermission();
    EXPECT_EQ(arena.IndexOf(arena.turns.back().enemy), 0);
}

TEST(AICoordinatorTest, TheFormationPlacesOneWaitingEnemyARunInZonesBehindEachOther) {
    CoordinatorArena arena({-3, -3.5f, -4, -4.5f});
    arena.NoOneCanAttack();
    // A holder in the middle of the group shows that it takes up no place in the formation: enemy
    // 2 gets the second zone, 5 to 6, not the third.
    arena.enemies[1]->GiveCombatToken(CombatToken::CombatLeft);
    for (EnemyController* e : arena.enemies) ASSERT_EQ(e->CharacterFacing(), Facing::Right);
    auto zone = [](EnemyController* e) {
        const qs::MovementController* m = e->MovementControl();
        return std::pair{m->MinSafeZoneFromOpponent(), m->MaxSafeZoneFromOpponent()};
    };
    const auto untouched = zone(arena.enemies[1]);
    using Zone = std::pair<float, float>;
    const std::pair<int, Zone> expected[] = {{0, {4, 5}}, {2, {5, 6}}, {3, {6, 7}}};
    // Each run places the next waiting enemy; runs are 0.3 s apart.
    int placed = 0;
    float last = -1;
    while (placed < 3) {
        const Zone before = zone(arena.enemies[size_t(expected[placed].first)]);
        // The wait ends when the zone changes, whatever the new value is, and the exact zone is
        // checked afterwards. It needs each enemy to be still unplaced when its pass begins, and
        // allows 1 s for a run due within 0.3 s.
        ASSERT_TRUE(arena.sim->step_until([&] { return zone(arena.enemies[size_t(expected[placed].first)]) != before; },
                                          64, controller_test::kStep))
            << placed;
        const float now = float(arena.sim->clock().time());
        if (last >= 0) {
            EXPECT_NEAR(now - last, 0.3f, kFrameTime);
        }
        last = now;
        EXPECT_EQ(zone(arena.enemies[size_t(expected[placed].first)]), expected[placed].second) << placed;
        ++placed;
    }
    EXPECT_EQ(zone(arena.enemies[1]), untouched) << "a token holder keeps its own zone";
}

TEST(AICoordinatorTest, StoppingAllEnemiesHoldsBackEveryTurnUntilAIIsOnAgain) {
    CoordinatorArena arena({3, -3});
    arena.coordinator->cancel_invoke("GiveAttackPermission");
    // A permission is made pending on purpose, so that finding none after the stop proves that
    // stopping cancelled it.
    arena.coordinator->invoke("GiveAttackPermission", 1);
    // Entries written while the arena was built must not count. The 2 expected below is then one
    // call for each enemy.
    controller_test::Journal().clear();
    arena.coordinator->StopAllEnemiesAttacking();
    EXPECT_EQ(controller_test::JournalCount("behaviour.StopTryingToAttack"), 2);
    EXPECT_TRUE(arena.coordinator->GlobalAIDisabled());
    EXPECT_FALSE(arena.coordinator->is_invoking("GiveAttackPermission"));
    EXPECT_TRUE(arena.coordinator->enabled());
    // Even a direct request for a turn is refused while the global flag is set, and the
    // coordinator's own ticks over the next three seconds give none either.
    arena.coordinator->KickStartAttacking();
    arena.Step(64 * 3);
    EXPECT_TRUE(arena.turns.empty());
    arena.coordinator->EnableAllEnemy();
    arena.coordinator->KickStartAttacking();
    // No frame passes between the kick start and this check: the turn is given within the call
    // itself.
    EXPECT_EQ(arena.turns.size(), 1u);
}

TEST(AICoordinatorTest, DisablingDeactivatesTheEnemiesAndNewcomersUntilEnabled) {
    CoordinatorArena arena({3, -3});
    // A timer with five seconds still to run, so its absence after disabling can only come from
    // being cancelled and not from having fired.
    arena.enemies[0]->invoke("SetAbleToRespond", 5);
    arena.coordinator->DisableAllEnemy();
    EXPECT_TRUE(arena.coordinator->GlobalAIDisabled());
    for (EnemyController* e : arena.enemies) {
        EXPECT_FALSE(e->object().active_self());
        EXPECT_TRUE(e->DisabledByCoordinator());
    }
    EXPECT_FALSE(arena.enemies[0]->is_invoking("SetAbleToRespond")) << "its timers are cancelled";
    EnemyController* late = arena.Spawn("Grunt", 4);
    arena.Step();
    EXPECT_TRUE(late->DisabledByCoordinator());
    EXPECT_FALSE(late->object().active_self());
    arena.Step(64 * 3);
    EXPECT_TRUE(arena.turns.empty());

    arena.coordinator->EnableAllEnemy();
    EXPECT_FALSE(arena.coordinator->GlobalAIDisabled());
    // The latecomer is named separately because it was never added to the arena's list. It must
    // come back with the others although it was disabled on arrival, not by the DisableAllEnemy
    // call.
    for (EnemyController* e : {arena.enemies[0], arena.enemies[1], late}) {
        EXPECT_TRUE(e->object().active_self());
        EXPECT_FALSE(e->DisabledByCoordinator());
    }
    arena.Step(64 * 3);
    // No kick start is needed here: once the enemies are active again, the ticks schedule a
    // permission by themselves.
    EXPECT_FALSE(arena.turns.empty());
}

TEST(AICoordinatorTest, KillingAllEnemiesReachesUnregisteredOnesToo) {
    CoordinatorArena arena({3, -3});
    // Takes the enemy out of the coordinator's list while it stays in the world. KillAllEnemies
    // must therefore find its targets by more than that list.
    arena.coordinator->UnregisterEnemy(arena.enemies[1]);
    int defeated = 0;
    for (EnemyController* e : arena.enemies) e->Defeated.add([&](EnemyController*) { ++defeated; });
    arena.coordinator->KillAllEnemies();
    EXPECT_EQ(defeated, 2);
    for (EnemyController* e : arena.enemies) EXPECT_LE(e->GetHealth(), 0);
}

TEST(AICoordinatorTest, EnemiesLeaveTheListAtDeathOrDestructionAndTheRestOutlivesASceneLoad) {
    CoordinatorArena arena({3, -3, 4, -4});
    AICoordinator* coordinator = arena.coordinator;
    EnemyController* dying = arena.enemies[0];
    dying->object().get<qs::CombatHealth>()->TakeDamage(1000);
    EXPECT_EQ(coordinator->GetEnemyCount(), 3) << "gone at its Died, before it is removed";
    // Destruction without a death is a second way out of the list, and it has to be handled too or
    // the list would still count an enemy that no longer exists.
    arena.sim->world().destroy_now(&arena.enemies[1]->object());
    EXPECT_EQ(coordinator->GetEnemyCount(), 2);

    // A persistent enemy stays registered across the load; the scene's last one goes with it.
    arena.sim->world().mark_persistent(&arena.enemies[2]->object());
    // The coordinator holds pointers to these lists, as the address checks below show, so they
    // must stay alive for as long as it may read them.
    std::vector<float> speeds{1.5f}, timings{2, 3};
    coordinator->SetAttackSpeeds(&speeds);
    coordinator->SetAttackTimings(&timings);
    // Set to 1 so that a reset to 0 during the load would show.
    coordinator->CurrentAttackTimeIndex = 1;
    coordinator->CurrentAttackSpeedIndex = 0;
    coordinator->EnemyIndexToAttack = 1;
    ASSERT_TRUE(arena.sim->load_scene_now("Empty"));
    arena.Step();
    EXPECT_EQ(AICoordinator::Instance(), coordinator);
    ASSERT_EQ(coordinator->GetEnemyCount(), 1);
    EXPECT_EQ(coordinator->AllEnemies[0].get(), arena.enemies[2]);
    EXPECT_EQ(coordinator->AttackSpeeds(), &speeds);
    EXPECT_EQ(coordinator->AttackTimings(), &timings);
    EXPECT_EQ(coordinator->CurrentAttackTimeIndex, 1);
    // The index stays 1 although only one enemy is left in the list. Code that reads it must not
    // assume that it lies within AllEnemies.
    EXPECT_EQ(coordinator->EnemyIndexToAttack, 1);
}

// Counts its updates; never finishes.
class CountingCheck : public qs::TutorialEventCheck {
public:
    // The monitor owns the check, so the count lives with the test and is only borrowed here. It
    // must remain valid for every update.
    explicit CountingCheck(int* counter) : counter_(counter) {}
    bool Update() override {
        ++*counter_;
        return false;
    }

private:
    int* counter_;
};

// Done after a number of updates, journalling each by its name.
class FinishingCheck : public qs::TutorialEventCheck {
public:
    FinishingCheck(std::string name, int updates, std::vector<std::string>* journal)
        : name_(std::move(name)), left_(updates), journal_(journal) {}
    bool Update() override {
        journal_->push_back(name_);
        // With 2 updates the first call leaves 1 and returns false, and the second leaves 0 and
        // returns true. A starting value of 0 or less also finishes at the first call, after its
        // name has been journalled.
        return --left_ <= 0;
    }

private:
    std::string name_;
    int left_;
    std::vector<std::string>* journal_;
};

TEST(AICoordinatorTest, TheMonitorUpdatesItsChecksInOrderAndDropsEachThatIsDone) {
    qs::TutorialEventMonitor monitor;
    std::vector<std::string> journal;
    monitor.AddChecker(std::make_unique<FinishingCheck>("once", 1, &journal));
    monitor.AddChecker(nullptr);
    monitor.AddChecker(std::make_unique<FinishingCheck>("twice", 2, &journal));
    monitor.AddChecker(std::make_unique<FinishingCheck>("long", 5, &journal));
    ASSERT_EQ(monitor.Checkers().size(), 3u);
    monitor.Update();
    monitor.Update();
    monitor.Update();
    // "once" is dropped during the first round, and "twice" must still get its turn in that same
    // round, so removing a check may not skip the one after it. The third round reaches only
    // "long", which has used three of its five updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"once", "twice", "long", "twice", "long", "long"}));
    ASSERT_EQ(monitor.Checkers().size(), 1u);
    monitor.RemoveAllCheckers();
    EXPECT_TRUE(monitor.Checkers().empty());
}

TEST(AICoordinatorTest, TheTutorialMonitorRunsOnlyOnTutorialAndIntroFloors) {
    struct Row {
        const char* name;
        std::vector<std::string> tutorialScenes;
        bool introCard;
        bool runs;
    };
    const Row rows[] = {{"tutorial floor", {"Empty"}, false, true},
                        {"intro floor", {}, true, true},
                        {"another floor's tutorial", {"Other"}, false, false},
                        {"plain floor", {}, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CoordinatorArena arena;
        for (const std::string& scene : row.tutorialScenes) {
            auto* stage = eng::make_asset<qs::TutorialStage>();
            stage->successEvents = {eng::make_asset<qs::TutorialSuccessEvent>()};
            stage->BindToLevel = scene;
            qs::TutorialManager::Instance()->tutorialStages.push_back(stage);
        }
        // One blank item is enough, since what makes this an intro floor is that the list is not
        // empty.
        if (row.introCard)
            qs::EnemyIntroManager::Instance()->currentEnemyIntroItems.push_back(
                std::make_shared<qs::catalogue::EnemyIntroItem>());
        int updates = 0;
        // The check is added on every row, so on the floors where the monitor should not run, a
        // missing update cannot be put down to an empty monitor.
        arena.coordinator->TutorialMonitor().AddChecker(std::make_unique<CountingCheck>(&updates));
        arena.coordinator->StartTutorialMonitor();
        arena.Step(64);
        // 64 frames make one second: one update at the start plus 20 intervals of 0.05 s gives 21.
        // The tolerance of 1 covers intervals that fall between frames.
        EXPECT_NEAR(updates, row.runs ? 21 : 0, 1) << "at once, then every 0.05 s";
    }
}

TEST(AICoordinatorTest, ATutorialEventAddsAFreshCheckOfItsKind) {
    CoordinatorArena arena({3});
    AICoordinator* coordinator = arena.coordinator;
    auto* distance = eng::make_asset<qs::TutorialEventCheck_Distance>();
    distance->maxDistance = 2.5f;
    coordinator->AddTutorialEvent(distance);
    coordinator->AddTutorialEvent(distance);
    const auto& checks = coordinator->TutorialMonitor().Checkers();
    ASSERT_EQ(checks.size(), 2u);
    // Adding the same asset twice gives two separate checks, so the running state of one cannot
    // leak into the other or into the asset.
    EXPECT_NE(checks[0].get(), checks[1].get());
    for (const auto& check : checks) {
        auto* made = dynamic_cast<qs::TutorialEventCheck_Distance*>(check.get());
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, distance);
        EXPECT_FLOAT_EQ(made->maxDistance, 2.5f);
        EXPECT_EQ(made->enemies, &coordinator->AllEnemies) << "the live list, not a copy";
        EXPECT_EQ(made->player.get(), arena.player);
        EXPECT_FALSE(made->checkActive);
    }
    EXPECT_EQ(distance->enemies, nullptr) << "the asset is untouched";

    // Every kind gives its own kind; anything else gives nothing.
    coordinator->RemovePlayer();
    std::vector<eng::Asset*> kinds{eng::make_asset<qs::TutorialEventCheck_KickDistance>(),
                                   eng::make_asset<qs::TutorialEventCheck_PunchDistance>(),
                                   eng::make_asset<qs::TutorialEventCheck_KickDistanceLeft>(),
                                   eng::make_asset<qs::TutorialEventCheck_PunchDistanceLeft>(),
                                   eng::make_asset<qs::TutorialEventCheck_BarricadeAppeared>(),
                                   eng::make_asset<qs::TutorialEventCheck_IntroDistance>(),
                                   eng::make_asset<qs::TutorialEventCheck_DistanceLeft>()};
    for (eng::Asset* kind : kinds) coordinator->AddTutorialEvent(kind);
    ASSERT_EQ(checks.size(), kinds.size());
    // Compares the addresses of the type records, so a check built as a base or sibling kind fails
    // even if it would behave alike.
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(&checks[i]->type(), &kinds[i]->type()) << i;
    coordinator->AddTutorialEvent(eng::make_asset<qs::EnemyStateTag>());
    coordinator->AddTutorialEvent(nullptr);
    EXPECT_EQ(checks.size(), kinds.size());
}

TEST(AICoordinatorTest, ATickWithSixEnemiesAllocatesNothing) {
    CoordinatorArena arena({2, 3, 4, -2, -3, -4});
    // The recording behaviour's own journal entries would otherwise be counted as allocations of
    // the coordinator.
    for (EnemyController* e : arena.enemies) BehaviourOf(e).journal = false;
    arena.Step(64);                          // turns given, the formation repeating
    // With a permission already pending, the ticks in the loop leave it alone, so neither
    // scheduling nor giving a turn is part of the measurement.
    arena.coordinator->UpdateCoordinator();  // and a permission pending
    ASSERT_TRUE(arena.coordinator->is_invoking("GiveAttackPermission"));
    eng::AllocationCounter counter;
    // Each formation run places one waiting enemy, so ten runs are enough to get round all six and
    // begin again.
    for (int i = 0; i < 10; ++i) {
        arena.coordinator->UpdateCoordinator();
        arena.coordinator->UpdateFormation();
    }
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace

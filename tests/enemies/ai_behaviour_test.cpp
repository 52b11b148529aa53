// What enemies do with their turns: the single-attack run, the multi-attack maintain, the ranged
// attack through its launcher, the behaviour components, and the reference, to-formation and
// none behaviours. Turns are given by hand (token, then StartAttacking), as the coordinator does.
// The arena's player has no reaction selector, so every enemy strike on it is reported a miss.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "enemies/ai_behaviours.hpp"
#include "enemies/ai_behaviours_components.hpp"
#include "enemies/movement_controller.hpp"
#include "enemies/projectile_launcher.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "tests/enemies/controller_fixture.hpp"
#include "tests/remaster/remaster_reports.hpp"

namespace controller_test {
namespace {

// Takes the bare asset name: "single_wait" becomes the reference "grunt/single_wait", which the
// file list below stores under assets/grunt/single_wait.json. The result is the JSON of one
// component, ready to be put into a template.
std::string SingleComponent(const char* factory) {
    return std::string(
               R"({"type":"enemies.AIBehaviourComponent_Single","fields":{"SingleBehaviour":{"$asset":"grunt/)") +
           factory + R"("}}})";
}

// Here the caller passes the whole fields object with its braces, since the list of behaviours and
// the looping flag vary from template to template.
std::string SequenceComponent(const char* fields) {
    return std::string(R"({"type":"enemies.AIBehaviourComponent_Sequence","fields":)") + fields + "}";
}

Files BehaviourFiles() {
    Files files = ThrowerFiles();
    // merge keeps the entry already present when a path occurs in both sets, so an addition here
    // needs a path of its own to take effect. The templates differ only in name and behaviour
    // component, which lets a test pick its behaviour by template name.
    files.merge(Files{
        {"assets/grunt/single_wait.json",
         R"({"type":"enemies.AIBehaviour_SingleAttackRunParameters","fields":{"WaitUntilRetreatBeforeAttack":true}})"},
        {"assets/grunt/multi.json", R"({"type":"enemies.AIBehaviour_MultiAttackMaintainParameters"})"},
        {"assets/grunt/multi3.json",
         R"({"type":"enemies.AIBehaviour_MultiAttackMaintainParameters","fields":{"NumAttacksForRetreat":3}})"},
        {"assets/grunt/ranged_exit.json", RangedFactory(R"(,"ExitWhenAttackComplete":true)")},
        {"assets/grunt/formation.json", R"({"type":"enemies.AIBehaviour_ToFormationParameters"})"},
        {"templates/Brawler.json", WalkingGrunt("Brawler", SingleComponent("single"))},
        {"templates/Waiter.json", WalkingGrunt("Waiter", SingleComponent("single_wait"))},
        {"templates/Mauler.json", WalkingGrunt("Mauler", SingleComponent("multi3"))},
        {"templates/Presser.json", WalkingGrunt("Presser", SingleComponent("multi"))},
        {"templates/QuickThrower.json", WalkingGrunt("QuickThrower", RangedComponent("ranged_exit"))},
        {"templates/Patroller.json",
         WalkingGrunt("Patroller", SequenceComponent(R"({"BehaviourList":[{"$asset":"grunt/single"},
             {"$asset":"grunt/single_wait"}]})"))},
        {"templates/OneWay.json",
         WalkingGrunt("OneWay", SequenceComponent(R"({"Looping":false,"BehaviourList":[{"$asset":"grunt/single"},
             {"$asset":"grunt/single_wait"}]})"))},
        {"templates/Lost.json", WalkingGrunt("Lost", SequenceComponent(R"({"BehaviourList":[]})"))},
    });
    return files;
}

// Every test here uses the default token and asks only whether one is held, not which.
void GiveTurn(qs::EnemyController* enemy, qs::CombatToken token = qs::CombatToken::CombatRight) {
    enemy->GiveCombatToken(token);
    enemy->StartAttacking();
}

// Gives null when the current behaviour is of another type or there is none, so it doubles as a
// type check. The pointer does not own the behaviour: fetch it again after a change of behaviour.
template <class B>
B* Current(qs::EnemyController* enemy) {
    return dynamic_cast<B*>(enemy->CurrentBehaviour.get());
}

// Counts the attacks an enemy starts and the misses it is told of, noting whether the token was
// still held when each miss was reported.
struct StrikeLog {
    // The handlers hold this log's address and are not removed, so the log must not be copied or
    // moved, and the enemy must not be stepped once it is gone. Attacks made before it is built
    // are not counted.
    explicit StrikeLog(qs::EnemyController* enemy) {
        eng::Object& o = enemy->object();
        o.get<qs::CombatAttackComponent>()->AttackStarted.add([this, &o](qs::CombatAttackPtr) {
            ++attacks;
            // The tests read this x as the distance to the player at the moment the attack starts.
            startedAtX.push_back(o.position().x);
        });
        o.get<qs::CombatStrikeController>()->StrikeMissed.add([this, enemy](qs::CombatContactPtr) {
            ++misses;
            // Read inside the report: true means the turn still stood at that point, false that it
            // had already ended within the same call.
            tokenAtMiss.push_back(enemy->HasCombatToken());
        });
    }
    int attacks = 0, misses = 0;
    std::vector<float> startedAtX;
    std::vector<bool> tokenAtMiss;
};

TEST(SingleAttackRun, OnItsTurnItWalksInStrikesOnceInRangeAndMovesExactlyWhileNotInCombat) {
    Arena a(BehaviourFiles());
    qs::EnemyController* enemy = a.Spawn("Brawler", 3);
    a.Step(4);
    StrikeLog log(enemy);
    auto* combat = enemy->object().get<qs::CombatController>();
    qs::MovementController* movement = enemy->MovementControl();
    GiveTurn(enemy);
    bool sawCombat = false;
    bool tokenBackChecked = false;
    for (int frame = 0; frame < 4 * 64; ++frame) {
        // Comparing the count across one step finds the very frame of the miss. That matters
        // because the token is expected back exactly one update later, which the extra step below
        // provides.
        const int missesBefore = log.misses;
        a.Step();
        ASSERT_EQ(movement->enabled(), !combat->IsInCombat()) << "frame " << frame;
        sawCombat = sawCombat || combat->IsInCombat();
        if (log.misses > missesBefore) {
            ASSERT_EQ(log.tokenAtMiss.back(), true) << "the report itself gives nothing back";
            a.Step();
            EXPECT_FALSE(enemy->HasCombatToken()) << "given back at the next update";
            EXPECT_TRUE(movement->IsBackingOff());
            tokenBackChecked = true;
        }
    }
    // Without these two flags the loop would also pass for an enemy that never fought, since its
    // checks would hold trivially or not run at all.
    EXPECT_TRUE(sawCombat);
    EXPECT_TRUE(tokenBackChecked);
    ASSERT_EQ(log.attacks, 1) << "one attack a turn";
    EXPECT_LT(log.startedAtX[0], 1.2f) << "struck from within the attack's range";
    EXPECT_GT(log.startedAtX[0], 1.1f) << "as soon as it got there";
    EXPECT_GE(enemy->object().position().x, 2.0f) << "backed off into its zone";

    int finished = 0;
    auto* run = Current<qs::AIBehaviour_SingleAttackRun>(enemy);
    ASSERT_NE(run, nullptr);
    run->SetFinishedBehaviour([&] { ++finished; });
    // Raising the notice by hand reports a finished attack without playing one. The second raise,
    // after the change to another behaviour, must leave the count at 1, which shows that the old
    // one has stopped listening.
    enemy->AttackCompleted.raise();
    EXPECT_EQ(finished, 1);
    enemy->ChangeBehaviour(std::make_shared<qs::AIBehavior_None>());
    enemy->AttackCompleted.raise();
    EXPECT_EQ(finished, 1) << "a behaviour that is no longer current does not hear it";
}

TEST(SingleAttackRun, WaitingForTheRetreatKeepsItFromANewTurnUntilTheBackOffEnds) {
    for (const char* templ : {"Brawler", "Waiter"}) {
        const bool waits = std::string(templ) == "Waiter";
        SCOPED_TRACE(templ);
        Arena a(BehaviourFiles());
        qs::EnemyController* enemy = a.Spawn(templ, 3);
        a.Step(4);
        StrikeLog log(enemy);
        auto* combat = enemy->object().get<qs::CombatController>();
        GiveTurn(enemy);
        ASSERT_TRUE(a.sim->step_until([&] { return !enemy->HasCombatToken(); }, 4 * 64, kStep));
        ASSERT_TRUE(a.sim->step_until([&] { return !combat->IsInCombat(); }, 64, kStep));
        auto* run = Current<qs::AIBehaviour_SingleAttackRun>(enemy);
        // Pins the moment that tells the two templates apart: the token is back and the fight is
        // over, but the enemy has not yet reached its zone. Here the Brawler may already take a
        // new turn and the Waiter may not.
        ASSERT_LT(enemy->object().position().x, 2.0f) << "still backing off";
        EXPECT_EQ(run->CanAttack(), !waits);
        EXPECT_EQ(enemy->CanAttack(), !waits);
        ASSERT_TRUE(a.sim->step_until([&] { return run->CanAttack(); }, 4 * 64, kStep));
        // The Waiter becomes free only at about 2.3, less a small allowance tied to the step
        // length. The Brawler could attack before the wait above began, so for it only a loose
        // bound of 1 applies.
        EXPECT_GE(enemy->object().position().x, waits ? 2.3f - 1.5f * float(kStep) : 1.0f);
    }
}

TEST(MultiAttackMaintain, ThreeAttacksInTheFirstTurnThenOneATurnAndAHitEndsTheTurnAtOnce) {
    Arena a(BehaviourFiles());
    qs::EnemyController* enemy = a.Spawn("Mauler", 3);
    a.Step(4);
    StrikeLog log(enemy);
    // These are running totals, not attacks per turn: the first turn makes three, and the second
    // adds one to reach 4.
    for (int expected : {3, 4}) {
        SCOPED_TRACE(expected);
        GiveTurn(enemy);
        ASSERT_TRUE(a.sim->step_until([&] { return !enemy->HasCombatToken(); }, 8 * 64, kStep));
        EXPECT_EQ(log.attacks, expected);
        // The single-attack run still holds its token at this point and returns it an update
        // later; this behaviour has let go by the time the log hears of the miss.
        EXPECT_EQ(log.tokenAtMiss.back(), false) << "the last report ends the turn in the call";
        ASSERT_TRUE(a.sim->step_until([&] { return enemy->object().position().x >= 2.0f; }, 4 * 64, kStep));
        a.Step(30);
    }
    GiveTurn(enemy);
    a.Step(10);
    // Shows that the turn is still running after ten steps, so its end below can only come from
    // the blow. No step follows the blow either, so the token must go within ReceiveStrike itself.
    ASSERT_TRUE(enemy->HasCombatToken());
    enemy->ReceiveStrike(a.Blow(&enemy->object(), 1));
    EXPECT_FALSE(enemy->HasCombatToken());
    EXPECT_TRUE(enemy->MovementControl()->IsBackingOff());
}

TEST(MultiAttackMaintain, WithThePlayerDeadTheNextStrikeReportEndsTheTurn) {
    // The run with a living player is the control: the same script keeps the turn after its first
    // miss and goes on to further attacks. Only the kill makes the difference.
    for (bool playerDead : {false, true}) {
        SCOPED_TRACE(playerDead);
        Arena a(BehaviourFiles());
        qs::EnemyController* enemy = a.Spawn("Presser", 3);
        a.Step(4);
        StrikeLog log(enemy);
        GiveTurn(enemy);
        ASSERT_TRUE(a.sim->step_until([&] { return log.attacks == 1; }, 4 * 64, kStep));
        // The kill falls between the start of the first attack and its report, so that attack
        // still ends in a miss, and it is this report that has to end the turn.
        if (playerDead) a.player->get<qs::CombatHealth>()->Kill();
        ASSERT_TRUE(a.sim->step_until([&] { return log.misses == 1; }, 64, kStep));
        EXPECT_EQ(enemy->HasCombatToken(), !playerDead);
        a.Step(2 * 64);
        EXPECT_EQ(log.attacks > 1, !playerDead);
    }
}

// ---------------------------------------------------------------------------------------------
// Ranged.

struct Thrower {
    // Borrowed pointers into the arena's objects, null until SpawnThrower fills them. The
    // behaviour and its launcher should not be used once the enemy has swapped to another
    // behaviour.
    qs::EnemyController* enemy = nullptr;
    qs::AIBehaviour_RangedAttack* behaviour = nullptr;
    qs::ProjectileLauncher* launcher = nullptr;
};

Thrower SpawnThrower(Arena& a, const char* templ = "Thrower", bool alone = false) {
    Thrower t;
    t.enemy = a.Spawn(templ, 3);
    // The second enemy affects the ammunition: with it beside the thrower the first throw takes
    // the count from 4 to 3, while a thrower alone drops to 0 after one throw.
    if (!alone) a.Spawn("Grunt", 3.5f);
    a.Step(4);
    // From here on turns come only from GiveTurn, so a test knows the exact frame in which one
    // begins.
    a.HoldTurns();
    t.behaviour = Current<qs::AIBehaviour_RangedAttack>(t.enemy);
    // gtest's ASSERT macros cannot be used in a function that returns a value, so a failure is
    // only recorded here. Each caller therefore asserts that the launcher is not null before using
    // it.
    EXPECT_NE(t.behaviour, nullptr);
    t.launcher = t.behaviour ? t.behaviour->Launcher() : nullptr;
    EXPECT_NE(t.launcher, nullptr);
    return t;
}

TEST(RangedAttack, WithTheDefaultsItThrowsAtOnceThenASecondTimeOneSecondAfterTheReloadThenGivesTheTokenBack) {
    Arena a(BehaviourFiles());
    Thrower t = SpawnThrower(a);
    ASSERT_NE(t.launcher, nullptr);
    EXPECT_TRUE(t.enemy->IsRangedBehaviour());
    EXPECT_EQ(t.launcher->Ammo(), 4);
    GiveTurn(t.enemy);
    a.Step();
    EXPECT_EQ(t.launcher->Ammo(), 3) << "the first throw at its first update";
    // The time till fire is not finite while the launcher reloads, so its first finite value marks
    // the end of the reload.
    ASSERT_TRUE(a.sim->step_until([&] { return std::isfinite(t.behaviour->m_TimeTillFire); }, 2 * 64, kStep));
    EXPECT_FLOAT_EQ(t.behaviour->m_TimeTillFire, 1) << "reloaded";
    int frames = 0;
    // The frame limit makes a launcher that never fires fail the check below instead of hanging
    // the test.
    while (t.launcher->Ammo() == 3 && frames < 3 * 64) {
        a.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kStep, 1.0, 1.5 * kStep) << "the second throw a second after the reload";
    EXPECT_TRUE(t.enemy->HasCombatToken());
    ASSERT_TRUE(a.sim->step_until([&] { return !t.enemy->HasCombatToken(); }, 64, kStep));
    // Three times 64 further steps, far more than the gap between the throws, give a third throw
    // room to appear. The count stays at 2, that is 4 less two throws.
    a.Step(3 * 64);
    EXPECT_EQ(t.launcher->Ammo(), 2) << "two throws a turn";
}

TEST(RangedAttack, WhileReactingItNeitherFiresNorUpdatesItsLauncher) {
    Arena a(BehaviourFiles());
    Thrower t = SpawnThrower(a);
    ASSERT_NE(t.launcher, nullptr);
    eng::Object& o = t.enemy->object();
    auto* combat = o.get<qs::CombatController>();
    t.enemy->ReceiveStrike(a.Blow(&o, 1));
    ASSERT_TRUE(combat->IsReacting());
    // The launcher's ready state turns the thrower to its target at every update.
    o.set_euler({0, 90, 0});
    // The turn is given while the enemy is still reacting, so only the reaction holds the throw
    // back. The thrower stands at x = 3 and has just been turned to face along +x, away from the
    // player. One launcher update would turn it round and pull forward().x below 0.99.
    GiveTurn(t.enemy);
    int reactingFrames = 0;
    while (combat->IsReacting() && reactingFrames < 2 * 64) {
        a.Step();
        ++reactingFrames;
        ASSERT_EQ(t.launcher->Ammo(), 4) << "frame " << reactingFrames;
        ASSERT_GT(o.forward().x, 0.99f) << "frame " << reactingFrames;
    }
    // Guards against a reaction so short that the loop checked next to nothing.
    EXPECT_GT(reactingFrames, 5);
    a.Step(2);
    EXPECT_EQ(t.launcher->Ammo(), 3) << "the throw once the reaction is over";
}

TEST(RangedAttack, AloneItRunsOutAfterItsNextThrowAndTheFailedReloadSwapsToTheNoAmmoBehaviour) {
    Arena a(BehaviourFiles());
    Thrower t = SpawnThrower(a, "Thrower", true);
    ASSERT_NE(t.launcher, nullptr);
    auto* component = t.enemy->object().get<qs::AIBehaviourComponent_Ranged>();
    GiveTurn(t.enemy);
    a.Step();
    EXPECT_EQ(t.launcher->Ammo(), 0);
    EXPECT_TRUE(t.enemy->HasCombatToken());
    // The empty launcher does not end the turn at once: the token is still held after the throw
    // and goes only when the reload fails and the behaviour is swapped.
    ASSERT_TRUE(a.sim->step_until([&] { return !t.enemy->IsRangedBehaviour(); }, 2 * 64, kStep));
    EXPECT_FALSE(t.enemy->HasCombatToken());
    // The replacement is the instance the component already holds, compared by pointer, not a new
    // one built at the swap.
    EXPECT_EQ(t.enemy->CurrentBehaviour, component->NoAmmoBehaviourInstance);
    EXPECT_NE(Current<qs::AIBehaviour_SingleAttackRun>(t.enemy), nullptr);
}

TEST(RangedAttack, ExitingWhenTheAttackCompletesGivesTheTokenBackAtTheFirstFinishedThrow) {
    Arena a(BehaviourFiles());
    Thrower t = SpawnThrower(a, "QuickThrower");
    ASSERT_NE(t.launcher, nullptr);
    GiveTurn(t.enemy);
    a.Step();
    int frames = 0;
    // The throw came in the step before this loop, so the frames counted run from the throw to the
    // change of behaviour, and the token must be held in every one of them.
    while (t.enemy->IsRangedBehaviour() && frames < 2 * 64) {
        ASSERT_TRUE(t.enemy->HasCombatToken());
        a.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kStep, 0.3, 1.5 * kStep) << "the attack-completed notice";
    EXPECT_FALSE(t.enemy->HasCombatToken());
    EXPECT_EQ(t.launcher->Ammo(), 3);
}

TEST(RangedAttack, WithoutAttacksOrWithAFailedLauncherItNeverFires) {
    // Two ways to end up without a launcher. In the first, the parameters name neither launcher
    // nor attacks. In the second they name both, but the launcher does not know the launch type
    // Stone.
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        Arena a(Files{{"assets/launcher/Stone.json", R"({"type":"enemies.ProjectileLaunchType"})"}});
        qs::EnemyController* enemy = a.Spawn("Grunt", 3);
        a.Step();
        auto* params = eng::make_asset<qs::AIBehaviour_RangedAttackParameters>();
        if (failed) {
            params->ProjectileLauncherParameters = a.Asset<qs::ProjectileLauncherParameters>("launcher/Launcher");
            params->Attacks.push_back({.Type = a.Asset<qs::ProjectileLaunchType>("launcher/Stone")});
            // Announced before ConstructBehaviour, because the error is logged while the behaviour
            // is being built.
            a.sim->expect_error("Launch type Stone (ProjectileLaunchType) not found in Launcher");
        }
        auto behaviour = params->ConstructBehaviour(&enemy->object());
        auto* ranged = dynamic_cast<qs::AIBehaviour_RangedAttack*>(behaviour.get());
        ASSERT_NE(ranged, nullptr);
        EXPECT_EQ(ranged->Launcher(), nullptr);
        enemy->ChangeBehaviour(behaviour);
        ranged->Start();
        GiveTurn(enemy);
        a.Step(64);
        EXPECT_TRUE(enemy->HasCombatToken()) << "nothing is thrown, so the turn never ends";
        EXPECT_TRUE(enemy->IsRangedBehaviour());
        // The failed case still has its one attack listed, so it is the missing launcher that
        // keeps it from firing; in the other case there is nothing to throw at all.
        EXPECT_EQ(ranged->HasAttacksRemaining(), failed);
    }
}

// ---------------------------------------------------------------------------------------------
// Components.

TEST(BehaviourComponents, ASequenceHandsOverWhenABehaviourFinishesLoopingOrStoppingOnTheLast) {
    struct Row {
        const char* templ;
        std::vector<int> expected;  // the index current after each finish
    };
    // Both start at index 0. Three finishes take the looping list to 1, 0 and 1, while the other
    // moves to 1 and stays there.
    for (const Row& row : {Row{"Patroller", {1, 0, 1}}, Row{"OneWay", {1, 1, 1}}}) {
        SCOPED_TRACE(row.templ);
        Arena a(BehaviourFiles());
        qs::EnemyController* enemy = a.Spawn(row.templ, 3);
        a.Step();
        auto* sequence = enemy->object().get<qs::AIBehaviourComponent_Sequence>();
        const auto& list = sequence->BehaviourInstanceList;
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(enemy->CurrentBehaviour, list[0]);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            SCOPED_TRACE(i);
            enemy->AttackCompleted.raise();
            ASSERT_EQ(enemy->CurrentBehaviour, list[size_t(row.expected[i])]);
            auto* current = Current<qs::AIBehaviour_SingleAttackRun>(enemy);
            // Once the list that does not loop has finished its last entry, nothing follows, so
            // that behaviour's callback is empty. At i = 0 it has only just become current and
            // still carries one.
            const bool pastTheEnd = std::string(row.templ) == "OneWay" && i > 0;
            EXPECT_EQ(current->FinishedBehaviour.empty(), pastTheEnd);
            // With two entries, 1 minus the current index is the other one. Its callback must be
            // empty, or a finish of the behaviour that is not current could move the sequence on.
            auto* other = dynamic_cast<qs::AIBehaviour_SingleAttackRun*>(list[size_t(1 - row.expected[i])].get());
            EXPECT_TRUE(other->FinishedBehaviour.empty());
        }
    }
}

TEST(BehaviourComponents, AnEmptySequenceLogsItsErrorWhenTheEnemyStartsAndTheStartEndsThere) {
    Arena a(BehaviourFiles());
    qs::EnemyController* enemy = a.Spawn("Lost", 3);
    const std::string text =
        "Don't have initial behaviour for sequence " + enemy->object().name() + " (AIBehaviourComponent_Sequence)";
    // Has to come before the first step, since the enemy starts, and logs the error, in that step.
    a.sim->expect_error(text);
    a.Step();
    EXPECT_TRUE(a.sim->logged(text));
    // The error ends the start before the enemy reaches the coordinator, so it is never counted
    // among those waiting for a turn.
    EXPECT_EQ(qs::AICoordinator::Instance()->GetEnemyCount(), 0) << "not registered";
}

TEST(BehaviourComponents, OneFactoryAssetBuildsABehaviourForEachEnemy) {
    Arena a(BehaviourFiles());
    qs::EnemyController* first = a.Spawn("Brawler", 3);
    qs::EnemyController* second = a.Spawn("Brawler", 3.5f);
    a.Step();
    auto* one = Current<qs::AIBehaviour_SingleAttackRun>(first);
    auto* two = Current<qs::AIBehaviour_SingleAttackRun>(second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Two enemies share one factory asset, so a shared instance would mix up their state. The
    // checks below confirm that each behaviour is tied to its own object and movement.
    EXPECT_NE(one, two);
    EXPECT_EQ(one->owningObject.get(), &first->object());
    EXPECT_EQ(two->owningObject.get(), &second->object());
    EXPECT_EQ(two->movementControl.get(), second->MovementControl());
}

TEST(BehaviourFrame, ASteadyFrameOfSixWaitingEnemiesWithTheirBehavioursAllocatesNothing) {
    Files files = BehaviourFiles();
    // A state process that journals nothing, so only the enemies' own work is counted.
    files["assets/grunt/NormalState.json"] = R"({"type":"enemies.EnemyState","fields":{
        "Process":{"$asset":"grunt/no_process"},"NormalAttackSelector":{"$asset":"grunt/attacks"},
        "ReactionSelector":{"$asset":"grunt/reactions"},"Responses":{"$asset":"grunt/responses"}}})";
    Arena a(files);
    std::vector<qs::EnemyController*> enemies;
    for (const char* templ : {"Brawler", "Mauler", "Thrower"})
        for (float x : {-3.0f, 3.0f}) enemies.push_back(a.Spawn(templ, x));
    a.Step();
    a.HoldTurns();  // waiting enemies: nobody is given a turn
    // A warm-up: it lets the enemies settle and gets first-time allocations out of the way before
    // counting begins.
    a.Step(2 * 64);
    // Done before the counter opens, so that writing the scene's reports does not fall into the
    // measured frames.
    remaster_test::MarkSceneReportsWritten(a.sim->world());
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        a.Step(128);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (qs::EnemyController* e : enemies) EXPECT_NE(e->CurrentBehaviour, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Reference, to formation, none.

TEST(ReferenceBehaviour, ItsTurnClosesTheZoneAndItStrikesWithinReachWhenItsPauseIsOver) {
    for (float x : {1.7f, 1.9f}) {
        SCOPED_TRACE(x);
        // The two distances lie on either side of the reach: 1.7 strikes in the first step, 1.9
        // does not.
        const bool inReach = x < 1.8f;
        Arena a(BehaviourFiles());
        qs::EnemyController* enemy = a.Spawn("Grunt", x);
        a.Step();
        eng::Object& o = enemy->object();
        auto reference =
            std::make_shared<qs::AIBehaviour_Reference>(&o, enemy->MovementControl(), o.get<qs::CombatController>());
        enemy->ChangeBehaviour(reference);
        // The behaviour is built by hand rather than by a component, so the test has to start it
        // itself. StartAttacking is also called directly, without a token.
        reference->Start();
        EXPECT_TRUE(reference->CanAttack());
        StrikeLog log(enemy);
        reference->StartAttacking();
        EXPECT_FLOAT_EQ(enemy->MovementControl()->MinSafeZoneFromOpponent(), 0.5f);
        EXPECT_FLOAT_EQ(enemy->MovementControl()->MaxSafeZoneFromOpponent(), 1.5f);
        a.Step();
        EXPECT_EQ(log.attacks, inReach ? 1 : 0);
        EXPECT_EQ(enemy->is_invoking("DelayBetweenAttacks"), inReach);
        if (!inReach) continue;
        // Asked again while the pause runs, it must wait rather than strike. The first strike fell
        // one step after the start; 4.9 s later there is still only one, and the next 0.2 s carry
        // it past the 5 s pause.
        reference->StartAttacking();
        a.Step(int(4.9 / kStep));
        EXPECT_EQ(log.attacks, 1) << "the pause of TimeBetweenAttacks (5 s)";
        a.Step(int(0.2 / kStep));
        EXPECT_EQ(log.attacks, 2);
    }
}

TEST(ToFormationBehaviour, ItBacksOffWhenItBecomesCurrentAndFinishesWhenTheBackOffEnds) {
    Arena a(BehaviourFiles());
    // Too near at the start, so it is already stepping back when the formation takes over.
    qs::EnemyController* enemy = a.Spawn("Brawler", 1);
    a.Step();
    auto* factory = a.Asset<qs::AIBehaviour_ToFormationParameters>("grunt/formation");
    qs::AIBehaviourPtr formation = factory->ConstructBehaviour(&enemy->object());
    int finished = 0;
    // Set before the change of behaviour, so a finish is counted from the first moment the
    // formation is current.
    formation->SetFinishedBehaviour([&] { ++finished; });
    enemy->ChangeBehaviour(formation);
    EXPECT_FALSE(formation->CanAttack());
    EXPECT_FALSE(enemy->CanAttack());
    ASSERT_TRUE(a.sim->step_until([&] { return finished > 0; }, 4 * 64, kStep));
    EXPECT_GE(enemy->object().position().x, 2.3f - 1.5f * float(kStep));
    // A request to attack after the finish must have no effect: the back-off is not repeated and
    // the callback stays at one call.
    formation->StartAttacking();
    a.Step(2 * 64);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(qs::AIBehavior_None().CanAttack());
}

// ---------------------------------------------------------------------------------------------

// The coordinator on the shipped host gives the lone thug its turns.
TEST(ShippedThug, OnEachTurnItWalksInPunchesThePlayerOnceAndBacksOffIntoItsZoneFirst) {
    // Comes before the content is loaded, because templates name their components by type.
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    eng::Object* player = eng::instantiate(sim.world(), *sim.content()->find_template("Player"));
    // Turns the player to face along +x, towards the thug placed at x = 5.
    player->set_euler({0, 90, 0});
    eng::Object* thug = eng::instantiate(sim.world(), *sim.content()->find_template("Thug"));
    thug->set_position({5, 0, 0});
    auto* enemy = thug->get<qs::EnemyController>();
    auto* movement = thug->get<qs::MovementController>();
    auto* playerHealth = player->get<qs::CombatHealth>();
    sim.steps(4);
    ASSERT_NE(Current<qs::AIBehaviour_SingleAttackRun>(enemy), nullptr);
    StrikeLog log(enemy);
    const float healthBefore = playerHealth->CurrentHealth();
    // Both conditions are needed: the token is also absent before the first turn, so without the
    // attack count the wait would end at once. The limit leaves time for the coordinator to hand
    // out the turn and for the walk in.
    ASSERT_TRUE(sim.step_until([&] { return log.attacks == 1 && !enemy->HasCombatToken(); }, 8 * 64));
    EXPECT_LT(log.startedAtX[0], 1.2f) << "the punch's range";
    EXPECT_EQ(log.misses, 0);
    EXPECT_LT(playerHealth->CurrentHealth(), healthBefore) << "its punch landed";
    EXPECT_FALSE(enemy->CanAttack()) << "no new turn before it is back";
    ASSERT_TRUE(sim.step_until([&] { return enemy->CanAttack(); }, 4 * 64));
    // Still one attack when the thug becomes free again, so the whole way back passed without a
    // second strike.
    EXPECT_EQ(log.attacks, 1);
    EXPECT_GE(thug->position().x, movement->MinSafeZoneFromOpponent() - 0.05f) << "back in its zone";
    // Alone, it is given its turn again.
    ASSERT_TRUE(sim.step_until([&] { return log.attacks == 2; }, 4 * 64));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
}  // namespace controller_test

// The enemy controller waking, starting, running its frame and its states, and taking turns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_strikes.hpp"
#include "enemies/enemy_controller_watchdog.hpp"
#include "enemies/enemy_scale_up_manager.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace controller_test {
namespace {

// Searches the sim's log for records at Warning level only, and counts a record once however often
// the key appears in it.
int WarningsNaming(const eng::Sim& sim, const std::string& key) {
    int n = 0;
    for (const eng::LogRecord& r : sim.log())
        if (r.level == eng::LogLevel::Warning && r.text.find(key) != std::string::npos) ++n;
    return n;
}

// Health is the base times the scale-up times the tuning value, then rounded. 200 x 1.3 x 1.1 is
// 286, which rounds to 285. A tuning value of zero or less is ignored with one warning, and the
// base stays.
TEST(EnemyWaking, HealthIsScaledUpThenTunedAndRounded) {
    struct Row {
        float maxHealth, scaleUp;
        const char* tuning;  // none: no value
        float health;
        int warnings;
    };
    const Row rows[] = {
        {200, 1, nullptr, 200, 0},
        {200, 1.3f, nullptr, 260, 0},
        {200, 1, "1.1", 220, 0},
        {750, 1, "2.0", 1500, 0},
        {200, 1.3f, "1.1", 285, 0},
        {200, 1, "0", 200, 1},
        {200, 1, "-1", 200, 1},
        // The tuning reader refuses a non-number, so it never reaches the enemy.
        {200, 1, "nan", 200, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.maxHealth << " x " << row.scaleUp << " x " << (row.tuning ? row.tuning : "none"));
        Arena a;
        a.Asset<qs::EnemyParameters>("grunt/Grunt")->MaxHealth = row.maxHealth;
        // The scale-up and the tuning are both set before Spawn, because they are read as the
        // enemy wakes; no frame is stepped before the checks.
        qs::EnemyScaleUpManager::Instance()->SetCurrentScaleUp({.healthMultiplier = row.scaleUp});
        if (row.tuning) a.Tune({{"EnemyHealthModifier", row.tuning}});
        qs::EnemyController* enemy = a.Spawn();
        auto* health = enemy->object().get<qs::CombatHealth>();
        EXPECT_FLOAT_EQ(health->MaxHealth, row.health);
        EXPECT_FLOAT_EQ(health->CurrentHealth(), row.health);
        EXPECT_EQ(WarningsNaming(*a.sim, "EnemyHealthModifier"), row.warnings);
    }
}

// The rounding step grows with the number: whole numbers below 100, then 5 up to 1000, 50 up to
// 10000 and 500 up to 100000. 253 goes to 255 and 1234 to 1250. A tie goes up, as 1275 to 1300
// shows.
TEST(EnemyWaking, TheRoundingKeepsTwoHundredthsOfTheNextDecade) {
    const std::pair<double, int64_t> rows[] = {{99.4, 99},      {99.5, 100},  {149, 150},   {253, 255},
                                               {999, 1000},     {1234, 1250}, {1275, 1300}, {12345, 12500},
                                               {99999, 100000}, {0.4, 0},     {250, 250}};
    for (const auto& [x, rounded] : rows) EXPECT_EQ(qs::SwrveAnalyticsProvider::RoundIt(x), rounded) << x;
}

// The two factors multiply: 1.2 x 1.5 is 1.8, so a punch of 10 becomes 18. The refused health
// value brings its own warning and leaves the damage tuning alone.
TEST(EnemyWaking, TheEnemysAttacksCarryTheScaleUpTimesTheTuning) {
    Arena a;
    qs::EnemyScaleUpManager::Instance()->SetCurrentScaleUp({.damageMultiplier = 1.2f});
    a.Tune({{"EnemyDamageModifier", "1.5"}, {"EnemyHealthModifier", "-2"}});
    qs::EnemyController* enemy = a.Spawn();
    auto* punch = a.Asset<qs::AttackParameters>("grunt/punch");
    auto attack = std::make_shared<qs::CombatAttack>(punch, enemy->object().ref(), a.player->ref());
    // The damage is read from this attack object after the request, so the attack has to go
    // through the enemy's controller to carry the factors.
    enemy->object().get<qs::CombatController>()->RequestAttack(attack);
    EXPECT_FLOAT_EQ(attack->Damage, 18);
    EXPECT_EQ(WarningsNaming(*a.sim, "EnemyDamageModifier"), 0);
    EXPECT_EQ(WarningsNaming(*a.sim, "EnemyHealthModifier"), 1);
}

// Waking builds the state machine but enters no state. The first frame starts the behaviour,
// registers the enemy with the coordinator and enters the normal state.
TEST(EnemyStart, TheBehaviourStartsTheEnemyRegistersAndTheMachineEntersTheNormalStateOnce) {
    Arena a;
    std::vector<qs::EnemyController*> spawned;
    qs::EnemyController::EnemySpawned().add([&](qs::EnemyController* e) { spawned.push_back(e); });
    qs::EnemyController* enemy = a.Spawn();
    EXPECT_NE(enemy->StateMachine(), nullptr) << "built when the enemy wakes";
    EXPECT_EQ(enemy->currentState, nullptr);
    a.Step();
    EXPECT_EQ(spawned, std::vector<qs::EnemyController*>{enemy});
    // A fatal check, because the next line indexes the journal and must not run on an empty one.
    ASSERT_GE(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], "behaviour.OnStart");
    EXPECT_EQ(JournalCount("process.Start"), 1);
    EXPECT_TRUE(enemy->IsInState(a.Tag("Normal")));
    EXPECT_EQ(enemy->GetEnemyStateName(), "Normal");
    EXPECT_EQ(enemy->currentState, a.Asset<qs::EnemyState>("grunt/NormalState"));
    EXPECT_EQ(enemy->StateMachine()->CurrentState(), enemy->currentState);
    EXPECT_FLOAT_EQ(enemy->ProneDuration, 1.5f);
    qs::AICoordinator* ai = qs::AICoordinator::Instance();
    ASSERT_EQ(ai->AllEnemies.size(), 1u);
    EXPECT_EQ(ai->AllEnemies[0].get(), enemy);
    // The coordinator's turn-giving timer is running once an enemy has registered.
    EXPECT_TRUE(ai->is_invoking("GiveAttackPermission"));
    EXPECT_NE(enemy->object().get<eng::RootMotion>(), nullptr);
    // Ten more frames must not enter the normal state again, so the count stays at one.
    a.Step(10);
    EXPECT_EQ(JournalCount("process.Start"), 1);
}

TEST(EnemyStart, WithTheAIDisabledTheEnemyStartsInactiveAndNothingUpdates) {
    Arena a;
    // Set before the spawn, because the enemy takes this setting into account as it starts. It
    // then turns its object inactive, and so neither its behaviour nor its state's process gets an
    // update.
    qs::AICoordinator::Instance()->aiDisabled = true;
    qs::EnemyController* enemy = a.Spawn();
    a.Step(5);
    EXPECT_TRUE(enemy->DisabledByCoordinator());
    EXPECT_FALSE(enemy->object().active_self());
    EXPECT_EQ(JournalCount("behaviour.Update"), 0);
    EXPECT_EQ(JournalCount("process.Update"), 0);
}

TEST(EnemyFrame, TheBehaviourUpdatesBeforeTheMachineAndLateAfterEveryUpdate) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn();
    // A second object that also writes to the journal. Without it the test could not tell a late
    // update after every object's update from one that merely follows the enemy's own.
    a.sim->world().create_object("Other")->add<JournalUpdater>();
    a.Step();
    // The start entries are dropped so that the journal holds whole steady frames only.
    Journal().clear();
    a.Step(2);
    const std::vector<std::string> frame = {"behaviour.Update", "process.Update", "other.Update",
                                            "behaviour.LateUpdate"};
    std::vector<std::string> two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(Journal(), two);
    auto* behaviour = enemy->object().get<TestBehaviourComponent>()->behaviour.get();
    // The behaviour is handed the controller's current state with its update.
    EXPECT_EQ(behaviour->lastState, enemy->currentState);

    // Disabling stops the update, the process and the late update together, while the other object
    // keeps running.
    enemy->SetDisabledByCoordinator(true);
    Journal().clear();
    a.Step(3);
    EXPECT_EQ(Journal(), std::vector<std::string>(3, "other.Update")) << "nothing of the enemy while disabled";
    enemy->SetDisabledByCoordinator(false);
    a.Step();
    EXPECT_EQ(JournalCount("behaviour.Update"), 1);
}

// The controller keeps its own tag and state beside the machine's. ChangeState moves both, but a
// transition the machine makes by itself moves only the machine, so the two can differ.
TEST(EnemyStates, ChangesByTagOnlyAndTheMachinesOwnTransitionsLeaveTheTag) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn();
    a.Step(8);
    const float entered = enemy->TimeEnteredState;
    // The state is entered in the first of the eight frames, which leaves seven frames of 1/64 s
    // in it.
    EXPECT_FLOAT_EQ(enemy->TimeInCurrentState(), 7.0f / 64);
    enemy->ChangeState(a.Tag("Normal"));
    EXPECT_EQ(enemy->TimeEnteredState, entered) << "the current tag again";
    EXPECT_EQ(JournalCount("process.Start"), 1);
    // A tag that no state carries and a null tag are both ignored, and the enemy stays as it was.
    enemy->ChangeState(eng::make_asset<qs::EnemyStateTag>());
    enemy->ChangeState(nullptr);
    EXPECT_TRUE(enemy->IsInState(a.Tag("Normal")));

    // Recover leaves for Stunned by itself at its first update.
    auto* update = eng::make_asset<qs::StateEventParameters>();
    update->type = qs::RVStateMachine::EventType::Update;
    auto* stunned = a.Asset<qs::EnemyState>("grunt/StunnedState");
    // The transition is added to the asset before Recover is entered, so it is there at the
    // state's first update.
    a.Asset<qs::EnemyState>("grunt/RecoverState")->Transitions.push_back({.Event = update, .TargetState = stunned});
    enemy->ChangeState(a.Tag("Recover"));
    // Leaving Normal interrupts its running process.
    EXPECT_EQ(JournalCount("process.Interrupt"), 1);
    EXPECT_FLOAT_EQ(enemy->TimeInCurrentState(), 0);
    a.Step();
    // The machine has moved on to Stunned while the controller still reports Recover. Code that
    // asks IsInState sees the tag, not the machine's state.
    EXPECT_EQ(enemy->StateMachine()->CurrentState(), stunned);
    EXPECT_TRUE(enemy->IsInState(a.Tag("Recover")));
    EXPECT_EQ(enemy->currentState, a.Asset<qs::EnemyState>("grunt/RecoverState"));
    enemy->ResetState();
    EXPECT_TRUE(enemy->IsInState(a.Tag("Normal")));
    // One start came from the first entry into Normal and one from the reset.
    EXPECT_EQ(JournalCount("process.Start"), 2);
}

TEST(EnemyStates, AControllerWithoutANormalStateWarnsOnceAndStaysIdle) {
    // The replaced parameters name no normal state, so there is nothing to build a machine from.
    // Three frames are run to show that the warning is not repeated on each of them.
    Arena a(Files{{"assets/grunt/Grunt.json", R"({"type":"enemies.EnemyParameters"})"}});
    qs::EnemyController* enemy = a.Spawn();
    a.Step(3);
    EXPECT_EQ(enemy->StateMachine(), nullptr);
    EXPECT_EQ(enemy->currentState, nullptr);
    EXPECT_EQ(WarningsNaming(*a.sim, "NormalStateTag"), 1);
    EXPECT_EQ(enemy->SelectAttack(), nullptr) << "no state, no attack";
    EXPECT_FALSE(enemy->CanAttack());
}

TEST(EnemyTurns, TokensTagsAndTheBehaviourHearingOfThem) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn();
    a.Step();
    auto* behaviour = enemy->object().get<TestBehaviourComponent>()->behaviour.get();
    int stopped = 0;
    qs::EnemyController::EnemyStoppedAttacking().add([&](qs::EnemyController*) { ++stopped; });
    qs::EnemyController::EnemyStartedAttacking().add([&](qs::EnemyController*) { Journal().push_back("started"); });

    eng::Object* o = &enemy->object();
    // The tag and the flag are put in the wrong state on purpose, so that the token can be seen to
    // clear both.
    qs::CharacterTagExtensions::AddCharacterTag(o, qs::CharacterTag::Fixed::NotTargetable);
    enemy->AbleToRespond = false;
    // Removing a token that is not held must stay silent, or listeners would count an end to an
    // attack that never began.
    enemy->RemoveCombatToken();
    EXPECT_EQ(stopped, 0) << "no token held";
    enemy->GiveCombatToken(qs::CombatToken::CombatRight);
    EXPECT_EQ(enemy->EnemyCombatToken(), qs::CombatToken::CombatRight);
    EXPECT_TRUE(enemy->AbleToRespond);
    EXPECT_FALSE(qs::CharacterTagExtensions::HasCharacterTag(o, qs::CharacterTag::Fixed::NotTargetable));
    Journal().clear();
    // The static event writes to the same journal as the behaviour, which lets one list prove the
    // order: listeners hear first, then the behaviour starts.
    enemy->StartAttacking();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"started", "behaviour.StartAttacking"}));
    enemy->RemoveCombatToken();
    // A second removal finds no token, so the stopped count stays at one.
    enemy->RemoveCombatToken();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(enemy->HasCombatToken());

    // Its own strike landing, missing or being evaded ends its try.
    Journal().clear();
    auto* strikes = o->get<qs::CombatStrikeController>();
    qs::CombatContactPtr contact = a.Blow(a.player);
    // The three outcomes of the enemy's own strike lead to the same call, hence a count of three.
    strikes->OnStrikeImpacted(contact);
    strikes->OnStrikeMissed(contact);
    strikes->OnStrikeEvaded(contact);
    EXPECT_EQ(JournalCount("behaviour.StopTryingToAttack"), 3);

    struct Row {
        bool behaviourAgrees;
        const char* state;
        bool canAttack;
    };
    // Attacking needs both the behaviour's consent and a state that allows it. Each of the last
    // two rows takes away one of them.
    for (const Row& row : {Row{true, "Normal", true}, Row{false, "Normal", false}, Row{true, "Stunned", false}}) {
        SCOPED_TRACE(row.state);
        behaviour->canAttack = row.behaviourAgrees;
        enemy->ChangeState(a.Tag(row.state));
        EXPECT_EQ(enemy->CanAttack(), row.canAttack);
    }
    // The loop left the enemy in Stunned. The attack is chosen by the state, so the enemy goes
    // back to Normal first.
    enemy->ResetState();
    EXPECT_EQ(enemy->SelectAttack(), a.Asset<qs::AttackParameters>("grunt/punch"));
    enemy->SetRunSpeedMultiplier(1.5f);
    EXPECT_FLOAT_EQ(enemy->MovementControl()->CombatMoveSpeed, 1.5f);
    EXPECT_EQ(enemy->CharacterFacing(), qs::Facing::Left);
}

// Entries are checked in list order within one pass, and a change made by one is seen by the next.
// Recover goes to Stunned after 3 s, and the second entry then finds Stunned.
TEST(EnemyWatchdog, ATrappedStateIsLeftAtTheFirstCheckPastItsDurationAndLaterEntriesSeeTheChange) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn();
    auto* watchdog = enemy->object().add<qs::EnemyControllerWatchdog>();
    // A duration of -1 is exceeded by any time in the state, even zero, so Stunned is left in the
    // very pass that entered it.
    watchdog->Watchdogs = {{.TrappedState = a.Tag("Recover"), .TriggerDuration = 3, .CorrectState = a.Tag("Stunned")},
                           {.TrappedState = a.Tag("Stunned"), .TriggerDuration = -1, .CorrectState = a.Tag("Normal")}};
    a.Step();
    EXPECT_TRUE(watchdog->is_invoking("CheckWatchdogs"));

    enemy->ChangeState(a.Tag("Recover"));
    const float entered = a.sim->clock().real_time_since_startup();
    // Steps frame by frame until the state changes, for at most 6 s, so a watchdog that never acts
    // fails here instead of hanging the test.
    ASSERT_TRUE(a.sim->step_until([&] { return !enemy->IsInState(a.Tag("Recover")); }, 6 * 64, kStep));
    const float left = a.sim->clock().real_time_since_startup() - entered;
    EXPECT_GT(left, 3);
    // The checks run at intervals and not on each frame, so the change may come up to a second
    // after the 3 s, plus two frames of slack.
    EXPECT_LE(left, 4 + 2 * kStep);
    EXPECT_TRUE(enemy->IsInState(a.Tag("Normal"))) << "the second entry saw the first one's change";

    // The repeating check is stopped so that only the direct calls below can change the state, at
    // a moment the test chooses.
    watchdog->cancel_invoke("CheckWatchdogs");
    enemy->ChangeState(a.Tag("Recover"));
    a.Step(3 * 64);
    // An exact comparison works because a frame of 1/64 s is a power of two, so 192 of them add up
    // to 3 without rounding.
    EXPECT_EQ(enemy->TimeInCurrentState(), 3);
    watchdog->CheckWatchdogs();
    EXPECT_TRUE(enemy->IsInState(a.Tag("Recover"))) << "exactly 3 s is not longer than 3 s";
    // One more frame makes 3 + 1/64 s, which is longer than the limit, so the next check acts.
    a.Step();
    watchdog->CheckWatchdogs();
    EXPECT_TRUE(enemy->IsInState(a.Tag("Normal")));
}

}  // namespace
}  // namespace controller_test

namespace controller_test {
namespace {

// Checks that a settled frame takes nothing from the heap. The enemies are given time to settle
// first, and the update counts at the end prove that the measured frames really did run their
// behaviours.
TEST(EnemyFrame, ASteadyFrameOfSixStandingEnemiesAllocatesNothing) {
    // A behaviour and a process that journal nothing, so only the enemies' own work is counted.
    Files quiet;
    // Replaces only the normal state's file. It keeps the attack, reaction and response selectors,
    // so the state differs from the usual one in its process.
    quiet["assets/grunt/NormalState.json"] = R"({"type":"enemies.EnemyState","fields":{
        "Process":{"$asset":"grunt/no_process"},"NormalAttackSelector":{"$asset":"grunt/attacks"},
        "ReactionSelector":{"$asset":"grunt/reactions"},"Responses":{"$asset":"grunt/responses"}}})";
    Arena a(quiet);
    std::vector<qs::EnemyController*> enemies;
    for (float x : {-4.0f, -3.0f, -2.0f, 2.0f, 3.0f, 4.0f}) {
        enemies.push_back(a.Spawn("Grunt", x));
        // Journal entries are strings in a growing list, which would allocate and spoil the count.
        enemies.back()->object().get<TestBehaviourComponent>()->behaviour->journal = false;
    }
    // A warm-up of 32 frames, so that start-up work and buffers that grow once fall outside the
    // measurement.
    a.Step(32);
    size_t allocations = 0;
    {
        // The counter lives only in this block, and its result is copied out before the checks,
        // which may allocate themselves.
        eng::AllocationCounter counter;
        a.Step(128);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (qs::EnemyController* e : enemies) {
        const RecordingBehaviour& b = *e->object().get<TestBehaviourComponent>()->behaviour;
        // 32 warm-up frames and 128 measured ones make 160, so not one frame was skipped.
        EXPECT_EQ(b.updates, 160);
        EXPECT_EQ(b.lateUpdates, 160);
        EXPECT_EQ(b.lastState, e->currentState);
    }
}

}  // namespace
}  // namespace controller_test

// The challenge model: counting down, collects, a single enemy, time windows, the evade gate,
// Survive time on the floor timer, starts, and the tests an event passes before it counts.
#include <cmath>
#include <functional>
#include <limits>

#include "combat/character_body.hpp"
#include "combat/combo.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/equipment.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using namespace goal_test;
using qs::ChallengeType;
using PT = qs::GameplayEvent::PurchasedThing;

using ChallengeModel = GoalTest;

bool Counted(Status s) { return s == Status::Partial || s == Status::Complete; }

TEST_F(ChallengeModel, KillsCountDownToOneCompletionAndHardResetReopens) {
    auto c = build({.acceptTypes = "Kill", .successesRequired = 3});
    Calls calls;
    calls.watch(c);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Complete);
    EXPECT_TRUE(c->Completed);
    EXPECT_EQ(calls.partial, 2);
    EXPECT_EQ(calls.complete, 1);

    EXPECT_EQ(c->RecieveEvent(kill()), Status::Complete);
    EXPECT_EQ(calls.complete, 1) << "a completed challenge reports nothing more";
    EXPECT_EQ(c->SuccessesLeft, 0);
    c->Reset();
    EXPECT_EQ(c->SuccessesLeft, 0) << "Reset leaves a completed challenge alone";

    // Handlers stay attached through HardReset, so the kill after the refill to 3 takes the
    // partial count from 2 to 3.
    c->HardReset();
    EXPECT_FALSE(c->Completed);
    EXPECT_EQ(c->SuccessesLeft, 3);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);
    EXPECT_EQ(calls.partial, 3);
}

// One event can be worth several successes: collecting 5 against a need of 3 finishes in one step.
// Collecting 0 answers Miss without running the miss handler or touching the count.
TEST_F(ChallengeModel, CollectsAndScoreGainsTakeSeveralAtOnce) {
    auto c = build({.acceptTypes = "Collect", .successesRequired = 3});
    Calls calls;
    calls.watch(c);
    EXPECT_EQ(c->RecieveEvent(collect(0)), Status::Miss);
    EXPECT_EQ(c->SuccessesLeft, 3);
    EXPECT_EQ(calls.partial + calls.complete + calls.miss, 0);
    EXPECT_EQ(c->RecieveEvent(collect(5)), Status::Complete);
    EXPECT_EQ(calls.complete, 1);

    auto s = build({.acceptTypes = "Score", .successesRequired = 5});
    Calls scored;
    scored.watch(s);
    EXPECT_EQ(s->RecieveEvent(score(2.9f)), Status::Partial);
    EXPECT_EQ(s->SuccessesLeft, 3) << "the gain is truncated";
    // Neither NaN nor 1e12 fits an int, and casting such a float is undefined in C++, so both must
    // be caught before the conversion.
    EXPECT_EQ(s->RecieveEvent(score(std::numeric_limits<float>::quiet_NaN())), Status::Miss);
    EXPECT_EQ(s->SuccessesLeft, 3);
    EXPECT_EQ(s->RecieveEvent(event(Type::AddScore, 2.0)), Status::Irrelevant) << "a double is no float gain";
    EXPECT_EQ(s->RecieveEvent(score(1e12f)), Status::Complete) << "a huge gain saturates";
    EXPECT_EQ(scored.partial, 1);
    EXPECT_EQ(scored.complete, 1);
}

// A strike on another enemy is a miss followed by a counted hit. With the reset, two hits on the
// ghoul leave 3, then the miss refills 5 and the hit on the thug leaves 4. With NoResetOnNegate
// the miss changes nothing, so the same hit takes 3 to 2.
TEST_F(ChallengeModel, ASingleEnemyChallengeRestartsOnAnotherVictim) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "NoResetOnNegate" : "resets");
        auto c = build({.acceptTypes = "Attack", .specificTags = "One enemy", .successesRequired = 5});
        ASSERT_EQ(c->Target, qs::TargetType::SingleEnemy);
        c->NoResetOnNegate = keep;
        Calls calls;
        calls.watch(c);
        // Nobody is remembered yet: the first counted strike misses first.
        EXPECT_EQ(c->RecieveEvent(hit(ghoul)), Status::Partial);
        EXPECT_EQ(calls.miss, 1);
        EXPECT_EQ(c->SuccessesLeft, 4);
        EXPECT_EQ(c->RecieveEvent(hit(ghoul)), Status::Partial);
        EXPECT_EQ(calls.miss, 1);
        ASSERT_EQ(c->SuccessesLeft, 3);

        EXPECT_EQ(c->RecieveEvent(hit(thug)), Status::Partial);
        EXPECT_EQ(calls.miss, 2);
        EXPECT_EQ(c->SuccessesLeft, keep ? 2 : 4);
        EXPECT_EQ(c->lastTarget, thug->ref());
    }
}

TEST_F(ChallengeModel, ARememberedVictimThatIsGoneIsAnotherOne) {
    auto c = build({.acceptTypes = "Attack", .specificTags = "One enemy", .successesRequired = 5});
    Calls calls;
    calls.watch(c);
    // Both attacks are made while the object is alive, since each takes a reference to its victim.
    // Once it is destroyed the two references still name the same former object, yet the second
    // strike is treated as one on a stranger.
    eng::Object* brief = sim->world().create_object("Brief");
    qs::CombatAttackPtr first = attack(brief), second = attack(brief);
    c->RecieveEvent(contact(Type::Attack, first));
    ASSERT_EQ(calls.miss, 1);
    sim->world().destroy_now(brief);
    EXPECT_EQ(c->RecieveEvent(contact(Type::Attack, second)), Status::Partial);
    EXPECT_EQ(calls.miss, 2);
    EXPECT_EQ(c->SuccessesLeft, 4);
}

// TimeTaken already grows between Start and the first kill, which is why that kill must set it
// back to 0: otherwise the 5 idle seconds would use up half of the 10 second window.
TEST_F(ChallengeModel, ATimedWindowOpensAtTheFirstSuccessAndRunsOutOnATick) {
    auto c = build({.acceptTypes = "Kill", .successesRequired = 3, .timeLimit = 10});
    Calls calls;
    calls.watch(c);
    c->Start();
    run(*c, 5);
    EXPECT_NEAR(c->TimeTaken, 5, 1e-3);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);
    EXPECT_EQ(c->TimeTaken, 0) << "the window starts at the first success";
    // 9.5 s is still inside the limit, and the second kill leaves 1 to go without giving more
    // time. Another 0.75 s makes 10.25 s, so a tick reports the miss and refills the count to 3.
    run(*c, 9.5);
    EXPECT_EQ(calls.miss, 0);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);
    EXPECT_NEAR(c->TimeTaken, 9.5, 1e-3) << "later successes keep the window";

    run(*c, 0.75);  // past 10 s
    EXPECT_EQ(calls.miss, 1);
    EXPECT_EQ(c->SuccessesLeft, 3);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);
    EXPECT_EQ(c->SuccessesLeft, 2);
    EXPECT_EQ(c->TimeTaken, 0);
}

// The kill's progress survives the time-out, so the count stays at 2. The window is not started
// over either, so the limit stays exceeded and the following ticks each report another miss.
TEST_F(ChallengeModel, WithoutAResetTheTimeOutMissesOnEveryTick) {
    auto c = build({.acceptTypes = "Kill", .successesRequired = 3, .timeLimit = 10});
    c->NoResetOnNegate = true;
    Calls calls;
    calls.watch(c);
    c->Start();
    c->RecieveEvent(kill());
    // The predicate ticks the challenge itself, as run() does after each step, because stepping
    // the simulation does not. It stops at the first miss; 11 * 64 steps are 11 s, one more than
    // the limit. Four further ticks then bring the misses to 5.
    ASSERT_TRUE(sim->step_until(
        [&] {
            c->Tick();
            return calls.miss > 0;
        },
        11 * 64));
    run(*c, 4.0 / 64);
    EXPECT_EQ(calls.miss, 5);
    EXPECT_EQ(c->SuccessesLeft, 2);
}

// An evade challenge counts evades only while its gate is open. The gate starts closed,
// EvadeStarted opens it, and the two evades that follow take the count from 5 to 3. Events that
// only concern the gate answer Setup and leave the count alone.
TEST_F(ChallengeModel, TheEvadeGateOpensOnAnEvadeStartAndClosesOnACancelledAttack) {
    auto c = build({.acceptTypes = "Evade", .successesRequired = 5});
    ASSERT_FALSE(c->IsValid);
    ASSERT_TRUE(c->NeedsValidate);
    const auto evade = [&] { return hit(plain, "Jab", Type::Evade); };
    EXPECT_EQ(c->RecieveEvent(evade()), Status::Irrelevant);
    EXPECT_EQ(c->RecieveEvent(event(Type::EvadeStarted)), Status::Setup);
    EXPECT_TRUE(c->IsValid);
    EXPECT_EQ(c->RecieveEvent(evade()), Status::Partial);
    EXPECT_EQ(c->RecieveEvent(evade()), Status::Partial) << "an evade does not use the validation up";
    EXPECT_EQ(c->RecieveEvent(event(Type::EvadeCancelled)), Status::Setup);
    EXPECT_TRUE(c->IsValid) << "a cancel without an attack";
    // Both cancels answer Setup, so the status does not tell them apart; only the one carrying an
    // attack closes the gate.
    EXPECT_EQ(c->RecieveEvent(event(Type::EvadeCancelled, attack(plain))), Status::Setup);
    EXPECT_FALSE(c->IsValid);
    EXPECT_EQ(c->RecieveEvent(evade()), Status::Irrelevant);
    EXPECT_EQ(c->SuccessesLeft, 3);

    // A counter: one landed attack per skill-evade start.
    auto counter = build({.acceptTypes = "Counter", .successesRequired = 3});
    EXPECT_EQ(counter->RecieveEvent(hit(plain)), Status::Irrelevant);
    EXPECT_EQ(counter->RecieveEvent(event(Type::SkillEvadeStarted)), Status::Setup);
    EXPECT_EQ(counter->RecieveEvent(hit(plain)), Status::Partial);
    // Here the landed attack closes the gate it came through, unlike an evade. The kill is refused
    // until a second SkillEvadeStarted, and then the count goes from 2 to 1.
    EXPECT_FALSE(counter->IsValid);
    EXPECT_EQ(counter->RecieveEvent(kill()), Status::Irrelevant);
    counter->RecieveEvent(event(Type::SkillEvadeStarted));
    EXPECT_EQ(counter->RecieveEvent(kill()), Status::Partial);
    EXPECT_EQ(counter->SuccessesLeft, 1);
}

TEST_F(ChallengeModel, NegatingEventsMissAndEvadeStartsOnTheListOpenTheGate) {
    auto c = build({.acceptTypes = "Kill", .negateTypes = "Evade", .successesRequired = 3});
    Calls calls;
    calls.watch(c);
    c->RecieveEvent(kill());
    EXPECT_EQ(c->RecieveEvent(hit(plain, "Jab", Type::Evade)), Status::Miss);
    EXPECT_EQ(calls.miss, 1);
    EXPECT_EQ(c->SuccessesLeft, 3);
    EXPECT_FALSE(c->IsValid) << "a negating evade clears the gate";
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Irrelevant);
    // The answer is about counting only: IsValid still turns true and the next kill goes through.
    // Dropping unlisted events before the gate is looked at would leave it shut.
    EXPECT_EQ(c->RecieveEvent(event(Type::EvadeStarted)), Status::Irrelevant) << "not accepted, but heard";
    EXPECT_TRUE(c->IsValid);
    EXPECT_EQ(c->RecieveEvent(kill()), Status::Partial);

    // A negate tag list lets only attacks with its tags miss.
    auto kicks =
        build({.acceptTypes = "Kill", .negateTypes = "Attack", .negateAttacks = "Kick", .successesRequired = 3});
    kicks->RecieveEvent(kill());
    // The factory's Kick list holds SpinKick and BackKick. A Jab is therefore no negating attack
    // and leaves 2 to go, while BackKick misses and brings the count back to 3.
    EXPECT_EQ(kicks->RecieveEvent(hit(plain, "Jab")), Status::Irrelevant);
    EXPECT_EQ(kicks->SuccessesLeft, 2);
    EXPECT_EQ(kicks->RecieveEvent(hit(plain, "BackKick")), Status::Miss);
    EXPECT_EQ(kicks->SuccessesLeft, 3);

    // Interruptions in the accepted list miss too.
    auto combo = build({.acceptTypes = "Combo", .successesRequired = 3});
    combo->AcceptTypes.push_back(Type::ComboReset);
    Calls comboCalls;
    comboCalls.watch(combo);
    combo->RecieveEvent(hit(plain));
    EXPECT_EQ(combo->RecieveEvent(event(Type::HitInterrupt)), Status::Miss);
    combo->RecieveEvent(hit(plain));
    EXPECT_EQ(combo->RecieveEvent(event(Type::ComboReset)), Status::Miss);
    EXPECT_EQ(comboCalls.miss, 2);
    EXPECT_EQ(combo->SuccessesLeft, 3);
}

// A Floor definition with a time limit and no accepted type becomes a Survive challenge, which
// advances by ticks rather than events. It reports a partial step for each game second, hence 5
// after 5 s.
TEST_F(ChallengeModel, SurviveCountsGameSecondsWhileTheFloorTimerRuns) {
    auto c = build({.category = "Floor", .timeLimit = 30});
    ASSERT_EQ(c->type, ChallengeType::Survive);
    Calls calls;
    calls.watch(c);
    c->Start();
    run(*c, 5);
    EXPECT_EQ(calls.partial, 5);
    EXPECT_NEAR(c->TimeTaken, 5, 1e-3);

    c->Pause();  // the floor timer's state wins at the next tick
    run(*c, 1.0 / 64);
    EXPECT_FALSE(c->Paused);

    qs::LevelManager* level = qs::LevelManager::Instance();
    level->SetPauseTimeinLevel(true);
    const float before = c->TimeTaken;
    const int partials = calls.partial;
    run(*c, 3);
    EXPECT_TRUE(c->Paused);
    EXPECT_EQ(c->TimeTaken, before);
    EXPECT_EQ(calls.partial, partials);

    // The first tick after the timer restarts only lifts the pause and adds no time; the second
    // adds the usual 1/64 s.
    level->SetPauseTimeinLevel(false);
    run(*c, 1.0 / 64);
    EXPECT_FALSE(c->Paused);
    EXPECT_EQ(c->TimeTaken, before) << "the paused span is not counted";
    run(*c, 1.0 / 64);
    EXPECT_NEAR(c->TimeTaken, before + 1.0f / 64, 1e-4);

    // The time stands at before + 1/64, so this run ends at about 29.75 s, just short of
    // completion. The next 0.5 s would reach 30.25 if the clock went on; staying below that shows
    // that the time stops on completion.
    run(*c, 30 - 1.0 / 64 - before - 0.25);
    EXPECT_FALSE(c->Completed);
    EXPECT_EQ(calls.complete, 0);
    run(*c, 0.5);
    EXPECT_TRUE(c->Completed);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_GE(c->TimeTaken, 30);
    EXPECT_LT(c->TimeTaken, 30.25);
}

TEST_F(ChallengeModel, ACompletedChallengeAnswersCompleteToEverything) {
    auto c = build({.acceptTypes = "Kill", .negateTypes = "Skill evade", .successesRequired = 1});
    c->RecieveEvent(kill());
    ASSERT_TRUE(c->Completed);
    Calls calls;
    calls.watch(c);
    for (Type t : {Type::Kill, Type::Attack, Type::HitInterrupt, Type::Collect, Type::Swipe})
        EXPECT_EQ(c->RecieveEvent(t == Type::Kill || t == Type::Attack ? hit(plain, "Jab", t) : event(t, {}, 3)),
                  Status::Complete)
            << int(t);
    EXPECT_EQ(calls.complete + calls.partial + calls.miss, 0);
    EXPECT_EQ(c->SuccessesLeft, 0);
}

TEST_F(ChallengeModel, StartKeepsLoadedProgressAndRunsTheSetup) {
    int setups = 0, exits = 0;
    // Each challenge starts out with 1 left of 3, so kept progress shows as 1 and a refill as 3.
    auto make = [&](const Definition& d) {
        auto c = build(d);
        c->OnChallengeModeSetup = [&] { ++setups; };
        c->OnChallengeModeExit = [&] { ++exits; };
        c->SetSuccessesLeft(1);
        return c;
    };
    // Start passes over a shop challenge and a completed one: the count stays at 1 and the setup
    // hook does not run.
    auto shop = make({.category = "Shop", .acceptTypes = "Purchase", .successesRequired = 3});
    shop->Start();
    EXPECT_EQ(shop->SuccessesLeft, 1);
    auto done = make({.acceptTypes = "Kill", .successesRequired = 3});
    done->SetCompleted(true);
    done->Start();
    EXPECT_EQ(done->SuccessesLeft, 1);
    EXPECT_EQ(setups, 0);

    // Loaded protects restored progress for one start. The first Start uses the flag up and keeps
    // 1, the second finds it clear and refills 3.
    auto loaded = make({.acceptTypes = "Kill", .successesRequired = 3});
    loaded->Loaded = true;
    loaded->Start();
    EXPECT_EQ(loaded->SuccessesLeft, 1);
    EXPECT_FALSE(loaded->Loaded);
    loaded->Start();
    EXPECT_EQ(loaded->SuccessesLeft, 3) << "only the first start keeps it";

    // The tag outweighs Loaded: progress restored for a challenge tied to one level is dropped, so
    // 1 goes back to 3 and 4 s to 0.
    auto perLevel = make({.acceptTypes = "Kill", .specificTags = "Reset at end of level", .successesRequired = 3});
    perLevel->Loaded = true;
    perLevel->SetTimeTaken(4);
    perLevel->Start();
    EXPECT_EQ(perLevel->SuccessesLeft, 3);
    EXPECT_EQ(perLevel->TimeTaken, 0);
    EXPECT_EQ(setups, 3);
    perLevel->Stop();
    EXPECT_EQ(exits, 1);

    // Without callbacks nothing runs.
    auto bare = build({.acceptTypes = "Kill", .successesRequired = 3});
    bare->Start();
    bare->Stop();
    EXPECT_EQ(bare->SuccessesLeft, 3);
}

// Each row offers one event to a fresh challenge that needs 2, so a counted event leaves 1 and a
// refused one leaves 2.
TEST_F(ChallengeModel, AnEventCountsOnlyWhenItPassesEveryTest) {
    auto make_combo = [](int id) {
        auto d = std::make_shared<qs::catalogue::ComboDefinition>();
        d->id = id;
        return std::make_shared<qs::Combo>(d, std::vector<qs::InputAttack>{}, nullptr);
    };
    // Both combos have id 4 but are separate objects. A list holding one of them refuses the
    // other, so allowed combos are compared by identity and not by id.
    const qs::ComboPtr allowed = make_combo(4), twin = make_combo(4);
    // This object has the same components as the fixture's barrel thrower but no "Barrel" in its
    // name, so its row fails on the name alone.
    eng::Object* thrower = sim->world().create_object("Thrower");
    thrower->add<qs::CharacterSockets>();
    thrower->add<qs::ProjectileBridge>();

    // The event comes from a function so that it is built inside the row's trace, where a failure
    // in making it carries the row's name.
    struct Row {
        const char* name;
        Definition definition;
        std::function<qs::GameplayEvent()> offer;
        bool counts;
        std::function<void(qs::Challenge&)> adjust = {};
    };
    const Definition punches{.acceptTypes = "Attack", .acceptAttacks = "Punch", .successesRequired = 2};
    const Definition barricades{.acceptTypes = "Kill", .specificTags = "Destroy Barricade", .successesRequired = 2};
    // The gang is tested on the enemy's parameters: Ghoul_Brawler passes and Thug does not. A
    // victim without an enemy controller has nothing to test and counts.
    const Definition ghouls{.acceptTypes = "Kill", .specificTags = "Specific Gang - Ghouls", .successesRequired = 2};
    const Definition barrels{.acceptTypes = "Kill", .specificTags = "Barrel", .successesRequired = 2};
    // A missing list means opposite things: an attack challenge without one takes a SpinKick,
    // while a purchase challenge without one refuses the weapon.
    const Definition anyPurchase{.category = "Shop", .acceptTypes = "Purchase", .successesRequired = 2};
    const Definition defence{
        .category = "Shop", .acceptTypes = "Purchase", .acceptAttacks = "Defense", .successesRequired = 2};
    const Definition unique{
        .category = "Shop", .acceptTypes = "Upgrade", .acceptAttacks = "Unique weapon", .successesRequired = 2};
    const Definition combos{.acceptTypes = "Perform combo", .successesRequired = 2};
    const auto only = [&](qs::Challenge& c) { c.AllowedCombos = {allowed}; };
    const Row rows[] = {
        {"no tag list",
         {.acceptTypes = "Attack", .successesRequired = 2},
         [&] { return hit(plain, "SpinKick"); },
         true},
        {"a tag of the list", punches, [&] { return hit(plain, "Cross"); }, true},
        {"no tag of the list", punches, [&] { return hit(plain, "SpinKick"); }, false},
        {"an attack without tags", punches, [&] { return hit(plain, ""); }, false},
        {"a missed attack", punches, [&] { return contact(Type::Attack, attack(plain, "Jab", false)); }, false},
        {"barricade target, barricade", barricades, [&] { return kill(barricade); }, true},
        {"barricade target, enemy", barricades, [&] { return kill(ghoul); }, false},
        {"no target, barricade",
         {.acceptTypes = "Kill", .successesRequired = 2},
         [&] { return kill(barricade); },
         false},
        {"gang, barricade", ghouls, [&] { return kill(barricade); }, false},
        {"gang, its enemy", ghouls, [&] { return kill(ghoul); }, true},
        {"gang, another enemy", ghouls, [&] { return kill(thug); }, false},
        {"gang, no enemy controller", ghouls, [&] { return kill(plain); }, true},
        {"barrel thrower", barrels, [&] { return kill(barrel); }, true},
        {"barrel thrower without a bridge", barrels, [&] { return kill(bridgeless); }, false},
        {"no barrel in the name", barrels, [&] { return kill(thrower); }, false},
        {"barrel target, no victim", barrels, [&] { return contact(Type::Kill, attack(nullptr)); }, false},
        {"empty purchase list", anyPurchase, [&] { return purchase(PT::Weapon); }, false},
        {"a listed purchase", defence, [&] { return purchase(PT::Defence); }, true},
        {"another purchase", defence, [&] { return purchase(PT::Weapon); }, false},
        {"a purchase carrying an int", defence, [&] { return event(Type::Purchase, 4); }, false},
        {"a first upgrade", unique, [&] { return purchase(PT::Weapon, Type::Upgrade, 0); }, true},
        {"a repeated unique upgrade", unique, [&] { return purchase(PT::Weapon, Type::Upgrade, 1); }, false},
        {"any combo", combos, [&] { return event(Type::Combo, twin); }, true},
        {"the allowed combo", combos, [&] { return event(Type::Combo, allowed); }, true, only},
        {"an equal combo", combos, [&] { return event(Type::Combo, twin); }, false, only},
        {"a combo event without a combo", combos, [&] { return event(Type::Combo); }, false},
        {"an attack without a contact",
         {.acceptTypes = "Attack", .successesRequired = 2},
         [&] { return event(Type::Attack); },
         false},
        {"a kill carrying the attack",
         {.acceptTypes = "Kill", .successesRequired = 2},
         [&] { return event(Type::Kill, attack(plain)); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = build(row.definition);
        if (row.adjust) row.adjust(*c);
        const Status s = c->RecieveEvent(row.offer());
        EXPECT_EQ(Counted(s), row.counts) << int(s);
        // A refused event must not be a Miss, since a miss can refill the count. The count alone
        // would not show it, being still full here.
        if (!row.counts) {
            EXPECT_EQ(s, Status::Irrelevant);
        }
        EXPECT_EQ(c->SuccessesLeft, row.counts ? 1 : 2);
    }
}

// The kill is checked against the level of the weapon equipped in the profile. With that level at
// 2, a challenge tagged 3 turns the kill away and one tagged 2 goes from 2 to 1.
TEST_F(ChallengeModel, RangedKillsCountWithTheEquippedWeaponLevel) {
    eng::Object* holder = sim->world().create_object(std::string(qs::CustomisationPlayer::ObjectName));
    qs::CustomisationPlayer* profile = holder->add<qs::CustomisationPlayer>();
    auto weapon = std::make_shared<qs::catalogue::WeaponType>();
    weapon->upgrades.resize(1);
    profile->equippedWeapon().weaponTag = "GUN";
    profile->equippedWeapon().weaponType = weapon;
    profile->equippedWeapon().level = 2;
    ASSERT_EQ(profile->GetEquippedWeaponConfigLevel(), 2);

    auto three = build({.acceptTypes = "Ranged kill", .specificTags = "3", .successesRequired = 2});
    EXPECT_EQ(three->RecieveEvent(kill()), Status::Irrelevant);
    auto two = build({.acceptTypes = "Ranged kill", .specificTags = "2", .successesRequired = 2});
    EXPECT_EQ(two->RecieveEvent(kill()), Status::Partial);
    two->AcceptTypes.push_back(Type::Attack);
    EXPECT_EQ(two->RecieveEvent(hit(plain)), Status::Complete) << "only kills ask for the level";
}

// The text comes from the localisation key, with the count in {0} and the time in {1}. Whole
// seconds are shown without decimals, and 2.5 keeps its fraction. A placeholder beyond those two
// stays in the text, as {2} does.
TEST_F(ChallengeModel, TheDescriptionFillsInTheCountAndTheTime) {
    auto c = build({.acceptTypes = "Kill", .successesRequired = 5, .timeLimit = 60});
    EXPECT_EQ(c->Description(), "Kill 5 in 60 s");
    c->TimeLimit = 2.5f;
    EXPECT_EQ(c->Description(), "Kill 5 in 2.5 s");
    c->DescriptionLocalisationKey = "KILL_STRAY";
    EXPECT_EQ(c->Description(), "Kill 5 {2}");
}

TEST_F(ChallengeModel, SettersAndOrder) {
    auto c = build({.acceptTypes = "Kill", .successesRequired = 3});
    // Setting the count to 0 completes an event-driven challenge at once, with no event. A Survive
    // challenge keeps going, as its count does not decide when it ends.
    c->SetSuccessesLeft(0);
    EXPECT_TRUE(c->Completed);
    auto survive = build({.category = "Floor", .timeLimit = 5});
    survive->SetSuccessesLeft(0);
    EXPECT_FALSE(survive->Completed) << "Survive is done by time alone";

    auto gate = build({.acceptTypes = "Kill"});
    gate->SetValidated(true);
    EXPECT_FALSE(gate->NeedsValidate);
    gate->SetValidated(false);
    EXPECT_FALSE(gate->IsValid);
    EXPECT_TRUE(gate->NeedsValidate);

    c->Order = 2;
    survive->Order = 7;
    EXPECT_LT(c->CompareTo(*survive), 0);
    EXPECT_GT(survive->CompareTo(*c), 0);
    EXPECT_EQ(c->CompareTo(*c), 0);
    EXPECT_TRUE(*c < *survive);
}

}  // namespace

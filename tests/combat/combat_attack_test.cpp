// Starting, timing, interrupting and authorising attacks; damage scaling, notifications, the
// level's attack counters and the delayed-reaction window.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "combat/player_controller.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace combat_test {
namespace {

// The default time 0 puts the action at the start of the attack, so it has already run when
// RequestAttack returns.
qs::ScheduledCombatAction entry(eng::Asset* action, float time = 0) {
    qs::ScheduledCombatAction e;
    e.Time = time;
    e.Action = action;
    return e;
}

// Records what AttackFinished reports, in order. A completed attack is reported as itself, an
// interrupted one as nullptr, so the contents tell the two endings apart. The callback holds
// `this`, so the recorder must not be copied or moved once watch() has been called.
struct Finished {
    std::vector<qs::CombatAttackPtr> attacks;
    void watch(qs::CombatAttackComponent* c) {
        c->AttackFinished.add([this](qs::CombatAttackPtr a) { attacks.push_back(a); });
    }
};

// Two fighters, with only A's endings recorded. B stands 5 units away, beyond the 1.3 default
// reach of make_attack, so a test that depends on strikes being able to land has to move B closer
// first.
class Attacks : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        a = make_fighter(sim->world(), "A");
        b = make_fighter(sim->world(), "B", {.x = 5});
        finished.watch(a.attacks);
    }
    // Both fighters hold raw pointers to objects in this sim's world, so they are usable only
    // while it lives. Being declared first, it is destroyed last.
    std::unique_ptr<eng::Sim> sim;
    Fighter a, b;
    Finished finished;
};

// The longest of clip 1.0, breakout 0.4 and last strike 1.2 is 1.2; less the 0.2 blend that leaves
// 1.0 s. The second half plays the same attack and checks that it really ends then.
TEST_F(Attacks, LastUntilTheLongestOfClipBreakoutAndStrikesLessTheBlend) {
    qs::AttackParameters* p = make_attack({0.5f, 1.2f});
    p->AnimationToPlay = make_clip(1.0f);
    p->BreakOutTime = 0.4f;
    p->AnimationBlendTime = 0.2f;
    EXPECT_FLOAT_EQ(qs::CombatAttackComponent::DetermineDuration(p), 1.0f);

    // Without clip and strikes only the breakout time counts, and strike durations never do.
    qs::AttackParameters* bare = make_attack({0.3f}, 5.0f);
    // The breakout at 0.6 beats the strike at 0.3, and 0.6 - 0.1 = 0.5. If the strike's 5 s
    // duration counted, the result would be 5.2.
    bare->BreakOutTime = 0.6f;
    bare->AnimationBlendTime = 0.1f;
    EXPECT_FLOAT_EQ(qs::CombatAttackComponent::DetermineDuration(bare), 0.5f);

    auto* action = eng::make_asset<ParkAction>();
    p->Actions2.push_back(entry(action));
    auto attack = attack_on(a, p, b.ref());
    a.controller->RequestAttack(attack);
    EXPECT_EQ(a.attacks->CurrentAttack(), attack);
    EXPECT_TRUE(a.attacks->IsAttacking());
    auto* targets = a.object->get<qs::CombatTargets>();
    EXPECT_EQ(targets->Victim().get(), b.object);
    EXPECT_EQ(targets->Attacker().get(), a.object);
    // No frame has been stepped yet: the targets are set and the action at time 0 is run inside
    // RequestAttack itself.
    EXPECT_EQ(action->runs, 1);

    // The computed end of 1.0 s is frame 64 at 64 frames a second. Checking at frames 62 and 66
    // brackets it without fixing the exact frame on which the attack ends.
    sim->steps(62);  // 0.97 s
    EXPECT_EQ(a.attacks->CurrentAttack(), attack);
    EXPECT_TRUE(finished.attacks.empty());
    sim->steps(4);  // 1.03 s
    EXPECT_EQ(finished.attacks, (std::vector<qs::CombatAttackPtr>{attack}));
    // The parked action gets its one Finish from the end of the attack, and false says that it was
    // not interrupted.
    EXPECT_EQ(action->finishes, (std::vector<bool>{false}));
    EXPECT_EQ(a.attacks->CurrentAttack(), nullptr);
    EXPECT_FALSE(a.attacks->IsAttacking());
    EXPECT_FALSE(targets->Victim());
    EXPECT_FALSE(targets->Attacker());
}

// The attack clip lasts 0.5 s and the check comes at 1.5 s, so only the hold can keep the attack
// current. While the condition holds, AttackFinished is withheld too; when it does not, the hold
// clip is not playing and the attack ends as usual.
TEST_F(Attacks, AHeldAnimationKeepsTheAttackCurrentWhileItsConditionHolds) {
    for (bool holds : {true, false}) {
        SCOPED_TRACE(holds);
        // Each pass needs its own fighter, because the holder is still in its attack when the
        // second pass begins. The fixture's recorder watches only A, hence the local one.
        auto fighter = make_fighter(sim->world(), holds ? "Holder" : "Finisher");
        fighter.object->add<eng::Animation>();
        fighter.object->add<qs::CombatAnimation>();
        Finished done;
        done.watch(fighter.attacks);
        qs::AttackParameters* p = make_attack();
        p->AnimationToPlay = make_clip(0.5f);
        p->HoldAnimation = make_clip(2.0f, true);
        // make_clip calls every clip "clip" and is_playing looks clips up by name, so the hold
        // clip needs a name of its own to be told from the attack clip.
        p->HoldAnimation->name = "hold";
        auto* condition = eng::make_asset<ObjectFlagCondition>();
        condition->value = holds;
        p->HoldAnimCondition = condition;
        auto attack = attack_on(fighter, p, b.ref());
        fighter.controller->RequestAttack(attack);
        sim->steps(96);  // 1.5 s
        auto* player = fighter.object->get<eng::Animation>();
        if (holds) {
            EXPECT_TRUE(player->is_playing("hold"));
            EXPECT_EQ(fighter.attacks->CurrentAttack(), attack);
            EXPECT_TRUE(done.attacks.empty());
        } else {
            EXPECT_FALSE(player->is_playing("hold"));
            EXPECT_EQ(fighter.attacks->CurrentAttack(), nullptr);
            EXPECT_EQ(done.attacks, (std::vector<qs::CombatAttackPtr>{attack}));
        }
    }
}

// Breakout opens at 0.2 s. A request at 0.125 s is dropped and leaves the first attack current;
// one at 0.25 s replaces it, well before its strike is due at 0.5 s.
TEST_F(Attacks, ASecondAttackInTheBreakoutWindowInterruptsTheFirst) {
    // At distance 1 the strike would be within its 1.3 reach, so the empty receiver at the end is
    // due to the interruption and not to the distance.
    b.object->set_position({1, 0, 0});
    qs::AttackParameters* first = make_attack({0.5f});
    first->BreakOutTime = 0.2f;
    auto* action = eng::make_asset<ParkAction>();
    first->Actions2.push_back(entry(action));
    auto one = attack_on(a, first, b.ref());
    a.controller->RequestAttack(one);

    sim->steps(8);  // 0.125 s: not yet breakable
    auto early = attack_on(a, make_attack(), b.ref());
    a.controller->RequestAttack(early);
    EXPECT_EQ(a.attacks->CurrentAttack(), one);

    sim->steps(8);  // 0.25 s
    auto two = attack_on(a, make_attack(), b.ref());
    a.controller->RequestAttack(two);
    EXPECT_EQ(a.attacks->CurrentAttack(), two);
    // The interrupted attack is reported as nullptr, and its parked action is finished with
    // interrupted = true.
    EXPECT_EQ(finished.attacks, (std::vector<qs::CombatAttackPtr>{nullptr}));
    EXPECT_EQ(action->finishes, (std::vector<bool>{true}));

    // This brings the time to 80 frames, 1.25 s, far past the strike at 0.5 s. The second attack
    // has no strikes, so any contact B received would have to come from the first.
    sim->steps(64);
    EXPECT_TRUE(b.receiver->received.empty());  // the first attack's strike never ran
    EXPECT_EQ(one->ScheduledStrikes, 1);
    EXPECT_EQ(one->FinishedStrikes, 0);
}

// The first attack faces right, with the reverse window opening at 0.1 s and the ordinary one at
// 0.4 s. Ten frames are 0.156 s, between the two, so only a left-facing attack gets in; three
// frames are 0.047 s, before both. Undecided does not count as the other way.
TEST(AttackBreakout, AnAttackTheOtherWayMayCutInOnceTheReverseWindowOpens) {
    struct Case {
        qs::Facing second;
        int frames;
        bool allowed;
    };
    for (const Case& c : {Case{qs::Facing::Left, 10, true}, Case{qs::Facing::Left, 3, false},
                          Case{qs::Facing::Right, 10, false}, Case{qs::Facing::Undecided, 10, false}}) {
        SCOPED_TRACE(testing::Message() << "facing " << int(c.second) << " after " << c.frames << " frames");
        auto sim = make_sim();
        Fighter a = make_fighter(sim->world(), "A");
        Fighter b = make_fighter(sim->world(), "B", {.x = 3});
        qs::AttackParameters* p = make_attack();
        p->AnimationToPlay = make_clip(1.0f);
        p->BreakOutTime = 0.4f;
        p->ReverseBreakOutTime = 0.1f;
        a.controller->RequestAttack(attack_on(a, p, b.ref(), qs::Facing::Right));
        sim->steps(c.frames);
        auto second = attack_on(a, make_attack(), b.ref(), c.second);
        a.controller->RequestAttack(second);
        EXPECT_EQ(a.attacks->CurrentAttack() == second, c.allowed);
    }
}

TEST_F(Attacks, ADeadFightersRequestsChangeNothing) {
    // make_fighter's result carries no block controller, so one is added here; without it, a false
    // IsBlocking would say nothing about the fighter being dead.
    auto* block = a.object->add<qs::CombatBlockController>();
    auto* listener = a.object->add<TestListener>();
    a.health->Kill();
    auto* windup = eng::make_asset<qs::AttackWithWindupParameters>();
    a.controller->RequestWindup(attack_on(a, windup, b.ref()));
    a.controller->RequestAttack(attack_on(a, make_attack(), b.ref()));
    a.controller->StartBlock(eng::make_asset<qs::BlockParameters>());
    EXPECT_EQ(a.attacks->CurrentAttack(), nullptr);
    EXPECT_FALSE(a.breakout->IsActive());
    EXPECT_FALSE(block->IsBlocking());
    EXPECT_TRUE(listener->windups.empty());
    EXPECT_TRUE(listener->by_me.empty());
}

// Tokens multiply: 10 * 2 * 1.5 = 30. The scaled value goes into the attack instance, not the
// shared parameters, so the second attack made from the same asset still starts at 10.
TEST_F(Attacks, DamageIsScaledByTheTokensUnlessTheAttackSaysNot) {
    a.attacks->AddDamageToken(std::make_shared<qs::DamageToken>(2));
    a.attacks->AddDamageToken(std::make_shared<qs::DamageToken>(1.5f));
    qs::AttackParameters* p = make_attack();
    p->Damage = 10;
    auto scaled = attack_on(a, p, b.ref());
    a.controller->RequestAttack(scaled);
    EXPECT_FLOAT_EQ(scaled->Damage, 30);

    // Gives the first attack time to end or become breakable. Otherwise the second request would
    // be dropped, which the ASSERT below guards against.
    sim->steps(8);
    auto plain = attack_on(a, p, b.ref());
    plain->NoDamageScale = true;
    a.controller->RequestAttack(plain);
    ASSERT_EQ(a.attacks->CurrentAttack(), plain);
    EXPECT_FLOAT_EQ(plain->Damage, 10);
}

TEST_F(Attacks, StartsAreAnnouncedToListenersAndForThePlayerOnTheBus) {
    EventLog log;
    log.listen();
    auto* mine = a.object->add<TestListener>();
    auto* theirs = b.object->add<TestListener>();
    auto enemy_attack = attack_on(a, make_attack(), b.ref());
    a.controller->RequestAttack(enemy_attack);
    EXPECT_EQ(mine->by_me, (std::vector<qs::CombatAttackPtr>{enemy_attack}));
    EXPECT_EQ(theirs->on_me, (std::vector<qs::CombatAttackPtr>{enemy_attack}));
    // Bus events are delivered at the end of the frame, so the log can be judged only after a
    // step, both here, where it must stay empty, and for the player below.
    sim->step();
    EXPECT_TRUE(log.events.empty());

    Fighter player = make_fighter(sim->world(), "Player", {.player = true});
    auto player_attack = attack_on(player, make_attack(), b.ref());
    player.controller->RequestAttack(player_attack);
    sim->step();
    ASSERT_EQ(log.types(), (std::vector<int>{23}));
    // The pointer form of any_cast gives null instead of throwing when the payload has another
    // type. It must hold exactly a CombatAttackPtr.
    const auto* payload = std::any_cast<qs::CombatAttackPtr>(&log.events[0]->additionalInfo);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(*payload, player_attack);
    EXPECT_EQ(log.events[0]->secondarySuccesses, 0);

    // A windup announces itself to the attacker's listeners and plays only a windup clip.
    mine->by_me.clear();
    a.object->add<eng::Animation>();
    a.object->add<qs::CombatAnimation>();
    // A full second lets the earlier attack run out; the null CurrentAttack after the windup
    // request depends on it.
    sim->steps(64);
    auto* windup = eng::make_asset<qs::AttackWithWindupParameters>();
    windup->WindupAnimation = make_clip(0.3f);
    windup->WindupAnimation->name = "windup";
    auto wound = attack_on(a, windup, b.ref());
    a.controller->RequestWindup(wound);
    EXPECT_EQ(mine->windups, (std::vector<qs::CombatAttackPtr>{wound}));
    EXPECT_TRUE(a.object->get<eng::Animation>()->is_playing("windup"));
    EXPECT_EQ(a.attacks->CurrentAttack(), nullptr);
    EXPECT_TRUE(mine->by_me.empty());
}

// The counters add up over the whole test, and `stats` is a reference, so each check sees the
// running totals. The attacker has no Player tag and is counted all the same. The short steps
// between requests let each attack be accepted after the last.
TEST_F(Attacks, TaggedAttacksAreCountedByTheLevel) {
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const qs::LevelAnalytics& stats = level->Analytics();
    using Kick = qs::AnalyticsAttributes::NumKicksExecuted::KickDirection;

    qs::AttackParameters* jab = make_attack();
    // Damage is cut to a whole number when counted, so 10.7 adds 10.
    jab->Damage = 10.7f;
    jab->TagsNew.push_back(tag("Jab"));
    a.controller->RequestAttack(attack_on(a, jab, b.ref()));
    EXPECT_EQ(stats.PlayerPunchesMade, 1);
    EXPECT_EQ(stats.PlayerPunchesDamage, 10);

    sim->steps(8);
    qs::AttackParameters* sweep = make_attack();
    sweep->Damage = 4;
    // SweepKick is in the Kick category and also listed under FloorE, so one attack raises both
    // FloorE and All, but not NormalE.
    sweep->TagsNew.push_back(tag("SweepKick"));
    a.controller->RequestAttack(attack_on(a, sweep, b.ref()));
    EXPECT_EQ(stats.KicksMade(Kick::FloorE), 1);
    EXPECT_EQ(stats.KicksMade(Kick::All), 1);
    EXPECT_EQ(stats.KicksDamage(Kick::FloorE), 4);
    EXPECT_EQ(stats.KicksMade(Kick::NormalE), 0);

    sim->steps(8);
    qs::AttackParameters* swing = make_attack();
    swing->Damage = 3;
    swing->TagsNew.push_back(tag("Swing"));
    a.controller->RequestAttack(attack_on(a, swing, b.ref()));
    EXPECT_EQ(stats.PlayerWeaponSwings, 1);
    EXPECT_EQ(stats.PlayerWeaponDamage, 3);

    sim->steps(8);
    qs::AttackParameters* other = make_attack();
    // "Other" exists as a tag but belongs to no category, so the sum stays at one punch, one swing
    // and one kick.
    other->TagsNew.push_back(tag("Other"));
    a.controller->RequestAttack(attack_on(a, other, b.ref()));
    EXPECT_EQ(stats.PlayerPunchesMade + stats.PlayerWeaponSwings + stats.KicksMade(Kick::All), 3);
}

TEST(AttackReports, DamageOutsideTheIntegerRangeIsCountedAtItsLimit) {
    struct Case {
        const char* what;
        std::vector<float> damages;
        int32_t total;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first and third cases exceed the range with a single hit. In the second, 2e9 still fits
    // below 2147483647 but the sum of 4e9 does not, so the addition has to be limited as well as
    // the conversion. NaN adds nothing, and 7.9 is then cut to 7.
    const std::vector<Case> cases = {
        {"two huge hits", {1e12f, 1e12f}, INT32_MAX},
        {"a huge hit on a large total", {2e9f, 2e9f}, INT32_MAX},
        {"hugely negative", {-1e12f, -1e12f}, INT32_MIN},
        {"not a number", {nan, 7.9f}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sim for each case starts the level's counters from zero again.
        auto sim = make_sim();
        Fighter a = make_fighter(sim->world(), "A");
        Fighter b = make_fighter(sim->world(), "B", {.x = 5});
        for (float damage : c.damages) {
            qs::AttackParameters* jab = make_attack();
            jab->Damage = damage;
            jab->TagsNew.push_back(tag("Jab"));
            a.controller->RequestAttack(attack_on(a, jab, b.ref()));
            sim->steps(8);
        }
        const qs::LevelAnalytics& stats = qs::LevelManager::Instance()->Analytics();
        // Hits are counted whatever their damage, so the NaN one counts as a punch made too.
        EXPECT_EQ(stats.PlayerPunchesMade, int(c.damages.size()));
        EXPECT_EQ(stats.PlayerPunchesDamage, c.total);
    }
}

// ---------------------------------------------------------------------------------------------

class DelayedReactions : public Attacks {
protected:
    // A reaction of `target` to a hit by `from`.
    qs::CombatReactionPtr hit(const Fighter& from, const Fighter& target, qs::ReactionParameters* r) {
        // The attack is never requested; it only carries a contact made by hand. That gives a
        // reaction a known attacker and victim without a strike having to land or disturbing what
        // `from` is doing.
        auto attack = attack_on(from, make_attack(), target.ref());
        return std::make_shared<qs::CombatReaction>(r, attack->Share(attack->AddContact(target.ref(), nullptr)));
    }
    // Starts A's attack on B with the window given in seconds from its start. The 1 s clip keeps
    // the attack going beyond the windows used here, and B becomes the victim whose hits count as
    // counter-hits.
    void attack_with_window(float start, float stop) {
        qs::AttackParameters* p = make_attack();
        p->AnimationToPlay = make_clip(1.0f);
        p->DelayReactionWindow = {start, stop};
        a.controller->RequestAttack(attack_on(a, p, b.ref()));
    }
};

TEST_F(DelayedReactions, CounterHitsFromTheOwnVictimWaitForTheWindowToClose) {
    attack_with_window(0.1f, 0.6f);
    auto* flag = a.object->get<qs::CombatDelayedReactionFlag>();
    sim->steps(13);  // 0.2 s
    ASSERT_TRUE(flag->IsSet());

    auto first = hit(b, a, make_reaction(1.0f, 0.5f));
    a.controller->RequestReaction(first);
    EXPECT_EQ(a.controller->DelayedReaction(), first);
    EXPECT_EQ(a.reactions->CurrentReaction(), nullptr);
    sim->steps(6);
    // There is room for one waiting reaction, and the latest wins: the first is replaced and is
    // not the one played when the window closes.
    auto second = hit(b, a, make_reaction(1.0f, 0.5f));
    a.controller->RequestReaction(second);
    EXPECT_EQ(a.controller->DelayedReaction(), second);

    // A third fighter's hit is not a counter-hit: it plays at once.
    Fighter c = make_fighter(sim->world(), "C", {.x = -1});
    auto stranger = hit(c, a, make_reaction(0.2f, 0.1f));
    a.controller->RequestReaction(stranger);
    EXPECT_EQ(a.reactions->CurrentReaction(), stranger);

    // The stranger's 0.2 s reaction began at frame 19, and 14 frames are 0.22 s, so it is over.
    // Playing it has not displaced the waiting one.
    sim->steps(14);                                      // 0.52 s
    EXPECT_EQ(a.reactions->CurrentReaction(), nullptr);  // the stranger's short one ended
    EXPECT_EQ(a.controller->DelayedReaction(), second);
    sim->steps(7);  // 0.63 s
    EXPECT_FALSE(flag->IsSet());
    EXPECT_EQ(a.reactions->CurrentReaction(), second);
    EXPECT_EQ(a.controller->DelayedReaction(), nullptr);
}

// With start equal to stop the flag must not go up even for a moment. The counter therefore
// listens to both events, and the steps run to frame 65, past the window at 0.3 s and the end of
// the 1 s clip.
TEST_F(DelayedReactions, AnEmptyWindowHoldsNothingBack) {
    attack_with_window(0.3f, 0.3f);
    auto* flag = a.object->get<qs::CombatDelayedReactionFlag>();
    int raised = 0;
    flag->FlagSet.add([&] { ++raised; });
    flag->FlagUnset.add([&] { ++raised; });
    sim->steps(25);
    EXPECT_FALSE(flag->IsSet());
    auto reaction = hit(b, a, make_reaction(1.0f, 0.5f));
    a.controller->RequestReaction(reaction);
    EXPECT_EQ(a.reactions->CurrentReaction(), reaction);
    sim->steps(40);
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace combat_test

// Choosing and playing reactions, counter-attacks, blocks and the breakout window they share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace combat_test {
namespace {

// Drives two fighters through being hit, countering and blocking, and checks when each state may
// be cut short. The Reactions fixture records started and finished reactions of fighter A; its
// tests wrap a contact made by B in a reaction, hand it to the controller or the reaction
// component, and then step the simulation. A step is 1/64 s, so the step counts are chosen to land
// just before or just after a clip length or breakout time. The last test drives the breakout
// window alone, without a fighter.
qs::ScheduledCombatAction entry(eng::Asset* action) {
    qs::ScheduledCombatAction e;
    e.Action = action;
    return e;
}

class Reactions : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        a = make_fighter(sim->world(), "A", {.x = 1});
        b = make_fighter(sim->world(), "B");
        // The shared pointers keep each reaction alive after it has ended or been replaced, so
        // identities can still be compared later.
        a.reactions->ReactionStarted.add([this](qs::CombatReactionPtr r) { started.push_back(r); });
        a.reactions->ReactionFinished.add([this](qs::CombatReactionPtr r) { finished.push_back(r); });
    }
    // B's hit on A, as A's reaction to it.
    qs::CombatReactionPtr hit(qs::ReactionParameters* r) {
        // The attack is only built and never requested, so B does not start attacking. Share turns
        // the contact just added into the shared pointer that a reaction needs.
        auto attack = attack_on(b, make_attack(), a.ref());
        return std::make_shared<qs::CombatReaction>(r, attack->Share(attack->AddContact(a.ref(), nullptr)));
    }
    std::unique_ptr<eng::Sim> sim;
    Fighter a, b;
    std::vector<qs::CombatReactionPtr> started, finished;
};

TEST_F(Reactions, ThePriorityListsFirstApplicableEntryDecides) {
    auto* no = eng::make_asset<FlagCondition>();
    no->value = false;
    auto* yes = eng::make_asset<FlagCondition>();
    auto* sel_a = eng::make_asset<FixedSelector>();
    auto* sel_b = eng::make_asset<FixedSelector>();
    auto* sel_c = eng::make_asset<FixedSelector>();
    qs::ReactionParameters* answer = make_reaction(1, 0.5f);
    // Both neighbours of sel_b would give the same answer, so the result alone cannot show which
    // entry was used. The asked counters below can.
    sel_a->answer = sel_c->answer = answer;
    auto* list = eng::make_asset<qs::ReactionParametersSelector_PriorityList>();
    list->Reactions.push_back({no, sel_a});
    list->Reactions.push_back({nullptr, sel_b});
    list->Reactions.push_back({yes, sel_c});

    sel_b->answer = answer;
    EXPECT_EQ(list->SelectReaction(nullptr), answer);
    // An applicable selector that answers null still decides: the list returns null and does not
    // fall through to sel_c.
    sel_b->answer = nullptr;
    EXPECT_EQ(list->SelectReaction(nullptr), nullptr);
    // The first entry's condition fails, so its selector is not asked. The second has no
    // condition, which counts as applicable, and ends the search in both calls, so neither the
    // third condition nor its selector is reached.
    EXPECT_EQ(sel_a->asked, 0);
    EXPECT_EQ(sel_b->asked, 2);
    EXPECT_EQ(sel_c->asked, 0);
    EXPECT_EQ(yes->asked, 0);

    // An entry whose reaction is not a selector is passed over.
    auto* skipping = eng::make_asset<qs::ReactionParametersSelector_PriorityList>();
    // Unlike a selector that answers null, an entry of the wrong kind does not end the search, so
    // the next entry gets its turn.
    skipping->Reactions.push_back({nullptr, eng::make_asset<qs::AttackTag>()});
    skipping->Reactions.push_back({yes, answer});
    EXPECT_EQ(skipping->SelectReaction(nullptr), answer);
    EXPECT_EQ(eng::make_asset<qs::ReactionParametersSelector_PriorityList>()->SelectReaction(nullptr), nullptr);
}

TEST_F(Reactions, AReactionKeepsTheFighterBusyUntilItsClipEnds) {
    // The clip lasts 1.2 s and the breakout time is 0.5 s. The three step counts below stop before
    // the breakout, after it and after the end of the clip.
    qs::ReactionParameters* r = make_reaction(1.2f, 0.5f);
    auto* action = eng::make_asset<ParkAction>();
    r->Actions2.push_back(entry(action));
    auto reaction = hit(r);
    EXPECT_TRUE(r->Impacted());
    r->Play(reaction->Contact());
    ASSERT_NE(a.reactions->CurrentReaction(), nullptr);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(a.controller->IsReacting());
    EXPECT_TRUE(a.controller->IsInCombat());
    EXPECT_EQ(action->runs, 1);

    sim->steps(30);  // 0.47 s
    auto early = attack_on(a, make_attack(), b.ref());
    a.controller->RequestAttack(early);
    // 30/64 s is still short of 0.5 s, so the request is refused and the reaction goes on.
    EXPECT_EQ(a.attacks->CurrentAttack(), nullptr);
    sim->steps(3);  // 0.52 s
    // Passing the breakout time only permits an interruption. With no new request the reaction
    // keeps running.
    EXPECT_TRUE(a.controller->IsReacting());
    // 30 + 3 + 44 = 77 steps, or 1.203 s, just past the end of the clip.
    sim->steps(44);  // 1.2 s
    EXPECT_FALSE(a.controller->IsReacting());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], started[0]);
    EXPECT_EQ(action->finishes, (std::vector<bool>{false}));
    EXPECT_EQ(a.reactions->CurrentReaction(), nullptr);
}

TEST_F(Reactions, TheBreakoutTimeLetsAnAttackCutIn) {
    a.controller->PerformReaction(hit(make_reaction(1.2f, 0.5f)));
    // 33/64 s = 0.516 s, the first step beyond the breakout time of 0.5 s.
    sim->steps(33);  // 0.52 s
    auto attack = attack_on(a, make_attack(), b.ref());
    a.controller->RequestAttack(attack);
    EXPECT_EQ(a.attacks->CurrentAttack(), attack);
    EXPECT_FALSE(a.controller->IsReacting());
    // 33 + 64 = 97 steps, about 1.5 s, which takes the clock past the 1.2 s at which the clip
    // would have ended.
    sim->steps(64);
    // The interrupted reaction's finish timer still runs, with no reaction.
    EXPECT_EQ(finished, (std::vector<qs::CombatReactionPtr>{nullptr}));
}

TEST_F(Reactions, ALoopingClipKeepsTheFighterBusyUntilInterrupted) {
    a.controller->PerformReaction(hit(make_reaction(0.5f, -1, true)));
    // 256 steps are 4 s, eight rounds of the 0.5 s clip, and still no finish is reported.
    sim->steps(256);
    EXPECT_TRUE(a.controller->IsReacting());
    EXPECT_TRUE(finished.empty());
    a.controller->RequestAttack(attack_on(a, make_attack(), b.ref()));
    EXPECT_EQ(a.attacks->CurrentAttack(), nullptr);  // never breakable
    auto next = hit(make_reaction(0.2f, 0));
    // A new reaction gets through where the attack was refused, so the closed breakout window does
    // not hold back reactions.
    a.controller->RequestReaction(next);
    EXPECT_EQ(a.reactions->CurrentReaction(), next);
}

TEST_F(Reactions, AnAdditiveReactionOnlyRunsItsActions) {
    auto first = hit(make_reaction(1.0f, 0.5f));
    a.controller->PerformReaction(first);
    qs::ReactionParameters* extra = make_reaction(0.3f, 0);
    extra->Additive = true;
    auto* action = eng::make_asset<ParkAction>();
    extra->Actions2.push_back(entry(action));
    auto additive = hit(extra);
    a.reactions->PlayReaction(additive);
    EXPECT_EQ(a.reactions->CurrentReaction(), first);
    // An additive reaction is announced as started although it does not become the current one.
    // Subscribers therefore cannot expect CurrentReaction to match what they were handed.
    EXPECT_EQ(started, (std::vector<qs::CombatReactionPtr>{first, additive}));
    EXPECT_EQ(action->runs, 1);
    // 70 steps are about 1.09 s, past both the 0.3 s of the additive clip and the 1 s of the
    // first. Only the first reaction is reported as finished.
    sim->steps(70);
    EXPECT_EQ(finished, (std::vector<qs::CombatReactionPtr>{first}));
    EXPECT_EQ(action->finishes, (std::vector<bool>{false}));  // finished with the first one
}

TEST_F(Reactions, AReactionReplacedWhileSchedulingIsNotAnnounced) {
    qs::ReactionParameters* replacing = make_reaction(0.4f, 0);
    auto* action = eng::make_asset<ParkAction>();
    qs::ReactionParameters* later = make_reaction(0.8f, 0);
    action->on_run = [&](qs::CombatContext) {
        // This runs inside the outer PlayReaction call, while that call is still working through
        // the actions. The check on runs limits the replacement to the first run.
        if (action->runs == 1) a.reactions->PlayReaction(hit(later));
    };
    replacing->Actions2.push_back(entry(action));
    auto first = hit(replacing);
    a.reactions->PlayReaction(first);
    // When control returns to the outer call, its reaction is no longer current, so it must not be
    // announced. Only the inner one is.
    ASSERT_EQ(started.size(), 1u);
    // The later reaction is created inside the callback and the test holds no pointer to it, so it
    // is recognised by its parameters.
    EXPECT_EQ(started[0]->ReactionParameters, later);
    EXPECT_EQ(a.reactions->CurrentReaction()->ReactionParameters, later);
}

TEST_F(Reactions, ALivingFightersSoundsStopButADeadOnesPlayOn) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        Fighter f = make_fighter(sim->world(), dead ? "Dead" : "Alive");
        auto* clip = eng::make_asset<eng::AudioClip>();
        // No step is taken in this test and the clip is long, so a silent source can only have
        // been stopped by the reaction.
        clip->length = 10;
        auto* source = f.object->add<eng::AudioSource>();
        source->clip = clip;
        source->play();
        if (dead) f.health->Kill();
        auto attack = attack_on(b, make_attack(), f.ref());
        f.controller->PerformReaction(std::make_shared<qs::CombatReaction>(
            make_reaction(1, 0), attack->Share(attack->AddContact(f.ref(), nullptr))));
        EXPECT_EQ(source->is_playing(), dead);
    }
}

TEST_F(Reactions, AnAttackAsAReactionIsACounterAttack) {
    b.health->Kill();  // authorisation does not apply
    qs::AttackParameters* counter = make_attack();
    EXPECT_FALSE(counter->Impacted());
    // An attack acts as its own selector and needs no contact to answer.
    EXPECT_EQ(counter->SelectReaction(nullptr), counter);
    auto attack = attack_on(a, make_attack(), b.ref());
    auto contact = attack->Share(attack->AddContact(b.ref(), nullptr));
    // The roles turn round: A struck B in this contact, so B performs the counter and A becomes
    // its victim.
    counter->Play(contact);
    ASSERT_NE(b.attacks->CurrentAttack(), nullptr);
    EXPECT_EQ(b.attacks->CurrentAttack()->AttackParameters, counter);
    EXPECT_EQ(b.attacks->CurrentAttack()->Victim().get(), a.object);
    // Answering with a counter-attack does not mark the original contact as a landed hit.
    EXPECT_FALSE(contact->Impacted);

    // A victim without combat components gets them.
    eng::Object* bare = sim->world().create_object("Bare");
    auto hit_bare = attack_on(a, make_attack(), bare->ref());
    counter->Play(hit_bare->Share(hit_bare->AddContact(bare->ref(), nullptr)));
    ASSERT_NE(bare->get<qs::CombatAttackComponent>(), nullptr);
    EXPECT_NE(bare->get<qs::CombatAttackComponent>()->CurrentAttack(), nullptr);
}

TEST_F(Reactions, AMissingClipEndsTheReactionAtOnce) {
    qs::ReactionParameters* r = make_reaction(1, 0.1f);
    r->AnimationToPlay = nullptr;
    sim->expect_error("has no AnimationToPlay");
    a.controller->PerformReaction(hit(r));
    // The start is still announced, although the reaction is over by the next step.
    EXPECT_EQ(started.size(), 1u);
    sim->step();
    EXPECT_FALSE(a.controller->IsReacting());
    sim->steps(64);
    EXPECT_TRUE(finished.empty());  // no finish timer
    a.controller->RequestAttack(attack_on(a, make_attack(), b.ref()));
    EXPECT_NE(a.attacks->CurrentAttack(), nullptr);
}

TEST_F(Reactions, ABlockLastsAFifthOfASecond) {
    auto* block = a.object->add<qs::CombatBlockController>();
    auto* params = eng::make_asset<qs::BlockParameters>();
    // The clip lasts a full second, so the attack cannot have ended by itself when the block
    // interrupts it.
    qs::AttackParameters* long_one = make_attack();
    long_one->AnimationToPlay = make_clip(1.0f);
    auto attack = attack_on(a, long_one, b.ref());
    a.controller->RequestAttack(attack);
    a.controller->StartBlock(params);
    EXPECT_FALSE(a.controller->IsBlocking());  // breakout is allowed from the next timer phase
    sim->step();
    ASSERT_EQ(a.attacks->CurrentAttack(), attack);
    a.controller->StartBlock(params);
    EXPECT_TRUE(a.controller->IsBlocking());
    EXPECT_EQ(block->CurrentBlock(), params);
    EXPECT_EQ(a.attacks->CurrentAttack(), nullptr);  // the block interrupted it
    EXPECT_TRUE(a.breakout->IsActive());
    EXPECT_FALSE(a.breakout->CanBreakout());
    a.controller->StartBlock(params);  // refused: not breakable yet
    // A block lasts 0.2 s: 12/64 = 0.188 s is still inside it, and two more steps make 0.219 s.
    sim->steps(12);                    // 0.19 s
    EXPECT_TRUE(a.controller->IsBlocking());
    sim->steps(2);  // 0.22 s
    EXPECT_FALSE(a.controller->IsBlocking());
    EXPECT_FALSE(a.breakout->IsActive());
    // Once the window is inactive nothing holds the fighter back, so breaking out is possible
    // again.
    EXPECT_TRUE(a.breakout->CanBreakout());

    // An attack stops a block at once.
    a.controller->StartBlock(params);
    a.controller->RequestAttack(attack_on(a, make_attack(), b.ref()));
    EXPECT_FALSE(a.controller->IsBlocking());
    // Without a block controller a fighter cannot block.
    b.controller->StartBlock(params);
    EXPECT_FALSE(b.controller->IsBlocking());
}

TEST(BreakoutWindow, TheFormsOfScheduleAction) {
    auto sim = make_sim();
    auto* breakout = sim->world().create_object("F")->add<qs::CombatBreakoutController>();
    breakout->ScheduleAction(0.5f, 0.25f, 0.1f);
    // 8/64 = 0.125 s lies past the reverse time of 0.1 s but before the breakout time of 0.25 s,
    // so only the reverse flag is up.
    sim->steps(8);
    EXPECT_TRUE(breakout->IsReverseBreakoutAllowed());
    EXPECT_FALSE(breakout->IsBreakoutAllowed());
    breakout->ScheduleAction(0.2f, 0.1f);  // keeps the reverse flag
    EXPECT_TRUE(breakout->IsReverseBreakoutAllowed());
    EXPECT_FALSE(breakout->IsBreakoutAllowed());
    // 16/64 = 0.25 s is beyond the new duration of 0.2 s and the new breakout time of 0.1 s.
    sim->steps(16);
    EXPECT_FALSE(breakout->IsActive());
    EXPECT_TRUE(breakout->IsBreakoutAllowed());  // flags survive the end
    // Without arguments the window is active and can be broken out of from the start.
    breakout->ScheduleAction();
    EXPECT_TRUE(breakout->IsActive());
    EXPECT_TRUE(breakout->CanBreakout());
    // A negative duration has no end: after 128 steps, or 2 s, the window is still active and
    // still closed. Only CancelAction opens it here.
    breakout->ScheduleAction(-1);
    sim->steps(128);
    EXPECT_TRUE(breakout->IsActive());
    EXPECT_FALSE(breakout->CanBreakout());
    breakout->CancelAction();
    EXPECT_TRUE(breakout->CanBreakout());
}

}  // namespace
}  // namespace combat_test

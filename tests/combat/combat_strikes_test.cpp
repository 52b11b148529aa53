// Strikes: reach, multi-targeting, timing, reports, gameplay events, pausing, failures in
// receivers, and the strike tracker.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/combat/combat_fixture.hpp"

namespace combat_test {
namespace {

// A selector over a fixed list, for strikes that reach several targets.
class ListSelector final : public qs::TargetSelector {
public:
    // The order matters: strikes consider targets in this order, and the first entry is also the
    // primary target.
    std::vector<eng::Ref<eng::Object>> list;
    // Appends to the list it is given and ignores the facing, so every request sees the same
    // targets.
    void Targets(qs::Facing, std::vector<eng::Ref<eng::Object>>& out) override {
        out.insert(out.end(), list.begin(), list.end());
    }
    // An empty list gives an empty reference, so an attack can also be built without a victim.
    eng::Ref<eng::Object> PrimaryTarget(qs::Facing) override {
        return list.empty() ? eng::Ref<eng::Object>() : list[0];
    }
};

struct Reports {
    std::vector<qs::CombatContactPtr> impacted, missed, evaded;
    // Can be called for more than one controller. The lists then mix their reports, as happens
    // when a test adds a second attacker.
    void watch(qs::CombatStrikeController* s) {
        s->StrikeImpacted.add([this](qs::CombatContactPtr c) { impacted.push_back(c); });
        s->StrikeMissed.add([this](qs::CombatContactPtr c) { missed.push_back(c); });
        s->StrikeEvaded.add([this](qs::CombatContactPtr c) { evaded.push_back(c); });
    }
};

class Strikes : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        a = make_fighter(sim->world(), "A");
        reports.watch(a.strikes);
    }
    // Builds an attack whose victim is the first target and requests it at once. The caller must
    // step the simulation before any strike can make contact.
    qs::CombatAttackPtr strike_at(std::vector<eng::Object*> targets, qs::AttackParameters* p) {
        auto selector = std::make_shared<ListSelector>();
        for (eng::Object* t : targets) selector->list.push_back(t->ref());
        auto attack =
            std::make_shared<qs::CombatAttack>(p, a.ref(), selector->PrimaryTarget(qs::Facing::Right), selector);
        a.controller->RequestAttack(attack);
        return attack;
    }
    std::unique_ptr<eng::Sim> sim;
    Fighter a;
    Reports reports;
};

TEST_F(Strikes, ReachIsMeasuredAlongXAlone) {
    struct Case {
        eng::Vec3 at;
        float reach;
        bool contacted;
    };
    // Reach is strict and the same on both sides: 1.29 is inside 1.3 whether in front or behind,
    // but 1.3 itself is not. Height and depth do not count, and a reach of 0 or less means no
    // limit, so a target at 50 is struck.
    const std::vector<Case> cases = {
        {{1.29f, 0, 0}, 1.3f, true}, {{1.29f, 7, -9}, 1.3f, true}, {{-1.29f, 0, 4}, 1.3f, true},
        {{1.3f, 0, 0}, 1.3f, false}, {{50, 0, 0}, 0, true},        {{-50, 3, 3}, -1, true},
        {{2, 0, 0}, 1.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z << " reach " << c.reach);
        eng::Object* target = make_target(sim->world(), "T", 0);
        target->set_position(c.at);
        auto attack = strike_at({target}, make_attack({0.1f}, 0, c.reach));
        // 8 steps are 0.125 s, just past the strike at 0.1 s.
        sim->steps(8);
        EXPECT_EQ(attack->Contacts.size(), c.contacted ? 1u : 0u);
        sim->world().destroy(target);
        // One second lets the attack run out, so the next case starts with an idle attacker.
        sim->steps(64);
    }
}

TEST_F(Strikes, MultiTargetingDecidesWhetherOneStrikeReachesSeveral) {
    struct Case {
        const char* what;
        bool allow;
        int tagged;  // -1 none, else the index of the one target carrying MultiTarget
        size_t contacts;
        bool attackAllows = false;  // the attack's own flag, the strike's left as it is
    };
    for (const Case& c :
         {Case{"allowed", true, -1, 3}, Case{"not allowed", false, -1, 1}, Case{"later target tagged", false, 2, 2},
          Case{"first victim tagged", false, 0, 2}, Case{"allowed by the attack", false, -1, 3, true}}) {
        // Every earlier contact is asked: with the first victim tagged the second target may be
        // struck, and then the untagged second victim refuses the third.
        SCOPED_TRACE(c.what);
        std::vector<eng::Object*> targets;
        for (int i = 0; i < 3; ++i)
            targets.push_back(make_target(sim->world(), "T", 0.3f * float(i + 1), i == c.tagged));
        qs::AttackParameters* p = make_attack({0.1f});
        p->Strikes[0].AllowMultiTarget = c.allow;
        auto selector = std::make_shared<ListSelector>();
        for (eng::Object* t : targets) selector->list.push_back(t->ref());
        auto attack = std::make_shared<qs::CombatAttack>(p, a.ref(), targets[0]->ref(), selector);
        // The permission can come from this one attack instead of from its parameters. It has to
        // be set before the request, as strikes run from then on.
        attack->AllowMultiTarget = c.attackAllows;
        a.controller->RequestAttack(attack);
        sim->steps(8);
        EXPECT_EQ(attack->Contacts.size(), c.contacts);
        // Parameters are an asset that other attacks may share, so a permission given to one
        // attack must not leak into it.
        EXPECT_EQ(p->Strikes[0].AllowMultiTarget, c.allow) << "the parameters are never written";
        if (!attack->Contacts.empty()) {
            EXPECT_EQ(attack->Contacts.front().Victim().get(), targets[0]);
        }
        for (eng::Object* t : targets) sim->world().destroy(t);
        sim->steps(64);
    }
}

TEST_F(Strikes, ALaterStrikeNeverContactsAVictimAgainAndMissesAreReportedPerStrike) {
    eng::Object* target = make_target(sim->world(), "T", 1);
    // The receiver turns the strike down, so the contact is made but counts as missed.
    target->get<TestReceiver>()->impact = false;
    auto attack = strike_at({target}, make_attack({0.1f, 0.3f}));
    sim->steps(32);
    ASSERT_EQ(attack->Contacts.size(), 1u);
    EXPECT_EQ(target->get<TestReceiver>()->received.size(), 1u);
    EXPECT_TRUE(attack->Contacts[0].Missed);
    // The second strike finds its only target already contacted and adds no contact of its own. It
    // still reports a miss, handing out the contact made by the first, so there are two reports
    // but one contact.
    ASSERT_EQ(reports.missed.size(), 2u);
    EXPECT_EQ(reports.missed[0].get(), &attack->Contacts[0]);
    EXPECT_EQ(reports.missed[1].get(), &attack->Contacts[0]);
    EXPECT_TRUE(reports.impacted.empty());
    EXPECT_TRUE(attack->AllStrikesFinished());
    EXPECT_EQ(attack->FinishedStrikes, 2);
    EXPECT_TRUE(attack->AllMissed());
    EXPECT_TRUE(attack->NoneImpacted());
}

TEST_F(Strikes, AnOpenStrikeContactsATargetThatWalksIntoReach) {
    eng::Object* walker = make_target(sim->world(), "Walker", 3);
    auto attack = strike_at({walker}, make_attack({0.05f}, 0.3f));
    // 6/64 = 0.094 s lies between the opening at 0.05 s and the end at 0.35 s.
    sim->steps(6);  // open, nothing in reach
    EXPECT_TRUE(attack->Contacts.empty());
    walker->set_position({1, 0, 0});
    sim->step();
    ASSERT_EQ(attack->Contacts.size(), 1u);
    EXPECT_TRUE(attack->Contacts[0].Impacted);
    EXPECT_EQ(reports.impacted.size(), 1u);
    // A landed contact does not close the strike. It counts as finished only when its duration has
    // run out.
    EXPECT_FALSE(attack->AllStrikesFinished());
    sim->steps(32);
    EXPECT_TRUE(attack->AllStrikesFinished());
    EXPECT_TRUE(reports.missed.empty());  // it impacted
}

TEST_F(Strikes, AnOpenStrikeDropsVanishedTargetsAndKeepsFarOnesUntilTheyComeInReach) {
    eng::Object* far = make_target(sim->world(), "Far", 5);
    eng::Object* gone = make_target(sim->world(), "Gone", 0.5f);
    eng::Object* later = make_target(sim->world(), "Later", 4);
    eng::Object* last = make_target(sim->world(), "Last", 3);
    qs::AttackParameters* p = make_attack({0.05f}, 0.5f);
    p->Strikes[0].AllowMultiTarget = true;
    auto attack = strike_at({far, gone, later, last}, p);
    // Removed at once, before the strike opens at 0.05 s, so the strike meets a reference whose
    // object has gone.
    sim->world().destroy_now(gone);
    sim->steps(6);
    ASSERT_EQ(a.strikes->Processes.size(), 1u);
    // Processes are held through a base type. The cast relies on the check above and on the one
    // running process being the open strike.
    auto* process = static_cast<qs::StrikeProcess*>(a.strikes->Processes[0].get());
    EXPECT_TRUE(attack->Contacts.empty());
    // Only the vanished target is dropped. The distant ones stay, in their original order, because
    // they may still come into reach.
    EXPECT_EQ(process->ValidTargets, (std::vector<eng::Ref<eng::Object>>{far->ref(), later->ref(), last->ref()}));

    later->set_position({-0.8f, 0, 0});
    last->set_position({0.5f, 0, 0});
    sim->step();
    std::vector<eng::Object*> victims;
    for (const qs::CombatContact& c : attack->Contacts) victims.push_back(c.Victim().get());
    // Contacts follow the order of the target list and not the distance: the one at 0.8 comes
    // before the one at 0.5.
    EXPECT_EQ(victims, (std::vector<eng::Object*>{later, last}));
    // A contacted target leaves the waiting list, so the strike does not consider it again on
    // later steps.
    EXPECT_EQ(process->ValidTargets, (std::vector<eng::Ref<eng::Object>>{far->ref()}));
}

TEST_F(Strikes, NoTargetInReachMakesNoContactAndNoReport) {
    eng::Object* far = make_target(sim->world(), "Far", 4);
    auto attack = strike_at({far}, make_attack({0.05f}, 0.2f));
    sim->steps(40);
    EXPECT_TRUE(attack->Contacts.empty());
    // A miss is reported for a contact that did not land. A strike that touched nobody has no
    // contact to report.
    EXPECT_TRUE(reports.missed.empty());
    EXPECT_TRUE(attack->AllStrikesFinished());

    // This attack has no strikes, so the questions about "all" are true and the one about "any" is
    // false.
    auto none = strike_at({far}, make_attack());
    EXPECT_TRUE(none->AllStrikesFinished());
    EXPECT_TRUE(none->AllImpacted());
    EXPECT_FALSE(none->AnyInterrupted());
}

TEST(StrikeEvents, ContactsOfThePlayerAndOnThePlayerGoOnTheBus) {
    struct Case {
        const char* what;
        bool attacker_is_player;
        bool victim_is_player;
        bool impact;
        float victim_health;
        // The event numbers expected, in order. A killing contact puts one event on the bus, not a
        // strike event followed by a kill event.
        std::vector<int> types;
    };
    const std::vector<Case> cases = {
        {"player kill", true, false, true, 1, {3}},
        {"player strike not landing", true, false, false, 15, {1}},
        {"player strike landing", true, false, true, 15, {1}},
        {"enemy strike on the player", false, true, true, 15, {10}},
        {"enemy strike blocked by the player", false, true, false, 15, {}},
        {"enemy strike on an enemy", false, false, true, 15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sim = make_sim();
        EventLog log;
        log.listen();
        Fighter a = make_fighter(sim->world(), "A", {.player = c.attacker_is_player});
        Fighter v = make_fighter(sim->world(), "V", {.x = 1, .player = c.victim_is_player});
        v.receiver->impact = c.impact;
        // With a damage of 5, a victim at 1 dies and one at 15 survives, which is what separates
        // the first case from the third.
        v.health->SetCurrentHealth(c.victim_health);
        qs::AttackParameters* p = make_attack({0.1f});
        p->Damage = 5;
        auto attack = attack_on(a, p, v.ref());
        a.controller->RequestAttack(attack);
        sim->steps(16);
        std::vector<int> types;
        for (int t : log.types())
            if (t != 23) types.push_back(t);  // the player's attack start
        EXPECT_EQ(types, c.types);
        for (const auto& e : log.events) {
            if (e->type == qs::GameplayEvent::Type::Attack || e->type == qs::GameplayEvent::Type::Kill) {
                // The pointer form of any_cast gives null when the stored type differs instead of
                // throwing, so a wrong payload shows up as a failed check.
                const auto* contact = std::any_cast<qs::CombatContactPtr>(&e->additionalInfo);
                ASSERT_NE(contact, nullptr);
                // The event carries the attack's own contact and not a copy, so subscribers see
                // later changes to it.
                EXPECT_EQ(contact->get(), &attack->Contacts.at(0));
            }
            if (e->type == qs::GameplayEvent::Type::HitInterrupt) {
                EXPECT_FALSE(e->additionalInfo.has_value());
            }
        }
    }
}

TEST_F(Strikes, PausingHoldsPendingStrikesButOpenOnesStillContact) {
    eng::Object* near = make_target(sim->world(), "Near", 1);
    auto pending = strike_at({near}, make_attack({0.1f}));
    a.strikes->SetPaused(true);
    // 32 steps are 0.5 s, far beyond the strike time of 0.1 s, so only the pause can be holding it
    // back.
    sim->steps(32);
    EXPECT_TRUE(pending->Contacts.empty());
    a.strikes->SetPaused(false);
    // The time spent paused is not made up: the strike still needs its 0.1 s, and 8 steps give it
    // 0.125 s.
    sim->steps(8);
    EXPECT_EQ(pending->Contacts.size(), 1u);

    sim->steps(64);
    eng::Object* walker = make_target(sim->world(), "Walker", 5);
    auto open = strike_at({walker}, make_attack({0.05f}, 0.2f));
    // 5/64 = 0.078 s, so the strike has been open since 0.05 s when the pause begins.
    sim->steps(5);
    ASSERT_EQ(a.strikes->Processes.size(), 1u);
    a.strikes->SetPaused(true);
    walker->set_position({0.5f, 0, 0});
    sim->step();
    // Open strikes go on looking for targets during a pause; what stops is the clock that starts
    // and ends them.
    EXPECT_EQ(open->Contacts.size(), 1u);
    sim->steps(64);
    EXPECT_EQ(a.strikes->Processes.size(), 1u);  // the clock stands: it stays open
}

TEST_F(Strikes, AFailingReceiverDoesNotStopTheStepsAfterIt) {
    eng::Object* target = make_target(sim->world(), "T", 1);
    auto* receiver = target->get<TestReceiver>();
    receiver->also = [](const qs::CombatContactPtr&) { throw std::runtime_error("receiver broke"); };
    EventLog log;
    log.listen();
    // Strikes go on the event bus only when a player takes part, so the fixture's own fighter
    // would leave nothing to check there.
    Fighter player = make_fighter(sim->world(), "P", {.player = true});
    reports.watch(player.strikes);
    auto attack = std::make_shared<qs::CombatAttack>(make_attack({0.1f}), player.ref(), target->ref());
    player.controller->RequestAttack(attack);
    sim->steps(16);
    ASSERT_EQ(attack->Contacts.size(), 1u);
    EXPECT_EQ(reports.impacted.size(), 1u);  // marked before it threw
    EXPECT_EQ(log.types(), (std::vector<int>{23, 1}));

    // A failing impact subscriber skips the event but not the strike's end.
    reports.impacted.clear();
    // Subscribed after the reports, which therefore record the impact before this handler throws.
    player.strikes->StrikeImpacted.add([](qs::CombatContactPtr) { throw std::runtime_error("subscriber broke"); });
    receiver->also = nullptr;
    sim->steps(64);
    log.events.clear();
    auto second = std::make_shared<qs::CombatAttack>(make_attack({0.1f}), player.ref(), target->ref());
    player.controller->RequestAttack(second);
    sim->steps(16);
    EXPECT_EQ(reports.impacted.size(), 1u);
    // Only the event from the start of the attack is left: the exception cut off the one that
    // would have followed the impact.
    EXPECT_EQ(log.types(), (std::vector<int>{23}));
    EXPECT_TRUE(second->AllStrikesFinished());
}

TEST_F(Strikes, AReceiverCancellingTheAttackersStrikesEndsTheWalk) {
    std::vector<eng::Object*> targets;
    for (int i = 0; i < 2; ++i) targets.push_back(make_target(sim->world(), "T", 0.5f + float(i)));
    eng::Object* other = make_target(sim->world(), "Other", 0.5f);
    // Cancels from inside a contact, while the controller is still going through its processes and
    // their targets. The walk must notice that its list has been emptied.
    targets[0]->get<TestReceiver>()->also = [this](const qs::CombatContactPtr&) { a.strikes->CancelAllStrikes(); };
    // Two open strikes of two attacks: the first's receiver cancels everything mid-walk.
    qs::AttackParameters* p = make_attack({0.05f, 0.05f}, 0.3f);
    p->Strikes[0].AllowMultiTarget = true;
    auto selector = std::make_shared<ListSelector>();
    selector->list = {targets[0]->ref(), targets[1]->ref(), other->ref()};
    auto attack = std::make_shared<qs::CombatAttack>(p, a.ref(), targets[0]->ref(), selector);
    a.controller->RequestAttack(attack);
    sim->steps(6);
    EXPECT_TRUE(a.strikes->Processes.empty());
    EXPECT_TRUE(a.strikes->Timeline.PendingEvents.empty());
    // At least the contact that triggered the cancelling exists. How many more are made before the
    // walk ends is left open.
    EXPECT_GE(attack->Contacts.size(), 1u);
    const size_t made = attack->Contacts.size();
    sim->steps(40);
    EXPECT_EQ(attack->Contacts.size(), made);  // nothing runs any more
    // Cancelled strikes are dropped and not completed, so they do not add to the finished count.
    EXPECT_EQ(attack->FinishedStrikes, 0);
}

// ---------------------------------------------------------------------------------------------

TEST(StrikeTracker, RemembersTheLastStrikesUpToItsCapacity) {
    auto sim = make_sim();
    Fighter a = make_fighter(sim->world(), "A");
    struct Case {
        int max_events;
        int strikes;
        int remembered;
    };
    // Twelve strikes with room for 10 leave 10. A capacity of 0 or less still remembers one
    // strike.
    for (const Case& c : {Case{10, 0, 0}, Case{10, 12, 10}, Case{10, 4, 4}, Case{0, 3, 1}, Case{-2, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.max_events << " / " << c.strikes);
        eng::Object* o = sim->world().create_object("Tracked");
        auto* tracker = o->add<qs::StrikeTracker>();
        tracker->MaxEvents = c.max_events;
        auto attack = std::make_shared<qs::CombatAttack>(make_attack(), a.ref(), o->ref());
        for (int i = 0; i < c.strikes; ++i) {
            // Each strike comes half a second after the one before, which gives the time window
            // checked below something to cut off.
            sim->step(0.5);
            // The contact is handed straight to the tracker. The attack is never requested, so no
            // strike timing is involved.
            tracker->ReceiveStrike(attack->Share(attack->AddContact(o->ref(), nullptr)));
        }
        // The window is far longer than the test, so only the capacity limits the count.
        EXPECT_EQ(tracker->StrikeCount(1e9f), c.remembered);
        EXPECT_FALSE(tracker->WillImpact(nullptr));
        if (c.strikes >= 3) {
            // Seen from the last strike, the ages are 0, 0.5, 1.0 and 1.5 s, so a window of 1.2 s
            // holds three, or fewer if the capacity kept fewer. Cases with under three strikes are
            // left out because they could not reach that number.
            EXPECT_EQ(tracker->StrikeCount(1.2f), std::min(3, c.remembered));
        }
    }
}

}  // namespace
}  // namespace combat_test

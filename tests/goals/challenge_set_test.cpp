// The rolling challenge set: how the list and the set are built from the catalogue, claims and
// refills, where events reach, challenge mode, and the "ChallengeState" text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "goals/achievement_manager.hpp"
#include "goals/challenge_mgr.hpp"
#include "levels/level_manager.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using goal_test::Type;
using Thing = qs::GameplayEvent::PurchasedThing;
using Refs = std::vector<std::string>;

using Swaps = std::vector<std::pair<std::string, std::string>>;  // new reference ("" for none), old

// Adds a record of slot swaps and access to the stored text to the shared goal fixture. A test
// calls Boot() first and Listen() afterwards, so the swaps of the first deal are not in the
// record.
class ChallengeSetTest : public goal_test::GoalSetTest {
protected:
    // Records every swap report from here on.
    void Listen() {
        // An emptied slot is reported with a null challenge, which is recorded as "". Each call
        // adds another handler, so a test that called Listen() twice would record every swap
        // twice.
        challenges().OnChallengeSwap.add([this](std::shared_ptr<qs::Challenge> now, std::string old) {
            swaps.emplace_back(now ? now->Reference : "", std::move(old));
        });
    }
    // Reads what was last saved, which can lag behind the manager's present state; SavedText()
    // gives the latter.
    std::string Stored() { return sim->prefs().get_string("ChallengeState"); }
    // Every challenge back to the full count and open, and `text` loaded.
    void LoadText(const std::string& text) {
        // The order matters: Clear() deals a new set and saves it under this same key, so the text
        // has to be written after it and before Load().
        challenges().Clear();
        sim->prefs().set_string("ChallengeState", text);
        challenges().Load();
    }

    Swaps swaps;
};

// The header of the current version. The first-launch test compares it literally with a saved
// text, so the timestamp has to be the time at which the fixture's clock stands.
constexpr const char* kHeader = "Version|3|Timestamp|01/01/2026 12:00:00|";

// Follows a launch without saved state: the list is sorted, the first three are dealt and started,
// and the result is written at once.
TEST_F(ChallengeSetTest, FirstLaunchDealsTheFirstThreeUsedChallengesAndSavesThem) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    Refs order;
    for (const auto& c : m.challengeList) order.push_back(c->Reference);
    EXPECT_EQ(order, (Refs{"A", "B", "C", "D", "E", "F"})) << "sorted by Order, the unused one left out";
    // The used position in the catalogue, before the sort.
    EXPECT_EQ(listed("B")->difficulty, qs::Difficulty(0));
    // B stands before A in the catalogue, so B has 0 and A has 1 although A sorts first. The
    // difficulty must therefore be taken before the list is sorted.
    EXPECT_EQ(listed("A")->difficulty, qs::Difficulty(1));
    EXPECT_EQ(int(listed("F")->difficulty), 5);

    EXPECT_EQ(slots(), (Refs{"A", "B", "C"}));
    // NextChallenge is the index in the sorted list from which the next slot is dealt. A, B and C
    // took 0 to 2, so it stands at 3.
    EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), 3);
    EXPECT_TRUE(m.IsChallengeMode);
    EXPECT_TRUE(m.CurrentChallenge->Started);
    // A lastTick above 0 is the sign that a challenge's clock was started.
    for (const char* ref : {"A", "B", "C"}) EXPECT_GT(listed(ref)->lastTick, 0) << ref << " not started";
    EXPECT_EQ(listed("D")->lastTick, 0) << "only the set is started";

    // The text has one CurrentChallenge record per slot, in slot order, then one Challenge record
    // per listed challenge, in list order, and ends with the index, without a separator after it.
    std::string expected = kHeader;
    for (const char* ref : {"A", "B", "C"})
        expected += std::string("CurrentChallenge|") + ref + "|SuccessesLeft|5|TimeTaken|0|";
    for (const char* ref : {"A", "B", "C", "D", "E", "F"})
        expected += std::string("Challenge|") + ref + "|Completed|False|Claimed|False|SuccessesLeft|5|";
    expected += "NextChallenge|3";
    EXPECT_EQ(Stored(), expected);
}

TEST_F(ChallengeSetTest, AClaimedSlotIsRefilledFromTheListAndSaved) {
    Boot();
    Listen();
    qs::ChallengeMgr& m = challenges();
    const int saves = sim->prefs().save_count();
    // An open challenge, a null one and, further down, one already claimed are all refused, and a
    // refusal must not save.
    EXPECT_FALSE(m.ClaimChallenge(listed("B"))) << "open";
    EXPECT_FALSE(m.ClaimChallenge(nullptr));
    EXPECT_EQ(sim->prefs().save_count(), saves);

    listed("B")->SetCompleted(true);
    EXPECT_EQ(m.GetCompletedChallenges(), 1);
    EXPECT_TRUE(m.ClaimChallenge(listed("B")));
    EXPECT_TRUE(listed("B")->Claimed);
    // The claim saves by itself, before the slot is refilled. RefreshChallengeSet below is a
    // separate step with its own save, which makes two in all.
    EXPECT_EQ(sim->prefs().save_count(), saves + 1);
    EXPECT_NE(Stored().find("Challenge|B|Completed|True|Claimed|True|"), std::string::npos) << Stored();
    EXPECT_FALSE(m.ClaimChallenge(listed("B"))) << "claimed already";
    EXPECT_EQ(sim->prefs().save_count(), saves + 1);

    // The index is 3, so D goes into slot 1, which B held, and the index moves on to 4. A and C
    // keep their slots.
    m.RefreshChallengeSet();
    EXPECT_EQ(slots(), (Refs{"A", "D", "C"}));
    EXPECT_GT(listed("D")->lastTick, 0) << "started";
    EXPECT_EQ(swaps, (Swaps{{"D", "B"}}));
    EXPECT_EQ(sim->prefs().save_count(), saves + 2);
    EXPECT_TRUE(Stored().ends_with("|NextChallenge|4")) << Stored();
    EXPECT_TRUE(m.IsActiveChallenge(listed("D").get()));
    EXPECT_FALSE(m.IsActiveChallenge(listed("B").get()));
}

TEST_F(ChallengeSetTest, TheRefillSkipsChallengesCompletedOutsideTheSetAndEmptiesASlotWhenTheListRunsOut) {
    Boot();
    Listen();
    qs::ChallengeMgr& m = challenges();
    // E needs five successes and counts purchases. It is not in the set of A, B and C, so it
    // completes without ever holding a slot.
    for (int i = 0; i < 5; ++i) send(purchase(Thing::Weapon));
    ASSERT_TRUE(listed("E")->Completed) << "purchases reach challenges outside the set";

    // In the first round D (index 3) replaces B and the index becomes 4. In the second, index 4 is
    // E, already complete and therefore passed over, so F (index 5) replaces D and the index
    // becomes 6, the length of the list.
    for (const char* slot1 : {"B", "D"}) {
        listed(slot1)->SetCompleted(true);
        ASSERT_TRUE(m.ClaimChallenge(listed(slot1)));
        m.RefreshChallengeSet();
    }
    EXPECT_EQ(slots(), (Refs{"A", "F", "C"})) << "E waits for its claim";
    EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), 6);

    listed("F")->SetCompleted(true);
    ASSERT_TRUE(m.ClaimChallenge(listed("F")));
    m.RefreshChallengeSet();
    // With nothing left to deal, the slot stays in place as an empty one, so C keeps index 2.
    EXPECT_EQ(slots(), (Refs{"A", "", "C"}));
    EXPECT_EQ(swaps.back(), (std::pair<std::string, std::string>{"", "F"}));
    // An empty slot and an index outside the set both give null, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(m.GetChallengeByIndex(1), nullptr);
    EXPECT_EQ(m.GetChallengeByIndex(3), nullptr);
    EXPECT_EQ(m.GetChallengeByIndex(-1), nullptr);
}

TEST_F(ChallengeSetTest, ReplacingTheSetHardResetsEachOldChallengeAndReportsItsReference) {
    Boot();
    Listen();
    qs::ChallengeMgr& m = challenges();
    // A is partly done and B is complete but unclaimed, to show that replacing the set discards
    // both kinds of progress.
    listed("A")->SuccessesLeft = 2;
    listed("B")->SetCompleted(true);

    // Unlike a refresh, this changes every slot whether or not its challenge was claimed: the next
    // three in the list, D, E and F, come in and the index goes from 3 to 6.
    m.ReplaceChallengeSet();
    EXPECT_EQ(slots(), (Refs{"D", "E", "F"}));
    EXPECT_EQ(swaps, (Swaps{{"D", "A"}, {"E", "B"}, {"F", "C"}}));
    EXPECT_EQ(listed("A")->SuccessesLeft, 5) << "progress lost";
    EXPECT_FALSE(listed("B")->Completed) << "reopened";
    // E, a shop challenge, has no clock to start.
    for (const char* ref : {"D", "F"}) EXPECT_GT(listed(ref)->lastTick, 0) << ref << " not started";
    EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), 6);

    // With the list used up every slot empties, and still names the challenge it held.
    listed("D")->SuccessesLeft = 1;
    swaps.clear();
    // The index is 6, the end of the list, so there is nothing to deal. The old challenges are
    // reset all the same: D goes from 1 back to 5 although nothing takes its place.
    m.GenerateChallengeSet(true);
    EXPECT_EQ(slots(), (Refs{"", "", ""}));
    EXPECT_EQ(swaps, (Swaps{{"", "D"}, {"", "E"}, {"", "F"}}));
    EXPECT_EQ(listed("D")->SuccessesLeft, 5);
}

TEST_F(ChallengeSetTest, TheManagerPassesOnEveryChallengesProgressAndMisses) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    std::vector<std::string> heard;
    auto note = [&heard](const char* what) {
        // The handler outlives note(), so it holds the pointer to the string literal by value,
        // while heard lives in the test body and is captured by reference.
        return [&heard, what](std::shared_ptr<qs::Challenge> c) { heard.push_back(what + (" " + c->Reference)); };
    };
    m.OnComplete.add(note("complete"));
    m.OnPartialComplete.add(note("partial"));
    m.OnMiss.add(note("miss"));
    // Only A is given a type to miss on, and B is one kill short, so the three events below
    // produce a completion, partial successes and a miss.
    listed("A")->NegateTypes = {Type::HitInterrupt};
    listed("B")->SuccessesLeft = 1;

    // The kill reaches the slots in order: A goes from 5 to 4, B from 1 to 0, C from 5 to 4. The
    // interrupt is a miss for A alone. The purchase is heard from E, which is outside the set,
    // since the manager listens to every challenge it lists.
    send(kill());
    send(event(Type::HitInterrupt));
    send(purchase(Thing::Weapon));
    EXPECT_EQ(heard, (std::vector<std::string>{"partial A", "complete B", "partial C", "miss A", "partial E"}));
}

TEST_F(ChallengeSetTest, ShopLevelAndCoinEventsReachEveryChallengeAndFightsOnlyTheSet) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    const std::shared_ptr<qs::Challenge> outside = listed("E");
    struct Row {
        Type type;
        bool reachesAll;
    };
    // Both passes expect the same results: stopping challenge mode must not change which
    // challenges an event reaches.
    for (bool mode : {true, false}) {
        if (!mode) m.StopChallengeMode();
        ASSERT_EQ(m.IsChallengeMode, mode);
        for (const Row& row : {Row{Type::Kill, false}, Row{Type::Purchase, true}, Row{Type::Upgrade, true},
                               Row{Type::Collect, true}, Row{Type::KrovanRank, true}}) {
            SCOPED_TRACE(testing::Message() << "type " << int(row.type) << (mode ? " in" : " out of") << " mode");
            // E is made to accept the very type that is sent, so a count still at 5 can only mean
            // that the event did not reach it.
            outside->AcceptTypes = {row.type};
            outside->PurchaseTypes = {Thing::Weapon};
            outside->SuccessesLeft = 5;
            listed("A")->SuccessesLeft = 5;
            const qs::GameplayEvent e = row.type == Type::Kill ? kill() : purchase(Thing::Weapon, row.type, 1);
            send(e);
            EXPECT_EQ(outside->SuccessesLeft, row.reachesAll ? 4 : 5);
            // The counterpart of the check above: A holds a slot and must count the kill, so E's
            // unchanged count cannot come from an event that went nowhere.
            if (row.type == Type::Kill) {
                EXPECT_EQ(listed("A")->SuccessesLeft, 4) << "the set hears fights";
            }
        }
    }
}

TEST_F(ChallengeSetTest, ChallengeModeTicksTheSetUntilEverySlotIsComplete) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    const std::shared_ptr<qs::Challenge> a = listed("A");
    // The clock may already have run during Boot(), so the test measures the difference.
    const float before = a->TimeTaken;
    // 32 steps make half a second, so one frame lasts 1/64 s.
    sim->steps(32);
    EXPECT_NEAR(a->TimeTaken - before, 0.5f, 1e-4f) << "ticked every frame";

    // Completed is enough here; the challenges need not be claimed for the mode to end.
    for (const char* ref : {"A", "B"}) listed(ref)->SetCompleted(true);
    sim->step();
    EXPECT_TRUE(m.IsChallengeMode) << "one slot is still open";
    // The set is checked during the frame, so the mode ends with the next step and not with
    // SetCompleted itself.
    listed("C")->SetCompleted(true);
    sim->step();
    EXPECT_FALSE(m.IsChallengeMode);
    EXPECT_FALSE(m.CurrentChallenge->Started) << "a complete set is stopped";
}

TEST_F(ChallengeSetTest, TheLevelsEndResetsLevelEndChallengesAndARequestRestartsTheMode) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    qs::LevelManager* level = qs::LevelManager::Instance();
    // Both are partly done, but only C is a level-end challenge in the fixture's catalogue. A is
    // the control that must keep its 2.
    for (const char* ref : {"A", "C"}) listed(ref)->SuccessesLeft = 2;
    level->LevelCleared.raise();
    EXPECT_EQ(listed("C")->SuccessesLeft, 5);
    EXPECT_EQ(listed("A")->SuccessesLeft, 2);

    m.StopChallengeMode();
    // A level that starts does not bring the mode back by itself; it takes a request made
    // beforehand.
    level->LevelStarted.raise();
    EXPECT_FALSE(m.IsChallengeMode) << "nothing asked for it";
    // With the mode off nothing may add to the time, so it is compared exactly, without a
    // tolerance.
    const float ticked = listed("A")->TimeTaken;
    sim->steps(4);
    EXPECT_EQ(listed("A")->TimeTaken, ticked) << "off, the set is not ticked";

    // The request only sets a flag. The next LevelStarted starts the mode and clears the flag, so
    // one request serves one start.
    m.RequestChallengeMode();
    EXPECT_TRUE(m.ChallengeModeRequested);
    // Puts C below its full count again, so that the reset on starting the set can be seen.
    listed("C")->SuccessesLeft = 2;
    level->LevelStarted.raise();
    EXPECT_TRUE(m.IsChallengeMode);
    EXPECT_FALSE(m.ChallengeModeRequested);
    EXPECT_EQ(listed("C")->SuccessesLeft, 5) << "a started set has its level-end challenges reset";
}

// Each row starts from a cleared manager, loads one text and checks the slots, the index and the
// counts that the row names.
TEST_F(ChallengeSetTest, LoadReadsEachVersionAndMendsWhatDoesNotFit) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    struct Left {
        const char* ref;
        int left;
        bool completed;
    };
    struct Row {
        const char* name;
        std::string text;
        Refs slots;
        // The stored index is first brought into the range 0 to 6, then stepped back for a slot
        // with an unknown reference, then moved on by the refill. Stored as 99 with one unknown
        // slot: 6, back to 5, F is dealt from 5, and it ends at 6.
        int next;
        // Only the challenges of interest are listed. In versions 1 and 2 a Challenge record has
        // no count and sets the full one, overriding the current record before it: in the first
        // row A reads 3 and ends at 5, while B, without such a record, keeps 2. A count of 0 makes
        // a challenge complete, as for C in version 2.
        std::vector<Left> lefts;
        // Marks a text that Load cannot finish: it logs an error and keeps the whole text under a
        // second key.
        bool unreadable = false;
    };
    // Leaves out the version, so that the rows for older versions can put their own in front.
    const std::string h = "Timestamp|01/01/2026 09:30:00|";
    // Two traces of the refill. With GONE in slot 0 and the index at 4, the index steps back to 3,
    // D is dealt from there, and it is 4 again. With A and C loaded and the index at 0, A is
    // passed over because it already holds a slot, B fills the third slot, and the index ends at
    // 2.
    const Row rows[] = {
        {"version 1: current records of 4 tokens, challenge records of 6 with full counts",
         "Version|1|" + h +
             "CurrentChallenge|B|SuccessesLeft|2|CurrentChallenge|A|SuccessesLeft|3|CurrentChallenge|C|SuccessesLeft|4|"
             "Challenge|A|Completed|False|Claimed|False|Challenge|E|Completed|True|Claimed|False|NextChallenge|3",
         {"B", "A", "C"},
         3,
         {{"B", 2, false}, {"A", 5, false}, {"C", 4, false}, {"E", 5, true}}},
        {"version 2: both records of 6 tokens, challenge records with full counts",
         "Version|2|" + h +
             "CurrentChallenge|A|SuccessesLeft|1|TimeTaken|2.5|CurrentChallenge|B|SuccessesLeft|3|TimeTaken|0|"
             "CurrentChallenge|C|SuccessesLeft|0|TimeTaken|0|Challenge|B|Completed|False|Claimed|False|NextChallenge|4",
         {"A", "B", "C"},
         4,
         {{"A", 1, false}, {"B", 5, false}, {"C", 0, true}}},
        {"an unknown key is skipped with its value",
         std::string(kHeader) +
             "Bogus|CurrentChallenge|CurrentChallenge|D|SuccessesLeft|1|TimeTaken|0|CurrentChallenge|A|SuccessesLeft|2|"
             "TimeTaken|0|CurrentChallenge|B|SuccessesLeft|3|TimeTaken|0|NextChallenge|5",
         {"D", "A", "B"},
         5,
         {{"D", 1, false}, {"A", 2, false}, {"B", 3, false}}},
        {"an unknown current reference leaves a slot the refill fills after stepping back",
         std::string(kHeader) +
             "CurrentChallenge|GONE|SuccessesLeft|1|TimeTaken|0|CurrentChallenge|A|SuccessesLeft|2|TimeTaken|0|"
             "CurrentChallenge|B|SuccessesLeft|3|TimeTaken|0|NextChallenge|4",
         {"D", "A", "B"},
         4,
         {{"A", 2, false}}},
        {"a value that does not read stops the walk; the set is still refilled and the text kept",
         std::string(kHeader) +
             "CurrentChallenge|A|SuccessesLeft|2|TimeTaken|0|CurrentChallenge|B|SuccessesLeft|x|TimeTaken|0|"
             "NextChallenge|5",
         {"A", "D", "E"},
         5,
         {{"A", 2, false}, {"B", 5, false}},
         true},
        {"a set of two is topped up without a challenge twice",
         std::string(kHeader) +
             "CurrentChallenge|A|SuccessesLeft|2|TimeTaken|0|CurrentChallenge|C|SuccessesLeft|4|TimeTaken|0|"
             "NextChallenge|0",
         {"A", "C", "B"},
         2,
         {{"A", 2, false}, {"C", 4, false}}},
        {"a current reference named twice counts as unknown",
         std::string(kHeader) +
             "CurrentChallenge|A|SuccessesLeft|2|TimeTaken|0|CurrentChallenge|A|SuccessesLeft|1|TimeTaken|0|"
             "CurrentChallenge|B|SuccessesLeft|4|TimeTaken|0|NextChallenge|4",
         {"A", "D", "B"},
         4,
         {{"A", 2, false}}},
        {"a negative next challenge is brought to the list's start",
         std::string(kHeader) +
             "CurrentChallenge|A|SuccessesLeft|5|TimeTaken|0|CurrentChallenge|B|SuccessesLeft|5|TimeTaken|0|"
             "CurrentChallenge|C|SuccessesLeft|5|TimeTaken|0|NextChallenge|-5",
         {"A", "B", "C"},
         0,
         {}},
        {"a next challenge past the list is brought to its end before stepping back",
         std::string(kHeader) + "CurrentChallenge|GONE|SuccessesLeft|5|TimeTaken|0|NextChallenge|99",
         {"F", "", ""},
         6,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Otherwise the text kept by the unreadable row would still be there for the rows after
        // it, which expect none.
        sim->prefs().remove("ChallengeState.unreadable");
        // The error is announced before the load that logs it, and only for the row that should
        // log one.
        if (row.unreadable) sim->expect_error("ChallengeState");
        LoadText(row.text);
        EXPECT_EQ(slots(), row.slots);
        EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), row.next);
        for (const Left& l : row.lefts) {
            SCOPED_TRACE(l.ref);
            EXPECT_EQ(listed(l.ref)->SuccessesLeft, l.left);
            EXPECT_EQ(listed(l.ref)->Completed, l.completed);
        }
        EXPECT_EQ(sim->prefs().get_string("ChallengeState.unreadable"), row.unreadable ? row.text : "");
        // However many records the text had, the set ends with three entries; those that could not
        // be filled are null.
        EXPECT_EQ(m.CurrentChallenge->challenges.size(), 3u);
    }
    EXPECT_EQ(listed("A")->TimeTaken, 0) << "Clear leaves no time behind";
}

TEST_F(ChallengeSetTest, TheCurrentVersionReadsBackToTheSameState) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    // Gathers different kinds of state before saving: partial counts in the set, E complete
    // outside it, B claimed and its slot refilled, and time on A's clock.
    send(kill());
    for (int i = 0; i < 5; ++i) send(purchase(Thing::Weapon));
    listed("B")->SetCompleted(true);
    ASSERT_TRUE(m.ClaimChallenge(listed("B")));
    m.RefreshChallengeSet();
    // 1.25 is exact in binary, so the text can be compared without rounding.
    listed("A")->SetTimeTaken(1.25f);
    const std::string saved = m.SavedText();
    ASSERT_NE(saved.find("CurrentChallenge|A|SuccessesLeft|4|TimeTaken|1.25|"), std::string::npos) << saved;

    // LoadText clears the manager first, so whatever matches afterwards was carried by the text
    // alone.
    LoadText(saved);
    EXPECT_EQ(m.SavedText(), saved);
    EXPECT_TRUE(listed("E")->Completed);
    EXPECT_TRUE(listed("B")->Claimed);
    EXPECT_TRUE(listed("A")->Loaded);
    EXPECT_TRUE(sim->prefs().get_string("ChallengeState.unreadable").empty());
}

TEST_F(ChallengeSetTest, ATextWhoseSlotsAllReadEmptyIsDealtAfreshSoItsSavedTextReadsBackAlike) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    // A is the only current record, and the later Challenge record marks it as claimed, so no slot
    // is left with a challenge to play. The index 99 would leave nothing to deal either, which is
    // why dealing has to start over.
    LoadText(std::string(kHeader) +
             "CurrentChallenge|A|SuccessesLeft|5|TimeTaken|0|Challenge|A|Completed|True|Claimed|True|SuccessesLeft|5|"
             "NextChallenge|99");
    // The order tells how the deal went: A, B and C first, then D in place of A. A deal that
    // simply passed over A would have given B, C, D.
    EXPECT_EQ(slots(), (Refs{"D", "B", "C"})) << "the claimed A gives way to the next open challenge";
    const std::string saved = m.SavedText();
    // What was saved after the mending must load without being mended again, or the state would
    // change with every launch.
    LoadText(saved);
    EXPECT_EQ(m.SavedText(), saved);
}

TEST_F(ChallengeSetTest, ClearReopensEverythingDealsTheFirstThreeAndSaves) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    for (const char* ref : {"A", "B"}) {
        listed(ref)->SetCompleted(true);
        ASSERT_TRUE(m.ClaimChallenge(listed(ref)));
    }
    listed("E")->SetCompleted(true);
    // Slot 0 gets D (index 3). Slot 1 passes over E, complete but unclaimed, and gets F.
    m.RefreshChallengeSet();
    ASSERT_EQ(slots(), (Refs{"D", "F", "C"}));
    // Called after the refresh, so that only the swaps made by Clear are recorded.
    Listen();
    const int saves = sim->prefs().save_count();

    m.Clear();
    EXPECT_EQ(slots(), (Refs{"A", "B", "C"}));
    EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), 3);
    for (const auto& c : m.challengeList) {
        SCOPED_TRACE(c->Reference);
        EXPECT_FALSE(c->Completed || c->Claimed);
        EXPECT_EQ(c->SuccessesLeft, 5);
    }
    // Clear drops the old set before it deals, so the reports name no old challenge, unlike those
    // of ReplaceChallengeSet.
    EXPECT_EQ(swaps, (Swaps{{"A", ""}, {"B", ""}, {"C", ""}}));
    // Three slots are dealt and every challenge is reset, but the whole is saved once.
    EXPECT_EQ(sim->prefs().save_count(), saves + 1);
    EXPECT_TRUE(Stored().ends_with("Challenge|F|Completed|False|Claimed|False|SuccessesLeft|5|NextChallenge|3"));
}

TEST_F(ChallengeSetTest, PausingAndQuittingSave) {
    Boot();
    send(kill());
    // Until here the stored text still has A at 5 from the first launch, so finding 4 shows that
    // the pause saved.
    sim->pause(true);
    EXPECT_NE(Stored().find("CurrentChallenge|A|SuccessesLeft|4|"), std::string::npos) << Stored();
    sim->pause(false);
    send(kill());
    // A second kill follows the save made by the pause, so a 3 in the text can only come from
    // quitting.
    sim->quit();
    EXPECT_NE(Stored().find("CurrentChallenge|A|SuccessesLeft|3|"), std::string::npos) << Stored();
}

// A catalogue whose only used challenge and only achievement have references that would break
// the saved texts.
class SeparatorReferences : public ChallengeSetTest {
protected:
    // The rows are added behind the fixture's own, hence the comma at the start.
    std::string extra_challenge_rows() const override {
        return R"(, {"name": "bad", "reference": "X|Y", "descriptionKey": "KILL_TIMED", "used": true, "order": 9,
                  "category": "Combat", "acceptTypes": "Kill", "successesRequired": 1})";
    }
    std::string extra_achievement_rows() const override {
        return R"(, {"name": "bad", "reference": "P|Q", "descriptionKey": "KILL_TIMED", "category": "Combat",
                  "acceptTypes": "Kill", "successesRequired": 1})";
    }
};

TEST_F(SeparatorReferences, AreLeftOutWithOneErrorEach) {
    // Both errors are logged while booting, so they have to be expected before Boot().
    sim->expect_error("\"X|Y\"");
    sim->expect_error("\"P|Q\"");
    Boot();
    EXPECT_EQ(challenges().FindChallengeByRef("X|Y"), nullptr);
    // Only the bad row is dropped: the fixture's six used challenges are still listed.
    EXPECT_EQ(challenges().challengeList.size(), 6u);
    EXPECT_EQ(achievements().allAchievements.size(), 3u);
    EXPECT_EQ(sim->prefs().get_string("AchievementState").find("P|Q"), std::string::npos);
    // Expecting an error does not show how often it was logged. Counting the records does: two,
    // one for each reference.
    size_t errors = 0;
    for (const eng::LogRecord& r : sim->log())
        if (r.level == eng::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 2u);
}

// With nothing used, the manager still builds only once: no handler piles up, nothing is saved.
class NoUsedChallenge : public ChallengeSetTest {
protected:
    std::map<std::string, std::string> extra_files() const override {
        std::map<std::string, std::string> f = ChallengeSetTest::extra_files();
        // Uses the same path as the fixture's table and so replaces it. The row has no "used"
        // field, which leaves the challenge unused.
        f["assets/catalogue/t/challenges.json"] = R"({"type": "catalogue.ChallengeItemTable", "fields": {"rows": [
            {"name": "U", "reference": "U", "descriptionKey": "KILL_TIMED", "category": "Combat", "acceptTypes": "Kill"}]}})";
        return f;
    }
};

TEST_F(NoUsedChallenge, BuildsOnceAndSavesNothing) {
    Boot();
    qs::LevelManager* level = qs::LevelManager::Instance();
    // A manager that took an empty list for one not yet built would build again each frame and add
    // a handler each time. The count taken after Boot() must therefore still hold ten frames
    // later.
    const size_t cleared = level->LevelCleared.count();
    const int saves = sim->prefs().save_count();
    sim->steps(10);
    EXPECT_TRUE(challenges().challengeList.empty());
    EXPECT_EQ(level->LevelCleared.count(), cleared);
    EXPECT_EQ(sim->prefs().save_count(), saves);
    EXPECT_FALSE(sim->prefs().has("ChallengeState"));
    // The set has no slots at all here, rather than three empty ones.
    EXPECT_TRUE(slots().empty()) << "a set as long as the list";
}

// Two used challenges: the set holds two slots, not three with one never filled.
class TwoUsedChallenges : public ChallengeSetTest {
protected:
    std::map<std::string, std::string> extra_files() const override {
        std::map<std::string, std::string> f = ChallengeSetTest::extra_files();
        // The rows stand in the order B, U, A, while "order" puts A before B, so the sort and the
        // leaving out of U are both exercised.
        f["assets/catalogue/t/challenges.json"] = R"({"type": "catalogue.ChallengeItemTable", "fields": {"rows": [
            {"name": "B", "reference": "B", "descriptionKey": "KILL_TIMED", "used": true, "order": 2,
             "category": "Combat", "acceptTypes": "Kill", "successesRequired": 5},
            {"name": "U", "reference": "U", "descriptionKey": "KILL_TIMED", "category": "Combat", "acceptTypes": "Kill"},
            {"name": "A", "reference": "A", "descriptionKey": "KILL_TIMED", "used": true, "order": 1,
             "category": "Combat", "acceptTypes": "Kill", "successesRequired": 5}]}})";
        return f;
    }
};

TEST_F(TwoUsedChallenges, DealASetOfTwoAndReportOnlyItsSlots) {
    Boot();
    Listen();
    qs::ChallengeMgr& m = challenges();
    EXPECT_EQ(slots(), (Refs{"A", "B"}));
    // Both challenges are dealt, so the index already stands at the end of the list.
    EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), 2);

    // Both slots hold open challenges, so nothing may be swapped and no empty third slot may be
    // reported.
    m.RefreshChallengeSet();
    EXPECT_TRUE(swaps.empty()) << "no slot to fill";

    m.Clear();
    EXPECT_EQ(swaps, (Swaps{{"A", ""}, {"B", ""}}));
    EXPECT_EQ(slots(), (Refs{"A", "B"}));

    // A saved set of one is topped up to two, without dealing its challenge twice.
    LoadText(std::string(kHeader) + "CurrentChallenge|A|SuccessesLeft|3|TimeTaken|0|NextChallenge|0");
    EXPECT_EQ(slots(), (Refs{"A", "B"}));
    EXPECT_EQ(listed("A")->SuccessesLeft, 3);
    EXPECT_EQ(qs::ChallengeMgr::NextChallenge(), 2);
}

TEST_F(TwoUsedChallenges, EndChallengeModeOnceBothAreComplete) {
    Boot();
    qs::ChallengeMgr& m = challenges();
    // The end of the mode is judged over the two slots that exist, so one completed challenge is
    // not enough and two are.
    listed("A")->SetCompleted(true);
    sim->step();
    EXPECT_TRUE(m.IsChallengeMode) << "B is still open";
    listed("B")->SetCompleted(true);
    sim->step();
    EXPECT_FALSE(m.IsChallengeMode);
    EXPECT_FALSE(m.CurrentChallenge->Started) << "a complete set is stopped";
}

// The set's counts and look-ups over a mix of empty, open, completed and failed slots.
TEST(ChallengeSetQueries, CountAndFindOverFilledSlotsOnly) {
    struct Slot {
        qs::Difficulty difficulty;
        bool completed = false;
        bool failed = false;
    };
    // Slot indices, -1 for none (an empty slot 0 is none too).
    struct Want {
        // The first three are counts, the others slot indices.
        int completed, failed, open, first, easy, medium, hard;
    };
    struct Row {
        const char* name;
        std::vector<std::optional<Slot>> slots;  // nullopt: an empty slot
        Want want;
    };
    using D = qs::Difficulty;
    // In the second row the first slot is empty, so the first challenge is null even though later
    // slots are filled. Medium gives slot 1, the earlier of two, although it is already complete.
    // In the third row slot 0 is both completed and failed and adds to the failed count alone,
    // which leaves 0 completed, 1 failed and 1 open.
    const Row rows[] = {
        {"no slots", {}, {0, 0, 0, -1, -1, -1, -1}},
        {"empty first slot, two of one difficulty",
         {std::nullopt, Slot{D::Medium, true}, Slot{D::Medium}, Slot{D::Hard, false, true}},
         {1, 1, 1, 0, -1, 1, 3}},
        {"completed and failed counts as failed only",
         {Slot{D::Easy, true, true}, Slot{D::Easy}, std::nullopt},
         {0, 1, 1, 0, 0, -1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qs::ChallengeSet set;
        for (const std::optional<Slot>& s : row.slots) {
            std::shared_ptr<qs::Challenge> c;
            if (s) {
                c = std::make_shared<qs::Challenge>();
                c->difficulty = s->difficulty;
                c->Completed = s->completed;
                c->Failed = s->failed;
            }
            // An empty slot is pushed as a null pointer, so the indices in Want stay the same as
            // the positions in the row.
            set.challenges.push_back(std::move(c));
        }
        // Turns an expected index into the pointer in that slot, so the look-ups are compared by
        // identity and not just by difficulty. -1 gives null, and so does the index of an empty
        // slot.
        auto at = [&](int i) { return i < 0 ? std::shared_ptr<qs::Challenge>() : set.challenges[size_t(i)]; };
        const Want& w = row.want;
        EXPECT_EQ(set.GetChallengesCompleted(), w.completed);
        EXPECT_EQ(set.GetChallengesFailed(), w.failed);
        EXPECT_EQ(set.GetOpenChallenges(), w.open);
        EXPECT_EQ(set.GetFirstChallenge(), at(w.first));
        EXPECT_EQ(set.GetByDifficulty(D::Easy), at(w.easy));
        EXPECT_EQ(set.GetByDifficulty(D::Medium), at(w.medium));
        EXPECT_EQ(set.GetByDifficulty(D::Hard), at(w.hard));
    }
}

}  // namespace

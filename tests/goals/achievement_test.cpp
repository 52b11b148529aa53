// Achievements: the percentages posted to the platform's service, which events reach which
// achievement, and the "AchievementState" text.
#include <string>
#include <utility>
#include <vector>

#include "goals/achievement_manager.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using goal_test::Type;
using Reports = std::vector<std::pair<std::string, double>>;

// Checks go through the fake achievement service's reports and the stored preference text, so they
// see what left the manager and not just its live counts.
class AchievementTest : public goal_test::GoalSetTest {
protected:
    const Reports& posted() { return sim->fakes().achievements.reports(); }
    // This is the text as last saved. Counts changed since then show only after something saves,
    // such as the pause and quit used below.
    std::string Stored() { return sim->prefs().get_string("AchievementState"); }
    // Callers dereference the result at once, so the reference must be one that Boot sets up.
    std::shared_ptr<qs::Challenge> ach(const char* reference) {
        std::shared_ptr<qs::Challenge> a = achievements().FindChallengeByRef(reference);
        if (!a) ADD_FAILURE() << "no achievement " << reference;
        return a;
    }
    // References keep the order of the manager's list, so comparisons check order as well as
    // membership.
    std::vector<std::string> Active() {
        std::vector<std::string> refs;
        for (const auto& a : achievements().activeAchievements) refs.push_back(a->Reference);
        return refs;
    }
};

TEST_F(AchievementTest, EachStepPostsItsPercentageAndACompletedOneLeavesTheActiveList) {
    Boot();
    // A boot with nothing stored already writes a text holding full counts.
    EXPECT_EQ(Stored(),
              "Version|3|Timestamp|01/01/2026 12:00:00|Achievement|ACH_COMBO|SuccessesLeft|200|"
              "Achievement|ACH_COINS|SuccessesLeft|1000|Achievement|ACH_ZERO|SuccessesLeft|0");
    // The kill takes 151 down to 150, so 50 of 200 are done and 25 percent is posted. ACH_ZERO
    // hears the same kill and, now complete, leaves the active list.
    ach("ACH_COMBO")->SuccessesLeft = 151;
    send(kill());
    EXPECT_EQ(posted(), (Reports{{"ACH_COMBO", 25}, {"ACH_ZERO", 100}})) << "a requirement of 0 is done";
    EXPECT_EQ(Active(), (std::vector<std::string>{"ACH_COMBO", "ACH_COINS"}));

    // One kill short of the end: the next brings the count to 0, posts 100 and takes the
    // achievement off the list.
    ach("ACH_COMBO")->SuccessesLeft = 1;
    send(kill());
    EXPECT_EQ(posted().back(), (std::pair<std::string, double>{"ACH_COMBO", 100}));
    EXPECT_EQ(Active(), std::vector<std::string>{"ACH_COINS"});
    send(kill());
    EXPECT_EQ(posted().size(), 3u) << "nothing left hears kills";

    // Pausing saves. A completed achievement keeps its record, with 0 left, although it is no
    // longer active.
    sim->pause(true);
    EXPECT_NE(Stored().find("Achievement|ACH_COMBO|SuccessesLeft|0|"), std::string::npos) << Stored();
    sim->pause(false);
    // 1000 less 40 coins leaves 960, and this time quitting does the saving.
    send(collect(40));
    sim->quit();
    EXPECT_NE(Stored().find("Achievement|ACH_COINS|SuccessesLeft|960|"), std::string::npos) << Stored();
}

TEST(AchievementPercent, IsTheShareDoneClampedAndTruncated) {
    struct Row {
        int required, left, percent;
    };
    // One of three done is 33.3, cut to 33. A requirement of 0 or below counts as done whatever is
    // left. 250 left of 200 would give -25 and is raised to 0; -50 left would give 125 and is
    // lowered to 100. In the last row the difference, 4294967294, does not fit an int.
    for (const Row& r : {Row{200, 150, 25}, Row{200, 0, 100}, Row{3, 2, 33}, Row{0, 0, 100}, Row{-3, 1, 100},
                         Row{200, 250, 0}, Row{200, -50, 100}, Row{2147483647, -2147483647, 100}}) {
        SCOPED_TRACE(testing::Message() << r.required << " required, " << r.left << " left");
        qs::Challenge c;
        c.SuccessesRequired = r.required;
        c.SuccessesLeft = r.left;
        EXPECT_EQ(qs::AchievementManager::CompletionPercent(c), r.percent);
    }
}

TEST_F(AchievementTest, OnlyAchievementsAcceptingTheEventsTypeAreOfferedIt) {
    Boot();
    send(kill());
    ASSERT_EQ(ach("ACH_COMBO")->SuccessesLeft, 199);
    // Its negating event would lose the progress, were it offered.
    send(event(Type::HitInterrupt));
    EXPECT_EQ(ach("ACH_COMBO")->SuccessesLeft, 199);
    // A purchase is not a coin pickup, so the coin count stays full.
    send(event(Type::Purchase, qs::GameplayEvent::PurchasedThing::Weapon));
    EXPECT_EQ(ach("ACH_COINS")->SuccessesLeft, 1000);
    // Both reports come from the kill: ACH_ZERO at 100, and ACH_COMBO, whose 1 of 200 truncates to
    // 0 percent and is posted all the same.
    EXPECT_EQ(posted().size(), 2u);
}

TEST_F(AchievementTest, TheCurrentVersionRestoresCountsAndACompletedOneLeavesAtItsNextEvent) {
    const std::string saved =
        "Version|3|Timestamp|12/31/2025 23:59:59|Achievement|ACH_COMBO|SuccessesLeft|10|"
        "Achievement|GONE|SuccessesLeft|3|Achievement|ACH_COINS|SuccessesLeft|0";
    // No achievement is called GONE. Its record is passed over and the one after it still applies,
    // while ACH_ZERO, absent from the text, keeps its own count.
    Boot({{"AchievementState", saved}});
    EXPECT_EQ(ach("ACH_COMBO")->SuccessesLeft, 10);
    EXPECT_TRUE(ach("ACH_COINS")->Completed);
    EXPECT_EQ(Active(), (std::vector<std::string>{"ACH_COMBO", "ACH_COINS", "ACH_ZERO"}));
    // Coins reach only ACH_COINS, which was loaded complete and is now dropped from the list
    // without a second report.
    send(collect(5));
    EXPECT_EQ(Active(), (std::vector<std::string>{"ACH_COMBO", "ACH_ZERO"}));
    EXPECT_TRUE(posted().empty()) << "its completion was posted before it was saved";
    // The first 40 characters are the version and timestamp fields with their bars. The GONE
    // record is not written back.
    EXPECT_EQ(achievements().SavedText().substr(40),
              "Achievement|ACH_COMBO|SuccessesLeft|10|Achievement|ACH_COINS|SuccessesLeft|0|"
              "Achievement|ACH_ZERO|SuccessesLeft|0");
}

TEST_F(AchievementTest, OlderVersionsGiveFullCountsAndAnUnreadableTextIsKept) {
    Boot();
    struct Row {
        const char* name;
        std::string text;
        int combo, coins;
        bool unreadable;
    };
    // Records apply one by one until the first that cannot be read: those before it keep their
    // counts, those after it stay full. The whole text is then kept under a second key.
    const Row rows[] = {
        {"version 2", "Version|2|Achievement|ACH_COMBO|SuccessesLeft|10|Achievement|ACH_COINS|SuccessesLeft|7", 200,
         1000, false},
        {"an unknown key is skipped with its value", "Version|3|Other|7|Achievement|ACH_COMBO|SuccessesLeft|10", 10,
         1000, false},
        {"a count that does not read stops the walk",
         "Version|3|Achievement|ACH_COMBO|SuccessesLeft|zz|Achievement|ACH_COINS|SuccessesLeft|7", 200, 1000, true},
        {"a record cut short", "Version|3|Achievement|ACH_COMBO|SuccessesLeft|10|Achievement|ACH_COINS", 10, 1000,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clear puts the counts back to full, and removing the kept copy stops a row from passing
        // on what an earlier row left behind.
        achievements().Clear();
        sim->prefs().remove("AchievementState.unreadable");
        if (row.unreadable) sim->expect_error("AchievementState");
        sim->prefs().set_string("AchievementState", row.text);
        achievements().Load();
        EXPECT_EQ(ach("ACH_COMBO")->SuccessesLeft, row.combo);
        EXPECT_EQ(ach("ACH_COINS")->SuccessesLeft, row.coins);
        EXPECT_EQ(sim->prefs().get_string("AchievementState.unreadable"), row.unreadable ? row.text : "");
    }
}

TEST_F(AchievementTest, ClearSavesFullCountsAndLeavesRemovedOnesOut) {
    Boot();
    send(kill());
    send(collect(30));
    // The single kill completed ACH_ZERO, so it is off the list before Clear runs.
    ASSERT_EQ(Active(), (std::vector<std::string>{"ACH_COMBO", "ACH_COINS"}));
    const int saves = sim->prefs().save_count();
    achievements().Clear();
    EXPECT_EQ(sim->prefs().save_count(), saves + 1);
    EXPECT_TRUE(
        Stored().ends_with("Achievement|ACH_COMBO|SuccessesLeft|200|Achievement|ACH_COINS|SuccessesLeft|"
                           "1000|Achievement|ACH_ZERO|SuccessesLeft|0"))
        << Stored();
    // Clear resets the Completed flag but does not put the achievement back on the active list, so
    // the next kill posts one report and not two.
    EXPECT_FALSE(ach("ACH_ZERO")->Completed);
    EXPECT_EQ(Active(), (std::vector<std::string>{"ACH_COMBO", "ACH_COINS"}));
    const size_t before = posted().size();
    send(kill());
    EXPECT_EQ(posted().size(), before + 1) << "only the combo achievement hears it";
    EXPECT_EQ(posted().back().first, "ACH_COMBO");
}

}  // namespace

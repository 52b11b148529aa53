// The crowns counted on the device: what a tracker reads from the three stored keys, what it
// writes back, how a crown is added, and which weekly period the last one fell in.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/register.hpp"

namespace crowns_tracker_test {

using qs::FriendProgressCrownsTracker;
using Crowns = FriendProgressCrownsTracker::CrownMap;

// A tracker woken over the given stored texts (none: the key is absent).
FriendProgressCrownsTracker& TrackerOver(eng::Sim& sim, std::optional<std::string> crowns,
                                         std::optional<std::string> date, std::optional<std::string> flag) {
    qs::register_social_types();
    // The texts are stored before the component is added, since adding it wakes it and waking
    // reads them. An absent argument leaves its key absent, which is a different case from an
    // empty text.
    if (crowns) sim.prefs().set_string(FriendProgressCrownsTracker::PlayerCrownDataKey, *crowns);
    if (date) sim.prefs().set_string(FriendProgressCrownsTracker::LastCrownAwardedTimestampKey, *date);
    if (flag) sim.prefs().set_string(FriendProgressCrownsTracker::ShouldShowCrownKey, *flag);
    // The world owns the tracker, so the reference must not outlive the Sim passed in.
    return *sim.world().create_object("Crowns")->add<FriendProgressCrownsTracker>();
}

TEST(CrownsTrackerLoad, EachKeyGivesWhatItCanAndItsDefaultOtherwise) {
    // A default DateTime is the mark for "no crown yet" and the result for a date that cannot be
    // read.
    const eng::DateTime never{};
    const eng::DateTime feb10 = eng::DateTime::from_ymdhms(2014, 2, 10, 9, 30, 0);
    struct Row {
        std::optional<std::string> crowns, date, flag;
        Crowns counts;
        eng::DateTime awarded;
        bool show;
    };
    // The keys are read apart from each other: crowns that are no JSON object leave the flag
    // intact. Within the crowns a bad entry drops out alone. "7" and 4.0 become 7 and 4, and -3
    // stays, but 2.5, 1e12, true, null, arrays and objects are left out. 2147483647 is the largest
    // count that fits; one more is dropped. Both "True" and "true" set the flag, "yes" does not.
    const Row rows[] = {
        {R"({"fb.1":2,"fb.2":null})", "02/10/2014 09:30:00", "False", {{"fb.1", 2}}, feb10, false},
        {"[]", std::nullopt, "True", {}, never, true},
        {"not JSON", "2014-02-10 09:30:00", "true", {}, never, true},
        {R"({"fb.1":2.5})", "", "yes", {}, never, false},
        {R"({"fb.1":"7","fb.2":"x","fb.3":1e12,"fb.4":true,"fb.5":{"n":1},"fb.6":2147483647,"fb.7":-3,)"
         R"("fb.8":2147483648,"fb.9":4.0,"fb.10":[1]})",
         "13/40/2014 09:30:00",
         std::nullopt,
         {{"fb.1", 7}, {"fb.6", INT_MAX}, {"fb.7", -3}, {"fb.9", 4}},
         never,
         false},
        {std::nullopt, std::nullopt, std::nullopt, {}, never, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.crowns.value_or("<absent>") + " | " + row.date.value_or("<absent>") + " | " +
                     row.flag.value_or("<absent>"));
        // A Sim for each row keeps one row's stored texts from showing up where the next expects
        // an absent key.
        eng::Sim sim;
        const FriendProgressCrownsTracker& tracker = TrackerOver(sim, row.crowns, row.date, row.flag);
        EXPECT_EQ(tracker.playerCrowns, row.counts);
        EXPECT_EQ(tracker.lastCrownAwardedTimestamp, row.awarded);
        EXPECT_EQ(tracker.ShouldShowCrown(), row.show);
        if (row.awarded == never) {
            EXPECT_FALSE(tracker.LastCrownAwardedThisWeek()) << "never awarded";
        }
    }
}

TEST(CrownsTrackerSave, BadTextsAreReplacedByReadableOnesAndNothingElseIsTouched) {
    eng::Sim sim;
    // A key the tracker does not own, there to show that saving leaves its neighbours alone.
    sim.prefs().set_string("CustomisationState", "kept");
    FriendProgressCrownsTracker& tracker = TrackerOver(sim, R"({"fb.2":"5","fb.1":1.5,"fb.3":1})", "garbage", "maybe");
    // Counted after waking, so that the difference below belongs to Save alone.
    const int saves = sim.prefs().save_count();
    tracker.Save();
    // The text "5" is written back as the number 5, and the entry with 1.5, dropped on reading, is
    // gone from the store as well.
    EXPECT_EQ(sim.prefs().get_string("PlayerCrownData"), R"({"fb.2":5,"fb.3":1})");
    // Never awarded is stored as the first second of year 1, a date that reads back as the default
    // DateTime.
    EXPECT_EQ(sim.prefs().get_string("LastCrownAwardedDate"), "01/01/0001 00:00:00");
    EXPECT_EQ(sim.prefs().get_string("ShouldShowCrown"), "False");
    EXPECT_EQ(sim.prefs().get_string("CustomisationState"), "kept");
    EXPECT_EQ(sim.prefs().save_count(), saves + 1) << "stored, not only set";

    // What it wrote reads back to the same state.
    Crowns crowns;
    eng::DateTime awarded = eng::DateTime::from_ymdhms(2020, 1, 1);
    // This value and the date above differ from the expected ones on purpose, so that the checks
    // fail if ReadSaved leaves its outputs untouched.
    bool show = true;
    FriendProgressCrownsTracker::ReadSaved(sim.prefs(), crowns, awarded, show);
    EXPECT_EQ(crowns, tracker.playerCrowns);
    EXPECT_EQ(awarded, eng::DateTime{});
    EXPECT_FALSE(show);
}

TEST(CrownsTrackerSave, WhatAnyStoredTextReadsAsWritesBackUnchangedOnASecondPass) {
    // The string must stay alive beside the array below, which holds only a pointer into it. It
    // nests arrays 200 deep to try the reader's handling of depth.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // A repeated id with an empty one and an escaped letter, an object cut off in the middle,
    // bytes that are not UTF-8, and the deep nesting. No particular counts are demanded, just a
    // stable outcome.
    const char* const texts[] = {R"({"fb.1":3,"fb.1":4,"":2,"fb.\u00e9":1})", "{\"fb.1\":", "\xff\xfe", deep.c_str()};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        eng::MemoryPrefs first, second, third;
        first.set_string("PlayerCrownData", text);
        first.set_string("LastCrownAwardedDate", "12/31/9999 23:59:59");
        Crowns crowns;
        eng::DateTime awarded;
        bool show = false;
        // The first text may be repaired or dropped when it is read, so the first store is not
        // compared. From the second store on, reading and writing must change nothing; the third
        // is written from what the second read as.
        FriendProgressCrownsTracker::ReadSaved(first, crowns, awarded, show);
        FriendProgressCrownsTracker::WriteSaved(second, crowns, awarded, show);
        // The same variables are used again, so this read also has to replace what the first one
        // left in them.
        FriendProgressCrownsTracker::ReadSaved(second, crowns, awarded, show);
        FriendProgressCrownsTracker::WriteSaved(third, crowns, awarded, show);
        for (const char* key : {"PlayerCrownData", "LastCrownAwardedDate", "ShouldShowCrown"})
            EXPECT_EQ(second.get_string(key), third.get_string(key)) << key;
    }

    // A network id that is not UTF-8 still saves, as readable JSON.
    eng::Sim sim;
    FriendProgressCrownsTracker& tracker = TrackerOver(sim, std::nullopt, std::nullopt, std::nullopt);
    tracker.AwardCrown("fb.\xff");
    const std::string stored = sim.prefs().get_string("PlayerCrownData");
    // The lone byte ff is not valid UTF-8. It is written as the replacement character U+FFFD,
    // whose three bytes are ef bf bd, and the rest of the id is kept.
    EXPECT_EQ(stored, "{\"fb.\xef\xbf\xbd\":1}");
}

TEST(CrownsTrackerAward, ACrownCountsUpStampsTheServerTimeShowsThePanelAndSaves) {
    eng::Sim sim({.utc = eng::DateTime::from_ymdhms(2014, 2, 10, 9, 30, 0)});
    FriendProgressCrownsTracker& tracker = TrackerOver(sim, R"({"fb.1":2,"fb.max":2147483647})", std::nullopt, "False");
    // The service runs 90 seconds ahead of the device, so an award at 09:30:00 is stamped
    // 09:31:30. A stamp from the device's clock would fail below.
    qs::FriendTrackerProxy::serverDeltaFromNow() = 90;

    // The three awards cover a known id, a new one and one already at the limit. No frame passes
    // between them, so they share one stamp.
    tracker.AwardCrown("fb.1");
    tracker.AwardCrown("fb.new");
    tracker.AwardCrown("fb.max");
    EXPECT_EQ(tracker.GetCrownCountForPlayer("fb.1"), 3);
    EXPECT_EQ(tracker.GetCrownCountForPlayer("fb.new"), 1) << "an id without crowns starts at one";
    // One more would overflow the int, so the count is held there; the award still stamps the time
    // and shows the panel.
    EXPECT_EQ(tracker.GetCrownCountForPlayer("fb.max"), INT_MAX) << "the count stops at the largest";
    EXPECT_EQ(tracker.GetCrownCountForPlayer("fb.nobody"), 0);
    EXPECT_EQ(tracker.lastCrownAwardedTimestamp, eng::DateTime::from_ymdhms(2014, 2, 10, 9, 31, 30));
    EXPECT_TRUE(tracker.ShouldShowCrown());
    EXPECT_TRUE(tracker.LastCrownAwardedThisWeek());
    // The text holds the result of all three awards, ids in sorted order.
    EXPECT_EQ(sim.prefs().get_string("PlayerCrownData"), R"({"fb.1":3,"fb.max":2147483647,"fb.new":1})");
    EXPECT_EQ(sim.prefs().get_string("LastCrownAwardedDate"), "02/10/2014 09:31:30");
    EXPECT_EQ(sim.prefs().get_string("ShouldShowCrown"), "True");

    tracker.SetShouldShowCrown(false);
    // The flag is stored by its setter, without a separate call to Save.
    EXPECT_EQ(sim.prefs().get_string("ShouldShowCrown"), "False");
}

TEST(CrownsTrackerWeeks, TheLastAwardCountsForTheWeeklyPeriodItFellIn) {
    // Weekly boundaries fall on Mondays at 00:00 UTC from 3 February 2014.
    const eng::DateTime boundary = eng::DateTime::from_ymdhms(2014, 2, 17, 0, 0, 0);
    struct Row {
        const char* what;
        eng::DateTime awarded, now;
        bool thisWeek;
    };
    // The boundary is 336 hours after the epoch, so 336 / 168 gives period 2. A second earlier
    // only 335 whole hours have passed, which is period 1. A second before the next boundary 503
    // hours still give 2, and at it 504 give 3. What counts is the shared period, not the time
    // between: two moments one second apart can differ, while two almost a week apart can match.
    const Row rows[] = {
        {"a second before the boundary, seen at it", boundary.add_seconds(-1), boundary, false},
        {"at the boundary, seen a second before the next", boundary, boundary.add_seconds(168 * 3600 - 1), true},
        {"at the boundary, seen at the next", boundary, boundary.add_seconds(168 * 3600), false},
        {"the same hour", boundary.add_seconds(1800), boundary.add_seconds(3599), true},
        {"never", eng::DateTime{}, boundary, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        eng::Sim sim({.utc = row.now});
        FriendProgressCrownsTracker& tracker = TrackerOver(sim, std::nullopt, std::nullopt, std::nullopt);
        // Set directly, because AwardCrown would stamp the present time and the award could never
        // lie in the past.
        tracker.lastCrownAwardedTimestamp = row.awarded;
        EXPECT_EQ(tracker.LastCrownAwardedThisWeek(), row.thisWeek);
    }
    // The epoch itself opens period 0.
    EXPECT_EQ(FriendProgressCrownsTracker::WeekIndex(eng::DateTime::from_ymdhms(2014, 2, 3)), 0);
    EXPECT_EQ(FriendProgressCrownsTracker::WeekIndex(boundary), 2);
    // Before the epoch the hours and the periods are cut toward zero.
    EXPECT_EQ(FriendProgressCrownsTracker::WeekIndex(eng::DateTime::from_ymdhms(2014, 1, 27, 0, 0, 1)), 0);
    // One second into 27 January is 167 hours and 59:59 minutes before the epoch, cut to -167
    // hours, and -167 / 168 is 0. So period 0 also covers almost the whole week before the epoch.
    // At 23:00 on the 26th it is -169 hours, which gives -1.
    EXPECT_EQ(FriendProgressCrownsTracker::WeekIndex(eng::DateTime::from_ymdhms(2014, 1, 26, 23, 0, 0)), -1);
}

}  // namespace crowns_tracker_test

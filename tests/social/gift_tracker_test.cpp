// The daily gift tracker's stored text: the first start, reading what earlier runs and versions
// wrote, the day check, and the order the gifted set is written in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "social/friends/daily_gift_tracker.hpp"
#include "social/register.hpp"

namespace gift_tracker_test {

using qs::DailyGiftTracker;
using qs::GiftClaimStatus;

// Seeds the tracker's preference with a text, lets the tracker load it as it is added, then checks
// the slots, the gifted set, the last-sent time and the text written back. That text is a row of
// tokens joined by "|", a key followed by its values. TrackerRig gives the first three tests a
// fresh engine at a chosen UTC time, while the last two work on DailyGiftState alone. The
// preference key below is shared by the seeding and the reading.
constexpr const char* kKey = "GiftTrackerData";

// One engine with one tracker on it. The order in the constructor matters: types are registered
// and the text is stored before the tracker is added, because adding it runs the load.
struct TrackerRig {
    explicit TrackerRig(eng::DateTime utc = eng::DateTime::from_ymdhms(2014, 2, 10, 10, 0, 0),
                        const char* stored = nullptr)
        : sim(Options(utc)) {
        qs::register_social_types();
        // Null leaves the preference unset, which is the first start; an empty string would be
        // stored as a text of its own.
        if (stored) sim.prefs().set_string(kKey, stored);
        object = sim.world().create_object("Hub");
        tracker = object->add<DailyGiftTracker>();
    }
    // Static because it runs in the initializer list, before the members exist.
    static eng::SimOptions Options(eng::DateTime utc) {
        eng::SimOptions options;
        options.utc = utc;
        return options;
    }
    std::string Stored() { return sim.prefs().get_string(kKey); }

    // Declared first, so it is built before the pointers below are set. They point into its world
    // and are of no use once it is gone.
    eng::Sim sim;
    eng::Object* object = nullptr;
    DailyGiftTracker* tracker = nullptr;
};

TEST(GiftTrackerLoad, AFirstStartWritesTheDefaultStateWithoutADayCheck) {
    TrackerRig rig;
    // All three slots are written even when unset. With no friend gifted, the date follows them
    // directly, and a default DateTime is written as year 1.
    EXPECT_EQ(rig.Stored(),
              "Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|0|LastGiftSentTime|01/01/0001 00:00:00");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.tracker->Status(i), GiftClaimStatus::Unavailable) << i;
    EXPECT_EQ(rig.tracker->lastGiftSent(), eng::DateTime{});
}

TEST(GiftTrackerLoad, StoredTextsReadAndAreWrittenBackReadable) {
    const std::string example =
        "Version|1|GiftStatus|0|1|GiftStatus|1|0|GiftStatus|2|0|GiftedFriend|fb.42|LastGiftSentTime|02/10/2014 "
        "09:30:00";
    // These two times sit on either side of the day change, a minute apart: 23:59 still belongs to
    // the stored day, 10 February, and 00:00 to the next.
    const eng::DateTime sameDay = eng::DateTime::from_ymdhms(2014, 2, 10, 23, 59, 0);
    const eng::DateTime nextDay = eng::DateTime::from_ymdhms(2014, 2, 11, 0, 0, 0);
    struct Row {
        const char* what;
        std::string stored;
        // Becomes the engine's UTC time, which the day check made on loading compares with the
        // stored date.
        eng::DateTime serverNow;
        std::vector<GiftClaimStatus> statuses;
        std::vector<std::string> gifted;
        std::string written;  // empty: the stored text itself
        const char* error;    // the version line logged, or null
    };
    using S = GiftClaimStatus;
    // Whatever was read, the text written back has version 1, all three slots in order, then the
    // friends and the date. For example, version 3 with only slot 2 stored comes back as version 1
    // with slots 0 and 1 filled in as 0. Invalid pairs are passed over whole, so the tokens after
    // them still line up.
    const std::vector<Row> rows = {
        {"the example, on its own day",
         example,
         sameDay,
         {S::Unclaimed, S::Unavailable, S::Unavailable},
         {"fb.42"},
         "",
         nullptr},
        {"the example a day later: the day check empties the set",
         example,
         nextDay,
         {S::Unclaimed, S::Unavailable, S::Unavailable},
         {},
         "Version|1|GiftStatus|0|1|GiftStatus|1|0|GiftStatus|2|0|LastGiftSentTime|02/10/2014 09:30:00",
         nullptr},
        {"version 3 reads like 1",
         "Version|3|GiftStatus|2|2|LastGiftSentTime|02/10/2014 09:30:00",
         sameDay,
         {S::Unavailable, S::Unavailable, S::Claiming},
         {},
         "Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|2|LastGiftSentTime|02/10/2014 09:30:00",
         nullptr},
        {"version 4 is logged and read",
         "Version|4|GiftStatus|1|1|LastGiftSentTime|02/10/2014 09:30:00",
         sameDay,
         {S::Unavailable, S::Unclaimed, S::Unavailable},
         {},
         "Version|1|GiftStatus|0|0|GiftStatus|1|1|GiftStatus|2|0|LastGiftSentTime|02/10/2014 09:30:00",
         "Version number mismatch expected 3 got 4"},
        {"a slot outside 0-2, a status outside 0-2 and an unreadable pair are skipped",
         "Version|1|GiftStatus|7|1|GiftStatus|0|9|GiftStatus|x|1|GiftStatus|1|-1|GiftStatus|2|1|GiftedFriend|fb.7|"
         "LastGiftSentTime|02/10/2014 09:30:00",
         sameDay,
         {S::Unavailable, S::Unavailable, S::Unclaimed},
         {"fb.7"},
         "Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|1|GiftedFriend|fb.7|LastGiftSentTime|02/10/2014 "
         "09:30:00",
         nullptr},
        {"a text ending inside a pair stops there",
         "Version|1|GiftStatus|0|1|GiftStatus|1",
         sameDay,
         {S::Unclaimed, S::Unavailable, S::Unavailable},
         {},
         "Version|1|GiftStatus|0|1|GiftStatus|1|0|GiftStatus|2|0|LastGiftSentTime|01/01/0001 00:00:00",
         nullptr},
        {"an unreadable date is the minimum, so a day check empties the set",
         "GiftedFriend|fb.1|LastGiftSentTime|2014-02-10",
         sameDay,
         {S::Unavailable, S::Unavailable, S::Unavailable},
         {},
         "Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|0|LastGiftSentTime|01/01/0001 00:00:00",
         nullptr},
        {"unknown tokens are skipped one at a time",
         "junk|Version|1|GiftedFriend|fb.5|LastGiftSentTime|02/10/2014 "
         "08:00:00|tail",
         sameDay,
         {S::Unavailable, S::Unavailable, S::Unavailable},
         {"fb.5"},
         "Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|0|GiftedFriend|fb.5|LastGiftSentTime|02/10/2014 "
         "08:00:00",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrackerRig rig(row.serverNow, row.stored.c_str());
        // The load already ran in the rig's constructor, so the error is in the log by the time it
        // is declared as expected.
        if (row.error) rig.sim.expect_error(row.error);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.tracker->Status(i), row.statuses[size_t(i)]) << "slot " << i;
        // Copied into a vector so that the comparison covers the order of the ids as well.
        EXPECT_EQ(std::vector<std::string>(rig.tracker->friendsGiftedToday().begin(),
                                           rig.tracker->friendsGiftedToday().end()),
                  row.gifted);
        EXPECT_EQ(rig.Stored(), row.written.empty() ? row.stored : row.written);
        // Checked both ways: version 3 must log nothing, and version 4 must log the mismatch.
        EXPECT_EQ(rig.sim.logged("Version number mismatch"), row.error != nullptr);
    }
}

TEST(GiftTrackerState, SendsAndClaimsSaveAtOnceAndTheGiftedSetIsWrittenSorted) {
    // Held in an optional so that the first run can be ended part-way through the test, before the
    // second begins.
    std::optional<TrackerRig> rig(std::in_place, eng::DateTime::from_ymdhms(2014, 2, 10, 9, 30, 0));
    // Sent out of order on purpose. The ids sort as text, not as numbers: fb.1, then fb.10, then
    // fb.9, because "1" comes before "9".
    for (const char* id : {"fb.9", "fb.10", "fb.1"}) rig->tracker->SendGiftToFriend(id);
    rig->tracker->MarkGiftEligible(0);
    // The tracker itself takes a claim on a slot that was Unavailable: slot 1 goes from 0 straight
    // to 2 in the text below.
    rig->tracker->StartClaimGift(1);
    EXPECT_EQ(rig->Stored(),
              "Version|1|GiftStatus|0|1|GiftStatus|1|2|GiftStatus|2|0|GiftedFriend|fb.1|GiftedFriend|fb.10|"
              "GiftedFriend|fb.9|LastGiftSentTime|02/10/2014 09:30:00");
    EXPECT_TRUE(rig->tracker->HasFriendBeenGiftedToday("fb.10"));
    EXPECT_FALSE(rig->tracker->HasFriendBeenGiftedToday("fb.2"));
    EXPECT_TRUE(rig->tracker->CanGiftBeCollected(0));
    EXPECT_TRUE(rig->tracker->IsGiftInClaimingStatus(1));
    EXPECT_FALSE(rig->tracker->CanGiftBeCollected(3)) << "no slot 3";
    // Saved too, and before the text is copied, so the second run starts with no claim open.
    rig->tracker->CancelClaimGift(1);
    EXPECT_FALSE(rig->tracker->IsGiftInClaimingStatus(1));

    // A later run reads what this one left.
    const std::string stored = rig->Stored();
    rig.reset();
    // 22:00 is the same UTC day as the sends at 09:30, so the day check on loading keeps the
    // gifted set.
    TrackerRig next(eng::DateTime::from_ymdhms(2014, 2, 10, 22, 0, 0), stored.c_str());
    EXPECT_TRUE(next.tracker->HasFriendBeenGiftedToday("fb.9"));
    EXPECT_TRUE(next.tracker->CanGiftBeCollected(0));
    // Loading keeps the stored time of the last send instead of taking the time of the load.
    EXPECT_EQ(next.tracker->lastGiftSent(), eng::DateTime::from_ymdhms(2014, 2, 10, 9, 30, 0));
}

TEST(GiftTrackerState, WhatAnyStoredTextReadsAsIsWrittenSoThatItReadsBackTheSame) {
    // Texts no writer made: whatever they read as, the text written for it reads back to the same
    // state, so a second save equals the first.
    for (const char* stored :
         {"", "|", "||||", "GiftedFriend", "GiftedFriend|", "GiftedFriend||GiftedFriend|Version",
          "GiftStatus|2|2|GiftStatus|2|1|GiftStatus|0", "LastGiftSentTime|12/31/9999 23:59:59",
          "LastGiftSentTime|02/30/2014 00:00:00|GiftedFriend|fb.1\nfb.2", "Version|-2147483649|GiftStatus| 1 |+2",
          "GiftedFriend|LastGiftSentTime|LastGiftSentTime"}) {
        SCOPED_TRACE(stored);
        qs::DailyGiftState first;
        // Read into a fresh state, so nothing from the previous text can carry over.
        first.Read(stored);
        const std::string written = first.Write();
        qs::DailyGiftState second;
        second.Read(written);
        EXPECT_EQ(second.Write(), written);
        // Equal texts alone would miss a value that Write drops, as both texts would lack it.
        // Comparing the fields shows that the first text carried the whole state.
        EXPECT_EQ(second.giftStatuses, first.giftStatuses);
        EXPECT_EQ(second.friendsGiftedToday, first.friendsGiftedToday);
        EXPECT_EQ(second.lastGiftSent, first.lastGiftSent);
    }
}

TEST(GiftTrackerState, DaysChangeAtMidnightUtcCountedFromTheEpoch) {
    using D = qs::DailyGiftState;
    struct Row {
        eng::DateTime t;
        // Signed, since times before the epoch can give negative days.
        int64_t day;
    };
    // Day 0 starts at 00:00 on 3 February 2014, and the index is the whole hours since then
    // divided by 24. 10 February 09:30 is 177 hours on, which gives 7. 2 February 01:00 is -23
    // hours, which truncates to 0, while 1 February 23:00 is -25 hours and gives -1.
    for (const Row& row : {Row{eng::DateTime::from_ymdhms(2014, 2, 3, 0, 0, 0), 0},
                           Row{eng::DateTime::from_ymdhms(2014, 2, 3, 23, 59, 59), 0},
                           Row{eng::DateTime::from_ymdhms(2014, 2, 4, 0, 0, 0), 1},
                           Row{eng::DateTime::from_ymdhms(2014, 2, 10, 9, 30, 0), 7},
                           // Before the epoch the hours truncate toward zero: the day before is 0 too.
                           Row{eng::DateTime::from_ymdhms(2014, 2, 2, 1, 0, 0), 0},
                           Row{eng::DateTime::from_ymdhms(2014, 2, 1, 23, 0, 0), -1}})
        EXPECT_EQ(D::DayIndex(row.t), row.day) << row.t.iso_text();
}

}  // namespace gift_tracker_test

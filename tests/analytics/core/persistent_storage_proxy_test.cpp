/*
 * Checks how analytics values are kept in the preferences store and what the proxy over it returns
 * when a stored value is absent, odd or damaged. A typical test puts raw text or numbers under a
 * key in an in-memory store, builds a proxy on it, and compares the value read and the warnings
 * logged. Absent keys give defaults silently, while text that cannot be read gives the default and
 * one warning. Some numbers are remembered by the proxy after their first read, so a second proxy
 * on the same store is needed to see what was written later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/core/persistent_storage_proxy.hpp"
#include "engine/core/log.hpp"
#include "engine/locale/locale.hpp"
#include "engine/prefs/prefs.hpp"

namespace qs {
namespace {

using Gender = AnalyticsAttributes::FacebookGender::EFacebookGender;

// The proxy receives a pointer to the culture, so the two are function statics that outlive each
// store in the tests. Any name other than de-DE gets en-GB.
const eng::Culture& StorageTestCulture(const char* name) {
    static const eng::Culture enGB = *eng::Culture::get("en-GB");
    static const eng::Culture deDE = *eng::Culture::get("de-DE");
    return std::string_view(name) == "de-DE" ? deDE : enGB;
}

TEST(PersistentStorageProxy, AFreshStoreReadsEveryDefault) {
    eng::MemoryPrefs prefs;
    PersistentStorageProxy store(prefs, &StorageTestCulture("en-GB"));
    eng::LogCapture log;
    EXPECT_EQ(store.SessionID(), 1);
    EXPECT_FALSE(store.SessionStarted());
    EXPECT_EQ(store.PurchaseID(), 0);
    EXPECT_EQ(store.IAPPurchaseID(), 0);
    EXPECT_EQ(store.ConvertedGoldID(), 0);
    EXPECT_EQ(store.ConvertedCashID(), 0);
    EXPECT_EQ(store.ConvertedPurchaseOffset(), -1);
    EXPECT_EQ(store.LastCompletedDistrict(), 0);
    EXPECT_EQ(store.LastCompletedTower(), 0);
    EXPECT_EQ(store.LastCompletedFloor(), 0);
    // The latest-completed numbers start at -1 but the last-completed ones above at 0, so a caller
    // cannot treat the two groups alike.
    EXPECT_EQ(store.LatestCompletedDistrict(), -1);
    EXPECT_EQ(store.LatestCompletedTower(), -1);
    EXPECT_EQ(store.LatestCompletedFloor(), -1);
    // Called without an argument this is the getter; the overload that takes a bool writes the
    // flag.
    EXPECT_FALSE(store.SetFirstTime());
    EXPECT_EQ(store.FirstStartTimeUtc().ticks, 0);
    EXPECT_EQ(store.FirstStartTimeUtc().kind, eng::DateTime::Kind::Utc);
    EXPECT_EQ(store.LastStartTimeUtc().ticks, 0);
    EXPECT_EQ(store.TotalPlayTimeSec(), 0.0f);
    EXPECT_EQ(store.TotalMissionTimeSec(), 0.0f);
    EXPECT_EQ(store.TotalEndlessModeTimeSec(), 0.0f);
    EXPECT_FALSE(store.HasBoughtCashOrGold());
    EXPECT_EQ(store.UKpriceSpent(), 0.0f);
    EXPECT_EQ(store.FacebookGender(), Gender::Unknown);
    EXPECT_TRUE(store.StartTutorialActive());
    EXPECT_EQ(store.NumTutorialLevelsStarted(), 0);
    EXPECT_EQ(store.FloorReplayCount(), "0");
    EXPECT_TRUE(store.CollectedPerks().empty());
    EXPECT_EQ(store.EndlessNotificationPressed(), 0.0f);
    EXPECT_EQ(store.EndlessDistrictPressed(), 0.0f);
    EXPECT_TRUE(log.records().empty()) << "absent keys are defaults, not damage";
}

TEST(PersistentStorageProxy, TheSixNumbersAreReadOncePerObjectAndTheOthersEachTime) {
    struct Row {
        const char* key;
        // Reader and writer share one name, so the member pointer types here choose the overload
        // in the table below.
        int (IPersistentStorageProxy::*read)();
        void (IPersistentStorageProxy::*write)(int);
        bool cached;
    };
    using P = IPersistentStorageProxy;
    const Row rows[] = {
        {"analytics_sessionId", &P::SessionID, &P::SessionID, true},
        {"analytics_purchaseId", &P::PurchaseID, &P::PurchaseID, true},
        {"analytics_iapPurchaseId", &P::IAPPurchaseID, &P::IAPPurchaseID, true},
        {"analytics_convertedGoldId", &P::ConvertedGoldID, &P::ConvertedGoldID, true},
        {"analytics_convertedCashId", &P::ConvertedCashID, &P::ConvertedCashID, true},
        {"analytics_convertedPurchaseOffset", &P::ConvertedPurchaseOffset, &P::ConvertedPurchaseOffset, true},
        {"analytics_lastCompletedTower", &P::LastCompletedTower, &P::LastCompletedTower, false},
        {"analytics_latestCompletedFloor", &P::LatestCompletedFloor, &P::LatestCompletedFloor, false},
        {"analytics_numTutorialLevelsStarted", &P::NumTutorialLevelsStarted, &P::NumTutorialLevelsStarted, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        eng::MemoryPrefs prefs;
        PersistentStorageProxy store(prefs);
        // This read has to come before the write because it fills the cache. For the session id it
        // returns 1, and after 5 is written the same object still answers 1, while the uncached
        // rows answer 5 at once.
        const int first = (store.*r.read)();
        (store.*r.write)(5);
        EXPECT_EQ(prefs.get_int(r.key, -99), 5) << "writes go straight to the store";
        EXPECT_EQ((store.*r.read)(), r.cached ? first : 5);
        PersistentStorageProxy fresh(prefs);
        EXPECT_EQ((fresh.*r.read)(), 5);
    }
}

TEST(PersistentStorageProxy, FlagsAreSetOnlyByTheirExactValue) {
    eng::MemoryPrefs prefs;
    // 2 is neither 0 nor 1. Three of these flags need exactly 1 to read as true, even the tutorial
    // flag, whose default for an absent key is true; the session count only has to be above 0.
    prefs.set_int("analytics_setFirstTime", 2);
    prefs.set_int("analytics_hasBoughtCashOrGold", 2);
    prefs.set_int("analytics_startTutorialActive", 2);
    prefs.set_int("analytics_sessionStarted", 2);
    PersistentStorageProxy store(prefs);
    EXPECT_FALSE(store.SetFirstTime());
    EXPECT_FALSE(store.HasBoughtCashOrGold());
    EXPECT_FALSE(store.StartTutorialActive());
    EXPECT_TRUE(store.SessionStarted()) << "any count above 0 is a started session";

    store.SetFirstTime(true);
    store.StartTutorialActive(false);
    EXPECT_EQ(prefs.get_int("analytics_setFirstTime"), 1);
    // The fallback 9 proves that a 0 was stored, since an absent key would return 9.
    EXPECT_EQ(prefs.get_int("analytics_startTutorialActive", 9), 0);
}

TEST(PersistentStorageProxy, CollectedPerksReadFromTheirText) {
    struct Row {
        const char* stored;
        const char* culture;
        std::vector<PerkPurchaseTime> reads;
        bool warns;
    };
    // The text is a count, then a name and two numbers for each perk, each field closed by a bar.
    // The count must agree with what follows: 2 with only A's fields yields an empty list and a
    // warning, not a partial list, and the same goes for 2147483647. The comma in 1,5 is a decimal
    // sign only under de-DE, which accepts 1.5 as well.
    const Row rows[] = {
        {"0|", "en-GB", {}, false},
        {"2|A|1|0|B|2|3|", "en-GB", {{"A", 1, 0}, {"B", 2, 3}}, false},
        {"", "en-GB", {}, false},
        {"2|A|1|0|", "en-GB", {}, true},
        {"x|A|1|0|", "en-GB", {}, true},
        {"-1|", "en-GB", {}, true},
        {"2147483647|A|1|0|", "en-GB", {}, true},
        {"1|A|1,5|0|", "de-DE", {{"A", 1.5f, 0}}, false},
        {"1|A|1.5|0|", "de-DE", {{"A", 1.5f, 0}}, false},
        {"1|A|1,5|0|", "en-GB", {}, true},
        {"1|A|NaN|0|", "en-GB", {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.stored) + " under " + r.culture);
        eng::MemoryPrefs prefs;
        prefs.set_string("analytics_collectedPerks", r.stored);
        PersistentStorageProxy store(prefs, &StorageTestCulture(r.culture));
        eng::LogCapture log;
        EXPECT_EQ(store.CollectedPerks(), r.reads);
        EXPECT_EQ(log.count(eng::LogLevel::Warning), r.warns ? 1u : 0u);
        if (r.warns) {
            EXPECT_TRUE(log.contains("analytics_collectedPerks"));
        }
    }
}

TEST(PersistentStorageProxy, CollectedPerksAreWrittenTheSameInEveryCulture) {
    const std::vector<PerkPurchaseTime> perks = {{"A", 12.5f, 0}};
    for (const char* culture : {"en-GB", "de-DE"}) {
        SCOPED_TRACE(culture);
        eng::MemoryPrefs prefs;
        PersistentStorageProxy store(prefs, &StorageTestCulture(culture));
        store.CollectedPerks(&perks);
        // The decimal sign stays a dot under de-DE too, so text written in one culture can be read
        // in the other.
        EXPECT_EQ(prefs.get_string("analytics_collectedPerks"), "1|A|12.5|0|");
        EXPECT_EQ(store.CollectedPerks(), perks);
        // A null list is stored as a count of zero, which reads back as empty with no warning.
        store.CollectedPerks(nullptr);
        EXPECT_EQ(prefs.get_string("analytics_collectedPerks"), "0|");
    }
}

TEST(PersistentStorageProxy, StartTimesAreTickTexts) {
    struct Row {
        const char* stored;  // nullptr: absent
        int64_t ticks;
        bool warns;
    };
    // Empty text counts as absent, but anything else must be a whole, non-negative number that
    // fits 64 bits: the long row of nines overflows, and the trailing space in "12 " is enough to
    // refuse it.
    const Row rows[] = {
        {nullptr, 0, false}, {"", 0, false},
        {"0", 0, false},     {"638500000000000000", 638500000000000000, false},
        {"abc", 0, true},    {"99999999999999999999", 0, true},
        {"-5", 0, true},     {"12 ", 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "(absent)");
        eng::MemoryPrefs prefs;
        if (r.stored) prefs.set_string("analytics_firstStartTime", r.stored);
        PersistentStorageProxy store(prefs);
        eng::LogCapture log;
        const eng::DateTime read = store.FirstStartTimeUtc();
        EXPECT_EQ(read.ticks, r.ticks);
        EXPECT_EQ(read.kind, eng::DateTime::Kind::Utc);
        EXPECT_EQ(log.count(eng::LogLevel::Warning), r.warns ? 1u : 0u);
        if (r.warns) {
            EXPECT_TRUE(log.contains("analytics_firstStartTime"));
        }
    }

    eng::MemoryPrefs prefs;
    PersistentStorageProxy store(prefs);
    // The extra ticks show that the stored text keeps the exact count and not a rounded time. The
    // two start times are then written 60 seconds apart, so a key shared between them would be
    // noticed.
    const eng::DateTime moment = eng::DateTime::from_ymdhms(2024, 5, 1, 18, 4, 9).add_ticks(1234567);
    store.FirstStartTimeUtc(moment);
    store.LastStartTimeUtc(moment.add_seconds(60));
    EXPECT_EQ(store.FirstStartTimeUtc(), moment);
    EXPECT_EQ(store.LastStartTimeUtc(), moment.add_seconds(60));
}

TEST(PersistentStorageProxy, GenderReadsOnlyItsValueNames) {
    struct Row {
        const char* stored;
        Gender reads;
        bool warns;
    };
    // Matching is by exact spelling and case. An empty stored text warns here, unlike an empty
    // start time or perk list.
    const Row rows[] = {{"Female", Gender::Female, false},
                        {"Male", Gender::Male, false},
                        {"Unknown", Gender::Unknown, false},
                        {"female", Gender::Unknown, true},
                        {"", Gender::Unknown, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        eng::MemoryPrefs prefs;
        prefs.set_string("analytics_gender", r.stored);
        PersistentStorageProxy store(prefs);
        eng::LogCapture log;
        EXPECT_EQ(store.FacebookGender(), r.reads);
        EXPECT_EQ(log.count(eng::LogLevel::Warning), r.warns ? 1u : 0u);
    }
    eng::MemoryPrefs prefs;
    PersistentStorageProxy store(prefs);
    store.FacebookGender(Gender::Male);
    EXPECT_EQ(prefs.get_string("analytics_gender"), "Male");
}

TEST(PersistentStorageProxy, NonFiniteStoredTimesTakeTheirDefault) {
    eng::MemoryPrefs prefs;
    // Infinity and NaN each fall back to 0 with a warning. The finite 42.5 passes through
    // unchanged, so the two warnings counted below come from the bad values alone.
    prefs.set_float("analytics_totalPlayTime", std::numeric_limits<float>::infinity());
    prefs.set_float("analytics_totalMissionTime", std::numeric_limits<float>::quiet_NaN());
    prefs.set_float("analytics_totalEndlessModeTime", 42.5f);
    PersistentStorageProxy store(prefs);
    eng::LogCapture log;
    EXPECT_EQ(store.TotalPlayTimeSec(), 0.0f);
    EXPECT_EQ(store.TotalMissionTimeSec(), 0.0f);
    EXPECT_EQ(store.TotalEndlessModeTimeSec(), 42.5f);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("analytics_totalPlayTime"));
    EXPECT_TRUE(log.contains("analytics_totalMissionTime"));
}

}  // namespace
}  // namespace qs

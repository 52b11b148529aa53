// Load replies read into a record in place: sections, the flat form, containment of keys, and
// values of the wrong kind that leave their fields.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "social/playerdb/progress_response_decoder.hpp"
#include "social/playerdb/service_dates.hpp"

namespace {

using qs::FriendProgressItem;

// The fields a row may change, as text, so a table can name what it expects.
std::string DecoderFields(const FriendProgressItem& r) {
    // Numbers never read show as -1 and dates never read as 0001-01-01 00:00:00. The three gift
    // flags print as digits without a gap, so "gifts 010" means that the second alone is waiting.
    return "life " + std::to_string(r.maxDistrict) + "/" + std::to_string(r.maxTower) + "/" +
           std::to_string(r.maxFloor) + "/" + std::to_string(r.maxEndless) + " week " +
           std::to_string(r.weeklyEndless) + "/" + std::to_string(r.weeklyEndlessEnemiesKilled) + "/" +
           std::to_string(r.weeklyEndlessPerksUsed) + " last " + std::to_string(r.lastWeeklyEndless) + " gifts " +
           std::to_string(r.gift1Waiting) + std::to_string(r.gift2Waiting) + std::to_string(r.gift3Waiting) +
           " server " + r.serverTimestamp.iso_text() + " submit " + r.weeklyEndlessSubmitTimestamp.iso_text();
}

TEST(AmazonProgressResponseDecoder, ReadsSectionsInPlaceAndLeavesWhatItCannotRead) {
    FriendProgressItem before("42", "fb", "Ann");
    // Two fields start with values other than the defaults, so a row can tell a field left alone
    // from one reset. A reply that does not mention them must still end with tower 1 and weekly 9.
    before.maxTower = 1;
    before.weeklyEndless = 9;
    const std::string unchanged = DecoderFields(before);
    struct Row {
        const char* name;
        std::string reply;
        std::string after;  // empty: unchanged
    };
    // A section is found by a key containing its name, so "LastWeeklyProgress" is read as the
    // weekly one. When no section is usable, as with null or a list, top-level "MaxEndless" counts
    // as weekly. Numbers may come bare or as text but must be whole and fit an int: 2147483648 is
    // one too many and leaves its field, as do "5.0" and "1e3". "TRUE" is taken in capitals, while
    // "yes" leaves the flag. Slashed dates put the month first, so 02/03/2026 is 3 February.
    // 10:00:00.5 at -01:30 becomes 11:30:00 UTC.
    const Row rows[] = {
        {"lifetime and clock",
         R"({"LifetimeProgress":{"MaxDistrict":"0","MaxTower":"2","MaxFloor":"4","MaxEndless":7},"UtcNow":"2026-03-02T10:00:00Z"})",
         "life 0/2/4/7 week 9/-1/-1 last -1 gifts 000 server 2026-03-02 10:00:00 submit 0001-01-01 00:00:00"},
        {"flat weekly", R"({"MaxEndless":"12","EnemiesKilled":"340","PerksUsed":"2","LastMaxEndless":"3"})",
         "life -1/1/-1/-1 week 12/340/2 last 3 gifts 000 server 0001-01-01 00:00:00 submit 0001-01-01 00:00:00"},
        {"contained key", R"({"LastWeeklyProgress":{"MaxEndless":"5","UpdatedAt":"02/03/2026 04:05:06"}})",
         "life -1/1/-1/-1 week 5/-1/-1 last -1 gifts 000 server 0001-01-01 00:00:00 submit 2026-02-03 04:05:06"},
        {"null section counts for nothing", R"({"LifetimeProgress":null,"MaxEndless":"4"})",
         "life -1/1/-1/-1 week 4/-1/-1 last -1 gifts 000 server 0001-01-01 00:00:00 submit 0001-01-01 00:00:00"},
        {"section of another kind is skipped", R"({"LifetimeProgress":[1],"DailyGifts":"x","MaxEndless":"4"})",
         "life -1/1/-1/-1 week 4/-1/-1 last -1 gifts 000 server 0001-01-01 00:00:00 submit 0001-01-01 00:00:00"},
        {"gift flag", R"({"DailyGifts":{"Gift1Waiting":false,"Gift2Waiting":"TRUE","Gift3Waiting":"yes"}})",
         "life -1/1/-1/-1 week 9/-1/-1 last -1 gifts 010 server 0001-01-01 00:00:00 submit 0001-01-01 00:00:00"},
        {"numbers that do not read",
         R"({"LifetimeProgress":{"MaxFloor":"2147483648","MaxTower":"x","MaxDistrict":"5.0","MaxEndless":"1e3"}})", ""},
        {"empty number and bad dates",
         R"({"WeeklyProgress":{"MaxEndless":"","UpdatedAt":"2026-13-01T00:00:00"},"UtcNow":"tomorrow"})", ""},
        {"zone converted", R"({"UtcNow":"2026-03-02T10:00:00.5-01:30"})",
         "life -1/1/-1/-1 week 9/-1/-1 last -1 gifts 000 server 2026-03-02 11:30:00 submit 0001-01-01 00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row decodes into its own copy of the starting record, so one row's values cannot
        // leak into the next.
        auto item = std::make_shared<FriendProgressItem>(before);
        qs::AmazonProgressResponseDecoder decoder(item);
        eng::LogCapture capture;
        decoder.Decode(row.reply);
        // The decoder must hand back the very object it was given, not a copy, because the callers
        // keep reading the record they passed in.
        EXPECT_EQ(decoder.GetItem(), item);
        EXPECT_EQ(DecoderFields(*item), row.after.empty() ? unchanged : row.after);
        // A single value that cannot be read is passed over without a warning; warnings are for
        // replies that fail as a whole, as the next test shows.
        EXPECT_EQ(capture.count(eng::LogLevel::Warning), 0u);
    }
}

TEST(AmazonProgressResponseDecoder, UnreadableRepliesAreLoggedAndChangeNothing) {
    struct Row {
        const char* reply;
        const char* line;
        eng::LogLevel level;
    };
    // The text "null" is valid JSON but is treated like an empty reply and logged as Info. A list
    // is valid JSON too, yet it counts as undecodable because a reply has to be an object.
    for (const Row& row :
         {Row{"null", "AmazonResponseString is Null or Empty", eng::LogLevel::Info},
          Row{"", "AmazonResponseString is Null or Empty", eng::LogLevel::Info},
          Row{"{\"MaxEndless\":", "AmazonResponseString could not be decoded from JSON", eng::LogLevel::Warning},
          Row{"[\"MaxEndless\"]", "AmazonResponseString could not be decoded from JSON", eng::LogLevel::Warning}}) {
        SCOPED_TRACE(row.reply);
        auto item = std::make_shared<FriendProgressItem>("42", "fb", "Ann");
        const std::string before = DecoderFields(*item);
        eng::LogCapture capture;
        qs::AmazonProgressResponseDecoder(item).Decode(row.reply);
        EXPECT_EQ(DecoderFields(*item), before);
        // An ASSERT, because the lines below index the first record and an empty capture would be
        // read out of bounds.
        ASSERT_EQ(capture.records().size(), 1u);
        EXPECT_EQ(capture.records()[0].text, row.line);
        EXPECT_EQ(capture.records()[0].level, row.level);
    }
}

TEST(ReadServiceDate, TakesIsoAndInvariantFormsAndRefusesTheRest) {
    struct Row {
        const char* text;
        const char* utc;  // null: refused
    };
    // A time without a zone is taken as UTC. An offset may omit its colon: 01:00 at +0200 is 23:00
    // of the day before, which here also crosses into the previous year. Refused are a dot with no
    // digits after it, a one-digit offset, a day the month does not have, and text left over after
    // the zone.
    for (const Row& row :
         {Row{"2026-01-01T12:00:05Z", "2026-01-01 12:00:05"}, Row{"2026-01-01 12:00:05", "2026-01-01 12:00:05"},
          Row{"2026-01-01T01:00:00+0200", "2025-12-31 23:00:00"}, Row{"01/02/2026 03:04:05", "2026-01-02 03:04:05"},
          Row{"2026-01-01T12:00:05.", nullptr}, Row{"2026-01-01T12:00:05+2", nullptr},
          Row{"2026-02-30T00:00:00", nullptr}, Row{"2026-01-01T12:00:05Zjunk", nullptr}, Row{"", nullptr}}) {
        SCOPED_TRACE(row.text);
        const auto date = qs::ReadServiceDate(row.text);
        // Stops the test at the first row that disagrees, so the comparison below runs only when a
        // date and an expected text both exist.
        ASSERT_EQ(date.has_value(), row.utc != nullptr);
        if (date) {
            EXPECT_EQ(date->iso_text(), row.utc);
        }
    }
}

}  // namespace

/*
 * Checks how campaign progress is read from its stored text, merged, queried and written back, and
 * how stars are worked out from it. Some tests read a text into a local tree and compare what the
 * writer makes of it; the others start a game or call Load, and then work on the one shared tree.
 * Because that tree is shared, a test that starts a second game first lets go of the previous sim.
 * Indices in the calls count from 0, those in the map rows from 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "catalogue/customisation_map_data.hpp"
#include "frontend/frontend_report_card.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using LPD = qs::LevelProgressionData;
using Record = LPD::FloorCompletionData;
// The fastest time of a floor that has not been completed; any smaller value counts as completed,
// down to kNever - 1.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// One floor's header and five pairs, as the writer puts them.
std::string FloorText(int index, int64_t time = kNever, int score = 0, bool bonus = false, bool perfect = false,
                      int stars = 0) {
    // The writer's spelling. The reader takes any case, but the expected texts are compared byte
    // for byte, so these must match exactly.
    auto flag = [](bool b) { return b ? "True" : "False"; };
    return "|Floor|" + std::to_string(index) + "|Time|" + std::to_string(time) + "|Score|" + std::to_string(score) +
           "|BonusClaimed|" + flag(bonus) + "|PerfectRun|" + flag(perfect) + "|NumStars|" + std::to_string(stars);
}

// The chain of headers that the floors are appended to. It is also what the writer puts in front
// when a text begins at the city.
const std::string kTower0 = "|World|-1|City|0|District|0|Tower|0";

// Reads a text into a tree of its own and writes it straight back, so a case can be judged by the
// normalised text alone. The pointer tells whether the reader got to the end.
std::string Written(std::string_view text, bool* readToEnd = nullptr) {
    return LPD::GetProgressionDataToSave(LPD::StaticLoad(text, readToEnd));
}

TEST(ProgressText, TheExampleReadsAsOneOpenFloorAndWritesBackByteForByte) {
    bool all = false;
    LPD::World world = LPD::StaticLoad(progress_test::kExampleText, &all);
    EXPECT_TRUE(all);
    ASSERT_EQ(world.GetChildCount(), 1);
    EXPECT_TRUE(LPD::IsUnlock(world, 0, 0, 0, 0));
    EXPECT_FALSE(LPD::IsUnlock(world, 0, 0, 0, 1));
    // City, district, tower, floor: one step down the tree for each children[0]. The reference
    // points into world, which therefore has to outlive it.
    const LPD::Floor& floor = world.children[0].children[0].children[0].children[0];
    EXPECT_EQ(floor.FloorData, Record());
    // A floor counts as legacy when its text has no NumStars pair; the example has one.
    EXPECT_FALSE(floor.isLegacy);
    EXPECT_EQ(LPD::GetProgressionDataToSave(world), progress_test::kExampleText);

    // An empty text is read to its end and is no error. It gives a world without cities, which is
    // written as its header alone.
    LPD::World empty = LPD::StaticLoad("", &all);
    EXPECT_TRUE(all);
    EXPECT_EQ(empty.GetChildCount(), 0);
    EXPECT_FALSE(LPD::IsUnlock(empty, 0, -1, -1, -1));
    EXPECT_EQ(LPD::GetProgressionDataToSave(empty), "|World|-1");
}

TEST(ProgressText, ReadingFollowsThePartsRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string written;
    };
    // Each text is accepted in full but may be written differently. In the second case the floor
    // is first read with 900 and 10, then the repeated header finds the same floor and 500, 20 and
    // 2 stars replace its values; no second floor appears. The order of floors is the order of
    // reading, not of their indices.
    const Case cases[] = {
        {"flags in any case", kTower0 + "|Floor|0|Time|1|Score|2|BonusClaimed|true|PerfectRun|FALSE|NumStars|1",
         kTower0 + FloorText(0, 1, 2, true, false, 1)},
        {"a repeated floor adds nothing and its later values win",
         kTower0 + FloorText(0, 900, 10) + "|Floor|0|Time|500|Score|20|NumStars|2",
         kTower0 + FloorText(0, 500, 20, false, false, 2)},
        {"floors in the order they were unlocked", kTower0 + FloorText(2) + FloorText(0),
         kTower0 + FloorText(2) + FloorText(0)},
        {"no world header", "|City|0|District|0|Tower|0" + FloorText(0, 7), kTower0 + FloorText(0, 7)},
        {"a negative score", kTower0 + FloorText(0, 3, -5), kTower0 + FloorText(0, 3, -5)},
        {"blanks and signs around numbers", kTower0 + "|Floor| +1 |Time| 40 |Score|-0|NumStars|+3",
         kTower0 + FloorText(1, 40, 0, false, false, 3)},
        {"a trailing separator", std::string(progress_test::kExampleText) + "|", progress_test::kExampleText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as false, so the reader has to set it to true itself.
        bool all = false;
        EXPECT_EQ(Written(c.text, &all), c.written);
        EXPECT_TRUE(all);
    }
}

TEST(ProgressText, ReadingStopsAtWhatItCannotReadAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::string text;
        std::string written;
    };
    // What was read before the fault stays. With "12x" as a time, the header of floor 1 has
    // already created the floor, so it remains with default values, while the sound floor 2 after
    // it is lost. The two large numbers are each one above their type's largest value. An empty
    // piece in the middle stops the reading, although a single trailing separator does not.
    const Case cases[] = {
        {"an unknown key", kTower0 + "|Floor|0|Time|5000|Bogus|1" + FloorText(1), kTower0 + FloorText(0, 5000)},
        {"a malformed time", kTower0 + FloorText(0, 10) + "|Floor|1|Time|12x" + FloorText(2),
         kTower0 + FloorText(0, 10) + FloorText(1)},
        {"a score beyond 32 bits", kTower0 + "|Floor|0|Score|2147483648", kTower0 + FloorText(0)},
        {"a time beyond 64 bits", kTower0 + "|Floor|0|Time|9223372036854775808", kTower0 + FloorText(0)},
        {"a flag that is not one", kTower0 + "|Floor|0|BonusClaimed|yes", kTower0 + FloorText(0)},
        {"a header without its index", kTower0 + "|Floor", kTower0},
        {"a header with a word for an index", kTower0 + "|Floor|one", kTower0},
        {"an empty piece inside", kTower0 + "||Floor|0", kTower0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true here, the opposite of the test above, so that the reader has to clear it.
        bool all = true;
        EXPECT_EQ(Written(c.text, &all), c.written);
        EXPECT_FALSE(all);
    }
}

TEST(ProgressText, AStoredTextThatDoesNotReadToItsEndIsKeptAsideBeforeAnySave) {
    // Floor 0 is readable up to its time of 5000; the unknown key then cuts off the rest,
    // including floor 1.
    const std::string stored = kTower0 + "|Floor|0|Time|5000|Bogus|1" + FloorText(1);
    progress_test::ProgressSetup s;
    s.progress = stored;
    auto sim = progress_test::start(s);
    sim->expect_error("does not read to its end");
    // The full text is kept, not only the part that could be read. Otherwise the next save, made
    // from the shortened tree, would wipe out floor 1 for good.
    EXPECT_EQ(sim->prefs().get_string(LPD::UnreadableKey), stored);
    int errors = 0;
    // Counts every error in the log, so reading the same text twice with a message each time would
    // fail.
    for (const eng::LogRecord& r : sim->log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 0)->FastestTime, 5000);
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 0, 1));
}

TEST(ProgressText, LegacyFloorsAreUpgradedOnceAndAStoredFlagHoldsAfterARestart) {
    // The older form without NumStars. At 650 points and 89 s the rule gives 2 + 1 = 3 stars,
    // which is what the upgrade has to fill in.
    const std::string legacy = kTower0 + "|Floor|0|Time|89000|Score|650|BonusClaimed|False|PerfectRun|False";
    EXPECT_TRUE(LPD::StaticLoad(legacy).children[0].children[0].children[0].children[0].isLegacy);

    progress_test::ProgressSetup s;
    s.progress = legacy;
    {
        // Each start sits in a scope of its own so that this sim is destroyed before the next one
        // begins.
        auto sim = progress_test::start(s);  // the map upgrades when it starts
        EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 3);
        EXPECT_EQ(sim->prefs().get_string("LevelDataUpgraded"), "True");
        EXPECT_EQ(sim->prefs().get_string("LevelProgressionData"), kTower0 + FloorText(0, 89000, 650, false, false, 3));

        // The same save read again: the flag read with it holds the upgrade back.
        LPD::Load(legacy);
        LPD::UpgradeLegacySaveData();
        EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 0);
    }
    // In lower case, unlike the "True" written above: the stored flag is read in any case. With it
    // set, the legacy floor keeps its 0 stars.
    s.prefs = {{"LevelDataUpgraded", "true"}};
    {
        auto sim = progress_test::start(s);
        EXPECT_TRUE(LPD::IsLevelDataUpgraded());
        EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 0);
    }
    s.prefs.clear();
    // Without the map there are no cut-offs to count stars with. The upgrade then changes nothing
    // and leaves the flag unset, so a later start with a map can still do it.
    s.map = false;
    {
        auto sim = progress_test::start(s);
        LPD::UpgradeLegacySaveData();
        EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 0);
        EXPECT_FALSE(LPD::IsLevelDataUpgraded());
        EXPECT_FALSE(sim->prefs().has("LevelDataUpgraded"));
    }
}

TEST(ProgressMerge, KeepsTheBestAndTakesStarsFromTheRuleAlone) {
    progress_test::ProgressSetup s;
    // Three records with stars that do not match the rule, so each merge shows whether the stored
    // number is corrected or kept.
    s.progress = kTower0 + FloorText(0, 60000, 500, false, false, 2) + FloorText(1, 60000, 500, false, true, 1) +
                 FloorText(2, 1000, 999, false, false, 4);
    auto sim = progress_test::start(s);

    // The slower 70000 is dropped, the higher 700 and the bonus are taken. The 5 stars passed in
    // are ignored: 700 points give 2 and 60 s gives 1.
    ASSERT_TRUE(LPD::SetFloorCompletionData(0, 0, 0, 0, Record(70000, 700, true, false, 5)));
    EXPECT_EQ(*LPD::GetFloorCompletionData(0, 0, 0, 0), Record(60000, 700, true, false, 3));

    // Worse in every value, yet the merge still works the stars out again from the best values
    // kept, raising them from 1 to 3.
    ASSERT_TRUE(LPD::SetFloorCompletionData(0, 0, 0, 1, Record(90000, 0, false, false, 0)));
    EXPECT_TRUE(LPD::GetFloorCompletionData(0, 0, 0, 1)->PerfectRun);
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 1)->NumStars, 3);  // 1 + 1 + the perfect run

    ASSERT_TRUE(LPD::SetFloorCompletionData(0, 0, 0, 2, Record(1000, 999, false, false, 0)));
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 2)->NumStars, 4);  // the rule gives 3: never lowered

    // A floor that is not unlocked is refused, and the attempt does not create it.
    EXPECT_FALSE(LPD::SetFloorCompletionData(0, 0, 0, 3, Record(1, 5000, true, true, 5)));
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 0, 3));
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 3), nullptr);
}

TEST(ProgressQueries, UnlocksCompletionsAndStarSums) {
    progress_test::ProgressSetup s;
    // The towers are stored in the order 0, 2, 1, so a query that took a position in the list for
    // a tower index would give wrong answers.
    s.progress = kTower0 + FloorText(0, 1000, 10, false, false, 2) + FloorText(1, kNever - 1, 0, false, false, 1) +
                 "|Tower|2" + FloorText(0, kNever, 0, false, false, 5) + "|Tower|1" +
                 FloorText(0, kNever, 0, false, false, 3);
    auto sim = progress_test::start(s);

    EXPECT_TRUE(LPD::IsUnlock(0, 0, 2, -1));
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 3, -1));
    // An index of -1 ends the question at the level above it, and whatever follows is not looked
    // at: floor 7 does not exist, but the district does. The city itself must be given, as the
    // last of these calls shows.
    EXPECT_TRUE(LPD::IsUnlock(0, 0, -1, 7));
    EXPECT_FALSE(LPD::IsUnlock(0, 1, -1, -1));
    EXPECT_TRUE(LPD::IsUnlock(0, -1, 5, 5));
    EXPECT_FALSE(LPD::IsUnlock(-1, 0, 0, 0));

    EXPECT_TRUE(LPD::IsFloorCompleted(0, 0, 0, 1));  // any time below the largest
    EXPECT_FALSE(LPD::IsFloorCompleted(0, 0, 2, 0));
    EXPECT_TRUE(LPD::GetTowerCompleted(0, 0, 0));  // the tower has a third floor, not yet unlocked
    EXPECT_FALSE(LPD::GetTowerCompleted(0, 0, 2));
    EXPECT_EQ(LPD::GetCompletedFloorCount(0, 0, 0), 2);
    EXPECT_EQ(LPD::GetUnlockedFloorCount(0, 0, 0), 2);
    EXPECT_EQ(LPD::GetUnlockedTowerCount(0, 0), 3);

    // Towers 0, 2 and 1 are unlocked: three by index, 0 to 2, all of them.
    EXPECT_EQ(LPD::GetDistrictStarCount(0, 0), 11);
    EXPECT_EQ(LPD::GetTotalStarCount(), 11);
    // With a tower index and no floor, the whole tower is taken out together with its 3 stars.
    LPD::Lock(LPD::GetWorld(), 0, 0, 1, -1);
    // Now towers 0 and 2: the sum walks towers 0 and 1 by index and misses tower 2.
    EXPECT_EQ(LPD::GetDistrictStarCount(0, 0), 3);
    // The total visits the towers that are there and does not go by index, so tower 2 is included:
    // 3 + 5 = 8.
    EXPECT_EQ(LPD::GetTotalStarCount(), 8);
    EXPECT_EQ(LPD::GetTowerStarCount(0, 0, 2), 5);
}

TEST(ProgressQueries, TowerNamesAndProgressPerDistrict) {
    progress_test::ProgressSetup s;
    // District 0: tower 0 started and tower 1 not; district 1: tower 1's first floor completed.
    s.progress = kTower0 + FloorText(0, 1000, 10) + FloorText(1) + "|Tower|1" + FloorText(0) +
                 "|District|1|Tower|0|Tower|1" + FloorText(0, 5, 5) + FloorText(1, 5, 5) + "|District|2";
    auto sim = progress_test::start(s);

    // The name is looked up among the towers, and the floor number is passed through without a
    // check against the progress: floor 2 of this tower is not unlocked.
    const LPD::LevelIndex at = LPD::GetLevelIndex("Ware house", 2);
    EXPECT_EQ(std::vector<int>({at.CityIndex, at.DistrictIndex, at.TowerIndex, at.FloorIndex}),
              std::vector<int>({0, 0, 1, 2}));
    // An unknown name turns all four into -1, the floor included, and the lookups by name then
    // answer false.
    const LPD::LevelIndex none = LPD::GetLevelIndex("Nowhere", 0);
    EXPECT_EQ(std::vector<int>({none.CityIndex, none.DistrictIndex, none.TowerIndex, none.FloorIndex}),
              std::vector<int>({-1, -1, -1, -1}));
    EXPECT_TRUE(LPD::IsUnlock("Lighthouse", 1));
    EXPECT_FALSE(LPD::IsUnlock("Lighthouse", 2));
    EXPECT_FALSE(LPD::IsUnlock("Nowhere", 0));
    ASSERT_NE(LPD::GetFloorCompletionData("Crane", 1), nullptr);
    EXPECT_EQ(LPD::GetFloorCompletionData("Crane", 1)->FastestTime, 5);
    EXPECT_EQ(LPD::GetFloorCompletionData("Crane", 2), nullptr);

    const LPD::City& city = LPD::GetWorld().children[0];
    // District 2 is unlocked but has no completed floor, so it does not count.
    EXPECT_EQ(LPD::GetFurthestDistrictWithProgress(city), 1);
    EXPECT_TRUE(LPD::IsThereProgressInThisDistrict(city.children[0]));
    EXPECT_FALSE(LPD::IsThereProgressInThisDistrict(city.children[2]));
    EXPECT_EQ(LPD::GetFurthestTowerWithProgress(city.children[0]), 0);
    EXPECT_EQ(LPD::GetFurthestTowerWithProgress(city.children[1]), 0);  // one tower counted, whichever
    EXPECT_EQ(LPD::GetFurthestTowerWithProgress(city.children[2]), -1);
    // This is the number of completed floors rather than the index of the last one: both floors
    // completed give 2, while one completed and one merely open give 1.
    EXPECT_EQ(LPD::GetHighestFloorInTower(city.children[1].children[1]), 2);
    EXPECT_EQ(LPD::GetHighestFloorInTower(city.children[0].children[0]), 1);
}

TEST(ProgressQueries, TheNextFloorToPlay) {
    progress_test::ProgressSetup s;
    s.progress = kTower0 + FloorText(0, 1000, 10) + FloorText(1, 1000, 10) + FloorText(2);
    auto sim = progress_test::start(s);
    // Nines cannot be the right answer, so they show whether the call has written its results.
    int tower = 9, floor = 9;
    LPD::GetNextUnlockedLevelForDistrict(0, tower, floor);
    EXPECT_EQ(tower, 0);
    EXPECT_EQ(floor, 2);
    LPD::GetNextUnlockedFloorForTower(0, 0, floor);
    EXPECT_EQ(floor, 2);

    // Every floor with a map entry completed: the last tower walked and its last floor, though
    // that floor has no entry.
    ASSERT_TRUE(LPD::SetFloorCompletionData(0, 0, 0, 2, Record(1000, 10, false, false, 0)));
    LPD::Unlock(0, 0, 1, 0);
    LPD::GetNextUnlockedLevelForDistrict(0, tower, floor);
    EXPECT_EQ(tower, 1);
    EXPECT_EQ(floor, 0);
    // With every floor completed, the query for one tower also falls back to its last floor.
    LPD::GetNextUnlockedFloorForTower(0, 0, floor);
    EXPECT_EQ(floor, 2);

    // A locked district gives -1 for both. The same holds below for one that is unlocked but has
    // no towers, where the values are set to 9 again beforehand.
    LPD::GetNextUnlockedLevelForDistrict(1, tower, floor);
    EXPECT_EQ(tower, -1);
    EXPECT_EQ(floor, -1);
    // An unlocked district without towers.
    LPD::Unlock(0, 1, -1, -1);
    tower = floor = 9;
    LPD::GetNextUnlockedLevelForDistrict(1, tower, floor);
    EXPECT_EQ(tower, -1);
    EXPECT_EQ(floor, -1);

    s.map = false;
    // The old game has to end before the new one starts; the assignment alone would start the new
    // one while the old one still ran.
    sim.reset();
    sim = progress_test::start(s);
    LPD::GetNextUnlockedLevelForDistrict(0, tower, floor);
    EXPECT_EQ(tower, -1);
    EXPECT_EQ(floor, -1);
    floor = 9;
    // Without a map the two queries differ: the one for a district reports -1, the one for a tower
    // reports floor 0.
    LPD::GetNextUnlockedFloorForTower(0, 0, floor);
    EXPECT_EQ(floor, 0);
}

TEST(ProgressQueries, TheFirstTwentyMinutesNeedExactlyTheirFiveFloors) {
    const std::string towers[] = {
        kTower0 + FloorText(0, 1) + FloorText(1, 1) + FloorText(2, 1) + FloorText(3, 1),
        "|Tower|1" + FloorText(0, 1),
    };
    progress_test::ProgressSetup s;
    // The check reads nothing but the tree, so it must work without map and profile.
    s.map = false;
    s.profile = false;
    auto sim = progress_test::start(s);
    LPD::Load(towers[0] + towers[1]);
    EXPECT_TRUE(LPD::IsFirstTwentyMinutesCompleted());
    // Takes away one completion at a time: 0 to 3 are the floors of tower 0, 4 is the first of
    // tower 1. Loading again in each round restores the one removed before.
    for (int missing = 0; missing < 5; ++missing) {
        SCOPED_TRACE(missing);
        LPD::Load(towers[0] + towers[1]);
        LPD::Floor* floor = missing < 4 ? LPD::GetFloor(0, 0, 0, missing) : LPD::GetFloor(0, 0, 1, 0);
        ASSERT_NE(floor, nullptr);
        // Written directly into the record, as a merge keeps the better time and could never undo
        // a completion.
        floor->FloorData.FastestTime = kNever;
        EXPECT_FALSE(LPD::IsFirstTwentyMinutesCompleted());
    }
    LPD::Load(towers[0]);
    EXPECT_FALSE(LPD::IsFirstTwentyMinutesCompleted());
}

TEST(ProgressChanges, ResetUnlockAllAndLock) {
    progress_test::ProgressSetup s;
    // Floor 1 has a perfect run although it was never completed; it is what later separates its 5
    // stars from the 4 of its neighbours.
    s.progress = kTower0 + FloorText(0, 10, 10) + FloorText(1, kNever, 0, false, true) + "|District|1|Tower|0";
    auto sim = progress_test::start(s);

    LPD::UnlockAllLevelsThreeStars();
    EXPECT_EQ(LPD::GetUnlockedFloorCount(0, 0, 0), 3);  // groups of 2 and 1
    EXPECT_TRUE(LPD::IsUnlock(0, 0, 1, 0));
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 0, 3));
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 4);  // the 5 it passes is not used
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 1)->NumStars, 5);  // a stored perfect run
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 2)->NumStars, 4);
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 1, 0)->NumStars, 0);  // no map entry
    EXPECT_EQ(LPD::GetFloorCompletionData(0, 0, 0, 2)->FastestTime, 1);

    // Leaves the single open floor of the example, so the unlocking below begins from a known
    // state.
    LPD::ResetAllLevels();
    EXPECT_EQ(LPD::GetProgressionDataToSave(), progress_test::kExampleText);
    LPD::UnlockAllLevels();
    EXPECT_EQ(LPD::GetUnlockedFloorCount(0, 0, 0), 3);
    // Plain unlocking adds floors with default records: open, but not completed.
    EXPECT_EQ(*LPD::GetFloorCompletionData(0, 0, 0, 2), Record());

    LPD::World& world = LPD::GetWorld();
    // Lock removes what the deepest given index names: first one floor, then a district with all
    // its towers, then the city. What lies above stays, so the city is still unlocked after the
    // district has gone.
    LPD::Lock(world, 0, 0, 0, 2);
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 0, 2));
    EXPECT_TRUE(LPD::IsUnlock(0, 0, 0, 1));
    LPD::Lock(world, 0, 0, -1, -1);
    EXPECT_FALSE(LPD::IsUnlock(0, 0, -1, -1));
    EXPECT_TRUE(LPD::IsUnlock(0, -1, -1, -1));
    LPD::Lock(world, 0, -1, -1, -1);
    EXPECT_EQ(LPD::GetProgressionDataToSave(), "|World|-1");

    // The tree is empty at this point, so the city and the district are created on the way.
    // Without a floor index the tower is left with no floors.
    LPD::Unlock(0, 2, 1, -1);
    EXPECT_TRUE(LPD::IsUnlock(0, 2, 1, -1));
    EXPECT_EQ(LPD::GetUnlockedFloorCount(0, 2, 1), 0);
    EXPECT_TRUE(LPD::IsFirstLockedTower(0, 1));
    EXPECT_FALSE(LPD::IsFirstLockedTower(0, 0));
}

TEST(ProgressChanges, TowersUnlockByStarsOnePerDistrict) {
    progress_test::ProgressSetup s;
    // Both towers ask for 10 stars and the text below provides 4 + 4 + 4 = 12, so either could be
    // opened. Only the first may be, or a single report would unlock two towers at once.
    s.rows["starUnlocks"] = R"({"district": 1, "tower": 2, "starsRequired": 10},
                               {"district": 1, "tower": 3, "starsRequired": 10})";
    // The map knows the towers its floor ratings name.
    s.rows["floorRatings"] = R"({"district": 1, "tower": 1, "floor": 1}, {"district": 1, "tower": 2, "floor": 1},
                                {"district": 1, "tower": 3, "floor": 1})";
    s.districts = "[" + std::string(R"({"$type": "levels.DistrictParameters", "fields": {"Index": 0,
        "TowerWithinDistrict": [{"$type": "levels.TowerParameters", "fields": {"TowerName": "A", "TowerIndex": 0}},
                                {"$type": "levels.TowerParameters", "fields": {"TowerName": "B", "TowerIndex": 1}},
                                {"$type": "levels.TowerParameters", "fields": {"TowerName": "C", "TowerIndex": 2}}]}})") +
                  "]";
    // Tower 1 is known without floors, so tower 2's previous counts as completed too.
    s.progress = kTower0 + FloorText(0, 10, 0, false, false, 4) + FloorText(1, 10, 0, false, false, 4) +
                 FloorText(2, 10, 0, false, false, 4) + "|Tower|1";
    auto sim = progress_test::start(s);
    qs::LevelManager* manager = qs::LevelManager::Instance();
    ASSERT_NE(manager, nullptr);

    qs::FrontendReportCard card;
    manager->UnlockTowerByStars(card, 0, 0, 0);
    EXPECT_TRUE(LPD::IsUnlock(0, 0, 1, 0));
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 2, 0));
    // The card is filled with indices from 0: the row's tower 2 is reported as 1.
    EXPECT_TRUE(card.isNewTowerUnlocked);
    EXPECT_EQ(card.whichDistrictUnlocked, 0);
    EXPECT_EQ(card.whichTowerUnlocked, 1);

    // One star more than the 12 available. Nothing is unlocked and the card keeps its default
    // values.
    s.rows["starUnlocks"] = R"({"district": 1, "tower": 2, "starsRequired": 13})";
    sim.reset();
    sim = progress_test::start(s);
    qs::FrontendReportCard untouched;
    qs::LevelManager::Instance()->UnlockTowerByStars(untouched, 0, 0, 0);
    EXPECT_FALSE(LPD::IsUnlock(0, 0, 1, 0));
    EXPECT_FALSE(untouched.isNewTowerUnlocked);
}

TEST(ProgressChanges, ThePreviousTowerSkipsHiddenOnes) {
    auto sim = progress_test::start();
    const qs::LevelManager* manager = qs::LevelManager::Instance();
    int d = -1, t = -1;
    // The first tower of a district has its predecessor in the district before, where the search
    // goes backwards from the last tower.
    ASSERT_TRUE(manager->FindPreviousTower(2, 0, d, t));
    EXPECT_EQ(d, 1);
    EXPECT_EQ(t, 1);  // "Vault", the last of district 1, is hidden
    ASSERT_TRUE(manager->FindPreviousTower(0, 1, d, t));
    EXPECT_EQ(d, 0);
    EXPECT_EQ(t, 0);
    // The very first tower has none, which is reported by the return value.
    EXPECT_FALSE(manager->FindPreviousTower(0, 0, d, t));

    progress_test::ProgressSetup s;
    // The only earlier tower is hidden. Skipping it leaves no district to go back to, so the
    // search has to end with false.
    s.districts = R"([{"$type": "levels.DistrictParameters", "fields": {"Index": 0, "TowerWithinDistrict": [
                        {"$type": "levels.TowerParameters", "fields": {"TowerName": "A", "IsHidden": true}}]}},
                      {"$type": "levels.DistrictParameters", "fields": {"Index": 1, "TowerWithinDistrict": [
                        {"$type": "levels.TowerParameters", "fields": {"TowerName": "B"}}]}}])";
    sim.reset();
    sim = progress_test::start(s);
    EXPECT_FALSE(qs::LevelManager::Instance()->FindPreviousTower(1, 0, d, t));
}

TEST(StarRule, CountsScoreTimeAndPerfectStars) {
    auto sim = progress_test::start();
    struct Case {
        const char* name;
        int score;
        int64_t ms;
        bool perfect;
        int floor;
        int stars;
    };
    // Times are cut to whole seconds before the comparison: 90999 ms counts as 90 and is within
    // the cut-off, 91000 ms is 91 and is not. 650 points give 2 stars and 1000 give 3, with one
    // more each for time and a perfect run, at most 5. A score of 0 or an uncompleted floor gives
    // none at all, whatever else was achieved.
    const Case cases[] = {
        {"89 whole seconds", 650, 89999, false, 0, 3},
        {"past the great time", 650, 91000, false, 0, 2},
        {"90 whole seconds still in", 650, 90999, false, 0, 3},
        {"a perfect run", 650, 91000, true, 0, 3},
        {"every star", 1000, 1000, true, 0, 5},
        {"below the low cut-off", 299, 1000, false, 0, 1},
        {"score 0", 0, 1000, true, 0, 0},
        {"never completed", 1000, kNever, true, 0, 0},
        {"no map floor", 1000, 1000, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qs::FrontendUtils::CalculateStarCount(0, 0, c.floor, c.score, c.ms, c.perfect), c.stars);
    }
    // The share of the score alone: the same 650 points without the star for time.
    EXPECT_EQ(qs::FrontendUtils::CalculateScoreStarCount(0, 0, 0, 650), 2);
    EXPECT_EQ(qs::FrontendUtils::CalculateScoreStarCount(0, 0, 0, 0), 0);
    EXPECT_EQ(qs::FrontendUtils::CalculateScoreStarCount(0, 0, 3, 5000), 0);
    // The map is asked with numbers from 1, so (1, 1, 1) is the floor called (0, 0, 0) above, and
    // both forms must give 3. The returned pointer is held in a variable to keep the floor alive
    // while the raw pointer is in use.
    auto floor = qs::CustomisationMapData::GetPersistentInstance()->GetFloorData(1, 1, 1);
    EXPECT_EQ(qs::FrontendUtils::CalculateStarCount(floor.get(), 650, 89999, false), 3);
    EXPECT_EQ(qs::FrontendUtils::CalculateStarCount(nullptr, 650, 89999, false), 0);
}

}  // namespace

/*
 * Checks the figures a campaign floor is presented with: its time limit, how much of a district is
 * unlocked, its star count and its difficulty rating. Each test starts an engine from a progress
 * setup that can leave out the map data or the profile, then questions the districts through the
 * level manager or a difficulty calculator placed in the world. Tables of cases share one engine,
 * so a row has to put back or overwrite what the row before it changed. Time limits read the
 * tuning container, while difficulty compares recommended gear from the map data with the
 * persistent profile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/level_difficulty_calculator.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using LPD = qs::LevelProgressionData;

// Turns a missing district into an exception, so a wrong index ends the test there instead of
// dereferencing null. The reference points at data reached through the running level manager, so
// look the district up again after restarting the engine.
const qs::DistrictParameters& CampaignDistrict(int index) {
    const qs::DistrictParameters* d = qs::LevelManager::Instance()->FindDistrictParameters(index);
    if (!d) throw std::runtime_error("no such district");
    return *d;
}

// Runs one district through a table of tunings. An index outside the authored data, or a tower
// without a time array, yields 9999, and a usable floor falls back to its authored seconds when
// the tuning is absent, belongs to another floor or is unusable.
TEST(CampaignTime, TheAllowanceFollowsTheAuthoredSecondsAndRemoteTuning) {
    using Values = qs::AbTestContainer::ResourceValues;
    // Tower and floor count from 0 here, while the tuning keys count from 1: D01_T01_F01 tunes
    // tower 0, floor 0.
    struct Case {
        const char* name;
        Values tuning;
        int tower, floor;
        bool withTuning;
        int seconds;
    };
    // The result is not always the plain product: 180 × 1.1 is 198 but 200 is expected, while 60 ×
    // 1.1 stays 66. Zero, negative and NaN modifiers leave 180 standing, and 1e30 is held at the
    // largest 32-bit int instead of overflowing.
    const Values modifier11 = {{"FloorTimeLimitModifier", {{"Modifier", "1.1"}}}};
    const Case cases[] = {
        {"tower out of range", modifier11, 2, 0, true, 9999},
        {"negative tower", {}, -1, 0, true, 9999},
        {"floor out of range", {}, 0, 2, true, 9999},
        {"no time array", {}, 1, 0, true, 9999},
        {"authored, untuned", {}, 0, 0, true, 180},
        {"tuning not asked for", modifier11, 0, 0, false, 180},
        {"a tuned limit wins over the modifier",
         {{"D01_T01_F01", {{"timeToComplete", "150"}}}, {"FloorTimeLimitModifier", {{"Modifier", "1.1"}}}},
         0,
         0,
         true,
         150},
        {"a tuned limit of another floor", {{"D01_T01_F02", {{"timeToComplete", "150"}}}}, 0, 0, true, 180},
        {"modifier 1.1 on 180", modifier11, 0, 0, true, 200},
        {"modifier 1.1 on 60", modifier11, 0, 1, true, 66},
        {"modifier 0", {{"FloorTimeLimitModifier", {{"Modifier", "0"}}}}, 0, 0, true, 180},
        {"modifier -2", {{"FloorTimeLimitModifier", {{"Modifier", "-2"}}}}, 0, 0, true, 180},
        {"modifier NaN", {{"FloorTimeLimitModifier", {{"Modifier", "nan"}}}}, 0, 0, true, 180},
        {"modifier 1e30", {{"FloorTimeLimitModifier", {{"Modifier", "1e30"}}}}, 0, 0, true, 2147483647},
    };
    progress_test::ProgressSetup s;
    s.profile = false;
    auto sim = progress_test::start(s);
    const qs::DistrictParameters& district = CampaignDistrict(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hands over the row's tuning in place of the previous one. The rows depend on nothing
        // being carried over: the row tuning only floor F02 follows one with a 150 limit and a
        // modifier, and still expects 180.
        qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(c.tuning, {}, "");
        EXPECT_EQ(district.GetTimeToCompleteFloor(c.tower, c.floor, c.withTuning), c.seconds);
    }
    int seconds = 180;
    // With the tuning emptied, an update must report false and leave the caller's value as it was,
    // and a query must give no value rather than 0, which could be taken for a limit.
    qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences({}, {}, "");
    EXPECT_FALSE(district.UpdateABTestItem(seconds));
    EXPECT_EQ(seconds, 180);
    EXPECT_EQ(district.QueryAbTestTimeToComplete(1, 1, 1), std::nullopt);
}

// Asks for tuning when there is no container to ask. The lookup has to cope with that and return
// the authored 60 seconds of tower 0, floor 1.
TEST(CampaignTime, WithoutATuningContainerTheAuthoredSecondsStand) {
    // No catalogue: nothing makes the tuning container.
    progress_test::ProgressSetup s;
    s.map = false;
    s.profile = false;
    auto sim = progress_test::start(s);
    // Guards the premise: an existing but empty container would also give 60, and the test would
    // then prove nothing about the missing one.
    ASSERT_EQ(qs::SwrveAnalyticsProvider::AbTestContainerIfMade(), nullptr);
    EXPECT_EQ(CampaignDistrict(0).GetTimeToCompleteFloor(0, 1, true), 60);
    EXPECT_EQ(CampaignDistrict(0).QueryAbTestTimeToComplete(1, 1, 2), std::nullopt);
}

// Covers the district totals and their empty cases. The progress string names three floors but
// gives a time for just one, and one floor is what the percentages count.
TEST(CampaignStructure, LastTowersAndPercentages) {
    progress_test::ProgressSetup s;
    s.progress = "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|1000|Floor|1|Tower|1|Floor|0";
    auto sim = progress_test::start(s);

    // The last tower means the last visible one, so index 1 qualifies although a hidden tower
    // follows it at index 2.
    const qs::DistrictParameters& second = CampaignDistrict(1);  // visible, visible, hidden
    EXPECT_TRUE(second.IsLastTower(1));
    EXPECT_FALSE(second.IsLastTower(2));
    EXPECT_FALSE(second.IsLastTower(0));

    const qs::DistrictParameters& first = CampaignDistrict(0);  // 3 floors and 1
    // One counted floor out of 3 + 1 gives 25 for the district, and one out of 3 gives 33.3 for
    // tower 0. Tower 7 does not exist and gives 0.
    EXPECT_FLOAT_EQ(first.GetTotalFloorUnlockedPercentageWithinDistrict(), 25);
    EXPECT_FLOAT_EQ(first.GetTotalFloorUnlockedPercentageWithinTower(0), 100.0f / 3);
    EXPECT_FLOAT_EQ(first.GetTotalFloorUnlockedPercentageWithinTower(1), 0);
    EXPECT_FLOAT_EQ(first.GetTotalFloorUnlockedPercentageWithinTower(7), 0);
    // A district without floors must give 0, not the NaN of dividing zero by zero.
    EXPECT_FLOAT_EQ(CampaignDistrict(2).GetTotalFloorUnlockedPercentageWithinDistrict(), 0);  // no floors
    EXPECT_FLOAT_EQ(CampaignDistrict(2).GetTotalFloorUnlockedPercentageWithinTower(0), 0);

    // Stars are summed across towers: 2 from tower 0 and 3 from tower 1 make 5. The other district
    // must stay at 0.
    LPD::GetFloor(0, 0, 0, 0)->FloorData.NumStars = 2;
    LPD::GetFloor(0, 0, 1, 0)->FloorData.NumStars = 3;
    EXPECT_EQ(first.GetTotalStarCountForDistrict(), 5);
    EXPECT_EQ(second.GetTotalStarCountForDistrict(), 0);

    // With both towers hidden no index is the last tower, and neither is -1, which a search that
    // found nothing could otherwise match.
    s.districts = R"([{"$type": "levels.DistrictParameters", "fields": {"TowerWithinDistrict": [
                        {"$type": "levels.TowerParameters", "fields": {"TowerName": "A", "IsHidden": true}},
                        {"$type": "levels.TowerParameters", "fields": {"TowerName": "B", "IsHidden": true}}]}}])";
    // Ends the old engine before the next one starts. Assignment alone would build the new engine
    // while the old one was still alive.
    sim.reset();
    sim = progress_test::start(s);
    EXPECT_FALSE(CampaignDistrict(0).IsLastTower(0));
    EXPECT_FALSE(CampaignDistrict(0).IsLastTower(1));
    EXPECT_FALSE(CampaignDistrict(0).IsLastTower(-1));
}

// One row of the difficulty table. The setup adjusts gear that has just been reset and matched to
// the profile's attack. The pistol stays equipped once a row asks for it, so rows without it have
// to come before rows with it.
struct DifficultyCase {
    const char* name;
    std::function<void(qs::CustomisationMapData::RecommendedGear&, qs::CustomisationPlayer&)> setup;
    bool equipPistol;
    int points;
    qs::LevelDifficulty rating;
};

// Checks the points total along with the rating. The baseline of 10 is 5 for attack, 2 for the
// weapon and 3 for attachments; falling short on attack leaves 5, exceeding it gives 15. In these
// rows 10 and above rate Easy, 8 and 9 Medium, and 5 Hard.
TEST(LevelDifficulty, PointsForTheRecommendedGear) {
    using Gear = qs::CustomisationMapData::RecommendedGear;
    using P = qs::CustomisationPlayer;
    const DifficultyCase cases[] = {
        {"the defaults", [](Gear&, P&) {}, false, 10, qs::LevelDifficulty::Easy},
        {"attack below", [](Gear& g, P&) { g.attackPower += 1; }, false, 5, qs::LevelDifficulty::Hard},
        {"attack above", [](Gear& g, P&) { g.attackPower -= 0.5f; }, false, 15, qs::LevelDifficulty::Easy},
        {"a weapon recommended, none equipped", [](Gear& g, P&) { g.weaponID = "PISTOL"; }, false, 8,
         qs::LevelDifficulty::Medium},
        {"defence short and no vest charge",
         [](Gear& g, P& p) {
             // Taken relative to the profile's own multiplier, so the defence falls short whatever
             // that value is.
             g.defensePower = p.GetDojoSkillsDefenseMultiplier() + 1;
             g.vestID = "VEST";
         },
         false, 8, qs::LevelDifficulty::Medium},
        {"a defence of 0 is no recommendation", [](Gear& g, P&) { g.defensePower = 0; }, false, 10,
         qs::LevelDifficulty::Easy},
        {"the weapon at its level with both attachments",
         [](Gear& g, P&) {
             g.weaponID = "PISTOL";
             g.weaponLevel = 1;  // the equipped level 0 counts as 1
             g.attachmentIDs = {"SIGHT", "GRIP"};
         },
         true, 10, qs::LevelDifficulty::Easy},
        {"one of two attachments",
         [](Gear& g, P&) {
             // The pistol carries SIGHT and GRIP, so STOCK is the missing one and costs a single
             // point against the row above.
             g.weaponID = "PISTOL";
             g.weaponLevel = 1;
             g.attachmentIDs = {"SIGHT", "STOCK"};
         },
         true, 9, qs::LevelDifficulty::Medium},
        {"another weapon: attachments count nothing",
         [](Gear& g, P&) {
             g.weaponID = "SMG";
             g.weaponLevel = 1;
             g.attachmentIDs = {"SIGHT"};
         },
         true, 5, qs::LevelDifficulty::Hard},
        {"another weapon of less fire power",
         [](Gear& g, P&) {
             // Same mismatch of weapons as the row before, but the recommended fire power is now
             // the lower one, which lifts the total from 5 to 12.
             g.weaponID = "SMG";
             g.weaponFirepower = -1;
             g.attachmentIDs = {"SIGHT"};
         },
         true, 5 + 4 + 1 + 2, qs::LevelDifficulty::Easy},
    };
    auto sim = progress_test::start();
    qs::CustomisationPlayer& profile = *qs::CustomisationPlayer::GetPersistentInstance();
    auto* calculator = sim->world().create_object("Difficulty")->add<qs::LevelDifficultyCalculator>();
    // Gear is looked up with numbers from 1 and difficulty with indices from 0, so (1, 1, 2) here
    // is the floor rated as (0, 0, 1) below. The rows assign into this shared object, which is how
    // the calculator comes to see their values.
    std::shared_ptr<Gear> gear = qs::CustomisationMapData::GetPersistentInstance()->GetRecommendedGear(1, 1, 2);
    ASSERT_NE(gear, nullptr);
    bool equipped = false;
    for (const DifficultyCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.equipPistol && !equipped) {
            ASSERT_TRUE(profile.AcceptWeaponLevel("PISTOL", 0, "", true));
            ASSERT_TRUE(profile.AcceptWeaponAttachment("PISTOL", 0, "SIGHT"));
            ASSERT_TRUE(profile.AcceptWeaponAttachment("PISTOL", 0, "GRIP"));
            ASSERT_TRUE(profile.HasEquippedWeapon());
            equipped = true;
        }
        *gear = Gear();
        // Matching the profile's attack makes it neutral, worth 5 points. This has to come before
        // the setup, which nudges it up or down.
        gear->attackPower = profile.GetDojoSkillsAttackMultiplier();
        c.setup(*gear, profile);
        // Without this, a total logged by an earlier row could satisfy the check.
        sim->clear_log();
        EXPECT_EQ(calculator->GetLevelDifficulty(0, 0, 1), c.rating);
        EXPECT_TRUE(sim->logged("Points total: " + std::to_string(c.points))) << calculator->debugString;
    }
    *gear = Gear();
    // With nothing recommended the breakdown is the same 5 + 2 + 3 as at first, even though the
    // pistol is now equipped.
    gear->attackPower = profile.GetDojoSkillsAttackMultiplier();
    ASSERT_TRUE(equipped);
    sim->clear_log();
    calculator->GetLevelDifficulty(0, 0, 1);
    EXPECT_TRUE(sim->logged("Points total: 10 Attack Points: 5 Weapon Points: 2 Free attachment Points: 3"));
}

// Both passes lack a profile, and the first lacks map data too. The rating then comes from the
// indices alone, here rising with the floor: 0 Easy, 1 Medium, 2 Hard.
TEST(LevelDifficulty, WithoutMapDataOrProfileTheIndicesDecide) {
    for (bool map : {false, true}) {
        SCOPED_TRACE(map ? "no profile" : "no map data");
        progress_test::ProgressSetup s;
        s.map = map;
        s.profile = false;
        auto sim = progress_test::start(s);
        auto* calculator = sim->world().create_object("Difficulty")->add<qs::LevelDifficultyCalculator>();
        EXPECT_EQ(calculator->GetLevelDifficulty(1, 2, 2), qs::LevelDifficulty::Hard);
        EXPECT_EQ(calculator->GetLevelDifficulty(0, 0, 1), qs::LevelDifficulty::Medium);
        EXPECT_EQ(calculator->GetLevelDifficulty(0, 0, 0), qs::LevelDifficulty::Easy);

        qs::LevelManager* manager = qs::LevelManager::Instance();
        const std::pair<int, float> fills[] = {{0, 0.33f}, {1, 0.66f}, {2, 1.0f}};
        const char* names[] = {"Easy", "Medium", "Hard"};
        // The floor index doubles as the expected enum value and as the index into the names, so
        // this relies on the enumerators running Easy, Medium, Hard from 0.
        for (auto [floor, fill] : fills) {
            manager->SetLastVisitedLevelData("Lighthouse", floor, false);
            EXPECT_EQ(calculator->CurrentLevelDifficulty(), qs::LevelDifficulty(floor));
            EXPECT_FLOAT_EQ(calculator->CurrentDifficultyFill(), fill);
            EXPECT_EQ(calculator->CurrentDifficultyString(), names[floor]);
        }
    }
}

}  // namespace

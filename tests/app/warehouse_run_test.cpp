// The Warehouse's floors through the executable, played on the folder the Lighthouse's runs leave:
// the objectives floor through both objective panels and both star panels, the barricade floor
// through its damage numbers and the brute's intro card, and the throwers' floor through its bag
// and knife to its end. Every strict run gets through cleanly; the saved campaign progress then
// holds the three completed, the objectives floor with the run's score and not its objective
// rewards, and with the Warehouse's first floor won the opening is complete, which the saved
// profile records too.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(WarehouseRun, TheFloorsArePlayedAfterTheLighthouseAndCompleteTheOpening) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-warehouse");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    for (const char* before : {"first_floor.qs", "lighthouse.qs"}) {
        SCOPED_TRACE(before);
        const qs_app_test::RunResult earlier = qs_app_test::run_script(dir / "data", before);
        ASSERT_EQ(earlier.code, 0) << earlier.output;
    }
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "warehouse.qs");
    // Everything the next start reads back, the profile's own text included.
    std::map<std::string, std::string> stored;
    {
        eng::SqlitePrefs prefs(dir / "data");
        for (const char* key :
             {"LevelProgressionData", "TutorialState", "LevelDataUpgraded", "CustomisationState", "ChallengeState",
              "AchievementState", "EnemyIntroState", "PlayerSaveData", "LastLevelPlayed", "IntroMoviePlayed"})
            stored[key] = prefs.get_string(key);
    }
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    size_t at = 0;
    for (const char* line : {"scene \"Warehouse_Floor1\" loaded",
                             "[QS-DIAG] LevelComplete called from:", "scene \"Warehouse_Floor2\" loaded",
                             "[QS-DIAG] LevelComplete called from:", "scene \"Warehouse_Floor3\" loaded",
                             "[QS-DIAG] PickupDetector took a bonus", "[QS-DIAG] PickupDetector took a weapon",
                             "[QS-DIAG-LVL] Level.LastFlowComplete called",
                             "[QS-DIAG] LevelComplete called from:", "scene \"MainMenu\" loaded"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found + 1;
    }

    const std::string& progress = stored["LevelProgressionData"];
    bool readToEnd = false;
    const qs::LevelProgressionData::World world = qs::LevelProgressionData::StaticLoad(progress, &readToEnd);
    EXPECT_TRUE(readToEnd) << progress;
    const auto* city = world.GetChild(0);
    const auto* district = city ? city->GetChild(0) : nullptr;
    const auto* warehouse = district ? district->GetChild(1) : nullptr;
    ASSERT_NE(warehouse, nullptr) << progress;
    const int scores[] = {4232, 0, 0};  // the objectives floor's fight under this seed; the others are unchecked
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const auto* floor = warehouse->GetChild(f);
        ASSERT_NE(floor, nullptr) << progress;
        EXPECT_LT(floor->FloorData.FastestTime, qs::LevelProgressionData::FloorCompletionData().FastestTime)
            << "not completed: " << progress;
        if (scores[f]) {
            EXPECT_EQ(floor->FloorData.HighScore, scores[f]) << progress;
        } else {
            EXPECT_GT(floor->FloorData.HighScore, 0) << progress;
        }
    }

    // The saved tree and profile, read back as the next start would.
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    for (const auto& [key, value] : stored)
        if (!value.empty()) sim.prefs().set_string(key, value);
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    for (int tower = 0; tower < 2; ++tower)
        for (int floor = 0; floor < (tower == 0 ? 4 : 3); ++floor) {
            SCOPED_TRACE(testing::Message() << "tower " << tower << " floor " << floor);
            EXPECT_TRUE(qs::LevelProgressionData::IsFloorCompleted(0, 0, tower, floor)) << progress;
        }
    EXPECT_TRUE(qs::LevelProgressionData::IsFirstTwentyMinutesCompleted()) << progress;
    const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->HasCompletedFirstTwentyMinutes()) << stored["CustomisationState"];
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

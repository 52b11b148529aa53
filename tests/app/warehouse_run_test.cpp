// The Warehouse's floors through the executable in one strict scripted run on a fresh folder: the
// objectives floor through both objective panels and both star panels, the barricade floor through
// the brute's intro card, and the throwers' floor as far as its bag; the saved campaign progress
// then holds the first two completed, the objectives floor with the run's score and not its
// objective rewards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(WarehouseRun, TheFloorsArePlayedThroughTheirPanelsAndSavedCompleted) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-warehouse");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "warehouse.qs");
    std::string progress;
    {
        eng::SqlitePrefs prefs(dir / "data");
        progress = prefs.get_string("LevelProgressionData");
    }
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    size_t at = 0;
    for (const char* line : {"scene \"Warehouse_Floor1\" loaded",
                             "[QS-DIAG] LevelComplete called from:", "scene \"Warehouse_Floor2\" loaded",
                             "[QS-DIAG] LevelComplete called from:", "scene \"Warehouse_Floor3\" loaded",
                             "[QS-DIAG] PickupDetector took a bonus"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found + 1;
    }

    bool readToEnd = false;
    const qs::LevelProgressionData::World world = qs::LevelProgressionData::StaticLoad(progress, &readToEnd);
    EXPECT_TRUE(readToEnd) << progress;
    const auto* city = world.GetChild(0);
    const auto* district = city ? city->GetChild(0) : nullptr;
    const auto* warehouse = district ? district->GetChild(1) : nullptr;
    ASSERT_NE(warehouse, nullptr) << progress;
    const int scores[] = {4232, 0};  // the objectives floor's fight under this seed; the other is unchecked
    for (int f = 0; f < 2; ++f) {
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
}

}  // namespace

// The options screen through the executable: its music checkbox and its version label, and a
// second run on the same folder that finds the music switched off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "profile/player_save_data.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

int StoredMusicSwitch(const fs::path& data) {
    eng::SqlitePrefs prefs(data);
    return prefs.get_int(qs::SaveData::MusicKey, -1);
}

TEST(OptionsRun, TheMusicCheckboxAndTheVersionLabelWorkAndTheSwitchIsKept) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-options");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "options.qs");
    const int afterFirst = StoredMusicSwitch(dir / "data");
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "options_again.qs");
    const int afterAgain = StoredMusicSwitch(dir / "data");
    fs::remove_all(dir);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    EXPECT_EQ(afterFirst, 0);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
    // Had the checkbox come up on, the click would have switched the music off once more.
    EXPECT_EQ(afterAgain, 1);
}

}  // namespace

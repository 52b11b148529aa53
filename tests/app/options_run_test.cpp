// The options screen through the executable: its music checkbox and its version label, and a
// second run on the same folder that finds the music switched off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(OptionsRun, TheVersionLabelShowsTheBuildNumberTheBuildWrote) {
    const fs::path written = fs::path(QS_QUELLSTAR_BIN).parent_path() / "generated/resources/BuildInfo.txt";
    // A build without git writes none, and the label then shows the application's version alone.
    std::string expected = "v1.0";
    if (std::ifstream in(written); in) {
        std::string changelist;
        long long ticks = -1;
        ASSERT_TRUE(in >> changelist >> ticks) << written;
        EXPECT_GT(ticks, 0);
        expected += "." + changelist;
    }

    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-build-info");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "version.qs") << "wait 3\n"
                                         "click Button_Play\n"
                                         "wait 1\n"
                                         "click UI Root/Options/Button_Options\n"
                                         "wait 0.3\n"
                                         "expect-text UI Root/Options/Panel_Options/Label_Version = "
                                      << expected << "\nquit\n";
    const qs_app_test::RunResult run = qs_app_test::run_shell(
        std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir / "data").string() +
        "' --fixed-step 0.015625 --seed 1 --strict --script '" + (dir / "version.qs").string() + "'");
    fs::remove_all(dir);
    EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace

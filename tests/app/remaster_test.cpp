// The remaster's start through the executable: the movie fix once per install, the fix object and
// backdrop, the title screen's diagnostics, the story panel's intro movie and the first floor's
// lightmap; and a folder an older build left plays the title movie again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& output, const std::string& line) { return output.find(line) != std::string::npos; }

TEST(RemasterRun, TheFirstStartClearsTheMovieFlagOffersTheStoryMovieAndLightsTheFloor) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-remaster");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "remaster_boot.qs");
    const qs_app_test::RunResult second = qs_app_test::run_script(dir / "data", "remaster_boot.qs");
    fs::remove_all(dir);

    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_TRUE(Has(first.output, "[QS-MV] intro movie flag cleared once")) << first.output;
    const size_t title = first.output.find("scene \"TitleScreen\" loaded");
    ASSERT_NE(title, std::string::npos);
    const size_t pass2 = first.output.find("[QS-DIAG-GFX] pass=2 scene=TitleScreen", title);
    EXPECT_NE(pass2, std::string::npos);
    EXPECT_NE(first.output.find("[QS-DIAG-SPRITE] Panel_1_StoryMode/Button_Story [Sprite]", pass2), std::string::npos)
        << "the second pass lists the story panel's sprites too";
    EXPECT_TRUE(Has(first.output, "[QS-MV] story tapped, PlayFullScreenMovie(Movies/intro.mp4) result=True"))
        << first.output;
    EXPECT_TRUE(Has(first.output, "[QS-LM] lightmaps=1 renderersApplied=1/1 scene=Lighthouse_Floor1")) << first.output;

    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_FALSE(Has(second.output, "cleared once")) << second.output;
    EXPECT_FALSE(Has(second.output, "story tapped")) << "offered once per install";
}

TEST(RemasterRun, AFolderAnOlderBuildLeftPlaysTheTitleMovieAgain) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-remaster-old");
    {
        qs_app_test::DataSeed seed;
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    {
        eng::SqlitePrefs store(dir / "data");
        store.set_string("IntroMoviePlayed", "1|1");
        ASSERT_TRUE(store.save());
    }
    const qs_app_test::RunResult r =
        qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir / "data").string() +
                               "' --fixed-step 0.015625 --seed 1 --strict --frames 400");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "[QS-MV] intro movie flag cleared once")) << r.output;
    EXPECT_TRUE(Has(r.output, "[QS-MV] PlayMovie Movies/intro.mp4 result=True")) << r.output;
}

}  // namespace

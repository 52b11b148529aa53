// The remaster's start through the executable: the movie fix once per install, the fix object and
// backdrop, the title screen's diagnostics and button boxes, the story panel's intro movie, the
// first floor's lightmap, flat music, wide HUD bars, enemy shadows and probes, and the reward
// screen's fists; a folder an older build left plays the title movie again, and its saved health
// below the starting health is repaired before the floor.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& output, const std::string& line) { return output.find(line) != std::string::npos; }

int Count(const std::string& output, const std::string& line, size_t from = 0) {
    int n = 0;
    for (size_t at = output.find(line, from); at != std::string::npos; at = output.find(line, at + line.size())) ++n;
    return n;
}

// The whole output line holding `text` at or after `from`, or "" when there is none.
std::string LineWith(const std::string& output, const std::string& text, size_t from = 0) {
    const size_t at = output.find(text, from);
    if (at == std::string::npos) return {};
    const size_t begin = output.rfind('\n', at);
    const size_t end = output.find('\n', at);
    return output.substr(
        begin == std::string::npos ? 0 : begin + 1,
        end == std::string::npos ? std::string::npos : end - (begin == std::string::npos ? 0 : begin + 1));
}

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

    // The title's two mode buttons get one box each, however many passes run.
    EXPECT_EQ(Count(first.output, "[QS-UI] red box added at"), 2) << first.output;
    // The music panel's two sources are made flat once each: the panel is the audio manager's,
    // kept from the title screen on, so the floor finds them flat already.
    const size_t floor = first.output.find("scene \"Lighthouse_Floor1\" loaded");
    ASSERT_NE(floor, std::string::npos);
    EXPECT_EQ(Count(first.output, "[QS-AUDIO] music source was 3D (blend 1), made 2D"), 2) << first.output;
    EXPECT_EQ(Count(first.output, "[QS-AUDIO] music source was 3D"), 2) << "never again";
    // The floor: the HUD widened once, with copies; the audio, asset and health reports.
    EXPECT_EQ(Count(first.output, "[QS-UI] hud bars extended:"), 1) << first.output;
    EXPECT_FALSE(Has(first.output, "[QS-UI] hud bars extended: 0 pieces")) << first.output;
    EXPECT_TRUE(Has(first.output, "[QS-AUDIO] t3 scene=Lighthouse_Floor1")) << first.output;
    const std::string bundles = LineWith(first.output, "[QS-AB] scene=Lighthouse_Floor1");
    EXPECT_TRUE(Has(bundles, "weaponMgr=ready characterMgr=ready")) << first.output;
    EXPECT_TRUE(Has(first.output, "[QS-HP] player spawned scene=Lighthouse_Floor1")) << first.output;
    // The reward screen: the labels shown once the fists had parted, and never hidden.
    const size_t menu = first.output.find("scene \"MainMenu\" loaded", floor);
    ASSERT_NE(menu, std::string::npos);
    EXPECT_EQ(Count(first.output, "[QS-MS] fists open, REPLAY/NEXT shown", menu), 1) << first.output;
    EXPECT_FALSE(Has(first.output, "[QS-MS] fists closed")) << first.output;
    EXPECT_TRUE(Has(first.output.substr(menu), "[QS-FO] raised fists=")) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;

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

// An older build saved a maximum health below the starting health: the title screen repairs and
// saves it, and the first floor's player starts at the repaired health times the multiplier.
TEST(RemasterRun, AnOlderSavedHealthIsRepairedAndTheFloorStartsOnIt) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-remaster-health");
    {
        qs_app_test::DataSeed seed;
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    {
        eng::SqlitePrefs store(dir / "data");
        store.set_string("PlayerSaveData", "Ver|1|MaxHealth|80|CurrentHealth|80");
        ASSERT_TRUE(store.save());
    }
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "remaster_health.qs");
    const std::string saved = qs_app_test::StoredText(dir / "data", "PlayerSaveData");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Count(r.output, "[QS-HP] repairing saved health 80/80 -> 100"), 1) << r.output;
    EXPECT_LT(r.output.find("[QS-HP] repairing saved health"), r.output.find("scene \"LoadingMap\" loaded"));
    EXPECT_TRUE(Has(saved, "MaxHealth|100|")) << saved;
    EXPECT_TRUE(Has(saved, "CurrentHealth|100")) << saved;

    const std::string spawned = LineWith(r.output, "[QS-HP] player spawned scene=Lighthouse_Floor1");
    ASSERT_FALSE(spawned.empty()) << r.output;
    const size_t mult = spawned.find("healthMult=");
    ASSERT_NE(mult, std::string::npos) << spawned;
    const double multiplier = std::stod(spawned.substr(mult + 11));
    const std::string expected = fmt::format("health={0:.1f}/{0:.1f}", 100 * multiplier);
    EXPECT_TRUE(Has(spawned, expected)) << spawned << " wants " << expected;
    EXPECT_TRUE(Has(spawned, "saved=100.0/100.0")) << spawned;
}

}  // namespace

// The shipped boot chain end to end in the game executable: two runs on one data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

// 600 frames at 0.0166 s make about 10 s of game time, which has to be enough for the boot to
// reach the title screen. A bad exit code is reported without stopping the test.
std::string run(const fs::path& data) {
    const qs_app_test::RunResult r = qs_app_test::run_shell(
        std::string(QS_QUELLSTAR_BIN) + " --data '" + data.string() + "' --fixed-step 0.0166 --frames 600 --strict");
    EXPECT_EQ(r.code, 0) << r.output;
    return r.output;
}

TEST(BootChain, LoadsTheScenesInOrderPlaysTheMovieOnceAndKeepsTheProfile) {
    const fs::path data = fs::temp_directory_path() / ("quellstar-boot-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    const std::string first = run(data);
    const size_t boot = first.find("scene \"Boot\" loaded");
    const size_t terms = first.find("scene \"TermsAndConditions\" loaded");
    const size_t title = first.find("scene \"TitleScreen\" loaded");
    // These come before the order checks because npos is the largest size_t: with the title scene
    // missing, terms < title would still hold.
    ASSERT_NE(boot, std::string::npos) << first;
    ASSERT_NE(terms, std::string::npos) << first;
    ASSERT_NE(title, std::string::npos) << first;
    EXPECT_LT(boot, terms);
    EXPECT_LT(terms, title);
    EXPECT_NE(first.find("[QS-MV] PlayMovie called file=intro.mp4 played=False"), std::string::npos) << first;
    EXPECT_NE(first.find("[QS-MV] PlayMovie Movies/intro.mp4 result=True"), std::string::npos) << first;
    {
        // The block closes the store before the second run opens the folder.
        eng::SqlitePrefs prefs(data);
        EXPECT_TRUE(prefs.get_string("CustomisationState").starts_with("Encrypted|"))
            << prefs.get_string("CustomisationState");
        EXPECT_EQ(prefs.get_string("IntroMoviePlayed"), "1|1");
    }

    // The same folder again: the movie is still asked for, now with played=True, but the line that
    // names the file under Movies/ must not appear.
    const std::string second = run(data);
    EXPECT_NE(second.find("[QS-MV] PlayMovie called file=intro.mp4 played=True"), std::string::npos) << second;
    EXPECT_EQ(second.find("[QS-MV] PlayMovie Movies/"), std::string::npos) << second;
    EXPECT_NE(second.find("Decrypted"), std::string::npos) << second;
    fs::remove_all(data);
}

}  // namespace

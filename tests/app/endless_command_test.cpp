// The executable takes the load-endless command in its scripts: an unknown command would fail
// the script's check before the run (exit 4).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(EndlessCommand, AScriptMayStartTheEndlessRunFromTheTitle) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-endless");
    fs::create_directories(dir / "data");
    const fs::path script = dir / "endless.txt";
    std::ofstream(script) << "wait 3\nload-endless\nwait 1\nquit\n";
    const qs_app_test::RunResult r =
        qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir / "data").string() +
                               "' --fixed-step 0.015625 --strict --script '" + script.string() + "'");
    fs::remove_all(dir);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene \"TitleScreen\" loaded"), std::string::npos) << r.output;
}

}  // namespace

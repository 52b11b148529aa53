// The executable takes the load-scene command in its scripts: a known scene loads alone, an
// unknown one fails the run (exit 4) naming the script's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(LoadSceneCommand, AScriptLoadsAKnownSceneByNameAndFailsOnAnUnknownOne) {
    struct Row {
        const char* scene;
        int code;
        const char* expected;  // a line the output must hold
    };
    const Row rows[] = {
        {"MainMenu", 0, "scene \"MainMenu\" loaded"},
        {"NoSuchScene", 4, "scene.txt:2: load-scene failed: there is no scene \"NoSuchScene\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        const fs::path dir = qs_app_test::fresh_test_dir("quellstar-load-scene");
        fs::create_directories(dir / "data");
        const fs::path script = dir / "scene.txt";
        std::ofstream(script) << "wait 3\nload-scene " << row.scene << "\nwait 1\nquit\n";
        const qs_app_test::RunResult r =
            qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir / "data").string() +
                                   "' --fixed-step 0.015625 --strict --script '" + script.string() + "'");
        fs::remove_all(dir);
        EXPECT_EQ(r.code, row.code) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(row.expected), std::string::npos) << r.output;
    }
}

}  // namespace

// The slot machine through the executable: a swipe down the handle spins once from the first
// hand-out, and a second run on the same folder finds the attempts kept, enciphered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(SlotMachineRun, ASpinFromTheHandleLeavesFourAttemptsForTheNextRun) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-slot-machine");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "slot_machine.qs");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "slot_machine_again.qs");
    std::string stored;
    {
        eng::SqlitePrefs prefs(dir / "data");
        stored = prefs.get_string("SlotMachineData");
    }
    fs::remove_all(dir);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
    EXPECT_EQ(stored.rfind("Encrypted|", 0), 0u) << stored;
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/profile/profile_generator.hpp"
#include "tests/profile/save_format_fixture.hpp"

namespace {

using save_test::SaveSim;

TEST(SaveRoundTrip, AFreshProfileReadsBackEverySavedField) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::string text, before;
        {
            SaveSim s;
            save_test::GenerateProfile(s.profile(), seed);
            before = save_test::DumpSavedFields(s.profile());
            text = s.profile().BuildSaveString();
        }
        for (const std::string& stored : {text, save_test::Enciphered(text)}) {
            SaveSim s(stored);
            ASSERT_EQ(save_test::DumpSavedFields(s.profile()), before) << text;
            ASSERT_EQ(s.profile().BuildSaveString(), text);
        }
    }
}

// Writes the fuzz target's seeds: run with --gtest_also_run_disabled_tests from the source root.
TEST(SaveRoundTrip, DISABLED_WriteFuzzSeeds) {
    const std::filesystem::path dir = "tests/fuzz/corpus/profile_load";
    std::filesystem::create_directories(dir);
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SaveSim s;
        save_test::GenerateProfile(s.profile(), seed);
        std::ofstream(dir / ("generated_" + std::to_string(seed)), std::ios::binary)
            << char(seed % 3) << s.profile().BuildSaveString();
    }
}

}  // namespace

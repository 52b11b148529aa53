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

// Written again from what the old reader made of it, an old version's text comes out the same:
// the reader keeps every record that version had.
TEST(SaveRoundTrip, AnOldVersionTextReadsBackEveryRecordItHolds) {
    for (int version : {11, 12}) {
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            SCOPED_TRACE(testing::Message() << "version " << version << " seed " << seed);
            std::string text;
            {
                SaveSim s;
                save_test::GenerateProfile(s.profile(), seed);
                text = save_test::OldVersionSaveString(s.profile(), version);
            }
            SaveSim s(text);
            ASSERT_EQ(save_test::OldVersionSaveString(s.profile(), version), text);
        }
    }
}

// Writes the fuzz target's seeds: run with --gtest_also_run_disabled_tests from the source root.
// The first byte picks the stored form (plain, raw after "Encrypted|", enciphered).
TEST(SaveRoundTrip, DISABLED_WriteFuzzSeeds) {
    const std::filesystem::path dir = "tests/fuzz/corpus/profile_load";
    std::filesystem::create_directories(dir);
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SaveSim s;
        save_test::GenerateProfile(s.profile(), seed);
        std::ofstream(dir / ("generated_" + std::to_string(seed)), std::ios::binary)
            << char(seed % 3) << s.profile().BuildSaveString();
    }
    for (int version : {11, 12}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SaveSim s;
            save_test::GenerateProfile(s.profile(), 100 * uint32_t(version) + seed);
            std::ofstream(dir / ("v" + std::to_string(version) + "_generated_" + std::to_string(seed)),
                          std::ios::binary)
                << char(seed % 3) << save_test::OldVersionSaveString(s.profile(), version);
        }
    }
}

}  // namespace

// The save coordinator's small stored states and the health carried between floors.
#include <gtest/gtest.h>

#include "levels/audio_cue.hpp"
#include "levels/level_manager.hpp"
#include "profile/player_save_data.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::PlayerSaveData;
using qs::SaveData;

// An empty first scene with the singleton host; `stored` is put in the preferences first.
std::unique_ptr<eng::Sim> coordinator_sim(std::map<std::string, std::string> stored = {}) {
    // The scene and the singleton resource name their components by type, so the types must be
    // registered before the simulation starts.
    profile_test::register_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
               {"resources/SingletonBehaviourManager.json",
                R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
               {"scenes/Start.json", R"({"roots":[{"name":"Nothing"}]})"}};
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    // Has to come before start(), because the level manager reads its stored progress as it wakes.
    for (const auto& [k, v] : stored) sim->prefs().set_string(k, v);
    sim->start();
    return sim;
}

TEST(SaveDataTest, NothingStoredGivesTheDefaults) {
    auto sim = coordinator_sim();
    SaveData* save = SaveData::Instance();
    ASSERT_NE(save, nullptr);
    sim->step();
    EXPECT_FALSE(save->IntroMoviePlayed());
    EXPECT_TRUE(qs::AudioManager::Instance()->Music);
    EXPECT_TRUE(qs::AudioManager::Instance()->SFX);
    // The fallback of -1 tells a missing key from a stored one, so getting 1 shows that the switch
    // was really written.
    EXPECT_EQ(sim->prefs().get_int("MusicSoundOn", -1), 1);
    EXPECT_EQ(qs::LevelManager::Instance()->LatestLevel(), qs::CurrentLevelData(0, 0, 0, false));
    PlayerSaveData* health = SaveData::GetPlayerSaveData();
    EXPECT_EQ(health->MaxHealth, 100);
    EXPECT_EQ(health->CurrentHealth(), 100);

    save->SaveIntroMoviePlayed();
    EXPECT_EQ(sim->prefs().get_string("IntroMoviePlayed"), "1|1");
    EXPECT_FALSE(save->IntroMoviePlayed());  // as read at start
}

TEST(SaveDataTest, StoredTextsAreReadStrictly) {
    struct Intro {
        const char* text;
        bool played;
    };
    // The first number must be 1, and any second number other than 0 counts as played, as 7 does.
    // Another first number, a missing part or a letter all read as not played.
    for (Intro c : {Intro{"1|1", true}, {"1|7", true}, {"1|0", false}, {"2|1", false}, {"1", false}, {"x|1", false}})
        EXPECT_EQ(SaveData::ReadIntroMoviePlayed(c.text), c.played) << c.text;

    // The Time value is the largest signed 64-bit integer, so this text also checks that it passes
    // through reading and writing without loss.
    const std::string progress =
        "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|9223372036854775807|Score|0|BonusClaimed|False"
        "|PerfectRun|False|NumStars|0";
    auto sim = coordinator_sim({{"LastLevelPlayed", "2|0|5|True"}, {"LevelProgressionData", progress}});
    // The answer is dropped on purpose: asking makes the coordinator take in its stored values, as
    // no step() has run yet.
    SaveData::Instance()->IntroMoviePlayed();
    auto latest = qs::LevelManager::Instance()->LatestLevel();
    ASSERT_TRUE(latest);
    // The stored text ends in True, but the last member comes back false: the reader hands out
    // only the three numbers.
    EXPECT_EQ(*latest, (qs::LevelManager::CurrentLevelData{2, 0, 5, false}));
    EXPECT_EQ(qs::LevelManager::Instance()->GetLastVisitedFloorForTower(2, 0), 0);  // no such tower here
    int d = 0, t = 0, f = 0;
    // Rejected in turn for a missing flag, a letter in place of a number, a number too big for an
    // int, and an empty text.
    for (const char* ignored : {"2|0|5", "a|0|5|True", "2|0|99999999999|True", ""})
        EXPECT_FALSE(SaveData::ReadLastLevelPlayed(ignored, d, t, f)) << ignored;

    // Progress the manager read when it woke is written back as it was stored.
    SaveData::Instance()->SaveLevelProgression();
    EXPECT_EQ(sim->prefs().get_string("LevelProgressionData"), progress);

    qs::LevelManager::Instance()->SetLatestLevelData(3, 1, 4, false);
    SaveData::Instance()->SaveLastLevelPlayed();
    EXPECT_EQ(sim->prefs().get_string("LastLevelPlayed"), "3|1|4|False");
}

// A first start opens the first floor, so that the map has a floor to show and to fight, and so
// does an unreadable text, on top of what it read; any other stored text, even an empty one, is
// read as it stands.
TEST(SaveDataTest, AFirstStartOrAnUnreadableTextOpensTheFirstFloor) {
    const std::string firstFloorOpen =
        "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|9223372036854775807|Score|0|BonusClaimed|False"
        "|PerfectRun|False|NumStars|0";
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        std::string saved;
    };
    // A saved text walks down the levels and names a parent only once. In the last row the opened
    // floor therefore starts at Tower|0, still under the District|0 read before it. An empty text
    // saves as the bare world entry with no floor opened, which sets it apart from nothing stored
    // at all.
    const Case cases[] = {
        {"nothing stored", {}, firstFloorOpen},
        {"an empty text", {{"LevelProgressionData", ""}}, "|World|-1"},
        {"a later floor",
         {{"LevelProgressionData", "|World|-1|City|0|District|0|Tower|1"}},
         "|World|-1|City|0|District|0|Tower|1"},
        {"an unreadable text", {{"LevelProgressionData", "x|y|"}}, firstFloorOpen},
        {"an unreadable text after a later tower",
         {{"LevelProgressionData", "|World|-1|City|0|District|0|Tower|1|x|y|"}},
         "|World|-1|City|0|District|0|Tower|1|Tower|0|Floor|0|Time|9223372036854775807|Score|0|BonusClaimed|False"
         "|PerfectRun|False|NumStars|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sim = coordinator_sim(c.stored);
        // The expected error is chosen by the row's name, so a new row with a broken text must
        // have a name that begins with "an unreadable".
        if (std::string_view(c.name).starts_with("an unreadable")) sim->expect_error("does not read to its end");
        SaveData::SaveLevelProgression();
        EXPECT_EQ(sim->prefs().get_string("LevelProgressionData"), c.saved);
    }
}

TEST(SaveDataTest, AudioSwitchesFollowStoredValuesAndOffRequests) {
    auto sim = coordinator_sim();
    // Changed after start-up but before the coordinator is first asked, so the next line still
    // picks it up and turns the music off.
    sim->prefs().set_int("MusicSoundOn", 0);
    SaveData::Instance()->IntroMoviePlayed();
    qs::AudioManager& audio = *qs::AudioManager::Instance();
    EXPECT_FALSE(audio.Music);
    EXPECT_TRUE(audio.SFX);
    // Off requests are counted. The stored 0 holds the music off once and this call makes it two,
    // so the first request to turn it on leaves one hold and the music stays off; the second
    // brings it back.
    audio.setMusicEnabled(false);  // a second holder
    audio.setMusicEnabled(true);
    EXPECT_FALSE(audio.Music);
    audio.setMusicEnabled(true);
    EXPECT_TRUE(audio.Music);
    audio.setMusicEnabled(true);  // nothing held: stays on
    // The count stops at zero. If the surplus request took it to -1, the next off request would
    // only bring it back to 0 and the music would play on.
    EXPECT_EQ(audio.musicDisabled, 0);
    EXPECT_EQ(sim->prefs().get_int("MusicSoundOn"), 1);
}

TEST(HealthRecordTest, VersionOneTextIsReadAndClamped) {
    struct Case {
        const char* text;
        float max, current;
    };
    // Current health is held between 0 and the maximum: 500 becomes 120 and -4 becomes 0. A bad
    // number or an unexpected key ends the reading, so both values keep the -1 of a record not yet
    // filled, even though a valid CurrentHealth follows. Listeners hear of the load exactly once
    // in each case, including these.
    for (Case c :
         {Case{"Ver|1|MaxHealth|120|CurrentHealth|80", 120, 80},
          Case{"Ver|1|MaxHealth|120|CurrentHealth|500", 120, 120}, Case{"Ver|1|MaxHealth|120|CurrentHealth|-4", 120, 0},
          Case{"Ver|1|MaxHealth|nan|CurrentHealth|80", -1, -1},  // the walk ends
          Case{"Ver|1|Other|1|CurrentHealth|80", -1, -1},
          Case{"Ver|2|MaxHealth|120", 100, 100}}) {  // not version 1: legacy keys, then defaults
        auto sim = coordinator_sim({{"PlayerSaveData", c.text}});
        PlayerSaveData record;
        int changed = 0;
        // Attached before Load, since the load itself raises the event being counted.
        record.HealthChanged.add([&changed] { ++changed; });
        record.Load();
        EXPECT_EQ(record.MaxHealth, c.max) << c.text;
        EXPECT_EQ(record.CurrentHealth(), c.current) << c.text;
        EXPECT_EQ(changed, 1) << c.text;
    }
}

TEST(HealthRecordTest, AddHealthLimitsRaisesAndSaves) {
    auto sim = coordinator_sim();
    PlayerSaveData record;
    EXPECT_EQ(record.HealthFactor(), 0);  // maximum unknown
    // With no maximum known yet, saving writes nothing, so an unfilled record cannot replace a
    // stored one.
    record.Save();
    EXPECT_FALSE(sim->prefs().has("PlayerSaveData"));
    record.MaxHealth = 100;
    record.SetCurrentHealth(40);
    int changed = 0;
    // Added after the health was set to 40, so the count covers only the AddHealth calls.
    record.HealthChanged.add([&changed] { ++changed; });
    record.AddHealth(-500);
    EXPECT_EQ(record.CurrentHealth(), 0);
    EXPECT_EQ(changed, 1);
    record.AddHealth(500);
    EXPECT_EQ(record.CurrentHealth(), 100);
    // Removing the key shows what adding 0 does: the count stays at 2 because the health did not
    // change, yet the record is written again.
    sim->prefs().remove("PlayerSaveData");
    record.AddHealth(0);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(sim->prefs().get_string("PlayerSaveData"), "Ver|1|MaxHealth|100|CurrentHealth|100");

    // A level change saves the record even without a player.
    SaveData::GetPlayerSaveData()->SetCurrentHealth(62.5f);
    sim->prefs().remove("PlayerSaveData");
    qs::LevelManager::Instance()->LevelChanged.raise(0, 0, 1);
    EXPECT_EQ(sim->prefs().get_string("PlayerSaveData"), "Ver|1|MaxHealth|100|CurrentHealth|62.5");
}

}  // namespace

// The shipped element databases: every line names a pack that ships, and a part's material,
// its shared bundle and its mesh agree on the category, so a bought part replaces the one of
// its kind. The title screen's managers read them.
#include <gtest/gtest.h>

#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "assets/qs_conv.hpp"
#include "engine/render/mesh.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::CustomObjectManager;
using qs::QSConv;

eng::SimOptions ShippedElementContent() { return {.content = std::string(QS_SOURCE_DIR) + "/content"}; }

TEST(ElementDatabasesShipped, EachLinesMaterialBundleAndMeshAgreeOnTheCategory) {
    register_game_types();
    eng::Sim sim(ShippedElementContent());
    for (const char* database : {"db_char", "db_static"}) {
        ASSERT_TRUE(QSConv::HasDatabase(database)) << database;
        for (const std::vector<std::string>& line : QSConv::GetDatabase(database)) {
            const std::string& material = line[0];
            const std::string& shared = line[2];
            SCOPED_TRACE(std::string(database) + ": " + material + " / " + shared);
            std::string object, category;
            ASSERT_TRUE(CustomObjectManager::GetCharacterAndCategoryName(shared, object, category));
            // The base is chosen by that fixed category, whatever its skin is called.
            if (category == "BaseMesh") continue;
            EXPECT_EQ(qs::CustomisationPlayer::GetCategory(material), category);
            ASSERT_TRUE(QSConv::Has(shared));
            const QSConv::Pack* pack = QSConv::LoadPack(shared);
            ASSERT_NE(pack, nullptr);
            ASSERT_NE(pack->mesh, nullptr);
            EXPECT_EQ(CustomObjectManager::GetCategory(pack->mesh->name), category);
        }
    }
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(ElementDatabasesShipped, TheTitleScreenReadiesTheManagersAndStartsTheStoryOfTheDressedHero) {
    register_game_types();
    eng::Sim sim(ShippedElementContent());
    qs_analytics_test::AnalyticsSession session(sim);
    ASSERT_TRUE(sim.load_scene_now("TitleScreen"));
    sim.step();
    ASSERT_NE(qs::CustomCharacterManager::Instance(), nullptr);
    ASSERT_NE(qs::CustomWeaponManager::Instance(), nullptr);
    EXPECT_EQ(&qs::CustomCharacterManager::Instance()->object(), &qs::CustomWeaponManager::Instance()->object());
    EXPECT_TRUE(qs::CustomCharacterManager::Instance()->IsReady());
    EXPECT_TRUE(qs::CustomWeaponManager::Instance()->IsReady());
    EXPECT_TRUE(sim.logged("[QS-CONV] CustomCharacterManager ready: 14 elements, 2 objects"));
    EXPECT_TRUE(sim.logged("[QS-CONV] CustomWeaponManager ready: 10 elements, 5 objects"));

    // The title screen switched to the story mode, which dresses the characters at the next load.
    qs::LevelManager* levels = qs::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->CurrentGameMode(), qs::Mode::Story);
    int switches = 0;
    for (const auto& event : session.Named()) switches += event.name == "Menu.SwitchedGameMode";
    EXPECT_EQ(switches, 1);
    const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_TRUE(profile && profile->characterNames);
    for (qs::Mode mode : {qs::Mode::Story, qs::Mode::Arcade}) {
        SCOPED_TRACE(int(mode));
        const qs::CharacterConfiguration* config = profile->characterNames->GetConfigByMode(mode);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->Name.GetInGameCharacterName(), "sk_HeavyHero_ingame");
        EXPECT_EQ(config->Name.GetFrontendCharacterName(), "sk_HeavyHero_frontend");
    }
}

}  // namespace

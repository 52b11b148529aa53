// The shipped host template carries the input singletons and the monitor with their designer
// data, and each fixed character tag ships as an asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/register_types.hpp"
#include "combat/character_position_monitor.hpp"
#include "combat/input_facade.hpp"
#include "combat/swipe_detector.hpp"
#include "engine/content/content.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

std::map<std::string, std::string> shipped_files() {
    const std::filesystem::path root = std::filesystem::path(QS_SOURCE_DIR) / "content";
    std::map<std::string, std::string> files;
    auto read = [&](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        files[std::filesystem::relative(p, root).generic_string()] = s.str();
    };
    read(root / "resources/SingletonBehaviourManager.json");
    // The host's tutorial manager names the weapon-mode lesson, with its mark, text and chime; an
    // item bag names the pickup prompt's effect.
    for (const char* file :
         {"templates/WeaponModeTutorial.json", "templates/SmartBombMark.json", "templates/SmartBombMarkText.json",
          "assets/hud/sounds/TutorialPrompt.json", "templates/fx/TutorialPickupHint.json"})
        read(root / file);
    read(root / "resources/InputCategory.json");
    // The host's audio manager names the music panel, which carries its own tag.
    read(root / "templates/MusicPanel.json");
    // The host's challenge, achievement and objective managers name the shipped challenge factory.
    read(root / "assets/goals/ChallengeFactory.json");
    // The host's score manager names the item bag, which names its bags' templates and effects.
    for (const char* path :
         {"assets/pickups/Pickup_ItemBag.json", "assets/pickups/ItemBonus.json", "assets/pickups/CashBagEffect.json",
          "assets/pickups/ItemBagEffect.json", "assets/pickups/CollectCue.json", "assets/pickups/Collect.json",
          "assets/pickups/lifetimes/DiedAlways.json", "templates/CashBag.json", "templates/ItemBag.json",
          "templates/pickups/BagGlint.json", "templates/pickups/ItemGlint.json"})
        read(root / path);
    // The host's friends hub names the player-database and friend factories, and the default
    // picture of friends.
    for (const char* dir : {"assets/social/playerdb", "assets/social/friends"})
        for (const auto& e : std::filesystem::directory_iterator(root / dir)) read(e.path());
    read(root / "resources/social/DefaultAvatar.bytes");
    files["project.json"] =
        R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera","AudioPanel"],"layers":["Default"]})";
    for (const char* dir : {"assets/tags/character", "assets/tags/attack", "assets/combos", "assets/tutorial"})
        for (const auto& e : std::filesystem::directory_iterator(root / dir)) read(e.path());
    return files;
}

TEST(InputShipped, TheHostCarriesTheSwipeSectorsAndTheMonitorsTags) {
    register_game_types();  // the host carries combo recognition too
    auto sim = input_test::make_sim({.extra = shipped_files()});
    qs::SwipeDetector* d = qs::SwipeDetector::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Swipes.size(), 9u);
    EXPECT_FLOAT_EQ(d->SwipeMinLengthBeforeRelease, 0.1f);
    d->TouchStartPosition = {0, 0};
    const std::pair<eng::Vec2, qs::SwipeType> cases[] = {
        {{1, 0.1f}, qs::SwipeType::Right},   {{1, -0.1f}, qs::SwipeType::Right}, {{1, 1}, qs::SwipeType::UpRight},
        {{0, 1}, qs::SwipeType::Up},         {{-1, 1}, qs::SwipeType::UpLeft},   {{-1, 0}, qs::SwipeType::Left},
        {{-1, -1}, qs::SwipeType::DownLeft}, {{0, -1}, qs::SwipeType::Down},     {{1, -1}, qs::SwipeType::DownRight},
    };
    for (const auto& [end, want] : cases) EXPECT_EQ(d->GetSwipeType(end), want) << end.x << "," << end.y;

    qs::InputFacade* f = qs::InputFacade::Instance();
    EXPECT_EQ(f->object().name(), "SingletonBehaviourManager");
    EXPECT_TRUE(f->deadZones.empty());

    qs::CharacterPositionMonitor* m = qs::CharacterPositionMonitor::Instance();
    ASSERT_NE(m->DisableEnemyPlayerMonitorTag.get(), nullptr);
    EXPECT_EQ(m->DisableEnemyPlayerMonitorTag->FixedValue, qs::CharacterTag::Fixed::DisableEnemyPushback);
    ASSERT_EQ(m->DisablePlayerFromSideMonitorTags.size(), 2u);
    EXPECT_EQ(m->DisablePlayerFromSideMonitorTags[0]->FixedValue, qs::CharacterTag::Fixed::AutoMovement);
    EXPECT_EQ(m->DisablePlayerFromSideMonitorTags[1]->FixedValue, qs::CharacterTag::Fixed::Cinematic);
    EXPECT_FLOAT_EQ(m->PlayerDistanceFromLevelSide, 1.8f);

    int fixed_tags = 0;
    for (const std::string& id : sim->content()->asset_ids())
        if (id.rfind("tags/character/", 0) == 0) ++fixed_tags;
    EXPECT_EQ(fixed_tags, 7);
}

TEST(InputShipped, ContentErrorsNameTheFileAndThePath) {
    qs::register_core_types();
    qs::register_combat_types();
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::from_files(
        {{"project.json", R"({"first_scene":"S"})"},
         {"scenes/S.json",
          R"({"roots":[{"name":"Input","components":[{"type":"combat.SwipeDetector","fields":{"Swipes":[{"SwipeType":"Sideways"}]}}]}]})"}},
        errors);
    EXPECT_EQ(content, nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "scenes/S.json");
    EXPECT_NE(errors[0].pointer.find("/Swipes/0/SwipeType"), std::string::npos) << errors[0].text();
}

}  // namespace

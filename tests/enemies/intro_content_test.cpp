// The shipped intro cards against the shipped enemies and intro bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/rows.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/content/content.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"

namespace {

const std::string kIntroContentFolder = std::string(QS_SOURCE_DIR) + "/content";

// A file that cannot be opened gives an empty vector instead of an error, so the caller has to
// check for emptiness. Binary mode keeps the bytes unchanged on each platform.
std::vector<uint8_t> IntroBundleBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IntroContent, EveryCardNamesAnEnemyKindAndItsBundleHoldsBothPictures) {
    register_game_types();
    eng::Sim sim({.content = kIntroContentFolder});
    ASSERT_NE(sim.content(), nullptr);

    std::vector<std::string> kinds;
    for (const std::string& id : sim.content()->asset_ids()) {
        // The typed lookup is null for assets of other types, which is how the enemy parameters
        // are picked out of the whole content.
        const auto* parameters = sim.content()->asset<qs::EnemyParameters>(id);
        if (!parameters) continue;
        const std::string name(qs::Localization::AssetName(*parameters));
        EXPECT_EQ(name.find('|'), std::string::npos) << id << ": the saved intro text splits on it";
        kinds.push_back(name);
    }

    const auto* table = sim.content()->asset<qs::catalogue::EnemyIntroTable>("catalogue/main/enemy_intros");
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->rows.empty());
    for (const qs::catalogue::EnemyIntroRow& card : table->rows) {
        SCOPED_TRACE(card.nameKey);
        // The manager accepts a card with an empty match, but here each card has to name an
        // existing kind.
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), card.enemyParamsToMatch), kinds.end())
            << "no enemy kind " << card.enemyParamsToMatch;
        // The bundle is named after the portrait alone: "portraits/brute" is looked for in
        // EnemyIntros/portraits/brute.bundle.
        const std::filesystem::path file =
            sim.platform().app.streaming_path() / "AssetBundles" / "EnemyIntros" / (card.portraitPath + ".bundle");
        std::string error;
        const std::vector<uint8_t> bytes = IntroBundleBytes(file);
        // Stops the test at the first unreadable bundle, since parsing and the picture lookups
        // depend on these bytes.
        ASSERT_FALSE(bytes.empty()) << file;
        std::unique_ptr<eng::Bundle> bundle = eng::Bundle::parse(bytes, error);
        ASSERT_NE(bundle, nullptr) << error;
        EXPECT_NE(bundle->load<eng::Texture>(card.portraitPath), nullptr) << card.portraitPath;
        // The outline is looked up in the portrait's bundle, because a card has no second bundle
        // to load it from.
        EXPECT_NE(bundle->load<eng::Texture>(card.outlinePath), nullptr) << card.outlinePath;
    }
}

}  // namespace

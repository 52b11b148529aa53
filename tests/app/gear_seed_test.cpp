// Gear seeded into a data folder: the profile the next start reads owns and wears it, a tattoo
// with its catalogue slots, and an item owned already or unknown is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "profile/owned_items.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;
using qs::GearType;

// The gear travels as stored text: the seed writes a data folder, the saved profile string is read
// back out of it, and a fresh simulation is started on that string alone. The refusals are checked
// on the seed, the results on the profile the game builds.
TEST(GearSeed, SeededGearIsOwnedAndWornByTheProfileAtTheTitleScreen) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-gear-seed");
    {
        qs_app_test::DataSeed seed;
        ASSERT_TRUE(seed.OwnGear("TATTOO_TIGER"));
        ASSERT_TRUE(seed.OwnGear("VEST_KEVLAR"));
        EXPECT_FALSE(seed.OwnGear("VEST_KEVLAR")) << "owned already";
        EXPECT_FALSE(seed.OwnGear("NO_SUCH_GEAR"));
        // A refused call must leave the seed usable, since the same object goes on to be written
        // out. VEST_CLOTH can be worn without an OwnGear call because a new seed already owns it.
        EXPECT_FALSE(seed.WearGear("VEST_PLATE")) << "not owned";
        ASSERT_TRUE(seed.WearGear("VEST_CLOTH"));
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    std::string profile;
    {
        // The store lives in its own block so that it is destroyed before the folder is removed.
        eng::SqlitePrefs store(dir / "data");
        profile = store.get_string("CustomisationState");
    }
    fs::remove_all(dir);

    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The profile has to be in the preferences before the start, which is when the game comes to
    // read it.
    sim.prefs().set_string("CustomisationState", profile);
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(5);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    const struct {
        const char* tag;
        GearType type;
        // Owning and wearing differ by kind: OwnGear alone leaves the tattoo worn, while the
        // Kevlar vest is owned but stays off until WearGear names it.
        bool owned, worn;
    } rows[] = {
        {"TATTOO_TIGER", GearType::Tattoos, true, true},
        {"VEST_KEVLAR", GearType::Clothing, true, false},
        {"VEST_CLOTH", GearType::Clothing, true, true},
        {"VEST_PLATE", GearType::Clothing, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        EXPECT_EQ(player->IsGearOwned(r.tag, r.type), r.owned);
        EXPECT_EQ(player->IsGearEquipped(r.tag, r.type), r.worn);
    }
    // Stays at -1 if the tattoo is not among the owned ones, so a missing tattoo reads differently
    // from a wrong slot count.
    int tigerSlots = -1;
    for (const auto& tattoo : player->ownedTattoos())
        if (tattoo && tattoo->uniqueTag == "TATTOO_TIGER") tigerSlots = tattoo->Slots();
    EXPECT_EQ(tigerSlots, 2) << "the catalogue's slots";
}

}  // namespace

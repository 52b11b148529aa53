/*
 * Boots the game in a simulation, changes its live state and copies the preferences that state was
 * saved to into a store on disk. The seed methods mostly work on the persistent profile and the
 * static level progress that the constructor's boot set up, so they need a DataSeed that is still
 * alive. Their saves go to the simulation's own preferences; the folder gets nothing until
 * WriteTo, which therefore comes last. StoredProfile goes the other way, putting stored profile
 * text into a new simulation's preferences and booting on it.
 */
#include "tests/app/data_seed.hpp"

#include <chrono>
#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/time/wall_clock.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs_app_test {

namespace {

// The keys the seed's savers write. Only these are carried into the folder: what the boot itself
// stored is left for the run to write as a fresh install would.
constexpr const char* kDataSeedKeys[] = {"CustomisationState", "LevelProgressionData", "LevelDataUpgraded"};

}  // namespace

DataSeed::DataSeed() {
    register_game_types();
    const double now = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    sim_ = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content",
                                                      .utc = eng::DateTime::from_unix_seconds(now)});
    sim_->start();
    sim_->step_until([&] { return sim_->engine().active_scene() == "TitleScreen"; }, 20);
    // The title scene being active is not enough: the profile loads from the preferences within
    // the scene's first few frames.
    sim_->steps(5);
}

// Defaulted here and not in the header because the header only forward-declares eng::Sim, and
// unique_ptr needs the complete type to delete it.
DataSeed::~DataSeed() = default;

qs::CustomisationPlayer& DataSeed::profile() { return *qs::CustomisationPlayer::GetPersistentInstance(); }

void DataSeed::CompleteOpeningFloors() {
    using Progress = qs::LevelProgressionData;
    struct Opened {
        int tower, floor;
    };
    // A whole-second time and a score as a won floor records them; the stars follow from them by
    // the star rule.
    const Progress::FloorCompletionData won(60000, 1000, true, false, 0);
    // Floors 0 to 3 of tower 0, then floor 0 of tower 1, are each unlocked before their result is
    // set.
    for (const Opened at : {Opened{0, 0}, Opened{0, 1}, Opened{0, 2}, Opened{0, 3}, Opened{1, 0}}) {
        Progress::Unlock(0, 0, at.tower, at.floor);
        Progress::SetFloorCompletionData(0, 0, at.tower, at.floor, won);
    }
    // Opened without a result, so this is the floor the player has reached but not yet won.
    Progress::Unlock(0, 0, 1, 1);
    qs::SaveData::SaveLevelProgression();
}

void DataSeed::MarkProfilePastOpening() {
    profile().SetHasCompletedFirstTwentyMinutes(true);
    profile().Save();
}

void DataSeed::SetMoney(int coins, int gold) {
    // AddCoin takes a change, not a total: from 500 coins to a target of 3000 it is passed 2500,
    // and for a target below the balance the amount is negative.
    profile().AddCoin(coins - profile().GetCurrentCoins());
    profile().AddGold(gold - profile().GetCurrentGold());
    profile().Save();
}

bool DataSeed::OwnWeapon(const std::string& tag, int level, int rounds, bool equip) {
    const qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
    std::shared_ptr<qs::catalogue::WeaponType> type;
    if (!catalogue || !catalogue->FindWeaponType(tag, type) || !type) return false;
    // Null for a level the catalogue does not hold, which ends the call before the profile has
    // been touched.
    const qs::catalogue::WeaponShopItem* item = type->AtLevel(level);
    if (!item) return false;
    // A level with no patterns, or with a null first one, is accepted with an empty pattern tag.
    const std::string pattern =
        item->patterns.empty() || !item->patterns.front() ? std::string() : item->patterns.front()->uniqueTag;
    if (!profile().AcceptWeaponLevel(type->uniqueTag, level, pattern, rounds, true)) return false;
    if (equip && !profile().EquipWeapon(type->uniqueTag, level)) return false;
    profile().Save();
    return true;
}

namespace {
// Looks the tag up for both gear methods. The catalogue reports the gear type through `type`, so
// the Clothing value the callers start with is only a placeholder; null means no catalogue or no
// such tag.
std::shared_ptr<qs::catalogue::GearItem> SeedGearItem(const std::string& tag, qs::GearType& type) {
    const qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
    std::shared_ptr<qs::catalogue::GearItem> item;
    if (!catalogue || !catalogue->FindGearItemAndType(tag, type, item)) return nullptr;
    return item;
}
}  // namespace

bool DataSeed::OwnGear(const std::string& tag) {
    qs::GearType type = qs::GearType::Clothing;
    const std::shared_ptr<qs::catalogue::GearItem> item = SeedGearItem(tag, type);
    if (!item) return false;
    // Tattoos have their own call, which takes slots and default perks where other gear takes
    // durability and shield protection.
    const bool accepted =
        type == qs::GearType::Tattoos
            ? profile().AcceptBoughtTattoo(item->partTag, item->uniqueTag, item->maxSlots, item->defaultPerks)
            : profile().AcceptBoughtGear(item->uniqueTag, type, item->partTag, item->durability,
                                         item->shieldProtection);
    if (!accepted) return false;
    profile().Save();
    return true;
}

bool DataSeed::WearGear(const std::string& tag) {
    qs::GearType type = qs::GearType::Clothing;
    const std::shared_ptr<qs::catalogue::GearItem> item = SeedGearItem(tag, type);
    if (!item || !profile().EquipGear(item->uniqueTag, type, item->partTag)) return false;
    profile().Save();
    return true;
}

bool DataSeed::WriteTo(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    eng::SqlitePrefs store(data);
    // A key the simulation never stored is skipped, so the folder does not gain an empty entry for
    // it.
    for (const char* key : kDataSeedKeys)
        if (sim_->prefs().has(key)) store.set_string(key, sim_->prefs().get_string(key));
    // Whole numbers are copied apart from the texts because the store reads and writes them
    // through separate typed calls.
    for (const std::string& key : intKeys_)
        if (sim_->prefs().has(key)) store.set_int(key, sim_->prefs().get_int(key));
    return store.save();
}

void DataSeed::FillStamina() {
    // Adds just the missing part: at 8 of 10 it adds 2. With no bridge nothing is added, and the
    // key noted below is copied only if the preferences hold it.
    if (qs::StaminaBridge* stamina = qs::StaminaBridge::Instance())
        stamina->AddStamina(stamina->MaxStamina() - stamina->CurrentStamina());
    intKeys_.emplace_back(qs::StaminaSaveData::StoryStaminaSaveKey);
}

bool SeedPistolOnly(const std::filesystem::path& data, int rounds) {
    DataSeed seed;
    return seed.OwnWeapon("PISTOL", 0, rounds, true) && seed.WriteTo(data);
}

std::string StoredText(const std::filesystem::path& data, const std::string& key) {
    eng::SqlitePrefs store(data);
    return store.get_string(key);
}

StoredProfile::StoredProfile(const std::string& profileText) {
    register_game_types();
    sim_ = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The text has to be in place before start, since the boot loads the profile from these
    // preferences.
    sim_->prefs().set_string("CustomisationState", profileText);
    sim_->start();
    // On a timeout player_ keeps its null default, which is how callers learn that the boot
    // failed.
    if (!sim_->step_until([&] { return sim_->engine().active_scene() == "TitleScreen"; }, 20)) return;
    sim_->steps(5);
    player_ = qs::CustomisationPlayer::GetPersistentInstance();
}

StoredProfile::~StoredProfile() = default;

}  // namespace qs_app_test

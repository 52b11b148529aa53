#pragma once
// A data folder prepared before a scripted run: the shipped game is booted to its title screen on
// memory preferences, the seed's changes are made and saved by the game's own savers, and what
// they stored is written into the folder's preferences store, as a player who had played that far
// would have left it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sim;
}
namespace qs {
class CustomisationPlayer;
}

namespace qs_app_test {

class DataSeed {
public:
    // Boots the shipped content to the title screen, its clock at the wall clock's time so that
    // the saved times are the ones a run started now would have left.
    DataSeed();
    ~DataSeed();
    DataSeed(const DataSeed&) = delete;
    DataSeed& operator=(const DataSeed&) = delete;

    eng::Sim& sim() { return *sim_; }
    qs::CustomisationPlayer& profile();

    // The campaign progress of a player past the opening: floors (0,0,0)-(0,0,3) and (0,1,0)
    // completed with their bonus claimed, the floor after each open, saved by the progress's
    // writer.
    void CompleteOpeningFloors();
    // The profile marked as past the opening, saved by its own save.
    void MarkProfilePastOpening();

    // The profile's coins and gold become these amounts, saved by its own save.
    void SetMoney(int coins, int gold);
    // The profile owns that level of the weapon (counted from 0) with `rounds` shots and the
    // level's first pattern, equipped when asked, saved by its own save. False when the
    // catalogue lacks the level or the profile refused it.
    bool OwnWeapon(const std::string& tag, int level, int rounds, bool equip);

    // The profile owns the gear item (clothing, accessory or tattoo, with its catalogue slots,
    // charges and default perks) and wears it, as a purchase leaves it, saved by its own save.
    // False when the catalogue lacks the tag or the profile refused it (one it owns already).
    bool OwnGear(const std::string& tag);
    // The profile wears the gear item it owns, saved by its own save; false when it cannot.
    bool WearGear(const std::string& tag);

    // Writes every key the seed's savers stored into the store of the data folder `data`.
    // False when the store could not be written.
    bool WriteTo(const std::filesystem::path& data);

    // The story stamina filled to its maximum, saved by its own save; WriteTo then writes it too.
    void FillStamina();

private:
    std::unique_ptr<eng::Sim> sim_;
    std::vector<std::string> intKeys_;  // whole-number keys a seed method stored
};

// Seeds `data` as a first start leaves it but for the profile, which owns the pistol's first level
// with `rounds` shots, equipped: the story plays the profile's own weapons, so a run that fires the
// gun from a first start needs one. False when the seed failed.
bool SeedPistolOnly(const std::filesystem::path& data, int rounds);

// What a run stored under `key` in the store of the data folder `data` ("" when nothing).
std::string StoredText(const std::filesystem::path& data, const std::string& key);

// A fresh start of the shipped game on a profile text a run stored, stepped to the title screen:
// the player that start reads, or null when it never got there.
class StoredProfile {
public:
    explicit StoredProfile(const std::string& profileText);
    ~StoredProfile();
    StoredProfile(const StoredProfile&) = delete;
    StoredProfile& operator=(const StoredProfile&) = delete;

    qs::CustomisationPlayer* player() const { return player_; }

private:
    std::unique_ptr<eng::Sim> sim_;
    qs::CustomisationPlayer* player_ = nullptr;
};

}  // namespace qs_app_test

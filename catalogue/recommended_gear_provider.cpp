/*
 * Compares the gear recommended for the last visited tower floor with what the player's profile
 * has equipped, and turns presses into shop or menu requests. The readers take their record from
 * CurrentRecommendedGear, which keeps it until the visited floor changes; the Has* checks then set
 * it against the profile. The attachment readers share attachmentIndex, which a caller sets first
 * and which ShouldShowPrompt moves. The prompts submit an analytics event, then ask the menu
 * bridge or the level manager to go on. Two start-up components at the end apply one action to the
 * equipped gear or weapon and switch their object off.
 */
#include "catalogue/recommended_gear_provider.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/recommendation_item_event.hpp"
#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// Can be null, so callers test it before use. HasWeaponOrBetter dereferences it only because
// EquippedFirePower has just found it.
CustomisationPlayer* Profile() { return CustomisationPlayer::GetPersistentInstance(); }

// Gives a default-constructed T outside the list, so an index past the end of a shorter list reads
// as an empty string: with two icon names, index 2 gives "". The entry is returned as a copy.
template <class T>
T Entry(const std::vector<T>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : T();
}

// Weapons, attachments and vests are reported by their SwrveID field, the two dojo parts by their
// power id.
void Pressed(AnalyticsAttributes::RecommendationItemType::RecommendationType type, const std::string& id) {
    AnalyticsSubmitter::Submit(RecommendationItemAnalyticsEvent(AnalyticsAttributes::SessionID::CurrentID(),
                                                                AnalyticsAttributes::RecommendationItemType(type),
                                                                AnalyticsAttributes::RecommendationItem(id)));
}

}  // namespace

// Finds the last visited tower floor and asks the map only when one of its three indices differs
// from the stored ones. The result can be null, so callers test it or rely on a ShouldShow* check
// that already did.
std::shared_ptr<RecommendedGearProvider::RecommendedGear> RecommendedGearProvider::CurrentRecommendedGear() {
    LevelManager* levels = LevelManager::InstanceIfExists();
    std::optional<LevelManager::CurrentLevelData> where = levels ? levels->LastTowerVisitedLevel() : std::nullopt;
    // Leaves the cache and its indices alone, so a later return to the same floor still finds them
    // matching.
    if (!where) return nullptr;
    if (where->DistrictIndex == CurrentDistrict && where->TowerIndex == CurrentTower &&
        where->FloorIndex == CurrentFloor)
        return cachedRecommendedGear;
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    // The visited level counts from 0 and the map from 1: indices 0, 2, 4 ask for district 1,
    // tower 3, floor 5.
    cachedRecommendedGear =
        map ? map->GetRecommendedGear(where->DistrictIndex + 1, where->TowerIndex + 1, where->FloorIndex + 1) : nullptr;
    // These three indices are the cache key; without them the early return above would not match
    // on the next call.
    CurrentDistrict = where->DistrictIndex;
    CurrentTower = where->TowerIndex;
    CurrentFloor = where->FloorIndex;
    return cachedRecommendedGear;
}

// ---- Weapon ----------------------------------------------------------------------------------

bool RecommendedGearProvider::ShouldShowWeapon() {
    auto g = CurrentRecommendedGear();
    // An empty weapon id means the floor's record recommends no weapon, though it may still
    // recommend other items.
    return g && !g->weaponID.empty();
}
std::string RecommendedGearProvider::WeaponID() {
    auto g = CurrentRecommendedGear();
    return g ? g->weaponID : std::string();
}
int RecommendedGearProvider::WeaponLevel() {
    auto g = CurrentRecommendedGear();
    // 0 stands for no recommendation, one below the level of the plain weapon.
    return g ? g->weaponLevel : 0;
}
std::string RecommendedGearProvider::WeaponIcon() {
    auto g = CurrentRecommendedGear();
    return g ? g->weaponIconName : std::string();
}
std::string RecommendedGearProvider::WeaponLocalizationKey() {
    auto g = CurrentRecommendedGear();
    return g ? g->weaponLocalizationKey : std::string();
}
std::string RecommendedGearProvider::WeaponSwrveID() {
    auto g = CurrentRecommendedGear();
    return g ? g->weaponSwrveID : std::string();
}

// The result says whether a weapon is equipped, not whether its figures are known: an equipped
// weapon missing from the catalogue gives true and 0. On false, firePower keeps the value the
// caller gave it.
bool RecommendedGearProvider::EquippedFirePower(int& firePower) {
    CustomisationPlayer* profile = Profile();
    if (!profile || !profile->HasEquippedWeapon()) return false;
    // A weapon the catalogue does not know has no figures to compare.
    firePower = profile->GetEquippedWeaponResource() ? profile->GetEquippedWeaponBaseStats().firePower : 0;
    return true;
}

// True when the recommended weapon is equipped at exactly the recommended level, or when the
// equipped one has strictly higher base fire power. A different weapon of equal fire power does
// not count: 50 against a recommended 50 gives false.
bool RecommendedGearProvider::HasWeaponOrBetter() {
    if (!ShouldShowWeapon()) return true;
    int base = 0;
    if (!EquippedFirePower(base)) return false;
    CustomisationPlayer& profile = *Profile();
    auto g = CurrentRecommendedGear();
    // The profile numbers the plain weapon 0 and the recommendation numbers it 1, so the level is
    // converted before the comparison. Profile level 0 becomes 1; profile level 2 takes the level
    // field of upgrades[1].
    const int L = profile.GetEquippedWeaponLevel();
    int level = L <= 0 ? 1 : L;
    if (L > 0)
        if (auto type = profile.GetEquippedWeaponResource())
            if (size_t(L) <= type->upgrades.size() && type->upgrades[size_t(L) - 1])
                level = type->upgrades[size_t(L) - 1]->level;
    if (profile.GetEquippedWeaponTag() == g->weaponID && level == g->weaponLevel) return true;
    return g->weaponFirepower < base;
}

// Fire power alone decides here, without the exact match that HasWeaponOrBetter also accepts: an
// equipped 60 against a recommended 50 is true, 50 against 50 is false. With no weapon equipped it
// is false.
bool RecommendedGearProvider::HasBetterWeapon() {
    if (!ShouldShowWeapon()) return true;
    int base = 0;
    if (!EquippedFirePower(base)) return false;
    return CurrentRecommendedGear()->weaponFirepower < base;
}

// ---- Attachments -----------------------------------------------------------------------------

int RecommendedGearProvider::NumAttachments() {
    auto g = CurrentRecommendedGear();
    // The id list alone sets the count. The icon, key and SwrveID lists are read at the same
    // position but not measured here.
    return g ? int(g->attachmentIDs.size()) : 0;
}
// The index may lie one past the end, since ShouldShowPrompt leaves it at the count when no
// attachment is missing; this then gives false.
bool RecommendedGearProvider::ShouldShowAttachment() {
    return attachmentIndex >= 0 && attachmentIndex < NumAttachments();
}
// Each attachment property checks the bounds of the array it reads.
std::string RecommendedGearProvider::AttachmentID() {
    auto g = CurrentRecommendedGear();
    return g ? Entry(g->attachmentIDs, attachmentIndex) : std::string();
}
std::string RecommendedGearProvider::AttachmentIcon() {
    auto g = CurrentRecommendedGear();
    return g ? Entry(g->attachmentIconNames, attachmentIndex) : std::string();
}
std::string RecommendedGearProvider::AttachmentLocalizationKey() {
    auto g = CurrentRecommendedGear();
    return g ? Entry(g->attachmentLocalizationKeys, attachmentIndex) : std::string();
}
std::string RecommendedGearProvider::AttachmentSwrveID() {
    auto g = CurrentRecommendedGear();
    return g ? Entry(g->attachmentSwrveIDs, attachmentIndex) : std::string();
}

// An index without an attachment counts as satisfied, and so does any attachment while
// HasBetterWeapon is true, which includes the case of no recommended weapon. Otherwise the id is
// looked for on the equipped weapon at its present level.
bool RecommendedGearProvider::HasAttachment() {
    if (!ShouldShowAttachment() || HasBetterWeapon()) return true;
    CustomisationPlayer* profile = Profile();
    return profile && profile->IsWeaponAttachmentEquipped(profile->GetEquippedWeaponTag(),
                                                          profile->GetEquippedWeaponLevel(), AttachmentID());
}

// The player must own the recommended weapon at the recommended level. The upgrade argument is 0
// for the plain weapon, so a recommended level 3 asks for upgrade 2.
bool RecommendedGearProvider::CanPromptAttachment() {
    auto g = CurrentRecommendedGear();
    CustomisationPlayer* profile = Profile();
    return g && profile && profile->IsWeaponUpgradeOwned(g->weaponID, g->weaponLevel - 1);
}

// ---- Dojo parts and vest ---------------------------------------------------------------------

bool RecommendedGearProvider::ShouldShowAttack() {
    auto g = CurrentRecommendedGear();
    // A display value of 0 means the floor recommends no attack part.
    return g && g->attackDisplayValue != 0;
}
float RecommendedGearProvider::AttackPower() {
    auto g = CurrentRecommendedGear();
    return g ? g->attackDisplayValue : 0;
}
std::string RecommendedGearProvider::AttackPowerID() {
    auto g = CurrentRecommendedGear();
    return g ? g->attackPowerID : std::string();
}
// Compares the profile's multiplier with attackPower, not with the display value that AttackPower
// returns; an equal multiplier is enough. The record is used without a null test because
// ShouldShowAttack has just found one.
bool RecommendedGearProvider::HasAttackPowerOrBetter() {
    if (!ShouldShowAttack()) return true;
    CustomisationPlayer* profile = Profile();
    return profile && profile->GetDojoSkillsAttackMultiplier() >= CurrentRecommendedGear()->attackPower;
}

bool RecommendedGearProvider::ShouldShowDefense() {
    auto g = CurrentRecommendedGear();
    return g && g->defenseDisplayValue != 0;
}
float RecommendedGearProvider::DefensePower() {
    auto g = CurrentRecommendedGear();
    return g ? g->defenseDisplayValue : 0;
}
std::string RecommendedGearProvider::DefensePowerID() {
    auto g = CurrentRecommendedGear();
    return g ? g->defensePowerID : std::string();
}
// Works as the attack check does, against defensePower. Without a profile a recommended part
// counts as missing.
bool RecommendedGearProvider::HasDefensePowerOrBetter() {
    if (!ShouldShowDefense()) return true;
    CustomisationPlayer* profile = Profile();
    return profile && profile->GetDojoSkillsDefenseMultiplier() >= CurrentRecommendedGear()->defensePower;
}

// Two ids mean that no vest is recommended: the empty one and VEST_LVL_0. VestID does not filter,
// so it can still return VEST_LVL_0 while this is false.
bool RecommendedGearProvider::ShouldShowVest() {
    auto g = CurrentRecommendedGear();
    return g && !g->vestID.empty() && g->vestID != "VEST_LVL_0";
}
std::string RecommendedGearProvider::VestID() {
    auto g = CurrentRecommendedGear();
    return g ? g->vestID : std::string();
}
std::string RecommendedGearProvider::VestIcon() {
    auto g = CurrentRecommendedGear();
    return g ? g->vestIconName : std::string();
}
std::string RecommendedGearProvider::VestLocalizationKey() {
    auto g = CurrentRecommendedGear();
    return g ? g->vestLocalizationKey : std::string();
}
std::string RecommendedGearProvider::VestSwrveID() {
    auto g = CurrentRecommendedGear();
    return g ? g->vestSwrveID : std::string();
}
// Durability alone decides; the equipped vest is not compared with vestID. A vest worn down to 0
// counts as missing.
bool RecommendedGearProvider::HasVest() {
    if (!ShouldShowVest()) return true;
    CustomisationPlayer* profile = Profile();
    return profile && profile->GetEquippedVestDurability() > 0;
}

// ---- Counting and prompting ------------------------------------------------------------------

int RecommendedGearProvider::NumItems() {
    // Each bool adds 0 or 1 and the attachments add their full number: a weapon, two attachments
    // and a vest give 4. Items the player already has are counted too.
    return int(ShouldShowWeapon()) + NumAttachments() + int(ShouldShowAttack()) + int(ShouldShowDefense()) +
           int(ShouldShowVest());
}

bool RecommendedGearProvider::ShouldShowPrompt() {
    if (!CurrentRecommendedGear()) return false;
    // Attachments are examined only once the weapon is settled. When it is not, HasBetterWeapon is
    // false as well, because both use the same fire power comparison, so the other branch prompts
    // at once and leaves attachmentIndex where it was.
    if (HasWeaponOrBetter()) {
        // The loop runs on the member itself because HasAttachment reads attachmentIndex; a local
        // counter would test one attachment over and over. Returning early leaves the index on the
        // missing one, ready for PromptCurrentAttachment.
        for (attachmentIndex = 0; attachmentIndex < NumAttachments(); ++attachmentIndex)
            if (!HasAttachment()) return true;
    } else if (!HasBetterWeapon()) {
        return true;
    }
    // One missing item of the three is enough to prompt. An item that is not recommended counts as
    // had, through the ShouldShow* test at the head of each check.
    return !(HasVest() && HasAttackPowerOrBetter() && HasDefensePowerOrBetter());
}

// The press is reported first, so it is submitted even when there is no menu bridge to act on it.
// The bridge receives the level counted from 0: a recommended level 1 is sent as 0.
void RecommendedGearProvider::PromptCurrentWeapon() {
    auto g = CurrentRecommendedGear();
    if (!g) return;
    Pressed(AnalyticsAttributes::RecommendationItemType::RecommendationType::Weapon, g->weaponSwrveID);
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge())
        bridge->RequestPromptWeapon(g->weaponID, g->weaponLevel - 1);
}

// Works on attachmentIndex as it stands, so the caller sets it beforehand or follows a
// ShouldShowPrompt that stopped on a missing attachment.
void RecommendedGearProvider::PromptCurrentAttachment() {
    auto g = CurrentRecommendedGear();
    if (!g) return;
    Pressed(AnalyticsAttributes::RecommendationItemType::RecommendationType::Attachment, AttachmentSwrveID());
    // The press has been reported by now; unless the player owns the weapon at the recommended
    // level, no request follows.
    if (!CanPromptAttachment()) return;
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge())
        bridge->RequestPromptAttachment(g->weaponID, g->weaponLevel - 1, AttachmentID());
}

void RecommendedGearProvider::PromptCurrentVest() {
    auto g = CurrentRecommendedGear();
    if (!g) return;
    Pressed(AnalyticsAttributes::RecommendationItemType::RecommendationType::Vest, g->vestSwrveID);
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge())
        bridge->RequestPromptVest(g->vestID);
}

// Dojo parts have no request on the menu bridge; the press loads the main menu instead.
void RecommendedGearProvider::PromptCurrentDojoAttack() {
    auto g = CurrentRecommendedGear();
    if (!g) return;
    Pressed(AnalyticsAttributes::RecommendationItemType::RecommendationType::AttackDojoItem, g->attackPowerID);
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadMainMenu({});
}

// Takes the same route as the attack part; only the type and id in the event tell the two presses
// apart.
void RecommendedGearProvider::PromptCurrentDojoDefense() {
    auto g = CurrentRecommendedGear();
    if (!g) return;
    Pressed(AnalyticsAttributes::RecommendationItemType::RecommendationType::DefenseDojoItem, g->defensePowerID);
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadMainMenu({});
}

// The strings are the names by which the properties and methods are reached from outside, so
// changing one breaks whatever refers to it. AttachmentIndex is the one property with a setter.
// Reading ShouldShowPrompt can move attachmentIndex, so attachment properties read afterwards may
// refer to another attachment.
void RecommendedGearProvider::describe(eng::TypeBuilder<RecommendedGearProvider>& b) {
    using P = RecommendedGearProvider;
    // The properties read through the cache and may refresh it, so they reach a mutable provider.
    auto get = [](auto fn) { return [fn](const P& p) { return (const_cast<P&>(p).*fn)(); }; };
    b.property("ShouldShowWeapon", get(&P::ShouldShowWeapon))
        .property("WeaponID", get(&P::WeaponID))
        .property("WeaponLevel", get(&P::WeaponLevel))
        .property("WeaponIcon", get(&P::WeaponIcon))
        .property("WeaponLocalizationKey", get(&P::WeaponLocalizationKey))
        .property("WeaponSwrveID", get(&P::WeaponSwrveID))
        .property("HasWeaponOrBetter", get(&P::HasWeaponOrBetter))
        .property("HasBetterWeapon", get(&P::HasBetterWeapon))
        .property(
            "AttachmentIndex", [](const P& p) { return p.attachmentIndex; },
            [](P& p, int index) { p.SetAttachmentIndex(index); })
        .property("NumAttachments", get(&P::NumAttachments))
        .property("ShouldShowAttachment", get(&P::ShouldShowAttachment))
        .property("AttachmentID", get(&P::AttachmentID))
        .property("AttachmentIcon", get(&P::AttachmentIcon))
        .property("AttachmentLocalizationKey", get(&P::AttachmentLocalizationKey))
        .property("AttachmentSwrveID", get(&P::AttachmentSwrveID))
        .property("HasAttachment", get(&P::HasAttachment))
        .property("CanPromptAttachment", get(&P::CanPromptAttachment))
        .property("ShouldShowAttack", get(&P::ShouldShowAttack))
        .property("AttackPower", get(&P::AttackPower))
        .property("AttackPowerID", get(&P::AttackPowerID))
        .property("HasAttackPowerOrBetter", get(&P::HasAttackPowerOrBetter))
        .property("ShouldShowDefense", get(&P::ShouldShowDefense))
        .property("DefensePower", get(&P::DefensePower))
        .property("DefensePowerID", get(&P::DefensePowerID))
        .property("HasDefensePowerOrBetter", get(&P::HasDefensePowerOrBetter))
        .property("ShouldShowVest", get(&P::ShouldShowVest))
        .property("VestID", get(&P::VestID))
        .property("VestIcon", get(&P::VestIcon))
        .property("VestLocalizationKey", get(&P::VestLocalizationKey))
        .property("VestSwrveID", get(&P::VestSwrveID))
        .property("HasVest", get(&P::HasVest))
        .property("NumItems", get(&P::NumItems))
        .property("ShouldShowPrompt", get(&P::ShouldShowPrompt))
        .method("PromptCurrentWeapon", &P::PromptCurrentWeapon)
        .method("PromptCurrentAttachment", &P::PromptCurrentAttachment)
        .method("PromptCurrentVest", &P::PromptCurrentVest)
        .method("PromptCurrentDojoAttack", &P::PromptCurrentDojoAttack)
        .method("PromptCurrentDojoDefense", &P::PromptCurrentDojoDefense)
        .method("OnClick", &P::OnClick);
}

// ---- Equipped gear and weapon ----------------------------------------------------------------

std::string UpdatePlayerEquippedGear::CharacterName() const {
    // Configure, Load and Unload all address the character by this name, so characterToUpdate
    // directs all three. Without a profile the name is empty.
    const CustomisationPlayer* profile = playerInstanceState.get();
    if (!profile) return {};
    return characterToUpdate == CharacterToUpdate::InGame ? profile->GetInGameCharacterName()
                                                          : profile->GetFrontendCharacterName();
}

void UpdatePlayerEquippedGear::Configure() {
    if (CustomisationPlayer* profile = playerInstanceState.get())
        profile->ConfigCharacterEquippedGears(CharacterName());
}
// The loading call is made on the class rather than the profile, but the test is still needed:
// without a profile CharacterName has no name to give.
void UpdatePlayerEquippedGear::Load() {
    if (playerInstanceState) CustomisationPlayer::LoadCharacterEquippedGearFor(CharacterName());
}
void UpdatePlayerEquippedGear::Unload() {
    if (playerInstanceState) CustomisationPlayer::UnloadCharacterEquippedGears(CharacterName());
}
// Acts for the front-end character only. With InGame chosen, ConfigureLoadAndAssemble therefore
// does no more than ConfigureAndLoad.
void UpdatePlayerEquippedGear::Assemble() {
    CustomisationPlayer* profile = playerInstanceState.get();
    if (profile && characterToUpdate == CharacterToUpdate::Frontend) profile->AssembleFrontendCharacter();
}

// The profile is fetched before the switch because the actions read it from playerInstanceState
// and do nothing while that is null. Combined actions keep the order configure, load, assemble.
void UpdatePlayerEquippedGear::on_start() {
    playerInstanceState = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    if (playerInstanceState) {
        switch (whatToDo) {
            case WhatToDo::Load: Load(); break;
            case WhatToDo::Unload: Unload(); break;
            case WhatToDo::Configure: Configure(); break;
            case WhatToDo::ConfigureAndLoad:
                Configure();
                Load();
                break;
            case WhatToDo::ConfigureLoadAndAssemble:
                Configure();
                Load();
                Assemble();
                break;
            case WhatToDo::Assemble: Assemble(); break;
        }
    }
    // Reached with or without a profile, so the object goes inactive even when there was nothing
    // to act on.
    object().set_active(false);
}

// Only the two choices are registered; playerInstanceState is filled in by on_start.
void UpdatePlayerEquippedGear::describe(eng::TypeBuilder<UpdatePlayerEquippedGear>& b) {
    b.field("whatToDo", &UpdatePlayerEquippedGear::whatToDo)
        .field("characterToUpdate", &UpdatePlayerEquippedGear::characterToUpdate);
}

// Elements are unloaded by front-end model name, which GetFrontendName picks by level:
// weaponPrefab at level 0, the upgrade's upgradePrefab above it. An equipped weapon without a
// catalogue entry yields no name, so nothing is unloaded.
void UpdatePlayerEquippedWeapon::Unload() {
    CustomisationPlayer* profile = playerInstanceState.get();
    if (!profile) return;
    std::shared_ptr<catalogue::WeaponType> type = profile->GetEquippedWeaponResource();
    if (!type) return;
    const std::string name = type->GetFrontendName(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel());
    if (CustomWeaponManager* weapons = CustomWeaponManager::Instance()) weapons->UnloadAllElementFor(name);
}

// Unload is the one choice that acts; with any other value of whatToDo the object is just switched
// off.
void UpdatePlayerEquippedWeapon::on_start() {
    playerInstanceState = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    if (whatToDo == WhatToDo::Unload) Unload();
    object().set_active(false);
}

void UpdatePlayerEquippedWeapon::describe(eng::TypeBuilder<UpdatePlayerEquippedWeapon>& b) {
    b.field("whatToDo", &UpdatePlayerEquippedWeapon::whatToDo)
        .field("characterToUpdate", &UpdatePlayerEquippedWeapon::characterToUpdate);
}

}  // namespace qs

// The analytics ids of what the player takes into a level, rebuilt from the profile and the
// catalogue just before the level loads; the floor, endless and purchase events copy them.
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
struct EquippedLists {
    std::vector<std::string> items;
    std::vector<std::string> clothing;
};
EquippedLists& equippedLists() { return eng::engine_local<EquippedLists>(); }

// Drops an empty id, so a catalogue entry without one leaves no blank in the list. Duplicates are
// kept.
void AppendId(std::vector<std::string>& list, std::string_view id) {
    if (!id.empty()) list.emplace_back(id);
}

// The equipped weapon's own id at level 0, else its upgrade's; then its pattern's and its
// attachments' at that level. Nothing for a weapon the catalogue does not know.
void AddWeaponIDs(CustomisationPlayer& profile, const CustomisationMgr& catalogue) {
    const std::string tag = profile.GetEquippedWeaponTag();
    const int level = profile.GetEquippedWeaponLevel();
    std::shared_ptr<catalogue::WeaponType> weapon;
    if (tag.empty() || !catalogue.FindWeaponType(tag, weapon) || !weapon) return;
    // Levels count from 1 and the upgrades from 0: level 1 reads upgrades[0], and with three
    // upgrades level 3 reads upgrades[2]. A negative level, level 4 or a null upgrade leaves gunId
    // empty.
    std::string gunId;
    if (level == 0) {
        gunId = weapon->swrveID;
    } else if (level > 0 && size_t(level) <= weapon->upgrades.size() && weapon->upgrades[size_t(level - 1)]) {
        gunId = weapon->upgrades[size_t(level - 1)]->swrveID;
    }
    // An empty gunId adds no item but is still handed to SetGunID, and the pattern and attachments
    // are looked up all the same.
    AnalyticsSubmitter::AddItemID(gunId);
    AnalyticsSubmitter::SetGunID(gunId);
    if (std::shared_ptr<catalogue::WeaponPattern> pattern =
            weapon->GetPattern(profile.GetEquippedWeaponPattern(tag, level), level))
        AnalyticsSubmitter::AddItemID(pattern->swrveID);
    // An owned attachment supplies just its tag; the id comes from the catalogue's weapon at the
    // same level, and an attachment not found there is skipped.
    for (const auto& owned : profile.GetEquippedWeaponAttachments(tag, level)) {
        if (!owned) continue;
        if (std::shared_ptr<catalogue::WeaponAttachment> attachment =
                weapon->GetAttachment(owned->GetUniqueTag(), level))
            AnalyticsSubmitter::AddItemID(attachment->swrveID);
    }
}
}  // namespace

std::vector<std::string>& AnalyticsSubmitter::EquippedItemSwrveIDs() { return equippedLists().items; }
std::vector<std::string>& AnalyticsSubmitter::EquippedClothingSwrveIDs() { return equippedLists().clothing; }

// The gun id has to be cleared with the lists, because AddWeaponIDs returns early for an unknown
// weapon and would leave the previous gun's id standing. Perk ids are left alone:
// UpdatePerkSwrveIDs clears those itself, so either update can run without the other.
void AnalyticsSubmitter::ClearItemIDs() {
    EquippedItemSwrveIDs().clear();
    EquippedTattooSwrveIDs().clear();
    EquippedClothingSwrveIDs().clear();
    EquippedGunSwrveID().clear();
}

void AnalyticsSubmitter::AddItemID(std::string_view id) { AppendId(EquippedItemSwrveIDs(), id); }
void AnalyticsSubmitter::AddTattooID(std::string_view id) { AppendId(EquippedTattooSwrveIDs(), id); }
void AnalyticsSubmitter::AddClothingID(std::string_view id) { AppendId(EquippedClothingSwrveIDs(), id); }
void AnalyticsSubmitter::AddPerkID(std::string_view id) { AppendId(EquippedPerkSwrveIDs(), id); }

// The checks come before the clear, so without a session, a profile or a catalogue the ids of the
// last update stay as they were. The item list is filled in a fixed order: gear, weapon, pattern,
// attachments, permanent consumables.
void AnalyticsSubmitter::UpdateItemSwrveIDs() {
    if (!SessionActive()) return;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!profile || !catalogue) return;
    ClearItemIDs();
    for (const std::string& tag : profile->GetEquippedGearTags()) {
        GearType kind = GearType::Clothing;
        std::shared_ptr<catalogue::GearItem> gear;
        if (!catalogue->FindGearItemAndType(tag, kind, gear) || !gear) continue;
        // A tattoo goes into both the item list and its own list. Gear that is neither tattoo nor
        // clothing adds nothing.
        if (kind == GearType::Tattoos) {
            AddItemID(gear->swrveID);
            AddTattooID(gear->swrveID);
        } else if (kind == GearType::Clothing) {
            // The durability is part of the id: durability 3 and the id "vest" give "3xvest". The
            // same text goes into both lists, so they agree with each other.
            const std::string vest = std::to_string(profile->GetEquippedVestDurability()) + "x" + gear->swrveID;
            AddItemID(vest);
            AddClothingID(vest);
        }
    }
    AddWeaponIDs(*profile, *catalogue);
    for (const auto& group : catalogue->FindAllPermanentConsumables()) {
        if (!group) continue;
        for (const auto& consumable : group->consumables)
            if (consumable && profile->IsUpgradeEquipped(group->effect, consumable.get(), true))
                AddItemID(consumable->swrveID);
    }
}

// Works like UpdateItemSwrveIDs, with the perks taken from the map data instead of the catalogue;
// here too a failed check keeps the earlier ids.
void AnalyticsSubmitter::UpdatePerkSwrveIDs() {
    if (!SessionActive()) return;
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!profile || !map) return;
    ClearPerkIDs();
    for (const auto& group : map->GetAllOneShotPerks()) {
        if (!group) continue;
        for (const auto& perk : group->consumables)
            if (perk && profile->IsUpgradeEquipped(group->effect, perk.get(), false)) AddPerkID(perk->swrveID);
    }
}

// Nothing is cleared first: the profile receives both ids in one call, and without a profile they
// keep their earlier values.
void AnalyticsSubmitter::UpdateDojoSwrveIDs() {
    if (!SessionActive()) return;
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    profile->GetCurrentSwrveIDs(AttackPowerSwrveID(), DefensePowerSwrveID());
}

}  // namespace qs

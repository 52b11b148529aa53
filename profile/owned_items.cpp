#include "profile/owned_items.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "engine/world/engine.hpp"

namespace qs::profile {

OwnedTattooItem::OwnedTattooItem(int slotCount) : slots(slotCount < 0 ? 0 : slotCount), upgrades(size_t(slots)) {}

bool OwnedTattooItem::ApplyPerk(std::shared_ptr<TimeBasedUpgrade> upgrade, int targetSlot) {
    if (targetSlot < 0 || targetSlot >= slots) return false;
    upgrades[size_t(targetSlot)] = std::move(upgrade);
    return true;
}

int OwnedTattooItem::GetSlotsFilled() const {
    int filled = 0;
    for (const auto& u : upgrades)
        if (u) ++filled;
    return filled;
}

std::shared_ptr<TimeBasedUpgrade> OwnedTattooItem::GetUpgradeAtIndex(int index) const {
    if (index < 0 || index >= slots) return nullptr;
    return upgrades[size_t(index)];
}

bool OwnedTattooItem::HasUpgradeAtIndex(int index) const { return GetUpgradeAtIndex(index) != nullptr; }

bool OwnedTattooItem::HasUpgradeEquipped(std::string_view perkId) const {
    for (const auto& u : upgrades)
        if (u && u->upgrade && u->upgrade->uniqueID == perkId) return true;
    return false;
}

void OwnedTattooItem::ClearSlot(int index) {
    if (index >= 0 && index < slots) upgrades[size_t(index)] = nullptr;
}

OwnedWeaponLevel::OwnedWeaponLevel(std::string_view uniqueTag, int inIndex, int initialUses)
    : index(inIndex), usesLeft(initialUses) {
    const CustomisationMgr* catalogue =
        eng::Engine::current_or_null() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr;
    if (catalogue) catalogue->FindWeaponType(uniqueTag, weaponType);
}

OwnedWeapon::OwnedWeapon(std::string inUniqueTag, int /*initialUses*/) : uniqueTag(std::move(inUniqueTag)) {}

}  // namespace qs::profile

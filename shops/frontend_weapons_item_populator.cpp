#include "shops/frontend_weapons_item_populator.hpp"

#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"

namespace qs {

void FrontendWeaponsRow::Set(std::string inWeaponName, ResourceType inResourceType, int inWeaponLevel,
                             int inItemIndex) {
    myWeaponName = std::move(inWeaponName);
    myResourceType = inResourceType;
    myWeaponLevel = inWeaponLevel;
    myItemIndex = inItemIndex;
}

void FrontendWeaponsRow::TriggerWeaponPurchaseTutorial(eng::Object*) {}
void FrontendWeaponsRow::on_create() {}
void FrontendWeaponsRow::on_enable() {}
void FrontendWeaponsRow::on_disable() {}

void FrontendWeaponsRow::describe(eng::TypeBuilder<FrontendWeaponsRow>& b) {
    b.field("starUnlockPanel", &FrontendWeaponsRow::starUnlockPanel);
}

std::string FrontendWeaponsItemPopulator::ResourceSrc::SingleItem::GetDisplayName() const { return {}; }
int FrontendWeaponsItemPopulator::ResourceSrc::SingleItem::GetDamageAmount() const { return 0; }
float FrontendWeaponsItemPopulator::ResourceSrc::SingleItem::GetDamageProportion() const { return 0; }
int FrontendWeaponsItemPopulator::ResourceSrc::SingleItem::GetCooldownAmount() const { return 0; }
int FrontendWeaponsItemPopulator::ResourceSrc::SingleItem::GetTargetCount() const { return 0; }

void FrontendWeaponsItemPopulator::ResourceSrc::AddWeaponElement(std::string, int, std::string, std::string,
                                                                 const catalogue::WeaponStats&, int,
                                                                 const catalogue::WeaponFrontendTransform&, bool) {}
void FrontendWeaponsItemPopulator::ResourceSrc::AddBundleElement(std::string, std::string, std::string) {}
void FrontendWeaponsItemPopulator::ResourceSrc::AddAmmoElement(std::string, std::string, std::string, int) {}
int FrontendWeaponsItemPopulator::ResourceSrc::GetItemCount() const { return 0; }

bool FrontendWeaponsItemPopulator::IsGridPopulated() const { return false; }
void FrontendWeaponsItemPopulator::OnPriceStatusChange() {
    RegeneratePrices();
    RegenerateStats();
}
void FrontendWeaponsItemPopulator::RegenerateTheGrid(bool) {}
void FrontendWeaponsItemPopulator::RegeneratePrices() {}
void FrontendWeaponsItemPopulator::RegenerateStats() {}
std::unique_ptr<FrontendWeaponsItemPopulator::ResourceSrc> FrontendWeaponsItemPopulator::GetResourceSource() const {
    return nullptr;
}
void FrontendWeaponsItemPopulator::CleanupLoadedWeapon(bool) { loadedWeaponPositioners.clear(); }
void FrontendWeaponsItemPopulator::WeaponLoaded(std::string, bool) {}
eng::ui::Tween* FrontendWeaponsItemPopulator::GetStarUnlockForCentredElement(int) const { return nullptr; }

void FrontendWeaponsItemPopulator::on_start() { isInitialRegenerate = true; }
void FrontendWeaponsItemPopulator::on_enable() {}
void FrontendWeaponsItemPopulator::on_disable() { resourceSrc.reset(); }
void FrontendWeaponsItemPopulator::on_update() {}

void FrontendWeaponsItemPopulator::describe(eng::TypeBuilder<FrontendWeaponsItemPopulator>& b) {
    b.field("itemRowPrefab", &FrontendWeaponsItemPopulator::itemRowPrefab)
        .field("weaponViewerSwitch", &FrontendWeaponsItemPopulator::weaponViewerSwitch)
        .method("OnPriceStatusChange", &FrontendWeaponsItemPopulator::OnPriceStatusChange);
}

}  // namespace qs

/*
 * Binds shop items to catalogue entries by index and answers their display properties from the
 * bound entry. SetItemIndex drives this: the kind's ApplyItemIndex drops the old entry and looks
 * up the new one through ShopItemAt, then the binding count rises and the purchase button is
 * pointed at the item. The getters read the held entry on each call and fall back to 0 or an empty
 * text when there is none. Discount, ownership and the ammunition pool come from the player
 * profile, which is also asked anew each time.
 */
#include "shops/frontend_item.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_discount_container.hpp"
#include "shops/frontend_purchase_button.hpp"

namespace qs {

namespace {

// The entry at a scene-given index, or null with a warning: indices are scene data.
template <class Item>
std::shared_ptr<const Item> ShopItemAt(const catalogue::List<Item>& list, int index, const char* who, const char* what,
                                       const eng::Object* context) {
    // With 4 entries, index 3 is the last one accepted, while 4 and -1 end in the warning. A null
    // entry within the range counts as missing too, so a non-null result can be used without
    // further tests.
    if (index >= 0 && size_t(index) < list.size() && list[size_t(index)]) return list[size_t(index)];
    eng::Log::warning(fmt::format("{}: {} index {} is not in the catalogue's {} {}; nothing bound", who, what, index,
                                  list.size(), what),
                      context);
    return nullptr;
}

}  // namespace

// ---- FrontendItem

float FrontendItem::Discount() const {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    std::shared_ptr<FrontendDiscountContainer> discounts = profile ? profile->GetDiscountContainer() : nullptr;
    return discounts ? discounts->GetDiscountModifier(swrveID) : 0.0f;
}

void FrontendItem::SetItemIndex(int index) {
    // The entry changes before the count does, so a reader that sees a new count also reads the
    // new entry. The count rises even when the index was rejected, because the item is then
    // unbound and screens have to redraw that as well.
    ApplyItemIndex(index);
    ++binding_;
    if (FrontendPurchaseButton* button = purchaseButton.get()) button->item = eng::Ref<FrontendItem>(this);
}

void FrontendItem::NotSupported(const char* className, const char* operation) {
    // This has to throw on every path: it is declared [[noreturn]], and overrides such as
    // FrontendVest::Price end in this call with no return statement.
    throw std::logic_error(fmt::format("{}.{} is not supported", className, operation));
}

void FrontendItem::describe(eng::TypeBuilder<FrontendItem>& b) {
    // Assigning the SetItemIndex property runs the method. The index itself is not stored, so
    // reading the property gives 0 whatever was applied.
    b.field("swrveID", &FrontendItem::swrveID)
        .field("purchaseButton", &FrontendItem::purchaseButton)
        .property("Sprite", &FrontendItem::Sprite)
        .property("Name", &FrontendItem::Name)
        .property("Description", &FrontendItem::Description)
        .property("Discount", &FrontendItem::Discount)
        .property("HasDiscount", &FrontendItem::HasDiscount)
        .property(
            "SetItemIndex", [](const FrontendItem&) { return 0; },
            [](FrontendItem& item, int index) { item.SetItemIndex(index); });
}

// ---- FrontendWeaponItemBase

const catalogue::WeaponShopItem* FrontendWeaponItemBase::Level() const {
    if (weaponUpgrade) return weaponUpgrade.get();
    return weaponType.get();
}

// The icon stays that of the weapon type even with an upgrade set, unlike the name and the stats.
std::string FrontendWeaponItemBase::Sprite() const { return weaponType ? weaponType->iconName : std::string(); }

std::string FrontendWeaponItemBase::Name() const {
    if (weaponUpgrade) return weaponUpgrade->localisationKey;
    return weaponType ? weaponType->localisationKey : std::string();
}

std::string FrontendWeaponItemBase::Description() const { return weaponType ? kWeaponDescription : ""; }

int FrontendWeaponItemBase::FirePower() const {
    const catalogue::WeaponShopItem* level = Level();
    return level ? level->stats.firePower : 0;
}

int FrontendWeaponItemBase::CooldownSeconds() const {
    const catalogue::WeaponShopItem* level = Level();
    return level ? level->stats.cooldownSeconds : 0;
}

int FrontendWeaponItemBase::TagCount() const {
    const catalogue::WeaponShopItem* level = Level();
    return level ? level->stats.tagCount : 0;
}

int FrontendWeaponItemBase::MaxClip() const {
    const catalogue::WeaponShopItem* level = Level();
    return level ? level->stats.maxClip : 0;
}

// ---- FrontendWeapon

void FrontendWeapon::ApplyItemIndex(int index) {
    // Both pointers go before the lookup, so an upgrade of the former weapon cannot stay attached
    // to the new one. Any upgrade index must therefore be set again after the item index.
    Unbind();
    if (CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral())
        weaponType = ShopItemAt(catalogue->allWeaponTypes, index, "FrontendWeapon", "weapon", &object());
}

void FrontendWeapon::SetWeaponUpgradeIndex(int upgradeIndex) {
    // Without a weapon type the requested index is dropped and not remembered, so the item index
    // has to be applied first.
    weaponUpgrade.reset();
    if (upgradeIndex == -1 || !weaponType) return;
    weaponUpgrade = ShopItemAt(weaponType->upgrades, upgradeIndex, "FrontendWeapon", "upgrade", &object());
}

int FrontendWeapon::MaxClip() const {
    // An unbound weapon must answer 0, not the profile's modifier alone. With a clip of 30 and a
    // modifier of 10 the result is 40.
    if (!Level()) return 0;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    return FrontendWeaponItemBase::MaxClip() + (profile ? profile->GetAmmoPoolModifier() : 0);
}

void FrontendWeapon::describe(eng::TypeBuilder<FrontendWeapon>& b) {
    b.base<FrontendItem>()
        .property("FirePower", &FrontendWeapon::FirePower)
        .property("CooldownSeconds", &FrontendWeapon::CooldownSeconds)
        .property("TagCount", &FrontendWeapon::TagCount)
        .property("MaxClip", &FrontendWeapon::MaxClip)
        .property(
            "weaponUpgradeIndex", [](const FrontendWeapon&) { return 0; },
            [](FrontendWeapon& w, int upgradeIndex) { w.SetWeaponUpgradeIndex(upgradeIndex); });
}

// ---- FrontendVest

void FrontendVest::ApplyItemIndex(int index) {
    // Cleared here because the lookup is skipped when there is no catalogue, and the previous vest
    // would otherwise stay bound.
    vest.reset();
    if (CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral())
        vest = ShopItemAt(catalogue->allClothingItemTypes, index, "FrontendVest", "clothing item", &object());
}

bool FrontendVest::IsPurchasable() const {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // Without a profile ownership cannot be checked, and the vest then counts as not purchasable.
    return vest && profile && !profile->IsGearOwned(vest->uniqueTag, GearType::Clothing);
}

std::string FrontendVest::Sprite() const { return vest ? vest->iconName : std::string(); }
std::string FrontendVest::Name() const { return vest ? vest->localisationKey : std::string(); }
std::string FrontendVest::Description() const { return vest ? vest->description() : std::string(); }
float FrontendVest::StarPrice() const { return vest ? float(vest->starPrice) : 0.0f; }
int FrontendVest::MaxShield() const { return vest ? vest->shieldProtection : 0; }
int FrontendVest::Durability() const { return vest ? vest->durability : 0; }

void FrontendVest::describe(eng::TypeBuilder<FrontendVest>& b) {
    // The sales operations that throw for a vest, such as Price and Buy, are left out, so code
    // that reads the registered properties one by one does not run into them.
    b.base<FrontendItem>()
        .property("IsPurchasable", &FrontendVest::IsPurchasable)
        .property("StarPrice", &FrontendVest::StarPrice)
        .property("MaxShield", &FrontendVest::MaxShield)
        .property("Durability", &FrontendVest::Durability);
}

// ---- FrontendItemPopulator

void FrontendItemPopulator::describe(eng::TypeBuilder<FrontendItemPopulator>& b) {
    b.field("parent", &FrontendItemPopulator::parent)
        .field("elementTemplate", &FrontendItemPopulator::elementTemplate)
        .field("atlas", &FrontendItemPopulator::atlas)
        .field("whichThings", &FrontendItemPopulator::whichThings)
        .field("lastCreated", &FrontendItemPopulator::lastCreated);
}

}  // namespace qs

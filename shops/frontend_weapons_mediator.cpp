/*
 * Runs the weapons shop: it resolves the weapon on show to its catalogue record, prices its items
 * after discounts, reports their status and delivers what is bought or gifted. Items go by
 * catalogue index, 0 for the base weapon, then the upgrades, then the bundle, while grid positions
 * leave out hidden items. A purchase is checked, priced and paid before it is delivered, and
 * delivery updates the profile and refreshes the panels. Two option flags decide whether a request
 * means the weapon item, a pattern or an attachment. The catalogue and player pointers sit in the
 * active item, and the getters fetch them while they are null.
 */
#include "shops/frontend_weapons_mediator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/texts.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/open_graph.hpp"

namespace qs {

namespace {
// The mediator last found, per engine: the menu asks for it on every prompt.
struct ShopMediatorCache {
    // A Ref rather than a raw pointer, so a destroyed mediator reads as null and the next prompt
    // searches the world again.
    eng::Ref<FrontendWeaponsMediator> weapons;
};

// Returns the cached component while it is alive, otherwise finds the object by T::ObjectName and
// caches the component on it. A failed search stores an empty reference, so the next call searches
// again instead of remembering the failure.
template <class T>
T* FindShopMediator(eng::Ref<T>& cached) {
    if (T* live = cached.get()) return live;
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* central = engine ? engine->world().find(T::ObjectName) : nullptr;
    T* found = central ? central->template get<T>() : nullptr;
    cached = eng::Ref<T>(found);
    return found;
}
}  // namespace

// The engine check comes first because the cache is local to an engine: with no current engine
// there is no slot to read, and the answer is null.
FrontendWeaponsMediator* FrontendWeaponsMediator::GetFromCustomisationCentral() {
    if (!eng::Engine::current_or_null()) return nullptr;
    return FindShopMediator(eng::engine_local<ShopMediatorCache>().weapons);
}

// Empties the slot, so the next lookup walks the world again. Does nothing when no engine is
// current.
void FrontendWeaponsMediator::ClearLookupCache() {
    if (eng::Engine::current_or_null()) eng::engine_local<ShopMediatorCache>().weapons = {};
}

// ---------------------------------------------------------------------------------------------
// The weapons shop: the type on show, item references, discounts, prices and status.

namespace {
// The empty lists let GetWeaponPatterns and GetWeaponAttachments return a reference even when
// there is no item, so callers can test empty() or size() without a null check.
const catalogue::List<catalogue::WeaponPattern> kNoWeaponPatterns;
const catalogue::List<catalogue::WeaponAttachment> kNoWeaponAttachments;

// Both prefixes are matched exactly, capitals included; only the kind after "WEAPON_" is
// upper-cased before it is compared.
constexpr std::string_view kWeaponReferencePrefix = "WEAPON_";
constexpr std::string_view kEquippedAmmoReferencePrefix = "EQUIPPED_AMMO_";

// The kind names messages may name after "WEAPON_", upper-cased, with the tag each stands for.
struct WeaponReferenceKind {
    // Must be written in capitals, since it is compared with text that has already been
    // upper-cased.
    std::string_view upper;
    std::string_view tag;
};
// A weapon kind missing from this table cannot be named by a message: the lookup returns false for
// it, and gifts and discounts by reference then do nothing.
constexpr WeaponReferenceKind kWeaponReferenceKinds[] = {
    {"PISTOL", "Pistol"}, {"SHOTGUN", "Shotgun"}, {"AUTO", "Auto"}, {"MINIGUN", "Minigun"}, {"RPG", "RPG"}};
}  // namespace

void FrontendWeaponsMediator::ActiveShopItem::OnStart(CustomisationMgr* mgr, CustomisationPlayer* player) {
    daCMgr = mgr;
    daCPlayer = player;
}

void FrontendWeaponsMediator::ActiveShopItem::Clear() {
    weaponName.clear();
    weaponType = nullptr;
}

// Returns true only when the weapon on show changed. The name is stored even if the catalogue
// lacks the type, so weaponType may be null afterwards and the readers below have to allow for
// that.
bool FrontendWeaponsMediator::ActiveShopItem::SetWeaponIfDifferent(std::string_view tag, int /*index*/) {
    if (tag == weaponName) return false;
    Clear();
    weaponName = std::string(tag);
    if (daCMgr) daCMgr->FindWeaponType(tag, weaponType);
    return true;
}

// The bundle takes the index just past the last upgrade. With three upgrades the base is 0, the
// upgrades are 1 to 3 and the bundle is 4. False when no type is loaded, so a true result also
// means weaponType can be dereferenced.
bool FrontendWeaponsMediator::ActiveShopItem::IsBundle(int index) const {
    return weaponType && weaponType->isBundleValid && index == UpgradeCount() + 1;
}

// Empty for an index that names no item, and for a bundle that is flagged valid but has no record.
std::string FrontendWeaponsMediator::ActiveShopItem::GetPrefabName(int index) const {
    if (!weaponType || index < 0 || (index > UpgradeCount() && !IsBundle(index))) return {};
    if (IsBundle(index)) return weaponType->bundle ? weaponType->bundle->weaponPrefab : std::string();
    return weaponType->GetFrontendName(weaponType->uniqueTag, index);
}

// The bundle's index lies past UpgradeCount(), so it gets the plain transform, as do missing
// records.
catalogue::WeaponFrontendTransform FrontendWeaponsMediator::ActiveShopItem::GetFrontendTransform(int index) const {
    const catalogue::WeaponFrontendTransform plain({}, {}, 1.f, 1.f);
    if (!weaponType || index < 0 || index > UpgradeCount()) return plain;
    if (index == 0) return weaponType->frontendWeaponTransform;
    const catalogue::WeaponUpgrade* upgrade = weaponType->UpgradeAt(index);
    return upgrade ? upgrade->frontendWeaponTransform : plain;
}

// Counts grid entries, not catalogue items. Null and hidden upgrades are left out, while the
// bundle counts whenever it is valid. ItemIndexAt and PositionOf must skip the same items, or
// positions and indices drift apart.
int FrontendWeaponsMediator::ActiveShopItem::GetNumSelectionItems() const {
    if (!weaponType) return 0;
    int count = weaponType->hiddenInShop ? 0 : 1;
    for (const auto& upgrade : weaponType->upgrades)
        if (upgrade && !upgrade->hiddenInShop) ++count;
    return count + (weaponType->isBundleValid ? 1 : 0);
}

// Turns a grid position into a catalogue index. With three upgrades, upgrade 1 hidden and a valid
// bundle, positions 0, 1, 2, 3 give indices 0, 2, 3, 4. A position past the last entry gives -1.
int FrontendWeaponsMediator::ActiveShopItem::ItemIndexAt(int position) const {
    if (!weaponType || position < 0) return -1;
    int visible = -1;
    for (int index = 0; index <= UpgradeCount(); ++index) {
        const catalogue::WeaponShopItem* item = weaponType->AtLevel(index);
        // The increment sits behind the visibility tests, so hidden items do not advance the
        // count.
        if (item && !item->hiddenInShop && ++visible == position) return index;
    }
    return weaponType->isBundleValid && ++visible == position ? UpgradeCount() + 1 : -1;
}

// The inverse of ItemIndexAt. With three upgrades and upgrade 1 hidden, index 3 has the visible
// items 0 and 2 before it and so sits at position 2, while index 1 gives -1 because it has no
// entry.
int FrontendWeaponsMediator::ActiveShopItem::PositionOf(int index) const {
    if (!weaponType || index < 0) return -1;
    // The bundle is the last entry, so its position is the entry count less one.
    if (index > UpgradeCount()) return IsBundle(index) ? GetNumSelectionItems() - 1 : -1;
    int position = 0;
    for (int i = 0; i < index; ++i) {
        const catalogue::WeaponShopItem* item = weaponType->AtLevel(i);
        if (item && !item->hiddenInShop) ++position;
    }
    const catalogue::WeaponShopItem* item = weaponType->AtLevel(index);
    return item && !item->hiddenInShop ? position : -1;
}

// The single route from an index to a record for prices and bonuses. A bundle marked valid without
// a record is logged and returns null, which callers treat as an item that cannot be priced.
const catalogue::ShopItem* FrontendWeaponsMediator::ActiveShopItem::ItemAt(int index) const {
    if (!weaponType) return nullptr;
    if (IsBundle(index)) {
        if (weaponType->bundle) return weaponType->bundle.get();
        eng::Log::warning(fmt::format("Weapon \"{}\": its bundle at {} has no record", weaponName, index));
        return nullptr;
    }
    return weaponType->AtLevel(index);
}

// -1 means there is no record, and a negative price means the item is not sold in that currency.
// isCoins wins if both flags are set; gold is the answer when neither is.
int FrontendWeaponsMediator::ActiveShopItem::GetPrice(bool isCoins, int index, bool isStars) const {
    const catalogue::ShopItem* item = ItemAt(index);
    if (!item) return -1;
    return isCoins ? item->coinPrice : isStars ? item->starPrice : item->goldPrice;
}

float FrontendWeaponsMediator::ActiveShopItem::GetPurchaseXPBonus(int index) const {
    const catalogue::ShopItem* item = ItemAt(index);
    return item ? item->purchaseXPBonus : 0.f;
}

// The null test on ItemAt comes first because the lines below dereference the bundle or the
// upgrade without testing it again.
bool FrontendWeaponsMediator::ActiveShopItem::IsComingSoon(int index) const {
    if (!ItemAt(index)) return false;
    if (IsBundle(index)) return weaponType->bundle->comingSoon;
    if (index == 0) return weaponType->comingSoon;
    return weaponType->upgrades[size_t(index) - 1]->comingSoon;
}

// The bundle has no patterns of its own: its index is past UpgradeCount() and gets the shared
// empty list. The reference points into the catalogue record, so it should not be held after the
// weapon on show changes.
const catalogue::List<catalogue::WeaponPattern>& FrontendWeaponsMediator::ActiveShopItem::GetWeaponPatterns(
    int index) const {
    if (!weaponType || index < 0 || index > UpgradeCount()) return kNoWeaponPatterns;
    const catalogue::WeaponShopItem* item = weaponType->AtLevel(index);
    return item ? item->patterns : kNoWeaponPatterns;
}

const catalogue::List<catalogue::WeaponAttachment>& FrontendWeaponsMediator::ActiveShopItem::GetWeaponAttachments(
    int index) const {
    if (!weaponType || index < 0 || index > UpgradeCount()) return kNoWeaponAttachments;
    const catalogue::WeaponShopItem* item = weaponType->AtLevel(index);
    return item ? item->attachments : kNoWeaponAttachments;
}

// The first pattern listed is the default, delivered together with the weapon. Empty when the list
// is empty or its first entry is null.
std::string FrontendWeaponsMediator::ActiveShopItem::GetDefaultWeaponPattern(int index) const {
    const auto& patterns = GetWeaponPatterns(index);
    return !patterns.empty() && patterns.front() ? patterns.front()->uniqueTag : std::string();
}

// The ceiling for refills: the level's clip plus the player's pool modifier, so a clip of 30 and a
// modifier of 10 give 40. It reads daCPlayer directly and returns 0 until the mediator has fetched
// the player.
int FrontendWeaponsMediator::ActiveShopItem::GetWeaponMaxAmmo(std::string_view name, int level) const {
    if (!daCPlayer) return 0;
    return daCPlayer->GetWeaponStats(name, level).maxClip + daCPlayer->GetAmmoPoolModifier();
}

// A negative count means unlimited ammunition, so test for that before comparing it with the
// maximum.
int FrontendWeaponsMediator::ActiveShopItem::GetWeaponAmmo(std::string_view name, int level) const {
    return daCPlayer ? daCPlayer->GetWeaponUses(name, level) : 0;
}

// Gives the level under which ammunition is filed for an item. The base weapon uses level 1; an
// upgrade uses the level in its own record, which need not equal its index. The index itself is
// the fallback when there is no upgrade record.
int FrontendWeaponsMediator::ActiveShopItem::AmmoLevel(int index) const {
    if (index < 1) return 1;
    if (index <= UpgradeCount() && weaponType->upgrades[size_t(index) - 1])
        return weaponType->upgrades[size_t(index) - 1]->level;
    return index;
}

// Ammunition is looked up by weapon name and AmmoLevel, a weapon by its index. The bundle has no
// identifier here and gives an empty string.
std::string FrontendWeaponsMediator::ActiveShopItem::GetAnalyticsIdentifier(int index, bool isAmmo) const {
    if (isAmmo) {
        std::shared_ptr<catalogue::AmmoItem> ammo;
        if (daCMgr && daCMgr->FindAmmoType(weaponName, AmmoLevel(index), ammo) && ammo) return ammo->swrveID;
        return {};
    }
    if (!weaponType || index < 0 || index > UpgradeCount()) return {};
    const catalogue::WeaponShopItem* item = weaponType->AtLevel(index);
    return item ? item->swrveID : std::string();
}

std::string FrontendWeaponsMediator::ActiveShopItem::GetPurchaseAudioName(int index, bool isAmmo) const {
    // Tested before the null check below, which is fine because IsBundle is false when no type is
    // loaded. The bundle's sound is used whatever isAmmo says.
    if (IsBundle(index)) return weaponType->bundle ? weaponType->bundle->purchaseAudioName : std::string();
    if (!weaponType || index < 0 || index > UpgradeCount()) return {};
    if (index == 0) return isAmmo ? weaponType->buyAmmoAudioName : weaponType->purchaseAudioName;
    const auto& upgrade = weaponType->upgrades[size_t(index) - 1];
    if (!upgrade) return {};
    return isAmmo ? upgrade->buyAmmoAudioName : upgrade->purchaseAudioName;
}

std::string FrontendWeaponsMediator::ActiveShopItem::GetEquipAudioName(int index) const {
    if (!weaponType || index < 0 || index > UpgradeCount()) return {};
    if (index == 0) return weaponType->equipAudioName;
    const auto& upgrade = weaponType->upgrades[size_t(index) - 1];
    return upgrade ? upgrade->equipAudioName : std::string();
}

// Judged by the last upgrade level alone: with three upgrades, owning level 3 counts as owning the
// bundle. A type without upgrades is judged by its base weapon.
bool FrontendWeaponsMediator::ActiveShopItem::IsABundleOwned(std::string_view tag, const CustomisationMgr* mgr,
                                                             CustomisationPlayer* player) {
    std::shared_ptr<catalogue::WeaponType> type;
    if (!mgr || !player || !mgr->FindWeaponType(tag, type) || !type) return false;
    return player->IsWeaponUpgradeOwned(type->uniqueTag, int(type->upgrades.size()));
}

// Either pointer may still be null at this point; GetCustomisationMgr and GetPlayer try again
// whenever they are called.
void FrontendWeaponsMediator::on_create() { activeItem.OnStart(GetCustomisationMgr(), GetPlayer()); }

CustomisationMgr* FrontendWeaponsMediator::GetCustomisationMgr() {
    // The catalogue may wake after this component; it is taken again once it is there.
    if (!activeItem.daCMgr) activeItem.daCMgr = CustomisationMgr::GetFromCustomisationCentral();
    return activeItem.daCMgr;
}

// Also fills the pointer that activeItem's own methods read. Call this before asking activeItem
// for ammunition figures, as IsDiscountValid does, or they come back as 0.
CustomisationPlayer* FrontendWeaponsMediator::GetPlayer() {
    if (!activeItem.daCPlayer) activeItem.daCPlayer = CustomisationPlayer::GetPersistentInstance();
    return activeItem.daCPlayer;
}

// Falls back to the text as given when the catalogue is not there or does not know the tag, so the
// result is not proof that the weapon exists.
std::string FrontendWeaponsMediator::CatalogueWeaponTag(std::string_view tag) {
    std::shared_ptr<catalogue::WeaponType> type;
    // The profile compares owned tags exactly, so every tag stored goes in the catalogue's spelling.
    if (CustomisationMgr* mgr = GetCustomisationMgr(); mgr && mgr->FindWeaponType(tag, type) && type)
        return type->uniqueTag;
    return std::string(tag);
}

// Reads a whole decimal number with optional surrounding spaces and one sign. " +25 " gives 25;
// empty text, "25a", "++5", "+-5" and a value too large for an int give -1.
int FrontendWeaponsMediator::ParseAmmoAmount(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes only a minus sign
    // With the plus sign skipped, from_chars would accept the minus in "+-5", so a second sign is
    // refused here.
    if (first == last || *first == '+' || (*first == '-' && text.front() == '+')) return -1;
    auto [end, error] = std::from_chars(first, last, value);
    // Requiring the end to be reached refuses trailing text, which from_chars would otherwise
    // leave unread and still report success.
    if (error != std::errc() || end != last) return -1;
    return value;
}

// Translates a message's item reference. "WEAPON_shotgun" gives the Shotgun tag at level 0;
// "EQUIPPED_AMMO_25" gives the equipped weapon's tag and the position of the 25-round consumable
// in its group. For ammunition, weaponLevel is therefore not a weapon level.
bool FrontendWeaponsMediator::DoItemReferenceLookUp(std::string& itemUniqueTag, std::string_view itemReference,
                                                    bool& isWeapon, bool& isAmmo, int& weaponLevel) {
    // Outputs are reset before anything can fail, so a false return leaves an empty tag and level
    // -1 instead of the caller's old values.
    itemUniqueTag.clear();
    isWeapon = false;
    isAmmo = false;
    weaponLevel = -1;
    if (itemReference.starts_with(kWeaponReferencePrefix)) {
        const std::string kind = catalogue::ToUpperAscii(itemReference.substr(kWeaponReferencePrefix.size()));
        for (const WeaponReferenceKind& k : kWeaponReferenceKinds) {
            if (kind != k.upper) continue;
            itemUniqueTag = CatalogueWeaponTag(k.tag);
            isWeapon = true;
            // A weapon reference carries no level, so it stands for the base weapon.
            weaponLevel = 0;
            return true;
        }
        return false;
    }
    if (!itemReference.starts_with(kEquippedAmmoReferencePrefix)) return false;
    const int amount = ParseAmmoAmount(itemReference.substr(kEquippedAmmoReferencePrefix.size()));
    CustomisationMgr* mgr = GetCustomisationMgr();
    CustomisationPlayer* player = GetPlayer();
    if (!mgr || !player) return false;
    const std::string tag = player->GetEquippedWeaponTag();
    catalogue::TestConsumable test;
    test.effect = catalogue::ConsumedEffect::Ammo;
    test.weaponName = tag;
    test.inner.lifetimeFloors = amount;
    std::string consumableTag;
    // Serves as an existence check: the tag it finds is not used, because callers need the
    // position, which the loop below works out.
    if (!mgr->ReverseLookUpUniqueTag(consumableTag, test, true, true, true, false)) return false;
    for (const auto& group : *mgr->allConsumableGroups) {
        if (!group || group->effect != catalogue::ConsumedEffect::Ammo) continue;
        for (size_t i = 0; i < group->consumables.size(); ++i) {
            const auto& c = group->consumables[i];
            // Null entries are skipped but still counted, so the result is the true index into the
            // group's list.
            if (!c || c->extraAmmo != amount || c->weaponName != tag) continue;
            itemUniqueTag = tag;
            isAmmo = true;
            weaponLevel = int(i);
            return true;
        }
        return false;  // only the first ammunition group is read
    }
    return false;
}

// Gives the base weapon free of charge, with no XP bonus and with its first pattern. References to
// ammunition, or to nothing known, are ignored.
void FrontendWeaponsMediator::GiftItem(std::string_view itemReference) {
    std::string tag;
    bool isWeapon = false, isAmmo = false;
    int level = -1;
    if (!DoItemReferenceLookUp(tag, itemReference, isWeapon, isAmmo, level) || !isWeapon) return;
    std::shared_ptr<catalogue::WeaponType> type;
    CustomisationMgr* mgr = GetCustomisationMgr();
    if (!mgr || !mgr->FindWeaponType(tag, type) || !type) return;
    const std::string pattern =
        !type->patterns.empty() && type->patterns.front() ? type->patterns.front()->uniqueTag : std::string();
    DeliverWeapon(type->uniqueTag, 0, 0, pattern);
}

// Fractions are parts of the price to take off, so 0.25 is a quarter. An unresolved reference adds
// nothing. Records are appended and the first match is used, so a second discount on the same item
// has no effect on its price until the first is cleared.
void FrontendWeaponsMediator::ApplyDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount) {
    std::string tag;
    bool isWeapon = false, isAmmo = false;
    int level = -1;
    if (!DoItemReferenceLookUp(tag, itemReference, isWeapon, isAmmo, level)) return;
    discounts.push_back({tag, level, isAmmo, goldDiscount, coinDiscount});
}

// Tells whether an offer would still be of use: a weapon must not be owned yet, and a refill needs
// room in the equipped weapon.
bool FrontendWeaponsMediator::IsDiscountValid(std::string_view itemReference) {
    std::string tag;
    bool isWeapon = false, isAmmo = false;
    int level = -1;
    if (!DoItemReferenceLookUp(tag, itemReference, isWeapon, isAmmo, level)) return false;
    CustomisationPlayer* player = GetPlayer();
    if (!player) return false;
    if (isWeapon) return !player->IsWeaponUpgradeOwned(tag, level);
    // The ammunition level is a consumable position, not a weapon level: a refill tops up the
    // equipped weapon at its equipped level.
    const int equippedLevel = player->GetEquippedWeaponLevel();
    if (!player->FindWeaponLevel(tag, equippedLevel)) return false;
    const int uses = player->GetWeaponUses(tag, equippedLevel);
    if (uses < 0) return false;  // unlimited
    // With a maximum of 40, an offer is valid at 39 rounds and no longer at 40.
    return uses < activeItem.GetWeaponMaxAmmo(tag, equippedLevel);
}

// Takes the coin fraction before the gold one, the reverse of the overload by reference. Both are
// floats, so a swapped pair compiles and discounts the wrong currency.
void FrontendWeaponsMediator::ApplyDiscount(std::string_view weaponTag, int weaponLevel, float coinDiscount,
                                            float goldDiscount) {
    discounts.push_back({CatalogueWeaponTag(weaponTag), weaponLevel, false, goldDiscount, coinDiscount});
}

// The text is stored as given and later compared exactly with the attachment's uniqueTag, capitals
// included; no reference lookup takes place.
void FrontendWeaponsMediator::ApplyAttachmentDiscount(std::string_view itemReference, float goldDiscount,
                                                      float coinDiscount) {
    attachmentDiscounts.push_back({std::string(itemReference), goldDiscount, coinDiscount});
}

// Removes every record that matches, so repeated discounts on one item go together. Level and
// isAmmo must both match because a refill's level is a list position and could equal a weapon
// level.
void FrontendWeaponsMediator::ClearDiscount(std::string_view itemReference, int weaponLevel, bool isAmmo) {
    std::erase_if(discounts, [&](const Discount& d) {
        return d.weaponLevel == weaponLevel && d.isAmmo == isAmmo &&
               catalogue::EqualsIgnoreCaseAscii(d.weaponName, itemReference);
    });
}

void FrontendWeaponsMediator::ClearDiscounts() {
    discounts.clear();
    attachmentDiscounts.clear();
}

// The amount taken off is rounded up, in the buyer's favour, and the result never drops below 1. A
// price of 99 at 0.25 takes off 24.75, rounded to 25, leaving 74; a price of 2 at 0.9 would reach
// 0 and becomes 1. Negative prices mean "not sold" and pass through unchanged.
int FrontendWeaponsMediator::DiscountedPrice(int price, float fraction) {
    if (price < 0) return price;
    const float off = float(price) * fraction;
    const int result = price - int(std::ceil(off));
    return result <= 1 ? 1 : result;
}

// With exactly one option flag set, the price is that of the selected pattern or attachment, and
// itemIndex and isStars are ignored. Otherwise it is the weapon item's price, after any discount.
// -1 means there is nothing to sell.
int FrontendWeaponsMediator::GetMoneyPrice(bool isCoins, int itemIndex, bool isStars) {
    if (isOptionPatternsActive && !isOptionAttachmentsActive) {
        const auto& patterns = activeItem.GetWeaponPatterns(currentSelectedItemIndex);
        if (selectedPatternIndex < 0 || size_t(selectedPatternIndex) >= patterns.size() ||
            !patterns[size_t(selectedPatternIndex)])
            return -1;
        const catalogue::WeaponPattern& p = *patterns[size_t(selectedPatternIndex)];
        return isCoins ? p.coinPrice : p.goldPrice;
    }
    if (isOptionAttachmentsActive && !isOptionPatternsActive) {
        const auto& attachments = activeItem.GetWeaponAttachments(currentSelectedItemIndex);
        if (selectedAttachmentIndex < 0 || size_t(selectedAttachmentIndex) >= attachments.size() ||
            !attachments[size_t(selectedAttachmentIndex)])
            return -1;
        return GetAttachmentPrice(isCoins, *attachments[size_t(selectedAttachmentIndex)]);
    }
    const int price = activeItem.GetPrice(isCoins, itemIndex, isStars);
    // Star prices are thresholds checked against the star total and are not discounted; a negative
    // price must stay negative so that the item remains unsold.
    if (isStars || price < 0) return price;
    // Ammunition records carry a consumable position, not an item index: they price refills only.
    for (const Discount& d : discounts) {
        if (d.isAmmo || d.weaponLevel != itemIndex ||
            !catalogue::EqualsIgnoreCaseAscii(d.weaponName, activeItem.weaponName))
            continue;
        return DiscountedPrice(price, isCoins ? d.coinDiscount : d.goldDiscount);
    }
    return price;
}

// Attachments have their own discount list, matched by tag alone, so a discount applies on
// whichever weapon level carries that tag.
int FrontendWeaponsMediator::GetAttachmentPrice(bool isCoins, const catalogue::WeaponAttachment& attachment) const {
    const int price = isCoins ? attachment.coinPrice : attachment.goldPrice;
    if (price < 0) return price;
    for (const AttachmentDiscount& d : attachmentDiscounts)
        if (d.attachmentID == attachment.uniqueTag)
            return DiscountedPrice(price, isCoins ? d.coinDiscount : d.goldDiscount);
    return price;
}

bool FrontendWeaponsMediator::IsDiscounted(int itemIndex, int& coinDiscount, int& goldDiscount) const {
    for (const Discount& d : discounts) {
        if (d.weaponName != activeItem.weaponName || d.weaponLevel != itemIndex) continue;
        coinDiscount = int(d.coinDiscount * 100.f);
        goldDiscount = int(d.goldDiscount * 100.f);
        return true;
    }
    // Both outputs are cleared on a miss, so a caller that ignores the result does not show an old
    // percentage.
    coinDiscount = 0;
    goldDiscount = 0;
    return false;
}

// Takes the first refill discount for the weapon on show, whatever its level, since that level is
// only a consumable position. The coin fraction is the one applied.
int FrontendWeaponsMediator::GetAmmoRefillPrice(int catalogueCoinPrice) const {
    for (const Discount& d : discounts)
        if (d.isAmmo && catalogue::EqualsIgnoreCaseAscii(d.weaponName, activeItem.weaponName))
            return DiscountedPrice(catalogueCoinPrice, d.coinDiscount);
    return catalogueCoinPrice;
}

// Fills the three prices first, so they are set whichever status is returned. The order of the
// tests matters: coming soon locks an item before ownership is considered, and the bundle is
// settled before the per-level checks, which do not know its index.
FrontendWeaponsMediator::InteractionStatus FrontendWeaponsMediator::GetInteractionStatus(int itemIndex, int& coinPrice,
                                                                                         int& goldPrice,
                                                                                         int& starPrice) {
    coinPrice = GetMoneyPrice(true, itemIndex, false);
    goldPrice = GetMoneyPrice(false, itemIndex, false);
    starPrice = GetMoneyPrice(false, itemIndex, true);
    if (activeItem.IsComingSoon(itemIndex)) return InteractionStatus::Locked;
    if (activeItem.IsBundle(itemIndex))
        return IsBundleOwned(activeItem.weaponName) ? InteractionStatus::Soldout : InteractionStatus::Buyable;
    CustomisationPlayer* player = GetPlayer();
    if (!player || !activeItem.GetWeaponType()) return InteractionStatus::Locked;
    const std::string& tag = activeItem.weaponName;
    const bool owned = player->IsWeaponUpgradeOwned(tag, itemIndex);
    // Ownership overrides the star threshold, so an owned item can still be equipped if the player
    // has fewer stars than it asks for. An item with no star price has a negative threshold, which
    // any star total passes.
    if (LevelProgressionData::GetTotalStarCount() >= starPrice || owned) {
        if (owned)
            return player->IsWeaponEquipped(tag, itemIndex) ? InteractionStatus::Equipped
                                                            : InteractionStatus::Equippable;
        // Upgrades are sold in order: level 2 is buyable only once level 1 is owned, and is locked
        // until then.
        if (itemIndex == 0 || player->IsWeaponUpgradeOwned(tag, itemIndex - 1)) return InteractionStatus::Buyable;
        return InteractionStatus::Locked;
    }
    return InteractionStatus::InsufficientStars;
}

// Delivers one level without charging for it, for both purchases and gifts. XP is granted only if
// the profile accepts the level, while the discount is cleared and the grid rebuilt either way.
void FrontendWeaponsMediator::DeliverWeapon(std::string_view weaponTag, int newLevel, float purchaseXPBonus,
                                            std::string_view defaultPatternTag) {
    CustomisationPlayer* player = GetPlayer();
    CustomisationMgr* mgr = GetCustomisationMgr();
    std::shared_ptr<catalogue::WeaponType> type;
    if (player && mgr && mgr->FindWeaponType(weaponTag, type) && type) {
        // A newly delivered weapon starts with a full clip for its level.
        const int initialAmmo = type->GetStats(newLevel).maxClip;
        if (player->AcceptWeaponLevel(weaponTag, newLevel, defaultPatternTag, initialAmmo, true)) {
            player->ApplyXPPurchaseBonus(purchaseXPBonus);
            player->SetHasMadeWeaponPurchase();
        }
    }
    ClearDiscount(weaponTag, newLevel, false);
    RegenerateGrid();
}

bool FrontendWeaponsMediator::IsWeaponOwned(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && player->IsWeaponOwned(tag);
}

bool FrontendWeaponsMediator::IsBundleOwned(std::string_view tag) {
    return ActiveShopItem::IsABundleOwned(tag, GetCustomisationMgr(), GetPlayer());
}

namespace {
// The event is dropped when there is no distributor.
void SendWeaponShopEvent(GameplayEvent::Type type, int secondarySuccesses) {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(
            std::make_shared<GameplayEvent>(type, std::any(GameplayEvent::PurchasedThing::Weapon), secondarySuccesses));
}
}  // namespace

// Indexed by currentSelectedItemIndex, the weapon level being customised, not by the index passed
// to a purchase. Null when the selection is out of range or the entry itself is null.
const catalogue::WeaponPattern* FrontendWeaponsMediator::SelectedPattern() const {
    const auto& patterns = activeItem.GetWeaponPatterns(currentSelectedItemIndex);
    if (selectedPatternIndex < 0 || size_t(selectedPatternIndex) >= patterns.size()) return nullptr;
    return patterns[size_t(selectedPatternIndex)].get();
}

const catalogue::WeaponAttachment* FrontendWeaponsMediator::SelectedAttachment() const {
    const auto& attachments = activeItem.GetWeaponAttachments(currentSelectedItemIndex);
    if (selectedAttachmentIndex < 0 || size_t(selectedAttachmentIndex) >= attachments.size()) return nullptr;
    return attachments[size_t(selectedAttachmentIndex)].get();
}

// Runs before any money is taken, so that a purchase that cannot be delivered is refused without a
// charge. It follows the same split as GetMoneyPrice: pattern or attachment, then bundle, weapon
// or refill.
FrontendWeaponsMediator::PurchaseResult FrontendWeaponsMediator::CheckDeliverable(int itemIndex, bool isAmmo) {
    CustomisationPlayer* player = GetPlayer();
    const auto& type = activeItem.GetWeaponType();
    if (!player || !type) return PurchaseResult::Fail_ErrorRefund;
    const std::string& tag = type->uniqueTag;
    // Unequal means exactly one option panel is active. If both or neither are, the request is for
    // the weapon item.
    if (isOptionPatternsActive != isOptionAttachmentsActive) {
        const int level = currentSelectedItemIndex;
        // A pattern or attachment is stored on an owned weapon level, so that level has to be
        // owned first.
        if (!player->IsWeaponUpgradeOwned(tag, level)) return PurchaseResult::Fail_ErrorRefund;
        if (isOptionPatternsActive) {
            const catalogue::WeaponPattern* pattern = SelectedPattern();
            if (!pattern || player->IsWeaponPatternOwned(tag, level, pattern->uniqueTag))
                return PurchaseResult::Fail_ErrorRefund;
        } else {
            const catalogue::WeaponAttachment* attachment = SelectedAttachment();
            if (!attachment || player->IsWeaponAttachmentOwned(tag, level, attachment->uniqueTag))
                return PurchaseResult::Fail_ErrorRefund;
        }
        return PurchaseResult::Success;
    }
    if (activeItem.IsBundle(itemIndex)) {
        // One unowned level is enough to make the bundle worth delivering; it is refused only when
        // nothing is left to add.
        for (int level = 0; level <= activeItem.UpgradeCount(); ++level)
            if (!player->IsWeaponUpgradeOwned(tag, level)) return PurchaseResult::Success;
        return PurchaseResult::Fail_ErrorRefund;
    }
    if (itemIndex < 0 || itemIndex > activeItem.UpgradeCount()) return PurchaseResult::Fail_ErrorRefund;
    if (!isAmmo)
        return player->IsWeaponUpgradeOwned(tag, itemIndex) ? PurchaseResult::Fail_ErrorRefund
                                                            : PurchaseResult::Success;
    // Has its own result, so the caller can tell this case apart from the general refusals.
    if (!player->IsWeaponUpgradeOwned(tag, itemIndex)) return PurchaseResult::Fail_AmmoForUnownedWeapon;
    std::shared_ptr<catalogue::AmmoItem> ammo;
    CustomisationMgr* mgr = GetCustomisationMgr();
    if (!mgr || !mgr->FindAmmoType(tag, activeItem.AmmoLevel(itemIndex), ammo) || !ammo)
        return PurchaseResult::Fail_ErrorRefund;
    const int uses = player->GetWeaponUses(tag, itemIndex);
    // Unlimited ammunition, shown by a negative count, and a full weapon both leave nothing to
    // refill.
    if (uses < 0 || uses >= activeItem.GetWeaponMaxAmmo(tag, itemIndex)) return PurchaseResult::Fail_ErrorRefund;
    return PurchaseResult::Success;
}

// Check, price, charge, then deliver. Every refusal happens before the charge or at it; after that
// the branches only deliver and report, and each returns Success.
FrontendWeaponsMediator::PurchaseResult FrontendWeaponsMediator::RequestPurchase(bool isCoins, int itemIndex,
                                                                                 float purchaseAudioDelay, bool isStars,
                                                                                 bool isAmmo) {
    if (const PurchaseResult refused = CheckDeliverable(itemIndex, isAmmo); refused != PurchaseResult::Success)
        return refused;
    CustomisationPlayer* player = GetPlayer();
    CustomisationMgr* mgr = GetCustomisationMgr();
    const std::string tag = activeItem.GetWeaponType()->uniqueTag;
    std::shared_ptr<catalogue::AmmoItem> ammo;
    int price = GetMoneyPrice(isCoins, itemIndex, isStars);
    // GetMoneyPrice gave the weapon's own price, so a refill replaces it with the ammunition
    // record's coin price after any refill discount.
    if (isAmmo) {
        mgr->FindAmmoType(tag, activeItem.AmmoLevel(itemIndex), ammo);
        price = GetAmmoRefillPrice(ammo->coinPrice);
        if (price < 1) price = 0;  // the gold price of ammunition
    }
    // AttemptPurchase would take a negative price as a gift; such an item is not sold that way.
    if (price < 0) return PurchaseResult::Fail_ErrorRefund;
    // Currency is spent from here on and nothing below hands it back, so a new reason to refuse
    // belongs in CheckDeliverable.
    if (!player->AttemptPurchase(price, isCoins, isStars)) return PurchaseResult::Fail_NotEnoughCash;
    PlayPurchaseEffect();

    // The flag test must agree with GetMoneyPrice and CheckDeliverable; otherwise one thing would
    // be priced and another delivered.
    if (isOptionPatternsActive && !isOptionAttachmentsActive) {
        const catalogue::WeaponPattern* pattern = SelectedPattern();
        DeliverWeaponPattern(tag, currentSelectedItemIndex, pattern->purchaseXPBonus, pattern->uniqueTag);
        AnalyticsSubmitter::SubmitGunUpgradePurchase(activeItem.GetAnalyticsIdentifier(currentSelectedItemIndex, false),
                                                     PurchaseStatType::Gun_Pattern_Any, pattern->swrveID, 1, isCoins,
                                                     price, OriginType::Shop);
        return PurchaseResult::Success;
    }
    if (isOptionAttachmentsActive && !isOptionPatternsActive) {
        const catalogue::WeaponAttachment* attachment = SelectedAttachment();
        // Sent before delivery, so the count covers only attachments already owned: buying the
        // third one sends 2.
        SendWeaponShopEvent(GameplayEvent::Type::Upgrade,
                            player->GetWeaponAttachmentsOwnedCount(tag, currentSelectedItemIndex));
        DeliverWeaponAttachment(tag, currentSelectedItemIndex, attachment->purchaseXPBonus, attachment->uniqueTag);
        AnalyticsSubmitter::SubmitGunUpgradePurchase(activeItem.GetAnalyticsIdentifier(currentSelectedItemIndex, false),
                                                     PurchaseStatType::Gun_Attachment_Any, attachment->swrveID, 1,
                                                     isCoins, price, OriginType::Shop);
        return PurchaseResult::Success;
    }
    // Reached only for weapons, bundles and refills, since the pattern and attachment branches
    // have already returned.
    QueuePurchaseSound(itemIndex, isAmmo, purchaseAudioDelay);
    if (activeItem.IsBundle(itemIndex)) {
        NotifyEventDistributorBundle();
        DeliverWeaponBundle(tag);
        // DeliverWeaponBundle does not grant XP, unlike DeliverWeapon, so the bonus is applied
        // here.
        player->ApplyXPPurchaseBonus(activeItem.GetPurchaseXPBonus(itemIndex));
        return PurchaseResult::Success;
    }
    if (isAmmo) {
        const int extra = ammo->extraAmmo;
        DeliverWeaponAmmo(tag, itemIndex, extra);
        // The bonus comes from the weapon item at this index, and is applied here because
        // DeliverWeaponAmmo does not grant it.
        player->ApplyXPPurchaseBonus(activeItem.GetPurchaseXPBonus(itemIndex));
        AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Gun_Ammo_Any, ammo->swrveID, extra, isCoins, price,
                                              OriginType::Shop, false);
        return PurchaseResult::Success;
    }
    SendWeaponShopEvent(GameplayEvent::Type::Purchase, itemIndex);
    // DeliverWeapon applies the XP bonus itself, so adding it again here would count it twice.
    DeliverWeapon(tag, itemIndex, activeItem.GetPurchaseXPBonus(itemIndex),
                  activeItem.GetDefaultWeaponPattern(itemIndex));
    const std::string identifier = activeItem.GetAnalyticsIdentifier(itemIndex, false);
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Gun_Any, identifier, 1, isCoins, price, OriginType::Shop,
                                          false);
    // Only a single weapon or upgrade is shared to Facebook, and only while logged in; the other
    // kinds of purchase return earlier.
    if (FacebookProxy::IsLoggedIn()) OpenGraphShopItem(identifier, OpenGraphShopItemType::Weapon).Buy(false, {});
    return PurchaseResult::Success;
}

// Adds the levels the player lacks, from the base weapon to the last upgrade, each with the first
// pattern of its own record.
void FrontendWeaponsMediator::DeliverWeaponBundle(std::string_view weaponTag) {
    CustomisationPlayer* player = GetPlayer();
    CustomisationMgr* mgr = GetCustomisationMgr();
    std::shared_ptr<catalogue::WeaponType> type;
    if (!player || !mgr || !mgr->FindWeaponType(weaponTag, type) || !type) return;
    bool added = false;
    for (int level = 0; level <= int(type->upgrades.size()); ++level) {
        // Owned levels are passed over, so the bundle does not deliver them a second time.
        if (player->IsWeaponUpgradeOwned(type->uniqueTag, level)) continue;
        const catalogue::WeaponShopItem* item = type->AtLevel(level);
        const std::string pattern =
            item && !item->patterns.empty() && item->patterns.front() ? item->patterns.front()->uniqueTag : "";
        added |= player->AcceptWeaponLevel(type->uniqueTag, level, pattern, true);
    }
    // With nothing accepted, the discounts and the grid stay as they were.
    if (!added) return;
    ClearDiscount(type->uniqueTag, 0, false);
    RegenerateGrid();
}

void FrontendWeaponsMediator::DeliverWeaponAmmo(std::string_view weaponTag, int weaponLevel, int numAmmo) {
    // Fetching the player first also sets the pointer that GetWeaponMaxAmmo reads below; without
    // it the maximum passed on could be 0.
    CustomisationPlayer* player = GetPlayer();
    CustomisationMgr* mgr = GetCustomisationMgr();
    std::shared_ptr<catalogue::WeaponType> type;
    if (!player || !mgr || !mgr->FindWeaponType(weaponTag, type) || !type) return;
    player->AcceptWeaponAmmo(type->uniqueTag, weaponLevel, numAmmo,
                             activeItem.GetWeaponMaxAmmo(type->uniqueTag, weaponLevel));
    // An ammunition record's level is a consumable position: every refill discount of the type goes.
    std::erase_if(discounts, [&](const Discount& d) {
        // Erased for the delivered weapon only, so refill discounts on other weapons and discounts
        // on the weapon itself remain.
        return d.isAmmo && catalogue::EqualsIgnoreCaseAscii(d.weaponName, type->uniqueTag);
    });
    RegenerateGrid();
}

void FrontendWeaponsMediator::DeliverWeaponPattern(std::string_view weaponTag, int weaponLevel, float purchaseXPBonus,
                                                   std::string_view weaponPatternTag) {
    CustomisationPlayer* player = GetPlayer();
    // A refused pattern ends here, so neither the XP nor the panel refresh follows.
    if (!player || !player->AcceptWeaponPattern(weaponTag, weaponLevel, weaponPatternTag)) return;
    player->ApplyXPPurchaseBonus(purchaseXPBonus);
    // The panel is held by reference and may not exist, in which case the delivery still counts
    // and only the refresh is skipped.
    if (FrontendWeaponsPatternsPopulator* panel = patternPopulator.get()) panel->OnOwnedStatusChange();
}

void FrontendWeaponsMediator::DeliverWeaponAttachment(std::string_view weaponTag, int weaponLevel,
                                                      float purchaseXPBonus, std::string_view weaponAttachmentTag) {
    CustomisationPlayer* player = GetPlayer();
    if (!player || !player->AcceptWeaponAttachment(weaponTag, weaponLevel, weaponAttachmentTag)) return;
    player->ApplyXPPurchaseBonus(purchaseXPBonus);
    // The information panel is only flagged for a refresh, while the attachments panel updates its
    // owned marks at once.
    if (FrontendWeaponsCustomisationInformationPanel* info = customisationInfo.get()) info->forceRefresh = true;
    if (FrontendWeaponsAttachmentsPopulator* panel = attachmentPopulator.get()) panel->RefreshOwnedStatus();
}

// Reports a bundle as one purchase followed by two upgrades, through the same events that single
// purchases send. RequestPurchase calls it before delivery and sends no other shop event for a
// bundle.
void FrontendWeaponsMediator::NotifyEventDistributorBundle() {
    SendWeaponShopEvent(GameplayEvent::Type::Purchase, 0);
    SendWeaponShopEvent(GameplayEvent::Type::Upgrade, 1);
    SendWeaponShopEvent(GameplayEvent::Type::Upgrade, 4);
}

}  // namespace qs

/*
 * Gives the catalogue records their behaviour: finding a weapon's data by level, merging stat
 * figures, matching consumables to shops and modes, and turning slot names and gift texts into
 * enum values. Weapon queries by level go through WeaponType::AtLevel, where level 0 is the weapon
 * itself and level n its nth upgrade; UpgradeAt narrows the result for fields that upgrades hold
 * separately. A level or tag that is not found gives an empty string, default stats or a null
 * pointer. ConsumableGroup::TryEffectFromSlot resolves slot names against the tables at the top,
 * in a fixed order.
 */
#include "catalogue/records.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "catalogue/texts.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs::catalogue {

namespace {

// Indexed by the enumerator's number, so the order must follow ConsumedEffect. The spelling
// matters too: for the effects in kSameNameSlots this text is what a slot name is compared with.
constexpr std::array<std::string_view, kConsumedEffectCount> kEffectNames = {
    "Ammo",
    "Health",
    "Stamina",
    "Multipler_XP",
    "Multipler_Cash",
    "Multipler_Attack",
    "Multipler_Defense",
    "Multipler_Tattoo",
    "Modifer_Time",
    "Modifer_Cooldown",
    "Modifier_Multiplier",
    "Modifier_Target_Count",
    "Multiplier_Combo_Score",
    "Multiplier_Health",
    "Multiplier_Durability",
    "Multiplier_Star_Requirement",
    "Multiplier_Punch_Power",
    "Multiplier_Kick_Power",
    "Bonus_Cash01",
    "Bonus_XP01",
    "Bonus_Gold01",
    "Modifier_Endless_Start",
    "Multiplier_Cash_Bag_Rate",
    "Modifier_Revive_Price",
    "Multiplier_Cash_Bag_Contents",
    "Modifier_Change_Weapon",
    "Modifier_Shield",
    "Modifier_Cash",
    "Modifier_Ammo_Pool",
    "Multiplier_Vending_Prices",
    "Multiplier_Thug_Power",
    "Modifier_Reload_Weapon",
    "Multiplier_Defense_Triggered",
};

// Pairs a slot's exact text with its effect where the two names may differ: "Multiplier_XP" would
// not match the effect name "Multipler_XP". Several slots may share an effect, as "Health" and
// "Modifier_Health" do.
struct SlotName {
    std::string_view slot;
    ConsumedEffect effect;
};

// Slot names spell "Multiplier_" and "Modifier_" throughout, also where the effect does not.
constexpr std::array<SlotName, 17> kPlainSlots = {{
    {"Health", ConsumedEffect::Health},
    {"Modifier_Health", ConsumedEffect::Health},
    {"Modifier_Stamina", ConsumedEffect::Stamina},
    {"Multiplier_XP", ConsumedEffect::Multipler_XP},
    {"Multiplier_Cash", ConsumedEffect::Multipler_Cash},
    {"Multiplier_Attack", ConsumedEffect::Multipler_Attack},
    {"Multiplier_Defense", ConsumedEffect::Multipler_Defense},
    {"Multiplier_Tattoo", ConsumedEffect::Multipler_Tattoo},
    {"Modifier_Time", ConsumedEffect::Modifer_Time},
    {"Modifier_Multiplier", ConsumedEffect::Modifier_Multiplier},
    {"Modifier_Target_Count", ConsumedEffect::Modifier_Target_Count},
    {"Multiplier_Combo_Score", ConsumedEffect::Multiplier_Combo_Score},
    {"Multiplier_Health", ConsumedEffect::Multiplier_Health},
    {"Multiplier_Durability", ConsumedEffect::Multiplier_Durability},
    {"Multiplier_Star_Requirement", ConsumedEffect::Multiplier_Star_Requirement},
    {"Multiplier_Punch_Power", ConsumedEffect::Multiplier_Punch_Power},
    {"Multiplier_Kick_Power", ConsumedEffect::Multiplier_Kick_Power},
}};

// Tried after the cooldown prefix; each gives the effect of the same name.
constexpr std::array<ConsumedEffect, 15> kSameNameSlots = {
    ConsumedEffect::Bonus_Cash01,
    ConsumedEffect::Bonus_XP01,
    ConsumedEffect::Bonus_Gold01,
    ConsumedEffect::Modifier_Endless_Start,
    ConsumedEffect::Multiplier_Cash_Bag_Rate,
    ConsumedEffect::Modifier_Revive_Price,
    ConsumedEffect::Multiplier_Cash_Bag_Contents,
    ConsumedEffect::Modifier_Change_Weapon,
    ConsumedEffect::Modifier_Shield,
    ConsumedEffect::Modifier_Cash,
    ConsumedEffect::Modifier_Ammo_Pool,
    ConsumedEffect::Multiplier_Vending_Prices,
    ConsumedEffect::Multiplier_Thug_Power,
    ConsumedEffect::Modifier_Reload_Weapon,
    ConsumedEffect::Multiplier_Defense_Triggered,
};

// Skips null entries and returns the first match, so a later item with a duplicate tag is not
// reached. Gives null when nothing matches.
template <class T>
std::shared_ptr<T> first_with_tag(const List<T>& list, std::string_view tag) {
    for (const auto& item : list)
        if (item && item->uniqueTag == tag) return item;
    return nullptr;
}

}  // namespace

// A value outside the enum's range gives an empty view instead of reading past the table. The
// views refer to string literals, so they stay valid for the whole run.
std::string_view ConsumedEffectName(ConsumedEffect effect) {
    int i = static_cast<int>(effect);
    return i >= 0 && i < kConsumedEffectCount ? kEffectNames[size_t(i)] : std::string_view();
}

// ---------------------------------------------------------------------------------------------

void WeaponStats::MaxAgainst(const WeaponStats& other) {
    // Each figure is chosen on its own, so the result can mix both sides and equal neither.
    firePower = std::max(firePower, other.firePower);
    tagCount = std::max(tagCount, other.tagCount);
    // A shorter cooldown is the better one, hence the minimum: fire power 10 with cooldown 30
    // against 20 with 15 gives 20 and 15.
    cooldownSeconds = std::min(cooldownSeconds, other.cooldownSeconds);
    maxClip = std::max(maxClip, other.maxClip);
}

// Here the cooldown is summed like the other figures, not minimised as in MaxAgainst: 30 and -5
// give 25.
void WeaponStats::AddStats(const WeaponStats& other) {
    firePower += other.firePower;
    tagCount += other.tagCount;
    cooldownSeconds += other.cooldownSeconds;
    maxClip += other.maxClip;
}

// The name string and the member pointer are given separately, so renaming a member does not
// change the name it is registered under.
void WeaponStats::describe(eng::TypeBuilder<WeaponStats>& b) {
    b.field("firePower", &WeaponStats::firePower)
        .field("tagCount", &WeaponStats::tagCount)
        .field("cooldownSeconds", &WeaponStats::cooldownSeconds)
        .field("maxClip", &WeaponStats::maxClip);
}

void WeaponFrontendTransform::describe(eng::TypeBuilder<WeaponFrontendTransform>& b) {
    b.field("MenuOffset", &WeaponFrontendTransform::MenuOffset)
        .field("CustomisationOffset", &WeaponFrontendTransform::CustomisationOffset)
        .field("MenuScale", &WeaponFrontendTransform::MenuScale)
        .field("CustomisationScale", &WeaponFrontendTransform::CustomisationScale);
}

void SlotMachineWinSet::describe(eng::TypeBuilder<SlotMachineWinSet>& b) {
    b.field("reelA", &SlotMachineWinSet::reelA)
        .field("reelB", &SlotMachineWinSet::reelB)
        .field("reelC", &SlotMachineWinSet::reelC)
        .field("winAmount", &SlotMachineWinSet::winAmount)
        .field("currencyType", &SlotMachineWinSet::currencyType)
        .field("localisationKey", &SlotMachineWinSet::localisationKey);
}

// The three prices are neighbouring ints, so arguments given in the wrong order still compile.
// Strings are taken by value and moved into the fields.
WeaponAttachment::WeaponAttachment(std::string uniqueTag_, std::string localisationKey_, int coinPrice_, int goldPrice_,
                                   int starPrice_, std::string iconName_, std::string attachmentPrefab_,
                                   float purchaseXPBonus_, bool comingSoon_, bool hidden_, std::string effectTableName_,
                                   WeaponStats stats_, std::string swrveID_, std::string recommendedGearIcon_,
                                   bool hiddenInShop_)
    : uniqueTag(std::move(uniqueTag_)),
      iconName(std::move(iconName_)),
      attachmentPrefab(std::move(attachmentPrefab_)),
      comingSoon(comingSoon_),
      hidden(hidden_),
      effectTableName(std::move(effectTableName_)),
      stats(stats_),
      recommendedGearIcon(std::move(recommendedGearIcon_)),
      hiddenInShop(hiddenInShop_) {
    // Runs after the initialiser list, which has already moved from some parameters; the body
    // reads only those the list did not use.
    localisationKey = std::move(localisationKey_);
    coinPrice = coinPrice_;
    goldPrice = goldPrice_;
    starPrice = starPrice_;
    purchaseXPBonus = purchaseXPBonus_;
    swrveID = std::move(swrveID_);
}

// The first six parameters are all strings, so the compiler does not notice two of them swapped at
// a call.
WeaponPattern::WeaponPattern(std::string uniqueTag_, std::string localisationKey_, std::string buttonName_,
                             std::string buttonSprite_, std::string skinNameInGame_, std::string skinNameFrontend_,
                             int coinPrice_, int goldPrice_, int starPrice_, float purchaseXPBonus_, bool comingSoon_,
                             bool hidden_, std::string swrveID_)
    : uniqueTag(std::move(uniqueTag_)),
      buttonName(std::move(buttonName_)),
      buttonSprite(std::move(buttonSprite_)),
      skinNameInGame(std::move(skinNameInGame_)),
      skinNameFrontend(std::move(skinNameFrontend_)),
      comingSoon(comingSoon_),
      hidden(hidden_) {
    localisationKey = std::move(localisationKey_);
    coinPrice = coinPrice_;
    goldPrice = goldPrice_;
    starPrice = starPrice_;
    purchaseXPBonus = purchaseXPBonus_;
    swrveID = std::move(swrveID_);
}

// ---------------------------------------------------------------------------------------------
// WeaponType

const WeaponShopItem* WeaponType::AtLevel(int level) const {
    // Level 0 is the weapon itself, and level n is at position n - 1: with three upgrades, level 3
    // reads upgrades[2], while level 4 logs a warning and gives null. A null entry in the list is
    // treated the same way. The returned pointer does not own the record, so it must not outlive
    // this weapon's hold on it.
    if (level == 0) return this;
    if (level < 0 || size_t(level) > upgrades.size() || !upgrades[size_t(level) - 1]) {
        eng::Log::warning(
            fmt::format("Weapon \"{}\": level {} is outside its {} upgrade(s)", uniqueTag, level, upgrades.size()));
        return nullptr;
    }
    return upgrades[size_t(level) - 1].get();
}

const WeaponUpgrade* WeaponType::UpgradeAt(int level) const {
    // Level 0 must stop here: AtLevel would return the weapon itself, which is not a
    // WeaponUpgrade, and the cast below would be wrong. A null from AtLevel stays null through the
    // cast.
    if (level == 0) return nullptr;
    return static_cast<const WeaponUpgrade*>(AtLevel(level));
}

// Returns the stats stored for that level alone, with nothing added from lower levels. An unknown
// level gives default-constructed stats.
WeaponStats WeaponType::GetStats(int level) const {
    const WeaponShopItem* item = AtLevel(level);
    return item ? item->stats : WeaponStats();
}

std::chrono::seconds WeaponType::GetCooldown(int level) const {
    return std::chrono::seconds(GetStats(level).cooldownSeconds);
}

std::string WeaponType::GetEffectsTableName(int level) const {
    // The weapon and its upgrades hold this field separately, so level 0 is answered from the
    // weapon before UpgradeAt, which has no record for it.
    if (level == 0) return effectTableName;
    const WeaponUpgrade* u = UpgradeAt(level);
    return u ? u->effectTableName : std::string();
}

std::string WeaponType::GetIdleAnimName(int level) const {
    if (level == 0) return idleAnimName;
    const WeaponUpgrade* u = UpgradeAt(level);
    return u ? u->idleAnimName : std::string();
}

// The tag parameter is unnamed and ignored; the level alone picks the prefab.
std::string WeaponType::GetFrontendName(std::string_view, int level) const {
    if (level == 0) return weaponPrefab;
    const WeaponUpgrade* u = UpgradeAt(level);
    return u ? u->upgradePrefab : std::string();
}

std::string WeaponType::GetInGameName(std::string_view, int level) const {
    if (level == 0) return ingameWeaponPrefab;
    const WeaponUpgrade* u = UpgradeAt(level);
    return u ? u->ingameUpgradePrefab : std::string();
}

// The key belongs to the type shared by weapon and upgrade, so AtLevel serves level 0 too and no
// special case is needed.
std::string WeaponType::GetLocalisationKey(std::string_view, int level) const {
    const WeaponShopItem* item = AtLevel(level);
    return item ? item->localisationKey : std::string();
}

std::string WeaponType::GetSwrveID(std::string_view, int level) const {
    const WeaponShopItem* item = AtLevel(level);
    return item ? item->swrveID : std::string();
}

// Searches only the attachments listed at the given level; one listed at level 0 is not found at
// level 2 unless that upgrade lists it too.
std::shared_ptr<WeaponAttachment> WeaponType::GetAttachment(std::string_view attachmentTag, int level) const {
    const WeaponShopItem* item = AtLevel(level);
    return item ? first_with_tag(item->attachments, attachmentTag) : nullptr;
}

std::shared_ptr<WeaponPattern> WeaponType::GetPattern(std::string_view patternTag, int level) const {
    const WeaponShopItem* item = AtLevel(level);
    return item ? first_with_tag(item->patterns, patternTag) : nullptr;
}

// A missing attachment gives default stats, which a caller cannot tell from an attachment that has
// such stats; GetAttachment shows the difference.
WeaponStats WeaponType::GetAttachmentStats(std::string_view attachmentTag, int level) const {
    std::shared_ptr<WeaponAttachment> a = GetAttachment(attachmentTag, level);
    return a ? a->stats : WeaponStats();
}

std::string WeaponType::GetAttachmentEffectsTableName(std::string_view attachmentTag, int level) const {
    std::shared_ptr<WeaponAttachment> a = GetAttachment(attachmentTag, level);
    return a ? a->effectTableName : std::string();
}

// The flag is set even when newBundle is null, so isBundleValid records that a bundle was
// assigned, not that one is present.
void WeaponType::SetWeaponBundle(std::shared_ptr<WeaponBundle> newBundle) {
    bundle = std::move(newBundle);
    isBundleValid = true;
}

// Null covers two cases: the flag is not set, or a null bundle was assigned.
std::shared_ptr<WeaponBundle> WeaponType::GetWeaponBundle() const { return isBundleValid ? bundle : nullptr; }

// ---------------------------------------------------------------------------------------------
// Gear and consumables

std::string GearItem::name() const { return LocalisedText(localisationKey + "Name"); }
// localisationKey is a prefix, not a whole key: with "HAT_" the text looked up is
// "HAT_Description". The lookup is repeated on each call and nothing is stored.
std::string GearItem::description() const { return LocalisedText(localisationKey + "Description"); }
std::string ConsumableType::name() const { return LocalisedText(localisationKey + "Name"); }
std::string ConsumableType::description() const { return LocalisedText(localisationKey + "Description"); }

// Matches whole tags exactly, including case: "Tower" does not find "tower" or "TowerOnly".
bool ConsumableType::FindTag(const std::vector<std::string>& tags, std::string_view tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ConsumableType::IsAvailableForShop(Shop shop) const {
    switch (shop) {
        // The tag is the plural "Tattoos", unlike the enumerator.
        case Shop::Tattoo: return FindTag(shopTags, "Tattoos");
        case Shop::OneShot: return FindTag(shopTags, "OneShot");
        case Shop::Endless: return FindTag(shopTags, "Endless");
        // Neither value names a shop that sells items. Whether an item is refundable is answered
        // by IsRefundable, which reads the same tag list.
        case Shop::None:
        case Shop::Refundable: return false;
    }
    // Reached only by a value that matches no enumerator, such as a number cast to Shop.
    return false;
}

bool ConsumableType::IsAvailableForMode(Mode mode) const {
    switch (mode) {
        case Mode::Tower: return FindTag(modeTags, "Tower");
        case Mode::Endless: return FindTag(modeTags, "Endless");
        // Both asks for the two tags together: an item tagged only "Tower" passes Mode::Tower and
        // fails here.
        case Mode::Both: return FindTag(modeTags, "Tower") && FindTag(modeTags, "Endless");
    }
    return false;
}

bool ConsumableType::IsRefundable() const { return FindTag(shopTags, "Refundable"); }

// Empty means without ordinary consumables, not without entries. Null entries, one-shot and
// endless items and the three bonus slots are passed over, so a group holding only a "Bonus_XP01"
// item is empty. A single other item, such as a "Health" one without those shop tags, makes it
// non-empty.
bool ConsumableGroup::IsEmpty() const {
    for (const auto& c : consumables) {
        if (!c) continue;
        bool special = c->IsAvailableForShop(ConsumableType::Shop::OneShot) ||
                       c->IsAvailableForShop(ConsumableType::Shop::Endless) || c->slot == "Bonus_Cash01" ||
                       c->slot == "Bonus_XP01" || c->slot == "Bonus_Gold01";
        if (!special) return false;
    }
    return true;
}

// Tries the ammo prefix, the plain table, the cooldown prefix and then the same-name effects; the
// first match wins. "Ammo_Bow" gives Ammo with weaponName "Bow". weaponName is cleared first and
// filled only by the two prefixes, so slotName must not be a view into it.
bool ConsumableGroup::TryEffectFromSlot(std::string_view slotName, ConsumedEffect& effect, std::string& weaponName) {
    weaponName.clear();
    constexpr std::string_view kAmmo = "Ammo_";
    constexpr std::string_view kCooldown = "Modifier_Cooldown_";
    if (slotName.starts_with(kAmmo)) {
        weaponName.assign(slotName.substr(kAmmo.size()));
        effect = ConsumedEffect::Ammo;
        return true;
    }
    for (const SlotName& s : kPlainSlots) {
        if (slotName == s.slot) {
            effect = s.effect;
            return true;
        }
    }
    // The rest of the slot is the weapon: "Modifier_Cooldown_Bow" gives "Bow". Without the final
    // underscore the prefix does not match.
    if (slotName.starts_with(kCooldown)) {
        weaponName.assign(slotName.substr(kCooldown.size()));
        effect = ConsumedEffect::Modifer_Cooldown;
        return true;
    }
    for (ConsumedEffect e : kSameNameSlots) {
        if (slotName == ConsumedEffectName(e)) {
            effect = e;
            return true;
        }
    }
    // effect is set on failure too, to the same value a real "Bonus_Cash01" slot gives, so only
    // the return value tells the two apart.
    effect = ConsumedEffect::Bonus_Cash01;
    return false;
}

// effect needs no starting value because TryEffectFromSlot assigns it on every path. An unknown
// slot is logged as an error and still returns Bonus_Cash01, with weaponName empty.
ConsumedEffect ConsumableGroup::GetEffectFromSlot(std::string_view slotName, std::string& weaponName) {
    ConsumedEffect effect;
    if (!TryEffectFromSlot(slotName, effect, weaponName))
        eng::Log::error(fmt::format("No idea what a consumable item with slot  \"{}\" means", slotName));
    return effect;
}

// Resets all three fields before reading the text, so nothing remains from an earlier call;
// specificId must therefore not view this item's own specificID. "Gold" with 5 gives Gold and
// amount 5. A perk keeps only its id, with amount 0, and an unknown text ends as Cash with amount
// 0.
void GiftItem::SetCategory(std::string_view categoryText, std::string_view specificId, int giftAmount) {
    category = GiftCategory::Cash;
    specificID.clear();
    amount = 0;
    if (categoryText == "Perk") {
        category = GiftCategory::Perk;
        specificID.assign(specificId);
    } else if (categoryText == "Gold") {
        category = GiftCategory::Gold;
        amount = giftAmount;
    } else if (categoryText == "Cash") {
        amount = giftAmount;
    }
}

}  // namespace qs::catalogue

// Weapons in the profile: owned levels, patterns, attachments, ammunition, cooldowns and the
// figures of a level as the player owns it. Everything works on the current game mode's set.
#include <algorithm>
#include <climits>

#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/texts.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// Null both without a catalogue and when it fills nothing in, so callers have one pointer to test.
std::shared_ptr<catalogue::WeaponType> find_weapon_type(const CustomisationMgr* catalogue, std::string_view tag) {
    std::shared_ptr<catalogue::WeaponType> weapon;
    if (catalogue) catalogue->FindWeaponType(tag, weapon);
    return weapon;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ownership and levels

bool CustomisationPlayer::IsWeaponOwned(std::string_view tag) {
    // Case is ignored here, while IsWeaponUpgradeOwned and FindWeaponLevel compare the tag
    // exactly.
    for (const auto& weapon : ownedWeapons())
        if (weapon && catalogue::EqualsIgnoreCaseAscii(weapon->uniqueTag, tag)) return true;
    return false;
}

// The first weapon with the exact tag decides; a later entry with the same tag is not asked,
// unlike in FindWeaponLevel.
bool CustomisationPlayer::IsWeaponUpgradeOwned(std::string_view tag, int level) {
    for (const auto& weapon : ownedWeapons())
        if (weapon && weapon->uniqueTag == tag) return weapon->IsLevelOwned(level);
    return false;
}

// The pointer is borrowed from the weapon's shared level, so do not keep it past a change to the
// owned set. Null means the level is not owned.
profile::OwnedWeaponLevel* CustomisationPlayer::FindWeaponLevel(std::string_view tag, int levelIndex) {
    // A weapon with the tag but not the level does not end the search.
    for (const auto& weapon : ownedWeapons()) {
        if (!weapon || weapon->uniqueTag != tag) continue;
        for (const auto& level : weapon->levels)
            if (level && level->index == levelIndex) return level.get();
    }
    return nullptr;
}

// A fresh level starts with its clip size. Before the level is owned, GetWeaponStats finds no
// attachments to add, and the ammo pool modifier is not in its figures either.
int CustomisationPlayer::GetInitialAmmo(std::string_view tag, int newLevel) {
    return GetWeaponStats(tag, newLevel).maxClip;
}

bool CustomisationPlayer::AcceptWeaponLevel(std::string_view tag, int newLevel, std::string_view defaultPatternTag,
                                            bool applyToAuthoritative) {
    return AcceptWeaponLevel(tag, newLevel, defaultPatternTag, GetInitialAmmo(tag, newLevel), applyToAuthoritative);
}

// Grants a level with its default pattern and tries to equip both. False means the level was
// already owned; its ammunition then stays as it was.
bool CustomisationPlayer::AcceptWeaponLevel(std::string_view tag, int newLevel, std::string_view defaultPatternTag,
                                            int initalUses, bool applyToAuthoritative) {
    CharacterDataEquipmentSet& set =
        applyToAuthoritative ? GetAuthoritativeEquipmentSet() : GetCurrentModeEquipmentSet();
    std::shared_ptr<OwnedWeapon> weapon;
    for (const auto& w : set.ownedWeapons)
        if (w && w->uniqueTag == tag) weapon = w;  // the last one
    if (!weapon) {
        weapon = std::make_shared<OwnedWeapon>(std::string(tag), initalUses);
        set.ownedWeapons.push_back(weapon);
    }
    if (weapon->IsLevelOwned(newLevel)) return false;
    // Has to come before the pattern and equip calls: both look the level up and refuse when it is
    // not there.
    weapon->AddNewWeaponLevel(newLevel, initalUses, Catalogue());
    // These look in the current mode's set, which in Story is the saved one.
    if (AcceptWeaponPattern(tag, newLevel, defaultPatternTag)) EquipWeaponPattern(tag, newLevel, defaultPatternTag);
    EquipWeapon(tag, newLevel);
    // Set even if EquipWeapon refused and so saved nothing, since the owned set has changed either
    // way.
    isSaveDirty = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Patterns and attachments

bool CustomisationPlayer::AcceptWeaponPattern(std::string_view tag, int level, std::string_view patternTag) {
    // Refuses a pattern already held, so no duplicate is added; a new one is worn at once.
    OwnedWeaponLevel* l = FindWeaponLevel(tag, level);
    if (!l || std::find(l->ownedPatterns.begin(), l->ownedPatterns.end(), patternTag) != l->ownedPatterns.end())
        return false;
    l->ownedPatterns.emplace_back(patternTag);
    l->equippedPatternTag = patternTag;
    isSaveDirty = true;
    return true;
}

bool CustomisationPlayer::EquipWeaponPattern(std::string_view tag, int level, std::string_view patternTag) {
    OwnedWeaponLevel* l = FindWeaponLevel(tag, level);
    if (!l || std::find(l->ownedPatterns.begin(), l->ownedPatterns.end(), patternTag) == l->ownedPatterns.end())
        return false;
    l->equippedPatternTag = patternTag;
    isSaveDirty = true;
    return true;
}

bool CustomisationPlayer::IsWeaponPatternEquipped(std::string_view tag, int level, std::string_view patternTag) {
    OwnedWeaponLevel* l = FindWeaponLevel(tag, level);
    return l && l->equippedPatternTag == patternTag;
}

bool CustomisationPlayer::IsWeaponPatternOwned(std::string_view tag, int level, std::string_view patternTag) {
    OwnedWeaponLevel* l = FindWeaponLevel(tag, level);
    return l && std::find(l->ownedPatterns.begin(), l->ownedPatterns.end(), patternTag) != l->ownedPatterns.end();
}

std::string CustomisationPlayer::GetEquippedWeaponPattern(std::string_view weaponName, int level) {
    OwnedWeaponLevel* l = FindWeaponLevel(weaponName, level);
    return l ? l->equippedPatternTag : std::string();
}

namespace {
const profile::OwnedWeaponAttachment* held_attachment(const profile::OwnedWeaponLevel* l, std::string_view tag) {
    if (!l) return nullptr;
    for (const auto& a : l->ownedAttachments)
        if (a && a->GetUniqueTag() == tag) return a.get();
    return nullptr;
}
}  // namespace

// A new attachment counts in the figures at once: the stats loops walk ownedAttachments without
// asking IsEquipped.
bool CustomisationPlayer::AcceptWeaponAttachment(std::string_view tag, int level, std::string_view attachmentTag) {
    OwnedWeaponLevel* l = FindWeaponLevel(tag, level);
    if (!l || held_attachment(l, attachmentTag)) return false;
    l->ownedAttachments.push_back(std::make_shared<OwnedWeaponAttachment>(std::string(attachmentTag)));
    isSaveDirty = true;
    return true;
}

bool CustomisationPlayer::EquipWeaponAttachment(std::string_view tag, int level, std::string_view attachmentTag) {
    return held_attachment(FindWeaponLevel(tag, level), attachmentTag) != nullptr;
}

bool CustomisationPlayer::IsWeaponAttachmentOwned(std::string_view tag, int level, std::string_view attachmentTag) {
    return held_attachment(FindWeaponLevel(tag, level), attachmentTag) != nullptr;
}

bool CustomisationPlayer::IsWeaponAttachmentEquipped(std::string_view tag, int level, std::string_view attachmentTag) {
    const OwnedWeaponAttachment* a = held_attachment(FindWeaponLevel(tag, level), attachmentTag);
    return a && a->IsEquipped();
}

// Returns -1 for a level that is not owned, to tell it from an owned one without attachments,
// which gives 0.
int CustomisationPlayer::GetWeaponAttachmentsOwnedCount(std::string_view tag, int level) {
    OwnedWeaponLevel* l = FindWeaponLevel(tag, level);
    return l ? int(l->ownedAttachments.size()) : -1;
}

CustomisationPlayer::AttachmentList& CustomisationPlayer::GetOwnedAttachments(std::string_view tag, int level) {
    if (OwnedWeaponLevel* l = FindWeaponLevel(tag, level)) return l->ownedAttachments;
    // Emptied on each miss, because callers get a writable reference to this shared member and may
    // have added entries after an earlier miss.
    noAttachments_.clear();
    return noAttachments_;
}

// ---------------------------------------------------------------------------------------------
// Figures

int CustomisationPlayer::GetWeaponCooldownModifier() {
    // Seconds to add to a cooldown: a WeaponReload modifier of 30 returns -30, which shortens it.
    // Modifiers do not add up, so 30 followed by 10 returns -10.
    int result = 0;
    if (OwnedTattooItem* tattoo = WornTattoo()) {
        for (const auto& perk : tattoo->Upgrades()) {
            if (!perk) continue;
            const auto* m = dynamic_cast<const ModifierUpgrade*>(perk->upgrade.get());
            if (m && m->toWhat == ModifierToWhat::WeaponReload) result = -m->modifier;  // the last one wins
        }
    }
    return result;
}

// Adds the tattoo's seconds, the type's figures for the level and those of each attachment held on
// it. A level not yet owned is answered from the catalogue and the tattoo alone, which
// GetInitialAmmo relies on.
catalogue::WeaponStats CustomisationPlayer::GetWeaponStats(std::string_view tag, int level) {
    WeaponStats stats;
    stats.cooldownSeconds += GetWeaponCooldownModifier();
    if (auto weapon = find_weapon_type(Catalogue(), tag)) {
        stats.AddStats(weapon->GetStats(level));
        if (OwnedWeaponLevel* l = FindWeaponLevel(tag, level))
            for (const auto& a : l->ownedAttachments)
                if (a) stats.AddStats(weapon->GetAttachmentStats(a->GetUniqueTag(), level));
    }
    // Clamped after the last addition: the tattoo's seconds may be negative before the weapon's
    // own are added, and clamping then would lose the reduction.
    stats.cooldownSeconds = std::max(0, stats.cooldownSeconds);
    return stats;
}

// Same sum as GetWeaponStats, but with the type kept by EquipWeapon instead of a catalogue search,
// and with the ammo pool modifier added to the clip.
catalogue::WeaponStats CustomisationPlayer::GetEquippedWeaponStats() {
    EquippedWeapon& equipped = equippedWeapon();
    WeaponStats stats;
    stats.cooldownSeconds += GetWeaponCooldownModifier();
    if (equipped.weaponType) {
        stats.AddStats(equipped.weaponType->GetStats(equipped.level));
        if (OwnedWeaponLevel* l = FindWeaponLevel(equipped.weaponTag, equipped.level))
            for (const auto& a : l->ownedAttachments)
                if (a) stats.AddStats(equipped.weaponType->GetAttachmentStats(a->GetUniqueTag(), equipped.level));
        stats.maxClip += GetAmmoPoolModifier();
    }
    stats.cooldownSeconds = std::max(0, stats.cooldownSeconds);
    return stats;
}

catalogue::WeaponStats CustomisationPlayer::GetEquippedWeaponBaseStats() {
    EquippedWeapon& equipped = equippedWeapon();
    return equipped.weaponType ? equipped.weaponType->GetStats(equipped.level) : WeaponStats();
}

// The type's firePower plus that of each held attachment: 40 with attachments of 5 and 10 gives
// 55. An unknown type gives 0.
int CustomisationPlayer::GetWeaponDamage(std::string_view tag, int level) {
    auto weapon = find_weapon_type(Catalogue(), tag);
    if (!weapon) return 0;
    int result = weapon->GetStats(level).firePower;
    if (OwnedWeaponLevel* l = FindWeaponLevel(tag, level))
        for (const auto& a : l->ownedAttachments)
            if (a) result += weapon->GetAttachmentStats(a->GetUniqueTag(), level).firePower;
    return result;
}

int CustomisationPlayer::GetTargetCount(std::string_view tag, int level) {
    auto weapon = find_weapon_type(Catalogue(), tag);
    if (!weapon) return 0;
    int result = weapon->GetStats(level).tagCount;
    if (OwnedWeaponLevel* l = FindWeaponLevel(tag, level))
        for (const auto& a : l->ownedAttachments)
            if (a) result += weapon->GetAttachmentStats(a->GetUniqueTag(), level).tagCount;
    return result;
}

// Adds the same parts as the cooldown in GetWeaponStats: 60 from the type, -50 from the tattoo and
// -20 from an attachment make -10, returned as 0.
int CustomisationPlayer::GetCooldownAmount(std::string_view tag, int level) {
    auto weapon = find_weapon_type(Catalogue(), tag);
    if (!weapon) return 0;
    int result = weapon->GetStats(level).cooldownSeconds + GetWeaponCooldownModifier();
    if (OwnedWeaponLevel* l = FindWeaponLevel(tag, level))
        for (const auto& a : l->ownedAttachments)
            if (a) result += weapon->GetAttachmentStats(a->GetUniqueTag(), level).cooldownSeconds;
    return std::max(0, result);
}

// ---------------------------------------------------------------------------------------------
// Ammunition

int CustomisationPlayer::GetWeaponUses(std::string_view weaponType, int level) {
    // A level that is not owned reads as 0 shots, the same as an empty one, while a negative count
    // stands for unlimited. The search moves on to later weapons when a match lacks the level.
    for (const auto& weapon : ownedWeapons()) {
        if (!weapon || !catalogue::EqualsIgnoreCaseAscii(weapon->uniqueTag, weaponType)) continue;
        for (const auto& l : weapon->levels)
            if (l && l->index == level) return l->usesLeft;
    }
    return 0;
}

void CustomisationPlayer::DecrementWeaponUses(std::string_view weaponType, int level) {
    for (const auto& weapon : ownedWeapons()) {
        if (!weapon || weapon->uniqueTag != weaponType) continue;
        for (const auto& l : weapon->levels) {
            // Unlimited (negative) counts stay untouched, and an empty level stays at 0; without
            // the test for more than 0 it would drop to -1, which reads as unlimited.
            if (l && l->index == level && l->usesLeft > 0) {
                --l->usesLeft;
                // A spent shot is saved state: a quit must not give it back.
                isSaveDirty = true;
            }
        }
        return;  // later weapons are not looked at
    }
}

// Adds bought shots up to maxAmmoClip, or grants unlimited ones when extraAmmo is 0 or less. False
// means nothing changed.
bool CustomisationPlayer::ApplyBoughtAmmo(std::string_view weaponName, int level, int extraAmmo, int maxAmmoClip) {
    std::string name = catalogue::ToUpperAscii(weaponName);
    // Swaps the any-weapon key for the equipped weapon's tag. The level is not replaced, so the
    // caller must pass the one that goes with the equipped weapon.
    if (name == AnyWeaponKey && HasEquippedWeapon()) name = catalogue::ToUpperAscii(equippedWeapon().weaponTag);

    OwnedWeaponLevel* target = nullptr;
    for (const auto& weapon : ownedWeapons()) {
        if (!weapon || !catalogue::EqualsIgnoreCaseAscii(weapon->uniqueTag, name)) continue;
        for (const auto& l : weapon->levels) {
            if (l && l->index == level) {
                target = l.get();
                break;
            }
        }
        if (target) break;
    }
    // An unlimited level is refused, since adding to it would make it limited: -1 and 10 would
    // give 9.
    if (!target || target->usesLeft < 0) return false;
    if (extraAmmo <= 0) {
        target->usesLeft = -1;
    } else {
        // Summed wide: the change-over passes the largest clip there is, and a narrow sum would
        // wrap to a negative count, which means unlimited.
        const int64_t sum = int64_t(target->usesLeft) + int64_t(extraAmmo);
        // With 12 shots left, 10 bought and a clip of 15, the sum of 22 is cut to 15.
        target->usesLeft = int(std::min<int64_t>(sum, maxAmmoClip));
    }
    isSaveDirty = true;
    return true;
}

// Cuts counts to what each level can hold now: a clip of 10 with a pool modifier of 5 turns 18
// into 15. Lower counts are not raised, and an unlimited -1 lies under any cap of 0 or more.
void CustomisationPlayer::SanityCheckAmmo() {
    const int pool = GetAmmoPoolModifier();
    for (const auto& weapon : ownedWeapons()) {
        if (!weapon) continue;
        for (const auto& l : weapon->levels) {
            if (!l) continue;
            const int cap = GetOwnedWeaponStats(*l).maxClip + pool;
            if (l->usesLeft > cap) l->usesLeft = cap;
        }
    }
}

// With no weapon equipped the answer is true, so ammunition does not hold the caller back. An
// unlimited count passes too, being other than 0.
bool CustomisationPlayer::HasEquippedWeaponAmmo() {
    if (!HasEquippedWeapon()) return true;
    return GetWeaponUses(equippedWeapon().weaponTag, equippedWeapon().level) != 0;
}

int CustomisationPlayer::GetEquippedWeaponAmmo() {
    if (!HasEquippedWeapon()) return 0;
    const int uses = GetWeaponUses(equippedWeapon().weaponTag, equippedWeapon().level);
    // Compared unsigned, so an unlimited (negative) count reads as the largest int.
    return int(std::min<unsigned>(unsigned(uses), unsigned(INT_MAX)));
}

// Adds up the seconds of the matching upgrades for UseEquippedWeapon to subtract. Temporary ones
// may name the equipped tag or "Weapon", time-based ones need the tag itself: a temporary 10 for
// "Weapon" and a time-based 5 for the tag give 15.
int CustomisationPlayer::GetEquippedWeaponCooldownReduction() {
    if (!HasEquippedWeapon()) return 0;
    const std::string& tag = equippedWeapon().weaponTag;
    int result = 0;
    for (const auto& entry : temporaryUpgrades) {
        if (!entry) continue;
        const auto* c = dynamic_cast<const WeaponCooldownUpgrade*>(entry->upgrade.get());
        if (c && (c->weaponName == tag || c->weaponName == "Weapon")) result += c->timeReduction;
    }
    for (const auto& entry : timeBasedUpgrades) {
        if (!entry) continue;
        const auto* c = dynamic_cast<const WeaponCooldownUpgrade*>(entry->upgrade.get());
        if (c && c->weaponName == tag) result += c->timeReduction;
    }
    return result;
}

// Books one use: counts it, spends a shot and restarts the cooldown. Ammunition and a cooldown
// still running are not tested here, so such checks belong before the call.
void CustomisationPlayer::UseEquippedWeapon() {
    if (!HasEquippedWeapon()) return;
    weaponUsedLastLevel = true;
    ++m_WeaponUsesThisLevel;
    const std::string tag = equippedWeapon().weaponTag;
    const int level = equippedWeapon().level;
    DecrementWeaponUses(tag, level);
    // The reduction comes off after the stats are clamped, so a second clamp is needed: 20 seconds
    // less 30 would otherwise store -10.
    const int seconds = std::max(0, GetEquippedWeaponStats().cooldownSeconds - GetEquippedWeaponCooldownReduction());
    GetOrAddWeaponCooldown(tag, level)->cooldownRemaining = float(seconds);
}

// ---------------------------------------------------------------------------------------------
// The equipped weapon

bool CustomisationPlayer::EquipWeapon(std::string_view uniqueTag, int level) {
    // If no weapon with the tag owns the level, the former weapon stays equipped and nothing is
    // saved.
    bool owned = false;
    for (const auto& weapon : ownedWeapons()) {
        if (weapon && weapon->uniqueTag == uniqueTag && weapon->IsLevelOwned(level)) {
            owned = true;
            break;
        }
    }
    if (!owned) return false;
    EquippedWeapon& equipped = equippedWeapon();
    equipped.weaponTag = uniqueTag;
    equipped.level = level;
    // Shares the record in the cooldown list, so switching weapons does not clear a cooldown, and
    // ResetEquippedWeaponCoolDown reaches the record that ReduceCooldownOnAllWeapons counts down.
    equipped.weaponCooldown = GetOrAddWeaponCooldown(uniqueTag, level);
    if (const CustomisationMgr* catalogue = Catalogue()) equipped.weaponType = find_weapon_type(catalogue, uniqueTag);
    isSaveDirty = true;
    Save();
    return true;
}

std::string CustomisationPlayer::GetEquippedInGameWeaponName() {
    const EquippedWeapon& e = equippedWeapon();
    return e.weaponType ? e.weaponType->GetInGameName(e.weaponTag, e.level) : std::string();
}

std::string CustomisationPlayer::GetEquippedFrontendWeaponName() {
    const EquippedWeapon& e = equippedWeapon();
    return e.weaponType ? e.weaponType->GetFrontendName(e.weaponTag, e.level) : std::string();
}

int CustomisationPlayer::GetEquippedInGameWeaponCount() {
    const EquippedWeapon& e = equippedWeapon();
    return e.weaponType ? e.weaponType->ingameWeaponCount : 0;
}

std::string CustomisationPlayer::GetEquippedWeaponLocalisationKey() {
    const EquippedWeapon& e = equippedWeapon();
    return e.weaponType ? e.weaponType->GetLocalisationKey(e.weaponTag, e.level) : std::string();
}

std::string CustomisationPlayer::GetEquippedWeaponPurchseAudio(bool isAmmo) {
    const EquippedWeapon& e = equippedWeapon();
    if (!e.weaponType) return {};
    return isAmmo ? e.weaponType->buyAmmoAudioName : e.weaponType->purchaseAudioName;
}

// Upgrades sit at index level - 1. With 3 upgrades, level 2 reads upgrades[1]->level, level 4 is
// one past the list and returns 4 itself, and 0, -1 or 5 fall back to 1.
int CustomisationPlayer::GetEquippedWeaponConfigLevel() {
    const EquippedWeapon& e = equippedWeapon();
    if (!e.weaponType) return 1;
    const int upgrades = int(e.weaponType->upgrades.size());
    if (e.level == 0) return 1;
    if (e.level == upgrades + 1) return e.level;
    // Together with the tests above, keeps the index below inside the list; a negative level would
    // turn into a huge size_t.
    if (e.level < 0 || e.level > upgrades + 1) return 1;
    const auto& upgrade = e.weaponType->upgrades[size_t(e.level - 1)];
    return upgrade ? upgrade->level : 1;
}

// The weapon's own table comes first; attachment tables follow in owned order, and empty names are
// left out.
std::vector<std::string> CustomisationPlayer::GetEquippedWeaponEffectsTableNames() {
    std::vector<std::string> names;
    const EquippedWeapon& e = equippedWeapon();
    if (!e.weaponType) return names;
    names.push_back(e.weaponType->GetEffectsTableName(e.level));
    if (OwnedWeaponLevel* l = FindWeaponLevel(e.weaponTag, e.level)) {
        for (const auto& a : l->ownedAttachments) {
            if (!a) continue;
            std::string table = e.weaponType->GetAttachmentEffectsTableName(a->GetUniqueTag(), e.level);
            if (!table.empty()) names.push_back(std::move(table));
        }
    }
    return names;
}

// Hands the equipped weapon's skin and attachment prefabs to the weapon manager. The accept and
// equip methods here do not call it, so a change of weapon, pattern or attachment needs a separate
// call.
void CustomisationPlayer::ConfigureInGameWeapon() {
    CustomWeaponManager* manager = CustomWeaponManager::Instance();
    if (!manager) return;
    const std::string name = GetEquippedInGameWeaponName();
    // Cleared before the lookups, so parts from an earlier setup do not linger even when the type
    // or pattern is missing.
    manager->ClearAllConfigFor(name);
    auto weapon = find_weapon_type(Catalogue(), equippedWeapon().weaponTag);
    if (!weapon) return;
    const int level = equippedWeapon().level;
    auto pattern = weapon->GetPattern(GetEquippedWeaponPattern(weapon->uniqueTag, level), level);
    if (!pattern) return;
    manager->ConfigureElementFor(name, "BaseMesh", pattern->skinNameFrontend);
    if (OwnedWeaponLevel* l = FindWeaponLevel(weapon->uniqueTag, level)) {
        for (const auto& held : l->ownedAttachments) {
            if (!held) continue;
            auto a = weapon->GetAttachment(held->GetUniqueTag(), level);
            if (a) manager->ConfigureElementFor(name, GetCategory(a->attachmentPrefab), a->attachmentPrefab);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Cooldown records

std::shared_ptr<profile::WeaponCooldown> CustomisationPlayer::FindWeaponCooldown(std::string_view weaponTag,
                                                                                 int level) {
    for (const auto& cooldown : weaponCooldowns())
        if (cooldown && cooldown->Equals(weaponTag, level)) return cooldown;
    return nullptr;
}

// Appends without looking for an existing record. GetOrAddWeaponCooldown searches first, which
// avoids a duplicate that FindWeaponCooldown would hide behind the first match. A new record
// starts at 0, ready to use.
std::shared_ptr<profile::WeaponCooldown> CustomisationPlayer::AddWeaponCooldown(std::string_view weaponTag, int level) {
    auto cooldown = std::make_shared<WeaponCooldown>(std::string(weaponTag), level, 0.0f);
    weaponCooldowns().push_back(cooldown);
    return cooldown;
}

std::shared_ptr<profile::WeaponCooldown> CustomisationPlayer::GetOrAddWeaponCooldown(std::string_view weaponTag,
                                                                                     int level) {
    if (auto found = FindWeaponCooldown(weaponTag, level)) return found;
    return AddWeaponCooldown(weaponTag, level);
}

// Records that have run down to 0 stay in the list, so finding one is not enough.
bool CustomisationPlayer::IsWeaponOnCooldown(std::string_view weaponTag, int level) {
    for (const auto& cooldown : weaponCooldowns())
        if (cooldown && cooldown->Equals(weaponTag, level) && cooldown->cooldownRemaining > 0) return true;
    return false;
}

// Overwrites the remaining time instead of adding to it: 30 set over a remaining 50 leaves 30.
void CustomisationPlayer::SetWeaponCooldown(std::string_view weaponTag, int level, int fromNow) {
    GetOrAddWeaponCooldown(weaponTag, level)->cooldownRemaining = float(fromNow);
}

// Needs the pointer stored by EquipWeapon and does nothing when it is null.
void CustomisationPlayer::ResetEquippedWeaponCoolDown() {
    if (auto& cooldown = equippedWeapon().weaponCooldown) cooldown->cooldownRemaining = 0;
}

void CustomisationPlayer::ReduceCooldownOnAllWeapons() {
    // Every weapon level cools down at once, equipped or not.
    const float step = world().engine().clock().delta();
    for (const auto& cooldown : weaponCooldowns())
        if (cooldown) cooldown->cooldownRemaining = std::max(0.0f, cooldown->cooldownRemaining - step);
}

}  // namespace qs

// The perk loadout and the life of perks: floors, waves, uses, real time and countdowns use
// them up; a new endless perk supersedes weaker ones.
#include <algorithm>

#include "combat/player_controller.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

using profile::UpgradeBase;

// A holder without an upgrade serves neither mode, and an upgrade marked Both serves either one.
bool serves(const profile::Upgrade* holder, bool endless) {
    if (!holder || !holder->upgrade) return false;
    const UpgradeBase::Mode m = holder->upgrade->ModeAvailable;
    return (endless && m == UpgradeBase::Mode::Endless) || (!endless && m == UpgradeBase::Mode::Tower) ||
           m == UpgradeBase::Mode::Both;
}

}  // namespace

// Goes by the first worn entry that has a tag. If the player does not own that tattoo the answer
// is null, and later worn entries are not tried. The returned pointer is borrowed from the owned
// list, so it must not be kept after that item leaves the list.
profile::OwnedTattooItem* CustomisationPlayer::WornTattoo() {
    for (const auto& worn : equippedTattoos()) {
        if (!worn || worn->uniqueTag.empty()) continue;
        for (const auto& owned : ownedTattoos())
            if (owned && owned->uniqueTag == worn->uniqueTag) return owned.get();
        return nullptr;
    }
    return nullptr;
}

std::vector<std::shared_ptr<profile::Upgrade>> CustomisationPlayer::GetEquippedTattooBuffs() {
    std::vector<std::shared_ptr<Upgrade>> buffs;
    if (OwnedTattooItem* tattoo = WornTattoo())
        for (const auto& perk : tattoo->Upgrades())
            if (perk) buffs.push_back(perk);
    return buffs;
}

// Rebuilds the loadout from nothing. Entries are shared with temporaryUpgrades and the tattoo, so
// a count lowered through the loadout is lowered in the owned record too. Run this before the
// methods that use perks up: they count down just what stands in the loadout.
void CustomisationPlayer::DoPerksLoadout(LevelType levelType) {
    temporaryUpgradeLoadout.clear();
    const bool endless = levelType == LevelType::Endless;
    for (const auto& entry : temporaryUpgrades)
        if (serves(entry.get(), endless)) temporaryUpgradeLoadout.push_back(entry);
    if (OwnedTattooItem* tattoo = WornTattoo())
        for (const auto& perk : tattoo->Upgrades())
            if (serves(perk.get(), endless)) temporaryUpgradeLoadout.push_back(perk);
    SanityCheckAmmo();
}

// Triggerable and countdown perks are never used up by this count, whatever numOfLimit says. A
// null entry is not used up either, so the sweeps leave it in the list.
bool CustomisationPlayer::IsUpgradeUsedUp(const TemporaryUpgrade* rhs) {
    if (!rhs) return false;
    if (dynamic_cast<const profile::TriggerableUpgrade*>(rhs->upgrade.get())) return false;
    if (dynamic_cast<const CountdownUpgrade*>(rhs)) return false;
    return rhs->numOfLimit <= 0;
}

// Settles the loadout at the end of a floor. A floor perk with 2 left drops to 1 and stays; one
// with 1 left drops to 0 and is swept out. The loadout ends empty, so a second call before
// DoPerksLoadout counts nothing down twice.
void CustomisationPlayer::ResolveTemporaryUpgrades() {
    for (const auto& entry : temporaryUpgradeLoadout) {
        auto* t = dynamic_cast<TemporaryUpgrade*>(entry.get());
        if (!t) continue;  // tattoo perks are not counted
        switch (t->howLimited) {
            case TemporaryUpgrade::LimitedBy::Waves:
                // Wave perks do not outlast the floor: one with 3 waves left goes straight to 0.
                t->numOfLimit = 0;
                upgradesUpdated = true;
                break;
            case TemporaryUpgrade::LimitedBy::Floors:
                --t->numOfLimit;
                upgradesUpdated = true;
                break;
            case TemporaryUpgrade::LimitedBy::Uses: break;
        }
    }
    // The sweep covers the whole owned list, so a perk already at 0 goes even if it was not in
    // this loadout.
    std::erase_if(temporaryUpgrades,
                  [](const std::shared_ptr<TemporaryUpgrade>& u) { return IsUpgradeUsedUp(u.get()); });
    temporaryUpgradeLoadout.clear();
}

// Takes one wave from each wave perk in the loadout and leaves floor and use counts alone. It also
// empties the loadout, which has to be rebuilt before the next wave can be counted.
void CustomisationPlayer::RemoveExpiredWaveBasedUpgrades() {
    for (const auto& entry : temporaryUpgradeLoadout) {
        auto* t = dynamic_cast<TemporaryUpgrade*>(entry.get());
        if (t && t->howLimited == TemporaryUpgrade::LimitedBy::Waves) {
            --t->numOfLimit;
            upgradesUpdated = true;
        }
    }
    std::erase_if(temporaryUpgrades,
                  [](const std::shared_ptr<TemporaryUpgrade>& u) { return IsUpgradeUsedUp(u.get()); });
    temporaryUpgradeLoadout.clear();
}

// The translated upgrade serves here for comparison alone; adding the new perk to the list is left
// to others.
void CustomisationPlayer::ResolveEndlessUpgrade(ConsumedEffect groupEffect, const ConsumableType* type) {
    std::shared_ptr<BaseUpgrade> newUpgrade = Translate(groupEffect, type);
    if (!newUpgrade) return;
    // Superseded perks leave the list; the loadout is left as it is.
    const size_t removed = std::erase_if(temporaryUpgrades, [&](const std::shared_ptr<TemporaryUpgrade>& u) {
        return u && newUpgrade->IsUpgradeTo(u->upgrade.get());
    });
    if (removed > 0) upgradesUpdated = true;
}

// Countdown perks are dropped whatever time they have left. The loadout keeps its own references
// to them.
void CustomisationPlayer::SanityCheckTemporaryUpgrades() {
    std::erase_if(temporaryUpgrades, [](const std::shared_ptr<TemporaryUpgrade>& u) {
        return dynamic_cast<const CountdownUpgrade*>(u.get()) != nullptr;
    });
}

void CustomisationPlayer::ReduceAllCountdownUpgrades() {
    // No allocation in steady state: the scratch list keeps its capacity.
    finished_.clear();
    for (const auto& entry : temporaryUpgradeLoadout) {
        auto* countdown = dynamic_cast<CountdownUpgrade*>(entry.get());
        if (!countdown) continue;
        countdown->ReduceCountdown();
        upgradesUpdated = true;
        if (countdown->IsComplete()) {
            // Finished perks are noted now and erased after the loop, because erasing from the
            // loadout here would invalidate the running iteration.
            finished_.push_back(countdown);
            // Outside a level there is no player whose figures the countdown changed.
            if (PlayerController* player = PlayerController::LocalPlayer()) player->ResetPlayerDamageTakenMultiplier();
        }
    }
    if (finished_.empty()) return;
    // The two lists hold different pointer types, so each entry is converted to Upgrade* before it
    // is compared with the noted addresses.
    auto finished = [this](const auto& u) {
        return std::find(finished_.begin(), finished_.end(), static_cast<Upgrade*>(u.get())) != finished_.end();
    };
    std::erase_if(temporaryUpgrades, finished);
    std::erase_if(temporaryUpgradeLoadout, finished);
    // The erased lists may have held the last references, so these raw pointers must not stay
    // behind.
    finished_.clear();
}

void CustomisationPlayer::ResolveTattooUpgrades() {
    // Read once, so that all slots are judged against the same moment. A perk expiring exactly at
    // that moment is kept.
    const eng::DateTime now = UtcNow();
    // Tattoos that are not worn lose their expired perks too.
    for (const auto& tattoo : ownedTattoos()) {
        if (!tattoo) continue;
        for (int slot = 0; slot < tattoo->Slots(); ++slot) {
            std::shared_ptr<TimeBasedUpgrade> perk = tattoo->GetUpgradeAtIndex(slot);
            if (!perk || !(perk->expireTime < now)) continue;
            // The local shared pointer keeps the perk alive through both removals. The ammunition
            // check comes after them, when neither the slot nor the loadout holds the perk.
            std::erase_if(temporaryUpgradeLoadout,
                          [&](const std::shared_ptr<Upgrade>& u) { return u.get() == perk.get(); });
            tattoo->ClearSlot(slot);
            SanityCheckAmmo();
            isSaveDirty = true;
        }
    }
}

// Bonuses multiply rather than add: 1.5 and 2 on the same target give 3. Null and upgrades of
// other kinds change nothing.
void CustomisationPlayer::ApplyMultiplier(const IUpgrade* upgrade, float& xpMultiplier, float& cashMultiplier) {
    const auto* m = dynamic_cast<const MultiplierUpgrade*>(upgrade);
    if (!m) return;
    if (m->toWhat == MultiplierToWhat::XP)
        xpMultiplier *= m->multiplier;
    else if (m->toWhat == MultiplierToWhat::Cash)
        cashMultiplier *= m->multiplier;
}

void CustomisationPlayer::AwardingFloorBonuses(float& xpMultiplier, float& cashMultiplier) {
    xpMultiplier = 1;
    cashMultiplier = 1;
    if (OwnedTattooItem* tattoo = WornTattoo())
        for (const auto& perk : tattoo->Upgrades())
            if (perk) ApplyMultiplier(perk->upgrade.get(), xpMultiplier, cashMultiplier);
    for (const auto& entry : temporaryUpgrades)
        if (entry) ApplyMultiplier(entry->upgrade.get(), xpMultiplier, cashMultiplier);
    // Must follow the loop over temporaryUpgrades: a perk on its last floor still pays its bonus
    // and is then removed. The time-based list is not touched by this step, so it can be read
    // afterwards.
    ResolveTemporaryUpgrades();
    for (const auto& entry : timeBasedUpgrades)
        if (entry) ApplyMultiplier(entry->upgrade.get(), xpMultiplier, cashMultiplier);
}

// Without a weapon type the result is the default stats with the cooldown modifier applied.
catalogue::WeaponStats CustomisationPlayer::GetOwnedWeaponStats(const OwnedWeaponLevel& weapon) {
    WeaponStats stats;
    stats.cooldownSeconds += GetWeaponCooldownModifier();
    if (weapon.weaponType) {
        stats.AddStats(weapon.weaponType->GetStats(weapon.index));
        for (const auto& a : GetOwnedAttachments(weapon.weaponType->uniqueTag, weapon.index))
            if (a && a->IsEquipped())
                stats.AddStats(weapon.weaponType->GetAttachmentStats(a->GetUniqueTag(), weapon.index));
    }
    // Limited to zero only once every part is in, so -10 becomes 0. An earlier limit would cut off
    // a negative modifier that the weapon's own cooldown could still absorb.
    stats.cooldownSeconds = std::max(0, stats.cooldownSeconds);
    return stats;
}

// Matches by address, not by content. The list may hold the last reference, so the caller's
// pointer may be dead afterwards.
void CustomisationPlayer::RemoveTemporaryUpgrade(const TemporaryUpgrade* upgrade) {
    std::erase_if(temporaryUpgrades, [&](const std::shared_ptr<TemporaryUpgrade>& u) { return u.get() == upgrade; });
}

// Removes the first match alone, so a tag found twice stays listed once.
void CustomisationPlayer::RemoveFoundUpgrade(std::string_view upgrade) {
    auto it = std::find(foundUpgrades.begin(), foundUpgrades.end(), upgrade);
    if (it != foundUpgrades.end()) foundUpgrades.erase(it);
}

}  // namespace qs

// How much perks change each figure. Pure reads of the perk lists, except the invincibility
// trigger and the extra-time use count; nothing is cached.
#include "catalogue/customisation_mgr.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

using profile::ModifierToWhat;
using profile::ModifierUpgrade;
using profile::MultiplierToWhat;
using profile::MultiplierUpgrade;

const MultiplierUpgrade* as_multiplier(const profile::IUpgrade* u, MultiplierToWhat what) {
    const auto* m = dynamic_cast<const MultiplierUpgrade*>(u);
    return m && m->toWhat == what ? m : nullptr;
}

const ModifierUpgrade* as_modifier(const profile::IUpgrade* u, ModifierToWhat what) {
    const auto* m = dynamic_cast<const ModifierUpgrade*>(u);
    return m && m->toWhat == what ? m : nullptr;
}

template <class Holders>
const MultiplierUpgrade* first_multiplier(const Holders& holders, MultiplierToWhat what) {
    for (const auto& h : holders)
        if (h)
            if (const auto* m = as_multiplier(h->upgrade.get(), what)) return m;
    return nullptr;
}

template <class Holders>
const MultiplierUpgrade* last_multiplier(const Holders& holders, MultiplierToWhat what) {
    const MultiplierUpgrade* found = nullptr;
    for (const auto& h : holders)
        if (h)
            if (const auto* m = as_multiplier(h->upgrade.get(), what)) found = m;
    return found;
}

template <class Holders>
float product(const Holders& holders, MultiplierToWhat what, float start = 1) {
    for (const auto& h : holders)
        if (h)
            if (const auto* m = as_multiplier(h->upgrade.get(), what)) start *= m->multiplier;
    return start;
}

template <class Holders>
const ModifierUpgrade* first_modifier(const Holders& holders, ModifierToWhat what) {
    for (const auto& h : holders)
        if (h)
            if (const auto* m = as_modifier(h->upgrade.get(), what)) return m;
    return nullptr;
}

template <class Holders>
int sum_modifiers(const Holders& holders, ModifierToWhat what) {
    int sum = 0;
    for (const auto& h : holders)
        if (h)
            if (const auto* m = as_modifier(h->upgrade.get(), what)) sum += m->modifier;
    return sum;
}

float multiplier_or(const MultiplierUpgrade* m, float none) { return m ? m->multiplier : none; }

}  // namespace

float CustomisationPlayer::GetStatsMultiplier(MultiplierToWhat multipliedStat) const {
    return product(timeBasedUpgrades, multipliedStat, product(temporaryUpgradeLoadout, multipliedStat));
}

float CustomisationPlayer::GetHealthMultiplier() const {
    return multiplier_or(first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::Health), 1);
}
float CustomisationPlayer::GetPunchPowerMultiplier() const {
    return multiplier_or(first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::PunchPower), 1);
}
float CustomisationPlayer::GetKickPowerMultiplier() const {
    return multiplier_or(first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::KickPower), 1);
}
float CustomisationPlayer::GetEnemyStrengthModifier() const {
    return multiplier_or(first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::ThugPower), 1);
}
float CustomisationPlayer::GetCashBagDropRateMultiplier() const {
    return multiplier_or(first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::CashBagDropRate), 1);
}
float CustomisationPlayer::GetCashBagContentsMultiplier() const {
    return multiplier_or(last_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::CashBagContents), 1);
}
float CustomisationPlayer::GetVendingPricesDiscount() const {
    return multiplier_or(first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::VendingPrices), 0);
}

float CustomisationPlayer::GetDurabilityMultiplier() {
    if (OwnedTattooItem* tattoo = WornTattoo())
        return multiplier_or(first_multiplier(tattoo->Upgrades(), MultiplierToWhat::Durability), 1);
    return 1;
}

float CustomisationPlayer::GetTattooCashMultiplier() const {
    return product(temporaryUpgrades, MultiplierToWhat::TattooCash);
}

float CustomisationPlayer::GetMultiplierModifier() const {
    const ModifierUpgrade* m = first_modifier(temporaryUpgradeLoadout, ModifierToWhat::Multiplier);
    return m ? float(m->modifier) : 1.0f;
}

int CustomisationPlayer::GetWeaponTargetCountModifier() const {
    const ModifierUpgrade* m = first_modifier(temporaryUpgradeLoadout, ModifierToWhat::WeaponTargetCount);
    return m ? m->modifier : 0;
}

int CustomisationPlayer::GetDisplayWeaponTargetCountModifier() const {
    const ModifierUpgrade* m = first_modifier(temporaryUpgrades, ModifierToWhat::WeaponTargetCount);
    return m ? m->modifier : 0;
}

int CustomisationPlayer::GetEndlessStartModifier() const {
    const ModifierUpgrade* m = first_modifier(temporaryUpgradeLoadout, ModifierToWhat::EndlessStart);
    return m ? m->modifier - 1 : 0;
}

int CustomisationPlayer::GetRevivePriceModifier() const {
    const ModifierUpgrade* m = first_modifier(temporaryUpgradeLoadout, ModifierToWhat::RevivePrice);
    return m ? m->modifier : 0;
}

float CustomisationPlayer::GetCashEndModifier() {
    float result = 0;
    if (OwnedTattooItem* tattoo = WornTattoo())
        for (const auto& perk : tattoo->Upgrades())
            if (perk)
                if (const auto* m = as_modifier(perk->upgrade.get(), ModifierToWhat::Cash)) result = float(m->modifier);
    return result;
}

int CustomisationPlayer::GetExtraTimeModifier() const {
    // All temporary perks, not the loadout: an extra-time perk counts in any level.
    return sum_modifiers(temporaryUpgrades, ModifierToWhat::ExtraLevelTime) +
           sum_modifiers(timeBasedUpgrades, ModifierToWhat::ExtraLevelTime);
}

int CustomisationPlayer::GetAmmoPoolModifier() {
    int sum = 0;
    if (OwnedTattooItem* tattoo = WornTattoo()) sum += sum_modifiers(tattoo->Upgrades(), ModifierToWhat::AmmoPool);
    // A worn tattoo's perk that the loadout holds too counts twice.
    return sum + sum_modifiers(temporaryUpgradeLoadout, ModifierToWhat::AmmoPool);
}

void CustomisationPlayer::UseExtraTimeModifier() {
    for (const auto& entry : temporaryUpgrades) {
        if (entry && as_modifier(entry->upgrade.get(), ModifierToWhat::ExtraLevelTime)) {
            --entry->numOfLimit;
            upgradesUpdated = true;
        }
    }
}

bool CustomisationPlayer::HasTemporaryUpgrade(ConsumedEffect groupEffect, const ConsumableType* originalType) const {
    std::shared_ptr<BaseUpgrade> upgrade = Translate(groupEffect, originalType);
    if (!upgrade) return false;
    for (const auto& entry : temporaryUpgrades)
        if (entry && upgrade->IsTheSameAs(entry->upgrade.get())) return true;
    return false;
}

bool CustomisationPlayer::HasTattooBuff(std::string& iconName) const {
    for (const auto& entry : temporaryUpgrades) {
        if (!entry) continue;
        if (const auto* m = as_multiplier(entry->upgrade.get(), MultiplierToWhat::TattooCash)) {
            iconName = m->GetHudIconName();
            return true;
        }
    }
    iconName.clear();
    return false;
}

bool CustomisationPlayer::HasTotalCashBuff(std::string& iconName) const {
    for (const auto& upgrade : permanentUpgrades) {
        if (const auto* m = as_multiplier(upgrade.get(), MultiplierToWhat::Cash)) {
            iconName = m->GetHudIconName();
            return true;
        }
    }
    for (const auto& entry : temporaryUpgrades) {
        if (!entry) continue;
        if (const auto* m = as_multiplier(entry->upgrade.get(), MultiplierToWhat::Cash)) {
            iconName = m->GetHudIconName();
            return true;
        }
    }
    iconName.clear();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Invincibility

namespace {
const profile::TriggerableUpgrade* defence_trigger(const profile::Upgrade* holder) {
    if (!holder) return nullptr;
    const auto* t = dynamic_cast<const profile::TriggerableUpgrade*>(holder->upgrade.get());
    return t && as_multiplier(t->upgradeToTrigger.get(), MultiplierToWhat::Defence) ? t : nullptr;
}
}  // namespace

bool CustomisationPlayer::HasTriggerableInvincibility() const {
    for (const auto& entry : temporaryUpgradeLoadout)
        if (defence_trigger(entry.get())) return true;
    return false;
}

void CustomisationPlayer::TriggerInvincibility() {
    auto countdown = std::make_shared<CountdownUpgrade>();
    std::shared_ptr<Upgrade> used;
    for (const auto& entry : temporaryUpgradeLoadout) {
        const profile::TriggerableUpgrade* t = defence_trigger(entry.get());
        if (!t) continue;
        countdown->upgrade = t->upgradeToTrigger;
        countdown->originalSeconds = countdown->secondsRemaining = t->minuteTimeout * 60;
        // The last such entry decides.
        used = dynamic_cast<TemporaryUpgrade*>(entry.get()) ? entry : nullptr;
    }
    if (used) {
        std::erase(temporaryUpgradeLoadout, used);
        std::erase_if(temporaryUpgrades,
                      [&](const std::shared_ptr<TemporaryUpgrade>& u) { return u.get() == used.get(); });
    }
    temporaryUpgrades.push_back(countdown);
    temporaryUpgradeLoadout.push_back(countdown);
}

bool CustomisationPlayer::IsPlayerInvincible() const {
    return first_multiplier(temporaryUpgradeLoadout, MultiplierToWhat::Defence) != nullptr;
}

int CustomisationPlayer::GetInvincibilityTimeRemaining() const {
    for (const auto& entry : temporaryUpgradeLoadout) {
        const auto* c = dynamic_cast<const CountdownUpgrade*>(entry.get());
        if (c && as_multiplier(c->upgrade.get(), MultiplierToWhat::Defence)) return int(c->secondsRemaining);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Worn clothing and dojo

float CustomisationPlayer::GetEquippedItemsDefenseMultiplier() {
    const CustomisationMgr* catalogue = Catalogue();
    if (!catalogue) return 1;
    float result = 1;
    for (const auto& worn : equippedClothing()) {
        if (!worn) continue;
        for (const auto& owned : ownedClothing()) {
            if (!owned || owned->uniqueTag != worn->uniqueTag) continue;
            std::shared_ptr<catalogue::GearItem> item;
            if (catalogue->FindGearItem(GearType::Clothing, owned->uniqueTag, item) && item) result *= item->defence;
        }
    }
    return result;
}

float CustomisationPlayer::GetDojoSkillsAttackMultiplier() const { return dojoSkills->GetAttackMultiplier(); }
float CustomisationPlayer::GetDojoSkillsDefenseMultiplier() const { return dojoSkills->GetDefenseMultiplier(); }

}  // namespace qs

/*
 * Answers the condition tests by asking the profile, the catalogue, the report card, the shop
 * mediators and the stamina bridge at the moment of the call. The tests store nothing, so one
 * condition may answer differently at each trigger. Where a test here looks up a service itself
 * and finds none, it answers false, negated questions included, so absent data does not make a
 * message fire. Conditions set up with district and tower numbers also build an extra ID from
 * their settings, which tells them apart in the saved state.
 */
#include "messaging/legacy/igm_conditions.hpp"

#include <climits>

#include "catalogue/customisation_mgr.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "messaging/igm_utils.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {

CustomisationPlayer* Profile() { return CustomisationPlayer::GetPersistentInstance(); }
CustomisationMgr* Catalogue() { return CustomisationMgr::GetFromCustomisationCentral(); }

// -1 is "not sold in that currency".
bool Affordable(const catalogue::ShopItem& item, const CustomisationPlayer& player) {
    // One currency has to cover the whole price; coins and gold are not added together. At 500
    // coins or 20 gold, a player with 100 coins and 25 gold can buy. A price of 0 passes.
    return (item.coinPrice >= 0 && item.coinPrice <= player.GetCurrentCoins()) ||
           (item.goldPrice >= 0 && item.goldPrice <= player.GetCurrentGold());
}

// The pointer is borrowed from the mediator, so use it within the test and do not keep it.
const FrontendReportCard* ReportCard() {
    FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral();
    return mediator ? &mediator->GetReportCard() : nullptr;
}

// The failure tests negate this, so they take in every result other than Success.
bool IsSuccess(const FrontendReportCard& card) { return card.result == FrontendReportCard::Result::Success; }

// A weapon already owned, an unknown tag and a lookup that leaves the pointer null all count as
// not buyable.
bool CanBuyWeapon(std::string_view tag) {
    CustomisationPlayer* player = Profile();
    CustomisationMgr* cat = Catalogue();
    if (!player || !cat || player->IsWeaponOwned(tag)) return false;
    std::shared_ptr<catalogue::WeaponType> weapon;
    return cat->FindWeaponType(tag, weapon) && weapon && Affordable(*weapon, *player);
}

// The letters keep number pairs apart: district 1, tower 12 gives D1T12 and district 11, tower 2
// gives D11T2. The text ends up in saved IDs, so a new format would no longer match older ones.
std::string DistrictTower(int district, int tower) {
    return "D" + std::to_string(district) + "T" + std::to_string(tower);
}

}  // namespace

// Looks only at the attachments of the equipped weapon's current level, and is true once one of
// them is not owned and affordable.
bool IGMCanBuyAttachmentForCurrentWeapon::Test() const {
    CustomisationPlayer* player = Profile();
    if (!player) return false;
    const std::string tag = player->GetEquippedWeaponTag();
    if (tag.empty()) return false;
    const std::shared_ptr<catalogue::WeaponType> weapon = player->GetEquippedWeaponResource();
    if (!weapon) return false;
    const int index = player->GetEquippedWeaponLevel();
    // A negative index is as much outside the upgrade list as one past its end.
    if (index < 0 || size_t(index) > weapon->upgrades.size()) return false;
    const catalogue::WeaponShopItem* level = weapon.get();
    int ownershipLevel = 0;
    // Level 0 is the base weapon and level n is upgrades[n - 1]. With three upgrades the valid
    // levels are 0 to 3, and level 3 reads upgrades[2]. Ownership is asked with the upgrade's own
    // level field, not with its position in the list.
    if (index > 0) {
        const auto& upgrade = weapon->upgrades[size_t(index) - 1];
        if (!upgrade) return false;
        level = upgrade.get();
        ownershipLevel = upgrade->level;
    }
    for (const auto& attachment : level->attachments) {
        if (!attachment || player->IsWeaponAttachmentOwned(tag, ownershipLevel, attachment->uniqueTag)) continue;
        // Unlike Affordable, this asks for a price above 0, so an attachment priced 0 in both
        // currencies does not count.
        if ((attachment->goldPrice > 0 && attachment->goldPrice <= player->GetCurrentGold()) ||
            (attachment->coinPrice > 0 && attachment->coinPrice <= player->GetCurrentCoins()))
            return true;
    }
    return false;
}

bool IGMCanBuyDojoAttack::Test() const { return IGMUtils::CanBuyNextDojoIncrease(IGMUtils::SkillType::Attack); }
bool IGMCanBuyDojoDefense::Test() const { return IGMUtils::CanBuyNextDojoIncrease(IGMUtils::SkillType::Defense); }

bool IGMCanBuyGear::Test() const {
    CustomisationPlayer* player = Profile();
    CustomisationMgr* cat = Catalogue();
    if (!player || !cat) return false;
    // Looks through clothing only; tattoos have their own test.
    for (const auto& item : cat->allClothingItemTypes)
        if (item && !player->IsGearOwned(item->uniqueTag, GearType::Clothing) && Affordable(*item, *player))
            return true;
    return false;
}

bool IGMCanBuyPerk::Test() const {
    CustomisationPlayer* player = Profile();
    CustomisationMgr* cat = Catalogue();
    if (!player || !cat || !cat->allConsumableGroups) return false;
    for (const auto& group : *cat->allConsumableGroups) {
        // Only groups with the Ammo effect count, whatever else the player could afford.
        if (!group || group->effect != catalogue::ConsumedEffect::Ammo) continue;
        for (const auto& consumable : group->consumables) {
            // Consumables available for the OneShot shop are passed over.
            if (!consumable || consumable->IsAvailableForShop(catalogue::ConsumableType::Shop::OneShot)) continue;
            // Having the money is not enough: the profile can still refuse the purchase.
            if (Affordable(*consumable, *player) && player->CanItemBeBought(group->effect, consumable.get()))
                return true;
        }
    }
    return false;
}

bool IGMCanBuyPistol::Test() const { return CanBuyWeapon("Pistol"); }
bool IGMCanBuyShotgun::Test() const { return CanBuyWeapon("Shotgun"); }

// True when some unowned tattoo is affordable and the unowned ones reach a higher tier than the
// owned. The two facts are gathered separately, so the affordable tattoo need not be the one of
// the highest tier.
bool IGMCanBuyTattoo::Test() const {
    CustomisationPlayer* player = Profile();
    CustomisationMgr* cat = Catalogue();
    if (!player || !cat) return false;
    bool anyOwned = false, anyAffordable = false;
    int highestOwned = INT_MIN, highestUnowned = INT_MIN;
    for (const auto& tattoo : cat->allTattooItemTypes) {
        if (!tattoo) continue;
        if (player->IsGearOwned(tattoo->uniqueTag, GearType::Tattoos)) {
            anyOwned = true;
            highestOwned = std::max(highestOwned, tattoo->vanityTier);
        } else {
            highestUnowned = std::max(highestUnowned, tattoo->vanityTier);
            anyAffordable = anyAffordable || Affordable(*tattoo, *player);
        }
    }
    // With tier 2 as the highest owned, an unowned tier 3 passes but another tier 2 does not. A
    // player without tattoos skips the tier comparison.
    return anyAffordable && (!anyOwned || highestUnowned > highestOwned);
}

bool IGMCompleteDistrict1::Test() const {
    const FrontendReportCard* card = ReportCard();
    return card && IsSuccess(*card) && card->isDistrictComplete && card->district == 1;
}

bool IGMFailOutOfHealth::Test() const {
    const FrontendReportCard* card = ReportCard();
    // Health is not read: a failure that did not run out of time is taken as this case.
    return card && !IsSuccess(*card) && !card->isOutOfTime;
}

bool IGMFailOutOfTime::Test() const {
    const FrontendReportCard* card = ReportCard();
    return card && !IsSuccess(*card) && card->isOutOfTime;
}

// The numbers and the outcome must all match, so a condition built for a failure stays false when
// that floor is won.
bool IGMFloorComplete::Test() const {
    const FrontendReportCard* card = ReportCard();
    return card && card->district == myDistrictID && card->tower == myTowerID && card->floor == myFloorID &&
           IsSuccess(*card) == myResult;
}

// Gives for example D1T2F3True. The outcome is part of the ID, so the success and failure rules of
// one floor keep separate saved state.
std::string IGMFloorComplete::GetExtraID() const {
    return DistrictTower(myDistrictID, myTowerID) + "F" + std::to_string(myFloorID) + (myResult ? "True" : "False");
}

// This and the next three tests each ask their own shop's mediator, so a discount is seen only
// while that mediator can be found.
bool IGMHasDiscountDojo::Test() const {
    FrontendDojoMediator* mediator = FrontendDojoMediator::GetFromCustomisationCentral();
    return mediator && mediator->HasDiscounts();
}

bool IGMHasDiscountGear::Test() const {
    FrontendGearMediator* mediator = FrontendGearMediator::GetFromCustomisationCentral();
    return mediator && mediator->HasDiscounts();
}

bool IGMHasDiscountSupplies::Test() const {
    FrontendConsumablesMediator* mediator = FrontendConsumablesMediator::GetFromCustomisationCentral();
    return mediator && mediator->HasDiscounts();
}

bool IGMHasDiscountWeapons::Test() const {
    FrontendWeaponsMediator* mediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    return mediator && mediator->HasDiscounts();
}

// Owning no armour is not enough: at least one clothing item must also be affordable.
bool IGMNoGearOwned::Test() const {
    CustomisationPlayer* player = Profile();
    CustomisationMgr* cat = Catalogue();
    if (!player || !cat || player->IsArmourOwned()) return false;
    for (const auto& item : cat->allClothingItemTypes)
        if (item && Affordable(*item, *player)) return true;
    return false;
}

// Not the exact opposite of IGMUpgradePurchased: without a profile both are false. The weapon
// purchase pair works the same way.
bool IGMNoRecentUpgradePurchase::Test() const {
    CustomisationPlayer* player = Profile();
    return player && !player->HasMadeUpgradePurchase();
}

bool IGMNoRecentWeaponPurchase::Test() const {
    CustomisationPlayer* player = Profile();
    return player && !player->HasMadeWeaponPurchase();
}

bool IGMOutOfAmmo::Test() const {
    CustomisationPlayer* player = Profile();
    return player && !player->HasEquippedWeaponAmmo();
}

bool IGMOutOfStamina::Test() const {
    StaminaBridge* stamina = StaminaBridge::Instance();
    // Only a stamina of exactly 0 counts as out.
    return stamina && stamina->CurrentStamina() == 0;
}

std::string IGMTowerEntry::GetExtraID() const { return DistrictTower(myDistrictID, myTowerID); }

// True while the player still falls short of the required skill at this one tower; entering
// another tower gives false.
bool IGMTowerLockSkill::Test(int districtID, int towerID) const {
    if (districtID != myDistrictID || towerID != myTowerID) return false;
    CustomisationPlayer* player = Profile();
    if (!player) return false;
    int level = 0, part = 0;
    // A skill the profile cannot report counts as not reached.
    if (!player->GetCurrentSkill(level, part, mySkill)) return true;
    // With a required level of 3, level 2 is short at any part, level 3 is short unless the part
    // is 10, and level 4 is enough.
    return level < myRequiredLevel || (level == myRequiredLevel && part != 10);
}

// Level and skill are both in the ID, as in D2T3L4Defense, so one tower can carry several skill
// rules.
std::string IGMTowerLockSkill::GetExtraID() const {
    return DistrictTower(myDistrictID, myTowerID) + "L" + std::to_string(myRequiredLevel) +
           (mySkill == SkillType::Attack ? "Attack" : "Defense");
}

// True when the weapon is missing from the profile, although the authored pattern says HAS.
bool IGMTowerLockWeapon::Test(int districtID, int towerID) const {
    if (districtID != myDistrictID || towerID != myTowerID) return false;
    CustomisationPlayer* player = Profile();
    return player && !player->IsWeaponOwned(myWeapon);
}

std::string IGMTowerLockWeapon::GetExtraID() const { return DistrictTower(myDistrictID, myTowerID) + myWeapon; }

bool IGMUpgradePurchased::Test() const {
    CustomisationPlayer* player = Profile();
    return player && player->HasMadeUpgradePurchase();
}

bool IGMWeaponNotUsed::Test() const {
    CustomisationPlayer* player = Profile();
    // An empty weapon tag gives false, so having nothing equipped does not count as leaving a
    // weapon unused.
    return player && !player->GetEquippedWeaponTag().empty() && !player->WasWeaponUsed();
}

bool IGMWeaponPurchased::Test() const {
    CustomisationPlayer* player = Profile();
    return player && player->HasMadeWeaponPurchase();
}

bool IGMWeaponUsed::Test() const {
    CustomisationPlayer* player = Profile();
    return player && player->WasWeaponUsed();
}

}  // namespace qs

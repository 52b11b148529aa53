#pragma once
// The condition assets of the message graphs: questions about the purse against the catalogue,
// possessions, progress, the last run, endless mode, stamina and social state. Each is a thin
// authored class over the shared catalogue rules (igm_catalogue_search.hpp); none keeps state
// between evaluations, and every one answers false when a service it reads is missing.
#include <string>

#include "catalogue/records.hpp"
#include "levels/level_types.hpp"
#include "messaging/nodes/igm_condition_event.hpp"

namespace eng {
template <class T>
class TypeBuilder;
struct DateTime;
}  // namespace eng

namespace qs {

// ---- purse and shop
// Discount fields are fractions taken off a price (IGMUtils::GetDiscountedPrice) before it is
// compared with the purse; the shops' own prices do not change.

// The equipped weapon's ammo at its level, in coins at full price.
class IGM_CanAffordAmmo : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordAmmo>& b);
};

// An unlocked, unowned level of the weapon tagged exactly `weaponCategory` in reach at its discounted price.
class IGM_CanAffordBetterWeaponInCategory : public IGMConditionEvent {
public:
    std::string weaponCategory;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordBetterWeaponInCategory>& b);
};

// A permanent consumable the profile can still buy, outside Stamina groups, in reach at its discounted price.
class IGM_CanAffordPerk : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;
    bool searchByCoins = true;
    bool searchByGold = true;
    bool permanentPerksOnly = false;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordPerk>& b);
};

// An unowned tattoo in reach at its discounted price.
class IGM_CanAffordTattoo : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;
    bool searchByCoins = true;
    bool searchByGold = true;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordTattoo>& b);
};

// An unowned vest whose discounted price the balance exceeds.
class IGM_CanAffordVest : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;
    bool searchByCoins = true;
    bool searchByGold = true;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordVest>& b);
};

// Both discounted prices of one weapon level paid at once (a side not sold passes); stars and ownership play no part.
class IGM_CanAffordWeapon : public IGMConditionEvent {
public:
    std::string weaponUniqueTag;
    int weaponLevel = 0;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordWeapon>& b);
};

// An attachment of the equipped weapon's level in reach at its discounted price.
class IGM_CanAffordWeaponAttachment : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanAffordWeaponAttachment>& b);
};

// An unowned, unlocked, affordable weapon level dearer than the equipped one in the same currency.
class IGM_CanBuyBetterWeapon : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanBuyBetterWeapon>& b);
};

// The dojo skill is at level 1, part 0.
class IGM_CanBuyFirstUpgrade : public IGMConditionEvent {
public:
    catalogue::DojoSkillData::SkillType skillType = catalogue::DojoSkillData::SkillType::Attack;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanBuyFirstUpgrade>& b);
};

// The next Attack part is sold and in reach at its discounted price.
class IGM_CanBuyNextAttackUpgrade : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanBuyNextAttackUpgrade>& b);
};

// The next Defense part is sold and in reach at its discounted price.
class IGM_CanBuyNextDefenceUpgrade : public IGMConditionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_CanBuyNextDefenceUpgrade>& b);
};

// Any discount is registered: the profile's perk discounts, or any shop's.
class IGM_HasAnyDiscount : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAnyDiscount>& b);
};

// The player has bought with real money.
class IGM_HasPurchasedIAP : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasPurchasedIAP>& b);
};

// ---- enums

// The unit an elapsed-time member measures in; Sessions counts endless sessions instead.
enum class IGMTimeType : int { Hours = 0, Days = 1, Sessions = 2, Minutes = 3 };

// The arithmetic the progress and endless members share.
namespace igm_condition_rules {
// Whether `divisor` divides `value` with no remainder: never for 0, always for 1 and -1 (so
// INT_MIN by -1, undefined in int arithmetic, is an ordinary case).
bool DividesExactly(int value, int divisor);
// Seconds in one unit of the time type; 0 for Sessions and unknown values.
double SecondsPerUnit(IGMTimeType type);
// Fractional seconds from `since` to the engine's UTC now; NaN without an engine.
double SecondsSince(const eng::DateTime& since);
}  // namespace igm_condition_rules

// ---- possessions
// Weapon levels are indices (0 the base weapon, k its k-th upgrade); `weaponCategory` is a weapon
// tag, found without regard to case except where a member says exact.

// Nothing outside Stamina groups among the permanent consumables can still be bought.
class IGM_HasAllPermanentPerks : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAllPermanentPerks>& b);
};

// Every tattoo of the catalogue is owned, also when there is none.
class IGM_HasAllTattoos : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAllTattoos>& b);
};

// Every vest of the catalogue is owned.
class IGM_HasAllVests : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAllVests>& b);
};

// The dojo reports the skill totally maxed.
class IGM_HasAllUpgrades : public IGMConditionEvent {
public:
    catalogue::DojoSkillData::SkillType skillType = catalogue::DojoSkillData::SkillType::Attack;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAllUpgrades>& b);
};

// Every level of the category's weapon, base and each upgrade, is owned.
class IGM_HasAllWeaponsInCategory : public IGMConditionEvent {
public:
    std::string weaponCategory;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAllWeaponsInCategory>& b);
};

class IGM_HasAmmoForEquippedWeapon : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAmmoForEquippedWeapon>& b);
};

// Some permanent upgrade is held.
class IGM_HasAnyPerk : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAnyPerk>& b);
};

// More than one tattoo owned: the one every player starts with does not count.
class IGM_HasAnyTattoo : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAnyTattoo>& b);
};

// More than one vest owned, for the same reason.
class IGM_HasAnyVest : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasAnyVest>& b);
};

class IGM_HasVestChargesRemaining : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasVestChargesRemaining>& b);
};

// A weapon is equipped.
class IGM_IsAnyWeaponOwned : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsAnyWeaponOwned>& b);
};

class IGM_IsWeaponOwned : public IGMConditionEvent {
public:
    std::string weaponUniqueTag;
    int weaponLevel = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsWeaponOwned>& b);
};

// Every attachment of the equipped weapon's level is owned there; true with none.
class IGM_IsEquippedWeaponFullyUpgraded : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsEquippedWeaponFullyUpgraded>& b);
};

// Every attachment of the category's highest owned level is owned there; true when nothing of the
// category is owned.
class IGM_IsHighestWeaponInCategoryFullyUpgraded : public IGMConditionEvent {
public:
    std::string weaponCategory;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsHighestWeaponInCategoryFullyUpgraded>& b);
};

// No owned weapon type ranks above `weaponCategory` ("Pistol" 1 up to "RPG" 5, exact tags, any
// other 0).
class IGM_IsWeaponCategoryHighest : public IGMConditionEvent {
public:
    std::string weaponCategory;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsWeaponCategoryHighest>& b);
};

// ---- progress and last run

// The last floor's report card, read from the reward mediator under "CustomisationCentral".
class IGM_MissionSuccess : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_MissionSuccess>& b);
};

class IGM_MissionFailed_Death : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_MissionFailed_Death>& b);
};

class IGM_MissionFailed_TimedOut : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_MissionFailed_TimedOut>& b);
};

class IGM_IsSpecificLevelComplete : public IGMConditionEvent {
public:
    int district = 0;
    int tower = 0;
    int floor = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsSpecificLevelComplete>& b);
};

class IGM_IsSpecificLevelFailed : public IGMConditionEvent {
public:
    int district = 0;
    int tower = 0;
    int floor = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsSpecificLevelFailed>& b);
};

class IGM_IsTowerComplete : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsTowerComplete>& b);
};

class IGM_IsDistrictComplete : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsDistrictComplete>& b);
};

// The level manager's analytics of the floor last played counted a smart bomb.
class IGM_DidUseWeaponLastFloor : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_DidUseWeaponLastFloor>& b);
};

class IGM_IsInTutorial : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsInTutorial>& b);
};

// Reads the profile's just-levelled flag, which clears it: a second evaluation after one level-up
// is false. A `multiple` of 0 matches level 0 only.
class IGM_IsLevelAMultipleOf : public IGMConditionEvent {
public:
    int multiple = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsLevelAMultipleOf>& b);
};

// Whole days since the install's first play, fraction cut off.
class IGM_PlayedTimeIsGreaterThan : public IGMConditionEvent {
public:
    int dayThreshold = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_PlayedTimeIsGreaterThan>& b);
};

// ---- endless mode

// The finished run's status on the menu bridge's endless report.
class IGM_EndlessComplete : public IGMConditionEvent {
public:
    enum class CompleteType : int { Any = 0, Quit = 1, Died = 2 };
    CompleteType completeType = CompleteType::Any;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_EndlessComplete>& b);
};

// The run's wave against the best before it.
class IGM_BeatPersonalBestBy : public IGMConditionEvent {
public:
    int difference = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_BeatPersonalBestBy>& b);
};

class IGM_HasPlayedEndlessMode : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasPlayedEndlessMode>& b);
};

// The profile's highest endless rank is below the requirement.
class IGM_HasNeverBeenEndlessRank : public IGMConditionEvent {
public:
    int rankRequirement = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasNeverBeenEndlessRank>& b);
};

// The friends hub's place of the local player (from 1) is below the requirement.
class IGM_HasNotReachedEndlessRank : public IGMConditionEvent {
public:
    int rankRequirement = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasNotReachedEndlessRank>& b);
};

// Time in `timeType` units (fractional) or sessions since the last endless perk purchase.
class IGM_HasNotBoughtEndlessPerksFor : public IGMConditionEvent {
public:
    IGMTimeType timeType = IGMTimeType::Hours;
    int amount = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasNotBoughtEndlessPerksFor>& b);
};

// Time since the last endless play; the profile counts no sessions for it, so Sessions is false.
class IGM_HasNotPlayedEndlessFor : public IGMConditionEvent {
public:
    IGMTimeType timeType = IGMTimeType::Hours;
    int amount = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasNotPlayedEndlessFor>& b);
};

// Since the best wave was reached: a positive whole multiple of `amount` sessions, or a positive
// time that `amount` divides exactly (floating remainder, so it holds only at exact moments).
class IGM_NoPersonalBestFor : public IGMConditionEvent {
public:
    IGMTimeType timeType = IGMTimeType::Hours;
    int amount = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_NoPersonalBestFor>& b);
};

// ---- stamina, social and node state

class IGM_HasStaminaRemaining : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasStaminaRemaining>& b);
};

// Enough stamina for the start of a level of that kind.
class IGM_HasStaminaToEnterLevel : public IGMConditionEvent {
public:
    LevelType levelType = LevelType::Normal;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasStaminaToEnterLevel>& b);
};

class IGM_IsLoggedInWithFacebook : public IGMConditionEvent {
public:
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_IsLoggedInWithFacebook>& b);
};

// At least `amount` friends (not more than).
class IGM_HasMoreThanAmountFriends : public IGMConditionEvent {
public:
    int amount = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasMoreThanAmountFriends>& b);
};

// The owner's IGMSaveData knows the node. The owner is the object the condition node resolved.
class IGM_HasSeenNodeBefore : public IGMConditionEvent {
public:
    std::string nodeIdentifier;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasSeenNodeBefore>& b);
};

// The owner's IGMSaveData counts the node's visits a whole multiple of `multiple` times.
class IGM_HasNodeBeenSeenAMultiple : public IGMConditionEvent {
public:
    std::string nodeIdentifier;
    int multiple = 0;
    bool Evaluate(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<IGM_HasNodeBeenSeenAMultiple>& b);
};

}  // namespace qs

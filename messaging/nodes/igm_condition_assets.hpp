#pragma once
// The condition assets of the message graphs: questions about the purse against the catalogue,
// possessions, progress, the last run, endless mode, stamina and social state. Each is a thin
// authored class over the shared catalogue rules (igm_catalogue_search.hpp); none keeps state
// between evaluations, and every one answers false when a service it reads is missing.
#include <string>

#include "catalogue/records.hpp"
#include "messaging/nodes/igm_condition_event.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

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
}  // namespace qs

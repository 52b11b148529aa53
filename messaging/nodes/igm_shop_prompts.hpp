#pragma once
// The offers that end a message graph: a shop page opened on an item, named by the designer or
// chosen by rule over the catalogue (the dearest the player can buy, the one closest to
// affordable, the lowest weapon level still to buy), after registering its discount. Each is a
// thin authored class over the shared catalogue rules (igm_catalogue_search.hpp). True sends the
// node's success event; without the customisation centre or a service a member needs the answer
// is false and nothing is opened.
//
// Discounts are registered by one of three rules: "either" fraction set, "both" set, or
// "always". Every chosen-item member uses "both".
#include <string>

#include "catalogue/records.hpp"
#include "messaging/nodes/igm_action_event.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// ---- fixed items

// Opens the weapons page on one weapon level, first registering a discount when either fraction is set.
class IGM_PromptWeapon : public IGMActionEvent {
public:
    std::string weaponUniqueID;
    int weaponLevel = 0;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptWeapon>& b);
};

// Opens the weapons page on the equipped weapon's level.
class IGM_PromptEquippedWeapon : public IGMActionEvent {
public:
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptEquippedWeapon>& b);
};

// Sets the weapon the tutorial page shows, then presses "Button_JumpToWeaponTutorial".
class IGM_PromptWeaponWithTutorial : public IGMActionEvent {
public:
    std::string weaponTag;
    int weaponLevel = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptWeaponWithTutorial>& b);
};

// Opens the gear shop on a tattoo; a discount is registered only when both fractions are set.
class IGM_PromptTattoo : public IGMActionEvent {
public:
    std::string tattooUniqueID;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptTattoo>& b);
};

// Opens the gear shop on a vest; a discount only when both fractions are set.
class IGM_PromptVest : public IGMActionEvent {
public:
    std::string vestUniqueId;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptVest>& b);
};

// Opens the supplies shop on a perk; a discount only when both fractions are set.
class IGM_PromptPerk : public IGMActionEvent {
public:
    std::string perkUniqueTag;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptPerk>& b);
};

// Registers a dojo discount (even of nothing), then presses "Button_JumpToCharacter".
class IGM_PromptNextDojoItemWithDiscount : public IGMActionEvent {
public:
    catalogue::DojoSkillData::SkillType skillType = catalogue::DojoSkillData::SkillType::Attack;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptNextDojoItemWithDiscount>& b);
};

// Presses "Button_JumpToDojoTutorial"; the skill is not used.
class IGM_PromptFirstDojoItemWithTutorial : public IGMActionEvent {
public:
    catalogue::DojoSkillData::SkillType skillType = catalogue::DojoSkillData::SkillType::Attack;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptFirstDojoItemWithTutorial>& b);
};

// ---- chosen items

// The dearest unlocked, unowned weapon level the purse reaches.
class IGM_PromptMostExpensiveWeapon : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeapon>& b);
};

// The dearest unlocked, unowned weapon level, whatever the purse.
class IGM_PromptMostExpensiveWeaponDisregardMoney : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeaponDisregardMoney>& b);
};

// As the dearest weapon, over the type tagged exactly `weaponCategory`.
class IGM_PromptMostExpensiveWeaponByCategory : public IGMActionEvent {
public:
    std::string weaponCategory;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeaponByCategory>& b);
};

// As the dearest weapon of the category, whatever the purse.
class IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney : public IGMActionEvent {
public:
    std::string weaponCategory;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>& b);
};

// The lowest unlocked, sold, unowned level of the category.
class IGM_PromptLowestWeaponInCategory : public IGMActionEvent {
public:
    std::string weaponCategory;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptLowestWeaponInCategory>& b);
};

// The dearest attachment of the equipped weapon's level the purse reaches; true with none.
class IGM_PromptMostExpensiveAttachment : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveAttachment>& b);
};

// As above, whatever the purse; true with none.
class IGM_PromptMostExpensiveAttachmentDisregardMoney : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentDisregardMoney>& b);
};

// The dearest attachment still to buy for the category's highest owned level.
class IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory : public IGMActionEvent {
public:
    std::string weaponCategory;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>& b);
};

// As above, whatever the purse.
class IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney : public IGMActionEvent {
public:
    std::string weaponCategory;
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(
        eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>& b);
};

// The dearest offerable perk the purse reaches; true with none.
class IGM_PromptMostExpensivePerk : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensivePerk>& b);
};

// The dearest offerable perk; true with none.
class IGM_PromptMostExpensivePerkDisregardMoney : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensivePerkDisregardMoney>& b);
};

// The offerable perk the player is closest to affording; true with none.
class IGM_PromptPerkWithLowestDifference : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;
    bool searchByCoins = true;
    bool searchByGold = true;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptPerkWithLowestDifference>& b);
};

// The dearest unlocked, shown, unowned tattoo the purse reaches.
class IGM_PromptMostExpensiveTattoo : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveTattoo>& b);
};

// The dearest unlocked, shown, unowned tattoo.
class IGM_PromptMostExpensiveTattooDisregardMoney : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveTattooDisregardMoney>& b);
};

// The unlocked, shown tattoo (owned ones too) the player is closest to affording.
class IGM_PromptTattooWithSmallestDifference : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;
    bool searchByCoins = true;
    bool searchByGold = true;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptTattooWithSmallestDifference>& b);
};

// The dearest unlocked, unowned vest whose price the balance exceeds.
class IGM_PromptMostExpensiveVest : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveVest>& b);
};

// The dearest unlocked, unowned vest.
class IGM_PromptMostExpensiveVestDisregardMoney : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMostExpensiveVestDisregardMoney>& b);
};

// The unlocked, unowned vest the player is closest to affording.
class IGM_PromptVestWithSmallestDifference : public IGMActionEvent {
public:
    float coinsDiscount = 0;
    float goldDiscount = 0;
    bool searchByCoins = true;
    bool searchByGold = true;

    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptVestWithSmallestDifference>& b);
};
}  // namespace qs

#pragma once
// The bonuses the player picks up during a level, in the order collected: cash and XP awards
// with their amounts, and item bags that are given their item at the end of an endless run.
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"

namespace qs {

struct PickupBonus {
    enum class BonusType : int { Money = 0, XP = 1, Custom = 2 };

    BonusType awardType = BonusType::Money;
    int awardValue = 0;                                      // the amount of a Money or XP award
    std::shared_ptr<catalogue::ConsumableType> customAward;  // the item of a Custom award, once assigned

    PickupBonus() = default;
    PickupBonus(BonusType type, int value) : awardType(type), awardValue(value) {}
    PickupBonus(BonusType type, std::shared_ptr<catalogue::ConsumableType> item)
        : awardType(type), customAward(std::move(item)) {}
};

class PickupBonusCollection {
public:
    using BonusType = PickupBonus::BonusType;

    std::vector<PickupBonus> pickupBonuses;

    void AddBonus(PickupBonus bonus) { pickupBonuses.push_back(std::move(bonus)); }
    int GetTotalBonusType(BonusType type) const;
    int GetBonusTypeCount(BonusType type) const;
    // Keeps the order of the rest.
    void PurgeBonuses(BonusType type);
    // Gives the item to the first Custom award still without one; false for no item or when
    // every Custom award has one.
    bool AssignItemPickup(std::shared_ptr<catalogue::ConsumableType> item);
    std::vector<std::shared_ptr<catalogue::ConsumableType>> GetAssignedBonusItems() const;
    // Whether a Custom award holds an item of that slot (exact case); awards without an item
    // never match.
    bool CustomBonusCheck(std::string_view slot) const;
    bool CheckForOwnedBonus(std::string_view slot) const { return CustomBonusCheck(slot); }
};

}  // namespace qs

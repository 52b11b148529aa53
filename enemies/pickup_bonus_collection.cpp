#include "enemies/pickup_bonus_collection.hpp"

#include <algorithm>

namespace qs {

int PickupBonusCollection::GetTotalBonusType(BonusType type) const {
    int total = 0;
    for (const PickupBonus& b : pickupBonuses)
        if (b.awardType == type) total += b.awardValue;
    return total;
}

int PickupBonusCollection::GetBonusTypeCount(BonusType type) const {
    return int(std::count_if(pickupBonuses.begin(), pickupBonuses.end(),
                             [type](const PickupBonus& b) { return b.awardType == type; }));
}

void PickupBonusCollection::PurgeBonuses(BonusType type) {
    std::erase_if(pickupBonuses, [type](const PickupBonus& b) { return b.awardType == type; });
}

bool PickupBonusCollection::AssignItemPickup(std::shared_ptr<catalogue::ConsumableType> item) {
    if (!item) return false;
    for (PickupBonus& b : pickupBonuses) {
        if (b.awardType != BonusType::Custom || b.customAward) continue;
        b.customAward = std::move(item);
        return true;
    }
    return false;
}

std::vector<std::shared_ptr<catalogue::ConsumableType>> PickupBonusCollection::GetAssignedBonusItems() const {
    std::vector<std::shared_ptr<catalogue::ConsumableType>> items;
    for (const PickupBonus& b : pickupBonuses)
        if (b.awardType == BonusType::Custom && b.customAward) items.push_back(b.customAward);
    return items;
}

bool PickupBonusCollection::CustomBonusCheck(std::string_view slot) const {
    return std::any_of(pickupBonuses.begin(), pickupBonuses.end(), [slot](const PickupBonus& b) {
        return b.awardType == BonusType::Custom && b.customAward && b.customAward->slot == slot;
    });
}

}  // namespace qs

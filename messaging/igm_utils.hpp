#pragma once
// Price and affordability helpers that both generations of in-game messages share.
#include <string_view>

#include "catalogue/records.hpp"

namespace qs {

class IGMUtils {
public:
    using SkillType = catalogue::DojoSkillData::SkillType;

    // -1 (not sold) and 0 (free) stay; otherwise the price less the discount rounded up, at
    // least 1.
    static int GetDiscountedPrice(int price, float discount);
    // Whether the player can pay for the next dojo increase of that skill in coins or in gold,
    // at full price. False without the dojo mediator or the profile.
    static bool CanBuyNextDojoIncrease(SkillType skillType);
    // Presses a screen button by its object name: "OnClick" to the first active object so named.
    // False (and nothing sent) when there is none, inactive ones counting as absent.
    static bool ClickButtonByName(std::string_view name);
};

}  // namespace qs

#pragma once
// Price and affordability helpers that both generations of in-game messages share.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"

namespace qs {

class IGMSaveData;

class IGMUtils {
public:
    using SkillType = catalogue::DojoSkillData::SkillType;

    // One fired-or-not entry of the rules engine's "IGM_SaveStr", read only for the upgrade.
    struct OldStyleIGMSaveData {
        std::string conditionName;
        std::string actionName;
        std::string extraID;
        std::string triggerPoint;
        int frequency = 0;
        bool firedOnce = false;
        int numVisits = 0;  // the legacy floors-true count
    };

    // -1 (not sold) and 0 (free) stay; otherwise the price less the single-precision product
    // rounded up, held to 32 bits, at least 1. The discount is not clamped (above 1 gives 1, below
    // 0 raises the price); NaN counts as 0.
    static int GetDiscountedPrice(int price, float discount);
    // The entries of a "Version:4" legacy save text; none for any other version. An entry whose
    // field count, frequency, fired flag or floors count does not read is left out.
    static std::vector<OldStyleIGMSaveData> LoadOldStyleSaveData();
    // Visits the nodes that stand for the legacy messages already fired.
    static void UpgradeOldSaveData(IGMSaveData& saveData);
    // Whether the player can pay for the next dojo increase of that skill in coins or in gold,
    // at full price. False without the dojo mediator or the profile.
    static bool CanBuyNextDojoIncrease(SkillType skillType);
    // Presses a screen button by its object name: "OnClick" to the first active object so named.
    // False (and nothing sent) when there is none, inactive ones counting as absent.
    static bool ClickButtonByName(std::string_view name);
};

}  // namespace qs

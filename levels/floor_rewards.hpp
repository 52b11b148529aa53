#pragma once
// The money a floor pays: base amounts shared by every floor, and per district, tower and floor
// the multipliers, divisors and completion gold that scale them. Designers may author one; the
// catalogue fills it from its floor-reward table.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/types/types.hpp"

namespace qs {

class FloorRewards : public eng::Asset {
public:
    struct RewardsBaseData {
        int Bounty = 0;
        int ZeroStar = 0;
        int OneStar = 0;
        int TwoStar = 0;
        int ThreeStar = 0;

        static void describe(eng::TypeBuilder<RewardsBaseData>& b);
    };

    struct FloorRewardData {
        int FloorNumber = 0;
        float CashMultiplier = 0;
        float ZeroStarCashMultiplier = 0;
        float OneStarCashMultiplier = 0;
        float TwoStarCashMultiplier = 0;
        float ThreeStarCashMultiplier = 0;
        int BossCompleteGold = 0;
        int FailureDivisor = 0;
        int ReplayDivisor = 0;

        static void describe(eng::TypeBuilder<FloorRewardData>& b);
    };

    // One tower.
    struct FloorLookupData {
        int TowerNumber = 0;
        int CompleteGold = 0;
        std::vector<FloorRewardData> FloorData;

        static void describe(eng::TypeBuilder<FloorLookupData>& b);
    };

    // One district.
    struct TowerLookupData {
        int DistrictNumber = 0;
        int CompleteGold = 0;
        std::vector<FloorLookupData> TowerData;

        static void describe(eng::TypeBuilder<TowerLookupData>& b);
    };

    RewardsBaseData RewardsBaseDatas;
    std::vector<TowerLookupData> AllFloorRewardDatas;

    static void describe(eng::TypeBuilder<FloorRewards>& b);
};

}  // namespace qs

/*
 * Registers the reward table with the engine's type builder, level by level: districts hold
 * towers, towers hold floors, and one set of base amounts stands beside them. Each record type
 * describes only its own members, so a new member needs a line in the describe of the type that
 * declares it.
 */
#include "levels/floor_rewards.hpp"

namespace qs {

void FloorRewards::RewardsBaseData::describe(eng::TypeBuilder<RewardsBaseData>& b) {
    b.field("Bounty", &RewardsBaseData::Bounty)
        .field("ZeroStar", &RewardsBaseData::ZeroStar)
        .field("OneStar", &RewardsBaseData::OneStar)
        .field("TwoStar", &RewardsBaseData::TwoStar)
        .field("ThreeStar", &RewardsBaseData::ThreeStar);
}

// Both divisors are whole numbers that start at 0, so code dividing by one has to allow for a
// record that never set it.
void FloorRewards::FloorRewardData::describe(eng::TypeBuilder<FloorRewardData>& b) {
    b.field("FloorNumber", &FloorRewardData::FloorNumber)
        .field("CashMultiplier", &FloorRewardData::CashMultiplier)
        .field("ZeroStarCashMultiplier", &FloorRewardData::ZeroStarCashMultiplier)
        .field("OneStarCashMultiplier", &FloorRewardData::OneStarCashMultiplier)
        .field("TwoStarCashMultiplier", &FloorRewardData::TwoStarCashMultiplier)
        .field("ThreeStarCashMultiplier", &FloorRewardData::ThreeStarCashMultiplier)
        .field("BossCompleteGold", &FloorRewardData::BossCompleteGold)
        .field("FailureDivisor", &FloorRewardData::FailureDivisor)
        .field("ReplayDivisor", &FloorRewardData::ReplayDivisor);
}

// Named for what it holds, not what it is: this is one tower, and FloorData lists its floors.
void FloorRewards::FloorLookupData::describe(eng::TypeBuilder<FloorLookupData>& b) {
    b.field("TowerNumber", &FloorLookupData::TowerNumber)
        .field("CompleteGold", &FloorLookupData::CompleteGold)
        .field("FloorData", &FloorLookupData::FloorData);
}

// One level up, a district with its towers. Its CompleteGold is a separate amount from the one
// each tower carries.
void FloorRewards::TowerLookupData::describe(eng::TypeBuilder<TowerLookupData>& b) {
    b.field("DistrictNumber", &TowerLookupData::DistrictNumber)
        .field("CompleteGold", &TowerLookupData::CompleteGold)
        .field("TowerData", &TowerLookupData::TowerData);
}

void FloorRewards::describe(eng::TypeBuilder<FloorRewards>& b) {
    b.field("RewardsBaseDatas", &FloorRewards::RewardsBaseDatas)
        .field("AllFloorRewardDatas", &FloorRewards::AllFloorRewardDatas);
}

}  // namespace qs

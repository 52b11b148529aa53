// The catalogue's floor look-ups and reward formulas, read by the map economy and the screens
// that pay a floor.
#include <fmt/format.h>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "engine/core/log.hpp"

namespace qs {

using namespace catalogue;

namespace {

// Returns a pointer into the tower's own list, which stays valid only while that list is
// unchanged. The range test has to come before the indexing: floor 3 is tried at index 2, while 0
// or a negative number never reaches the subscript.
const FloorRewards::FloorRewardData* FloorIn(const FloorRewards::FloorLookupData& tower, int floorNumber) {
    const auto& floors = tower.FloorData;
    // Designers list floors in order, so the floor's own position is tried first; a number
    // outside the list goes straight to the scan.
    if (floorNumber >= 1 && size_t(floorNumber) <= floors.size() &&
        floors[size_t(floorNumber) - 1].FloorNumber == floorNumber)
        return &floors[size_t(floorNumber) - 1];
    // Reached when the list has gaps or another order. With floors 1, 2, 4, floor 4 is beyond the
    // size of 3 and is found here at index 2.
    for (const auto& f : floors)
        if (f.FloorNumber == floorNumber) return &f;
    return nullptr;
}

// Copies of the groups holding only what `keep` accepts; groups left empty are dropped.
template <class Keep>
CustomisationMgr::List<ConsumableGroup> FilteredGroups(const CustomisationMgr::List<ConsumableGroup>& groups,
                                                       bool withAmmo, Keep&& keep) {
    // The groups are new but the consumables in them are shared with the catalogue, so a caller
    // may reorder or trim the result freely, while a change to a consumable shows up everywhere.
    CustomisationMgr::List<ConsumableGroup> out;
    for (const auto& g : groups) {
        // Ammo is dropped by the group's effect, before any of its consumables are looked at.
        if (!g || (!withAmmo && g->effect == ConsumedEffect::Ammo)) continue;
        auto copy = std::make_shared<ConsumableGroup>(g->effect, g->buttonIconName, g->buttonLocalisationKey);
        for (const auto& c : g->consumables)
            if (c && keep(*c)) copy->consumables.push_back(c);
        if (!copy->consumables.empty()) out.push_back(std::move(copy));
    }
    return out;
}

// These take a reference because FilteredGroups tests each pointer for null before it calls them.
bool InOneShotShop(const ConsumableType& c) { return c.IsAvailableForShop(ConsumableType::Shop::OneShot); }
bool InEndlessShop(const ConsumableType& c) { return c.IsAvailableForShop(ConsumableType::Shop::Endless); }

}  // namespace

// The result points into the tables of FloorRewardsData, so use it at once and don't hold it
// across a change to them. Null covers both missing tables and a floor without an entry.
const FloorRewards::FloorRewardData* CustomisationMgr::FindFloorRewardData(int districtNumber, int towerNumber,
                                                                           int floorNumber) const {
    if (!FloorRewardsData) return nullptr;
    for (const auto& district : FloorRewardsData->AllFloorRewardDatas) {
        if (district.DistrictNumber != districtNumber) continue;
        for (const auto& tower : district.TowerData) {
            if (tower.TowerNumber != towerNumber) continue;
            // A miss here goes on to the next tower entry, so a tower's floors may be spread over
            // several entries with the same numbers.
            if (const FloorRewards::FloorRewardData* f = FloorIn(tower, floorNumber)) return f;
        }
    }
    return nullptr;
}

// Keeps the divisions in this file away from zero and negative divisors. Entries are remembered by
// address, and failure and replay share one mark, so an entry with both below 1 is reported once;
// that is why the message prints both values.
int CustomisationMgr::EffectiveDivisor(const FloorRewards::FloorRewardData& entry, int divisor) const {
    if (divisor >= 1) return divisor;
    if (warnedDivisors_.insert(&entry).second)
        eng::Log::warning(fmt::format("Floor reward of floor {}: a divisor below 1 (failure {}, replay {}) counts as 1",
                                      entry.FloorNumber, entry.FailureDivisor, entry.ReplayDivisor));
    return 1;
}

float CustomisationMgr::GetReplayModifier(int districtNumber, int towerNumber, int floorNumber) const {
    const FloorRewards::FloorRewardData* f = FindFloorRewardData(districtNumber, towerNumber, floorNumber);
    // The divisor is at least 1 here, so the result lies above 0 and never exceeds 1: a divisor of
    // 4 gives 0.25.
    return f ? 1.0f / static_cast<float>(EffectiveDivisor(*f, f->ReplayDivisor)) : 1.0f;
}

float CustomisationMgr::GetFailureModifier(int districtNumber, int towerNumber, int floorNumber) const {
    const FloorRewards::FloorRewardData* f = FindFloorRewardData(districtNumber, towerNumber, floorNumber);
    return f ? 1.0f / static_cast<float>(EffectiveDivisor(*f, f->FailureDivisor)) : 1.0f;
}

int CustomisationMgr::GetFloorBounty(int districtNumber, int towerNumber, int floorNumber, bool success,
                                     bool isRepeatPlay) const {
    const FloorRewards::FloorRewardData* f = FindFloorRewardData(districtNumber, towerNumber, floorNumber);
    return f ? CalculateFloorBounty(*f, success, isRepeatPlay) : 0;
}

std::optional<std::array<int, 4>> CustomisationMgr::GetStarBounty(int districtNumber, int towerNumber,
                                                                  int floorNumber) const {
    const FloorRewards::FloorRewardData* f = FindFloorRewardData(districtNumber, towerNumber, floorNumber);
    if (!f) return std::nullopt;
    // An empty optional means no entry, which a caller can tell apart from an entry that pays four
    // zeros.
    return CalculateStarBounty(*f);
}

// Both divisors apply to a failed repeat play. With a base of 100, a multiplier of 1.5, a failure
// divisor of 2 and a replay divisor of 4, 150 becomes 75, then 18.75, and 18 is paid.
int CustomisationMgr::CalculateFloorBounty(const FloorRewards::FloorRewardData& floorReward, bool success,
                                           bool isRepeatPlay) const {
    const int base = FloorRewardsData ? FloorRewardsData->RewardsBaseDatas.Bounty : 0;
    float value = floorReward.CashMultiplier * static_cast<float>(base);
    // EffectiveDivisor is called only when its divisor applies, so a first successful play never
    // logs a warning about divisors it doesn't use.
    value /= success ? 1.0f : static_cast<float>(EffectiveDivisor(floorReward, floorReward.FailureDivisor));
    value /= isRepeatPlay ? static_cast<float>(EffectiveDivisor(floorReward, floorReward.ReplayDivisor)) : 1.0f;
    return FloorToInt(value);
}

std::array<int, 4> CustomisationMgr::CalculateStarBounty(const FloorRewards::FloorRewardData& floorReward) const {
    FloorRewards::RewardsBaseData base;
    if (FloorRewardsData) base = FloorRewardsData->RewardsBaseDatas;
    // The position in the array is the number of stars, so this order must hold. Each amount is
    // rounded down by itself: a multiplier of 1.5 on a base of 25 gives 37.
    return {FloorToInt(floorReward.ZeroStarCashMultiplier * static_cast<float>(base.ZeroStar)),
            FloorToInt(floorReward.OneStarCashMultiplier * static_cast<float>(base.OneStar)),
            FloorToInt(floorReward.TwoStarCashMultiplier * static_cast<float>(base.TwoStar)),
            FloorToInt(floorReward.ThreeStarCashMultiplier * static_cast<float>(base.ThreeStar))};
}

// Matches by number and not by position, and passes over null records at each level. A matching
// district or tower without the floor doesn't end the search. The returned pointer shares
// ownership of the record.
std::shared_ptr<RecommendedGear> CustomisationMgr::GetRecommendedGear(int districtNumber, int towerNumber,
                                                                      int floorNumber) const {
    for (const auto& d : allRecommendedGearTypes) {
        if (!d || d->district != districtNumber) continue;
        for (const auto& t : d->towerGears) {
            if (!t || t->tower != towerNumber) continue;
            for (const auto& g : t->floorGears)
                if (g && g->floor == floorNumber) return g;
        }
    }
    return nullptr;
}

// Walks the rating tables in the same way as GetRecommendedGear; these are separate from the
// reward tables, so a floor can have a rating and no reward entry, or the reverse.
std::shared_ptr<FloorRatingData> CustomisationMgr::GetFloorRatingData(int district, int tower, int floor) const {
    for (const auto& d : allDistrictRatingDatas) {
        if (!d || d->districtNumber != district) continue;
        for (const auto& t : d->towerRatingDatas) {
            if (!t || t->towerNumber != tower) continue;
            for (const auto& f : t->floorRatingDatas)
                if (f && f->floorNumber == floor) return f;
        }
    }
    return nullptr;
}

int CustomisationMgr::GetFloorCompleteXP(int district, int tower, int floor) const {
    std::shared_ptr<FloorRatingData> f = GetFloorRatingData(district, tower, floor);
    // 0 can mean a floor without rating data as well as one that gives no XP.
    return f ? f->floorCompleteXP : 0;
}

bool CustomisationMgr::FindConsumableGroup(std::shared_ptr<ConsumableGroup>& consumableGroup,
                                           ConsumedEffect consumedEffect) const {
    for (const auto& g : *allConsumableGroups) {
        if (g && g->effect == consumedEffect) {
            consumableGroup = g;
            return true;
        }
    }
    // A miss overwrites whatever the caller passed in, so an earlier result can't be mistaken for
    // this one.
    consumableGroup = nullptr;
    return false;
}

CustomisationMgr::List<ConsumableGroup> CustomisationMgr::FindAllOneShotConsumables() const {
    return FilteredGroups(*allConsumableGroups, false, InOneShotShop);
}

CustomisationMgr::List<ConsumableGroup> CustomisationMgr::FindAllEndlessConsumables() const {
    return FilteredGroups(*allConsumableGroups, true, InEndlessShop);
}

std::shared_ptr<ConsumableGroup> CustomisationMgr::FindOneShotAmmoPerk() const {
    for (const auto& g : *allConsumableGroups) {
        if (!g || g->effect != ConsumedEffect::Ammo) continue;
        // Wrapping the one group in a list reuses the shop filter. Ammo has to be let through
        // here, or the filter would drop the very group being sought.
        List<ConsumableGroup> one = FilteredGroups(List<ConsumableGroup>{g}, true, InOneShotShop);
        // An empty result means this Ammo group has nothing for the one-shot shop, and the search
        // moves on to the next one.
        if (!one.empty()) return one.front();
    }
    return nullptr;
}

// Joins two tables: the tag gives the tattoo, and its vanityTier picks the reward. A tattoo of
// tier 2 earns the bonusCoin of the first Tattoo reward whose tierNumber is 2. An unknown tag or a
// tier without a reward gives 0.
int CustomisationMgr::GetTattooMoneyBonus(std::string_view tattooTag) const {
    if (tattooTag.empty()) return 0;
    std::shared_ptr<GearItem> tattoo;
    if (!FindGearItem(allTattooItemTypes, tattooTag, tattoo)) return 0;
    for (const auto& r : allItemRewardDatas)
        if (r && r->vanity == VanityType::Tattoo && r->tierNumber == tattoo->vanityTier) return r->bonusCoin;
    return 0;
}

}  // namespace qs

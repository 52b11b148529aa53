#pragma once
// The score manager. As far as the catalogue feeds it: the loot and free-item tables it draws
// drops and bonus items from (the catalogue's own list objects, shared, so they stay readable
// after the catalogue's scene is gone). As far as combos reach it: the level score, scaled by the
// current multiplier, and the designer's multiplier ladder. Hit counting and the ladder's
// time-outs belong to the score work and grow here in place.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "core/singleton.hpp"
#include "enemies/pickup_bonus_collection.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace qs {

class LevelFlow;
class LevelFlowFactory;
class HUDValuesUpdater;

class ScoreManager : public SingletonBehaviour<ScoreManager> {
public:
    // Hears of the steps the factory builds; the wave bonuses come with the wave flows.
    void Bind(LevelFlowFactory& factory);
    void OnFlowConstructed(LevelFlow*) {}

    std::shared_ptr<catalogue::List<catalogue::EnemyLoot>> KnownLootDrops;
    std::shared_ptr<catalogue::List<catalogue::ConsumableGroup>> KnownFreeItems;

    // One rung of the multiplier ladder.
    struct MultiplierLevel {
        float Time = 10;     // wall-clock seconds within which HitCount hits reach this level
        float Timeout = 15;  // game seconds after which the level lapses; 0 or less: never
        int HitCount = 3;
        float Multiplier = 2;
        static void describe(eng::TypeBuilder<MultiplierLevel>& b);
    };
    std::vector<MultiplierLevel> Multipliers;  // lowest first

    eng::Event<float> ScoreAdded;           // the new total
    eng::Event<float> MultiplierIncreased;  // the multiplier now in force

    float CurrentScore() const { return m_CurrentScore; }
    float CurrentMultiplier() const { return m_CurrentMultiplier; }
    int NextMultiplierLevel() const { return m_NextMultiplierLevel; }

    // Adds the points times the current multiplier, tells ScoreAdded and sends AddScore with the
    // gain rounded down.
    void AddScore(float points);
    // Enters the next rung of the ladder (staying on the last one) and tells MultiplierIncreased;
    // an empty ladder changes nothing.
    void MoveToNextMultiplierLevel();

    // ---- Bonus pickups of the level --------------------------------------------------------
    using BonusType = PickupBonus::BonusType;
    PickupBonusCollection collectedBonuses;  // in pickup order
    int totalCashCollected = 0;              // cash credited from cash bags this level
    // Unique tags of consumables a run may hand out more than once.
    std::vector<std::string> PossibleUnlimitedItems;
    // Ascending wave numbers between the item tiers 1, 2 and 3.
    std::vector<int> TierBoundaries;
    // The consumable given first on a player's first endless run.
    std::string endlessTeaserBagUniqueTag;

    int GetTotalCashCollected() const { return totalCashCollected; }
    int GetTotalBonusType(BonusType type) const { return collectedBonuses.GetTotalBonusType(type); }
    int GetTotalBonusTypeCount(BonusType type) const { return collectedBonuses.GetBonusTypeCount(type); }
    bool CustomBonusCheck(std::string_view slot) const { return collectedBonuses.CustomBonusCheck(slot); }
    std::vector<std::shared_ptr<catalogue::ConsumableType>> GetAssignedBonusItems() const {
        return collectedBonuses.GetAssignedBonusItems();
    }
    void PurgeBonuses(BonusType type) { collectedBonuses.PurgeBonuses(type); }
    // At the end of an endless run every item bag gets an item of the tier of the wave reached
    // (a first run's first bag the teaser item), until the bags or the candidates run out.
    void AssignItemPickups();
    // The tier (1 to 3) of a wave by TierBoundaries.
    int TierOfWave(int wave) const;
    // A consumable drawn by its weight in the tier among those the run and the profile do not
    // hold yet; null when there is none.
    std::shared_ptr<catalogue::ConsumableType> SelectBonus(int tier) const;
    std::shared_ptr<catalogue::ConsumableType> SelectBonusWithUniqueTag(std::string_view tag) const;

    // ---- Cash bags ----------------------------------------------------------------------------
    // Registered by the HUD's value updater while it is enabled; until then a bonus taken is only
    // recorded.
    eng::Ref<HUDValuesUpdater> hudUpdater;
    // The first loot row of that enemy kind; rows for endless runs only are skipped elsewhere.
    std::shared_ptr<catalogue::EnemyLoot> FindEnemyLoot(std::string_view enemyType) const;
    // Whether that kind's carrier drops its bag now: its drop rate, times the profile's cash-bag
    // drop-rate multiplier, beats a roll of 0 to 100.
    bool GetDropResult(std::string_view enemyType) const;
    // A Money bonus of the row's base cash; none without a row.
    std::optional<PickupBonus> DetermineDropType(std::string_view enemyType) const;
    void GivePickupBonus(PickupBonus bonus, eng::Object* pickupObject);

    static void describe(eng::TypeBuilder<ScoreManager>& b);

private:
    float m_CurrentScore = 0;
    float m_CurrentMultiplier = 1;
    int m_NextMultiplierLevel = 0;
};

}  // namespace qs

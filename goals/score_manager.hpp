#pragma once
// The score of the level being played, the player's running hit count and the combo multiplier
// that scales every gain, climbing the designer's ladder when hits land quickly and falling back
// when the player's health changes or a rung times out; and the bookkeeping of the level's bonus
// bags: cash bags credited as coins, the item bags of endless runs and the consumables they hand
// out at the run's end. The loot and free-item tables are the catalogue's own list objects,
// shared, so they stay readable after the catalogue's scene is gone.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "combat/combat_attack.hpp"
#include "core/singleton.hpp"
#include "enemies/pickup_bonus_collection.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace qs {

class CombatHealth;
class CustomisationPlayer;
class EnemyController;
class HUDValuesUpdater;
class LevelFlow;
class LevelFlowFactory;
class LevelFlowLinearWave;
class LevelManager;
class CombatStrikeController;
class PickupSetDef;
class PlayerController;

class ScoreManager : public SingletonBehaviour<ScoreManager> {
public:
    // Hears of the steps the factory builds: each linear wave is counted, and in an endless run
    // may be chosen to carry an item bag.
    void Bind(LevelFlowFactory& factory);
    void UnBind(LevelFlowFactory& factory);
    void OnFlowConstructed(LevelFlow* flow);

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

    eng::Event<float> MultiplierIncreased;  // the multiplier now in force
    eng::Event<float> MultiplierReset;      // the multiplier after the reset
    eng::Event<float> ScoreReset;           // always 0
    eng::Event<float> ScoreAdded;           // the new total
    eng::Event<int> HitAdded;               // the new hit count
    eng::Event<int> HitsReset;              // always 0

    float EnemyDeathMultiplier = 10;   // points per unit of an enemy's ScoreOnDeath
    float PlayerStrikeMultiplier = 1;  // points per unit of a landed strike's damage

    float CurrentScore() const { return m_CurrentScore; }
    int CurrentTotalHitCount() const { return m_TotalHitCount; }
    float CurrentMultiplier() const { return m_CurrentMultiplier; }
    int NextMultiplierLevel() const { return m_NextMultiplierLevel; }
    CustomisationPlayer* CustPlayer() const;

    // Adds the points times the current multiplier, tells ScoreAdded and sends AddScore with the
    // gain rounded down.
    void AddScore(float points);
    // Enters the next rung of the ladder (staying on the last one) and tells MultiplierIncreased;
    // an empty ladder changes nothing.
    void MoveToNextMultiplierLevel();
    // Enters rung i (the next one becomes i + 1, staying on the last) and tells
    // MultiplierIncreased.
    void MoveToMultiplierLevel(int i);
    // Counts a hit, restarts the hit lapse of the rung worked towards and climbs when its hits
    // landed within its Time.
    void AddHit();
    // The hit chain ends: the level manager hears its length, HitsReset is told and, in challenge
    // mode, the challenges hear ComboReset. Also the "ResetTotalHits" timer.
    void ResetTotalHits();
    // Back to the player's own rung (the one whose multiplier is the profile's multiplier
    // modifier), else to 1; MultiplierReset tells the multiplier then in force.
    void ResetMultiplier();
    // The "TimeoutMultiplier" timer: the rung lapses, and the hits with it.
    void TimeoutMultiplier();
    // What a single scene load does: score, waves, hits, multiplier, money and item bonuses and
    // cash collected cleared; experience bonuses stay.
    void ResetEverything();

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
    // An item bag is placed only while bags lying on the floor plus item bonuses taken stay below.
    int MaxItemBonuses = 3;
    // The item-bag chance by wave: a logistic curve from probabilityMin to probabilityMax,
    // probabilityWidth waves wide (0: no bags), centred on probabilityMidPoint; held back for
    // minBagInterval waves after a bag, fully free from maxBagInterval on.
    float probabilityMin = 0;
    float probabilityMax = 0;
    float probabilityWidth = 1;
    float probabilityMidPoint = 0;
    int minBagInterval = 0;
    int maxBagInterval = 0;
    // The item bag set on the chosen carrier in place of its default bonus bag.
    eng::AssetRef<PickupSetDef> forcedWhiteBag;
    // Index, in the current wave's enemy list, of the enemy to carry the item bag; -1 for none.
    int bonusBagGiveIndex = -1;
    int whiteBagLastDropped = 0;  // wave number of the last item bag placed
    int waveNumber = 0;           // linear waves built since the scene loaded
    // The wave whose enemies are being spawned; the runner frees a step when it moves on.
    std::weak_ptr<LevelFlow> currentLevelFlow;
    LevelFlowLinearWave* CurrentWave() const;
    // The chance of an item bag on the current wave: the curve's value times the interval's.
    float BaseChance() const;
    float RelativeChance() const;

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
    float CashIncreaseByWave = 10;         // added to every cash bag per wave after the first
    float CashBagBaseValueMultiplier = 1;  // scale of a bag's authored base value
    // Coins for a bag of that base value on the current wave, truncated twice toward zero.
    int GetCashAmountResult(int baseValue) const;

    // ---- Level wiring -----------------------------------------------------------------------
    void OnLevelStarted();
    void OnLevelExit();
    void RegisterPlayerCallbacks(PlayerController* player);
    void UnregisterPlayerCallbacks(PlayerController* player);
    void OnPlayerHealthChanged(CombatHealth* health, float previous);
    void OnStrikeImpacted(CombatContactPtr contact);
    void RegisterEnemyCallbacks(EnemyController* enemy);
    void UnregisterEnemyCallbacks(EnemyController* enemy);
    void OnEnemyDied(CombatHealth* health);
    // An enemy of the current wave spawned at the chosen index takes the item bag.
    void AssessBonusPickupPotential(EnemyController* enemy);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<ScoreManager>& b);

private:
    void SubscribeToLevel();
    void ApplyTuningValues();
    // The enemy of the wave's list to carry the item bag, by the loot rows' item chances; -1
    // when no enemy has a chance.
    int PickBagCarrier(const LevelFlowLinearWave& wave) const;

    float m_CurrentScore = 0;
    int m_TotalHitCount = 0;
    float m_CurrentMultiplier = 1;
    int m_NextMultiplierLevel = 0;
    // Real seconds since start-up of the hits since the multiplier last changed; only the last
    // few are kept, as many as the ladder's largest HitCount.
    std::vector<double> m_CurrentLevelHitTimes;
    eng::Ref<CustomisationPlayer> player;  // taken at each single scene load
    mutable eng::Ref<CustomisationPlayer> m_CustPlayer;

    eng::Ref<LevelManager> levelManager_;
    int sceneLoadedId_ = -1;
    bool callbacksInstalled_ = false;
    eng::Ref<CombatHealth> playerHealth_;
    eng::Ref<CombatStrikeController> playerStrikes_;
    std::vector<eng::Ref<CombatHealth>> heardEnemies_;  // whose Died holds our handler
};

}  // namespace qs

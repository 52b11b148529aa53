#pragma once
// The persistent level manager: loads levels, runs their clock and tells the rest of the game
// how a level ended. This is its least form; the level subsystem grows it in place.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/level_analytics.hpp"
#include "combat/fwd.hpp"
#include "core/fwd.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_policy.hpp"
#include "levels/level_records.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class GameParameters;
class DistrictParameters;
class TowerParameters;

class LevelManager : public SingletonBehaviour<LevelManager> {
public:
    // Raised when the last wave of a level has been cleared.
    eng::Event<> LevelCleared;
    // Raised when the level is failed (player defeated or time ran out).
    eng::Event<> LevelFail;
    // Raised when the player quits the level.
    eng::Event<> LevelQuit;
    // Raised when the level just played is loaded again.
    eng::Event<> LevelRestarting;
    // Raised after a floor scene has loaded and its flow has started.
    eng::Event<> LevelStarted;
    // Raised when the level is left (reward screen, failure, exit, or a reload of it).
    eng::Event<> LevelExit;
    // A wave of enemies started; a wave was completed.
    eng::Event<> WaveStarted;
    eng::Event<> WaveCompleted;

    // The floor's two side points (left, right) and true, when there is level data holding
    // exactly two; otherwise `out` is emptied and false. `out` keeps its capacity, so a caller
    // reusing it allocates nothing.
    bool GetLevelSides(std::vector<eng::Vec3>& out) const;
    // The current section's start and end, the same way.
    bool GetCurrentSectionSides(std::vector<eng::Vec3>& out) const;

    // ---- Sides and sections (level_manager_sides.cpp) ----------------------------------------
    // Raised whenever the current section ends.
    eng::Event<> OnSectionEnded;
    // The policy places the side points and starts the first section.
    void SetupLevelSides();
    // Left side (leftmost, 0, 0), right side (rightmost, 0, 0), then the first section.
    void SetLevelSides(float leftmostX, float rightmostX);
    // Raises OnSectionEnded, then moves on to the next section, or with `reset` to the first.
    // Sections are not clamped: past the last one they continue beyond the right side.
    void SetNextSection(bool reset);
    void EndPreviousSection() { OnSectionEnded.raise(); }
    eng::Vec3 GetSectionMiddle() const;
    // Where the position lies between the sides, 0 (at or left of the left side) to 1.
    float LevelSidePercentage(eng::Vec3 position) const;

    // ---- Policy ---------------------------------------------------------------------------------
    // Endless makes the endless policy, anything else the campaign's.
    void AssignLevelPolicy(LevelType type);
    LevelPolicy* CurrentPolicy() const { return currentPolicy.get(); }
    // The policy's answer; false before any policy is assigned.
    bool IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx);

    // The live manager, or null; unlike Instance() it never creates one, so teardown code can
    // ask without bringing a manager back to life.
    static LevelManager* InstanceIfExists();

    // True while the level's own timer is paused (end of level, cinematic pauses, pause menu).
    bool PauseTimeinLevel() const { return pauseTimeinLevel_; }
    void SetPauseTimeinLevel(bool paused) { pauseTimeinLevel_ = paused; }

    Mode CurrentGameMode() const { return currentGameMode_; }
    void SetCurrentGameMode(Mode mode) { currentGameMode_ = mode; }

    // The level's statistics collector, kept for the whole process.
    LevelAnalytics& Analytics() { return levelAnalytics_; }
    const LevelAnalytics& Analytics() const { return levelAnalytics_; }

    // Combat notifications, forwarded to the collector.
    void OnPlayerAttackStarted(const std::shared_ptr<CombatAttack>&) {}
    void OnPlayerAttacked(FirstContactType::ActionType kind, NumKicksExecuted::KickDirection direction,
                          int32_t damage) {
        levelAnalytics_.OnPlayerAttacked(kind, direction, damage);
    }
    void OnPlayerEvaded() { ++levelAnalytics_.PlayerEvades; }
    void OnEnemyMissed() { ++levelAnalytics_.EnemyMisses; }

    // The player's strikes and the enemies' strikes on the player.
    void OnPlayerHitEnemy(FirstContactType::ActionType kind, NumKicksExecuted::KickDirection direction) {
        levelAnalytics_.OnPlayerHitEnemy(kind, direction);
    }
    void OnEnemyContacted(const std::shared_ptr<CombatContact>& contact);
    // Counts the hit; unless the vest negated it, the level no longer counts as a perfect run.
    void OnPlayerHitByEnemy(const std::shared_ptr<CombatContact>& contact, bool vestNegated);
    // A combo the player performed.
    void OnPlayerPerformCombo(int comboId) { levelAnalytics_.OnPlayerPerformCombo(comboId); }
    bool WasPlayerHitThisLevel() const { return wasPlayerHitThisLevel_; }
    void SetWasPlayerHitThisLevel(bool hit) { wasPlayerHitThisLevel_ = hit; }

    // How the level in play ended. Least form: the outcome is recorded; a failure raises
    // LevelFail, then LevelExit.
    enum class Outcome : int { None = 0, Complete = 1, Failed = 2 };
    void LevelComplete() { outcome_ = Outcome::Complete; }
    void LevelFailed(bool timeRanOut) {
        outcome_ = Outcome::Failed;
        failedByTimeOut_ = timeRanOut;
        LevelFail.raise();
        LevelExit.raise();
    }
    Outcome LevelOutcome() const { return outcome_; }
    bool FailedByTimeOut() const { return failedByTimeOut_; }

    // ---- Level records (level_manager_records.cpp) -------------------------------------------
    using CurrentLevelData = qs::CurrentLevelData;
    // Raised when a latest level is set (district, tower, floor).
    eng::Event<int, int, int> LevelChanged;

    // The historical records; none before the manager wakes.
    std::optional<CurrentLevelData> justPlayedLevel() const;
    std::optional<CurrentLevelData> LatestLevel() const;
    std::optional<CurrentLevelData> LatestCompletedLevel() const;
    std::optional<CurrentLevelData> LastCompletedLevel() const;
    std::optional<CurrentLevelData> LastTowerVisitedLevel() const;
    // Overwrite the record's four fields in place.
    void SetLatestLevelData(int districtIdx, int towerIdx, int floorIdx, bool isEndless);
    void SetLatestCompletedLevelData(int districtIdx, int towerIdx, int floorIdx, bool isEndless);
    void SetLastCompletedLevelData(int districtIdx, int towerIdx, int floorIdx, bool isEndless);
    // The floor the tower picker chose: endless gives (0, 0, 0) marked endless; otherwise the
    // tower named by the scene and its district. An unknown name changes nothing.
    void SetLastVisitedLevelData(std::string_view sceneName, int floorIdx, bool isEndless);
    // Per tower, the floor last visited: -1 never, 0 for indices out of range. Setting one
    // saves the last level played.
    int GetLastVisitedFloorForTower(int district, int tower) const;
    void SetLastVisitedFloorForTower(int district, int tower, int floor);
    // Whether the latest (or last visited) floor is already completed in campaign progress.
    bool IsLatestLevelReplay() const;
    bool IsLastVisitedLevelReplay() const;

    // Replay counts by global floor index (every floor of the earlier towers counted first).
    // -1 for a missing district.
    int GetFloorReplayIndex(int district, int tower, int floor) const;
    void ReplayFloor(int district, int tower, int floor);
    int GetFloorReplayCount(int district, int tower, int floor) const;
    // The counts joined by ", "; "0" when there is no list.
    std::string GetReplayFloor() const;
    // Replaces the counts from such a text; empty pieces are skipped. A piece that is not a
    // 32-bit integer leaves the list as it was.
    void SetReplayFloor(std::string_view text);

    qs::CurrentLevelDataContainer* CurrentContainer() const { return currentLevelDataContainer_.get(); }
    qs::HistoricalLevelDataContainer* HistoricalContainer() const { return historicalLevelDataContainer_.get(); }
    // The current container's level data; null before the manager wakes.
    LevelData* GetLevelData() const;

    // ---- Lookups (level_manager_towers.cpp) ---------------------------------------------------
    const GameParameters* GameParams() const;
    const DistrictParameters* FindDistrictParameters(int districtIdx) const;
    const DistrictParameters* FindDistrictParameters(std::string_view towerName) const;
    // Indices from 0; null for a negative or out-of-range index.
    const TowerParameters* FindTowerParameters(int DistrictIndex, int TowerIndex) const;
    // Names compared with every blank removed.
    const TowerParameters* FindTowerParameters(std::string_view towerName) const;
    const TowerParameters* FindEndlessTowerParameters(std::string_view towerName) const;
    bool GetDistrictDisplayName(std::string& out, int districtIdx) const;
    bool GetTowerDisplayName(std::string& out, int districtIdx, int towerIdx) const;
    std::string GetCurrentTowerDisplayName() const;
    // "FloorNumber" with the 1-based current floor.
    std::string GetCurrentFloorDisplayName() const;
    int GetCurrentFloorTimeTotal() const;

    LevelType CurrentLevelType() const { return m_CurrentLevelType; }
    void SetCurrentLevelType(LevelType type) { m_CurrentLevelType = type; }
    // ---- Towers and the main menu (level_manager_towers.cpp) ---------------------------------
    // Without the menu bridge, nothing. Otherwise loads "MainMenu" and calls the callback (may
    // be empty) once that scene has loaded; a newer request replaces a pending callback.
    void LoadMainMenu(std::function<void()> callback);

    void on_create() override;

    static void describe(eng::TypeBuilder<LevelManager>& b);

private:
    std::unique_ptr<qs::HistoricalLevelDataContainer> historicalLevelDataContainer_;
    std::unique_ptr<qs::CurrentLevelDataContainer> currentLevelDataContainer_;
    std::optional<std::vector<int>> floorReplayCount;
    std::unique_ptr<LevelPolicy> currentPolicy;
    eng::Ref<RVChronomaticComponent> chronoComponent;
    LevelType m_CurrentLevelType = LevelType::Normal;

    Outcome outcome_ = Outcome::None;
    bool failedByTimeOut_ = false;
    bool wasPlayerHitThisLevel_ = false;
    LevelAnalytics levelAnalytics_;

    bool pauseTimeinLevel_ = false;
    Mode currentGameMode_ = Mode::Story;

    std::function<void()> mainMenuLoaded_;
    int mainMenuLoadedId_ = 0;
};

}  // namespace qs

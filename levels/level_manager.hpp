#pragma once
// The persistent level manager: loads levels, runs their clock and tells the rest of the game
// how a level ended. This is its least form; the level subsystem grows it in place.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analytics/level_analytics.hpp"
#include "combat/fwd.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A tower of the game parameters. It carries no figures yet: the map economy only asks
// whether the tower exists. Its empty description makes it a record, as districts list towers.
struct TowerParameters {
    static void describe(eng::TypeBuilder<TowerParameters>&) {}
};

struct DistrictParameters {
    std::vector<TowerParameters> Towers;
    static void describe(eng::TypeBuilder<DistrictParameters>& b);
};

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

    // Side points (left, then right) of the level in play, as its scene data sets them.
    struct LevelSides {
        std::vector<eng::Vec3> CurrentSectionSides;  // the section the player is in
        std::vector<eng::Vec3> OuterSides;           // the level's outer limits
    };
    LevelSides CurrentLevelSides;

    // The current section's two side points and true, when there are exactly two; otherwise
    // `out` is emptied and false. `out` keeps its capacity, so a caller reusing it allocates
    // nothing.
    bool GetCurrentSectionSides(std::vector<eng::Vec3>& out) const {
        return TwoSides(CurrentLevelSides.CurrentSectionSides, out);
    }
    // The level's two outer side points, the same way.
    bool GetLevelSides(std::vector<eng::Vec3>& out) const { return TwoSides(CurrentLevelSides.OuterSides, out); }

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

    // ---- Level history (latest level, last completed, last visited per tower) ---------------
    // Indices counted from 0.
    struct CurrentLevelData {
        int DistrictIndex = 0;
        int TowerIndex = 0;
        int FloorIndex = 0;
        bool IsEndless = false;
        bool operator==(const CurrentLevelData&) const = default;
    };
    // Raised when a new floor becomes the current level (district, tower, floor).
    eng::Event<int, int, int> LevelChanged;

    // None until a latest level is set.
    std::optional<CurrentLevelData> LatestLevel() const { return latestLevel_; }
    std::optional<CurrentLevelData> LatestCompletedLevel() const { return latestCompletedLevel_; }
    // Overwrites the latest level's four fields; nothing else.
    void SetLatestLevelData(int districtIdx, int towerIdx, int floorIdx, bool isEndless) {
        latestLevel_ = CurrentLevelData{districtIdx, towerIdx, floorIdx, isEndless};
    }
    void SetLatestCompletedLevelData(int districtIdx, int towerIdx, int floorIdx, bool isEndless) {
        latestCompletedLevel_ = CurrentLevelData{districtIdx, towerIdx, floorIdx, isEndless};
    }
    // Records the floor as the last one visited in that tower, which becomes the last tower
    // visited.
    void SetLastVisitedFloorForTower(int district, int tower, int floor);
    std::optional<int> LastVisitedFloorForTower(int district, int tower) const;
    // The level last visited in a tower (indices from 0); none before the first visit.
    std::optional<CurrentLevelData> LastTowerVisitedLevel() const { return lastVisitedLevel_; }
    // Whether the latest (or last visited) floor is already completed in campaign progress.
    bool IsLatestLevelReplay() const;
    bool IsLastVisitedLevelReplay() const;

    LevelType CurrentLevelType() const { return m_CurrentLevelType; }
    void SetCurrentLevelType(LevelType type) { m_CurrentLevelType = type; }
    // ---- Towers and the main menu (level_manager_towers.cpp) ---------------------------------
    // The game parameters' districts, designer-set.
    std::vector<DistrictParameters> Districts;
    // Indices from 0; null for a negative or out-of-range index.
    const TowerParameters* FindTowerParameters(int DistrictIndex, int TowerIndex) const;
    // Without the menu bridge, nothing. Otherwise loads "MainMenu" and calls the callback (may
    // be empty) once that scene has loaded; a newer request replaces a pending callback.
    void LoadMainMenu(std::function<void()> callback);

    static void describe(eng::TypeBuilder<LevelManager>& b);

private:
    std::optional<CurrentLevelData> latestLevel_;
    std::optional<CurrentLevelData> latestCompletedLevel_;
    std::optional<CurrentLevelData> lastVisitedLevel_;
    std::map<std::pair<int, int>, int> lastVisitedFloors_;
    LevelType m_CurrentLevelType = LevelType::Normal;

    Outcome outcome_ = Outcome::None;
    bool failedByTimeOut_ = false;
    bool wasPlayerHitThisLevel_ = false;
    LevelAnalytics levelAnalytics_;
    static bool TwoSides(const std::vector<eng::Vec3>& sides, std::vector<eng::Vec3>& out) {
        out.clear();
        if (sides.size() != 2) return false;
        out.assign(sides.begin(), sides.end());
        return true;
    }

    bool pauseTimeinLevel_ = false;
    Mode currentGameMode_ = Mode::Story;

    std::function<void()> mainMenuLoaded_;
    int mainMenuLoadedId_ = 0;
};

}  // namespace qs

#pragma once
// The persistent director of play: turns a request for a floor into the loading, tower and floor
// scenes, sets the floor up and runs its flows and timer, keeps the level records, the floor's
// sides and sections, ends the floor in success, failure or a quit, and raises the level events
// the rest of the game hears.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/collectors/level_analytics.hpp"
#include "assets/custom_character_name.hpp"
#include "combat/fwd.hpp"
#include "core/fwd.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "frontend/fwd.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level.hpp"
#include "levels/level_flow.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_policy.hpp"
#include "levels/level_records.hpp"
#include "levels/level_time_component.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class GameParameters;
class DistrictParameters;
class TowerParameters;
class LevelParameters;
class EnemyController;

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
    // Takes this policy as it stands, whatever the level type.
    void AssignLevelPolicy(std::unique_ptr<LevelPolicy> policy) { currentPolicy = std::move(policy); }
    LevelPolicy* CurrentPolicy() const { return currentPolicy.get(); }
    // The policy's answer; false before any policy is assigned.
    bool IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx);

    // The live manager, or null; unlike Instance() it never creates one, so teardown code can
    // ask without bringing a manager back to life.
    static LevelManager* InstanceIfExists();

    // The floor timer's paused state (a fresh counter stands paused). Pausing raises
    // LevelPaused first.
    bool PauseTimeinLevel() const { return levelTime.PauseTimeinLevel(); }
    void SetPauseTimeinLevel(bool paused);

    Mode CurrentGameMode() const { return currentGameMode_; }
    // Unloads the profile's character, stores the mode, reports the switch; the profile learns
    // of it at the next scene load.
    void SetCurrentGameMode(Mode mode);

    // ---- Loading (level_manager_loading.cpp) ------------------------------------------------
    enum class EProgressionStatus : int {
        JustStarted = 0,
        CompletedFloor = 1,
        CompletedTower = 2,
        CompletedDistrict = 3,
        JustFailed = 4,
        PromptingEndless = 5,
        PromptingEndlessPerks = 6,
    };

    std::string MainMenuSceneName = "MainMenu";
    std::string ArcadeModeSceneName = "ArcadeMode";
    std::string LoadingSceneName = "LoadingMap";
    // The in-game character to load before a floor; none while its in-game name is empty.
    CustomCharacterName characterName;
    eng::Event<> OutroCinematicStarted;
    eng::Event<> LevelPaused;
    bool timesUp = false;
    float endOfLevelSlomoScale = 0.1f;
    float endOfLevelSlomoDuration = 3;
    float revivedAdditionalTime = 10;
    int assetCountNeeded = 2;
    int assetLoaded = 0;
    std::string CinematicObjectTag = "OutroCinematic";
    int NumRevivesApplied = 0;
    float originalTimeScale = 1;
    EProgressionStatus progressionStatus = EProgressionStatus::JustStarted;

    // Campaign: district, tower and floor by index (a floor without a scene stays on the tower);
    // endless: the endless district's first tower, whatever the indices.
    void LoadLevel(int districtIdx, int towerIdx, int floorIdx, bool isEndless);
    void LoadEndlessMode() { LoadLevel(0, 0, 0, true); }
    void LoadLatestLevel();
    // Raises LevelRestarting, then LevelExit, then loads the floor just played.
    void LoadLevelJustPlayed();
    // False for an empty name, a negative index or the policy's refusal.
    bool LoadLevelByIndex(std::string_view towerName, int floorIdx);
    // Through the loading scene to a menu, the weapon's parts released, then the callback.
    // The main and arcade menus need the front-end bridge and open on the character screen.
    void LoadMainMenu(std::function<void()> callback);
    void LoadArcadeMenu(std::function<void()> callback);
    void LoadMainMenuForRecommendedGear(std::function<void()> callback);
    void LoadMapScreen(std::function<void()> callback);
    void ReturnToCharacterScreen();
    void PromptEndlessMode() { progressionStatus = EProgressionStatus::PromptingEndless; }
    void PromptEndlessModePerks() { progressionStatus = EProgressionStatus::PromptingEndlessPerks; }
    EProgressionStatus ProgressionStatus() const { return progressionStatus; }

    void RegisterCurrentLevelParameters(LevelParameters* parameters);
    void RegisterLevelType(LevelType type);
    void UnloadAssets();
    void RegenerateGear();
    void AllCustomCharacterLoaded(const std::string& element, bool succeeded);
    void AllWeaponLoaded(const std::string& element, bool succeeded);
    void AssetsLoaded();
    void RegisterEnemyCallbacks(EnemyController* enemy);
    void UnregisterEnemyCallbacks(EnemyController* enemy);
    // Over the non-empty entries of the floor's flow list.
    int CalculateTotalEnemiesInLevel() const;
    int CalculateNumberOfWavesInLevel() const;

    LevelTimeComponent& LevelTime() { return levelTime; }
    // The running flow list of the floor; none before the manager starts.
    Level* InternalLevel() const { return internalLevel_.get(); }
    LevelFlowFactory* FlowFactory() const { return flowFactory_.get(); }
    HUDNumbersBinder* NumbersBinder() const { return hudNumbersBinder_.get(); }
    int GetWaveNumberFromBinder() const { return hudNumbersBinder_ ? hudNumbersBinder_->GetWaveNumber() : 0; }
    // The level's statistics collector, kept for the whole process.
    LevelAnalytics& Analytics() { return levelAnalytics_; }
    const LevelAnalytics& Analytics() const { return levelAnalytics_; }

    // Combat notifications, forwarded to the collector.
    void OnPlayerAttackStarted(const std::shared_ptr<CombatAttack>&) {}
    void OnPlayerAttacked(AnalyticsAttributes::FirstContactType::ActionType kind,
                          AnalyticsAttributes::NumKicksExecuted::KickDirection direction, int32_t damage) {
        levelAnalytics_.OnPlayerAttacked(kind, direction, damage);
    }
    void OnPlayerEvaded() { levelAnalytics_.OnPlayerEvaded(); }
    void OnPlayerJumped() { levelAnalytics_.OnPlayerJumped(); }
    void OnPlayerCrouched() { levelAnalytics_.OnPlayerCrouched(); }
    void OnPlayerUsedSmartBomb() { levelAnalytics_.OnPlayerUsedSmartBomb(); }
    // A hit chain of that length just ended.
    void OnHitCountReset(int lastHitCount) { levelAnalytics_.OnHitReset(lastHitCount); }
    void OnEnemyMissed() { levelAnalytics_.OnEnemyMissed(); }

    // The player's strikes and the enemies' strikes on the player.
    void OnPlayerHitEnemy(AnalyticsAttributes::FirstContactType::ActionType kind,
                          AnalyticsAttributes::NumKicksExecuted::KickDirection direction) {
        levelAnalytics_.OnPlayerHitEnemy(kind, direction);
    }
    void OnEnemyContacted(const std::shared_ptr<CombatContact>& contact);
    // Counts the hit by its attacker and its damage; unless the vest negated it, the level no
    // longer counts as a perfect run.
    void OnPlayerHitByEnemy(const std::shared_ptr<CombatContact>& contact, bool vestNegated);
    // A combo the player performed.
    void OnPlayerPerformCombo(int comboId) { levelAnalytics_.OnPlayerPerformCombo(comboId); }
    bool WasPlayerHitThisLevel() const { return wasPlayerHitThisLevel_; }
    void SetWasPlayerHitThisLevel(bool hit) { wasPlayerHitThisLevel_ = hit; }

    // ---- The end of a floor (level_manager_outcome.cpp) ---------------------------------------
    // The floor timer ran out: enemies stop attacking and the flows stop; until the next scene
    // load the flows are not updated and a completion of the flow list is ignored.
    void TimesUp();
    // The last flow finished: input off, the timer paused, the end-of-floor slow motion, then
    // the outro. Nothing after a time-out.
    void AllEnemyWaveCleared();
    // The slow motion's end: enables the outro cinematic tagged CinematicObjectTag, whose
    // scripted end completes the floor, or completes it at once when there is none.
    void TriggerOutroCinematic();
    // Records the floor's completion, makes the next floor (tower, district) the latest level
    // and hands over to the reward screen. Without a floor in play it records and loads nothing.
    void LevelComplete();
    // Death (false) or time-out (true): the policy records it and the failure screen follows.
    void LevelFailed(bool timeRanOut);
    // The player quit: recorded by the policy; no scene is loaded.
    void LevelExited();
    // The policy's report and screen, then the menu once the outro panel closes. Without the
    // front end's bridge (a floor scene started on its own) the latest level is loaded instead.
    void LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district, int tower, int floor,
                          bool outOfTime);
    // A revive was bought: counted, and the policy may give more time.
    void ApplyRevive();
    // Pausing stops audio, the timer, input and time; resuming brings back the original time
    // scale, and the timer and input unless cinematic mode holds them.
    void SetPaused(bool pause);
    // The district after the current one, the tower after the current one among every
    // district's towers (hidden ones included); none without a current one or after the last.
    const DistrictParameters* FindNextDistrictParams() const;
    const TowerParameters* FindNextTowerParams() const;
    // Destroys the scene object tagged "PersistentParent" at once, when there is one.
    // The shared start of a failure or a quit: false, with a warning, once no floor is in play
    // (stopping challenge mode and resetting the timer all the same).
    bool BeginUnfinishedEnd(std::string_view caller);
    void CleanupPersistentData();
    void CleanupCurrentLevelRelatedData();
    // Ends the challenge manager's challenge mode when it is on.
    void StopChallengeMode();
    // The debug overlay, registered with the debug manager when the manager starts. The debug
    // manager draws none of its displays; the overlay's three buttons are these presses.
    void DrawDebug() {}
    void DebugPressQuit();                 // "Quit"
    void DebugPressNextLevel();            // "NextLevel"
    void DebugPressNextLevelThreeStars();  // "NextLevelThreeStars"

    // The last outcome call and its cause, whether or not a floor was in play.
    enum class Outcome : int { None = 0, Complete = 1, Failed = 2, Exited = 3 };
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
    // Moves the furthest floor completed on when the floor lies beyond it; true when it moved
    // (a first completion).
    bool SetLatestCompletedLevelData(int districtIdx, int towerIdx, int floorIdx);
    void SetLastCompletedLevelData(int districtIdx, int towerIdx, int floorIdx);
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
    // Unlocks floor 0 of a tower whose star requirement the total stars meet and whose previous
    // tower is completed, at most one tower per district, and reports it on the card. The other
    // arguments are not used.
    void UnlockTowerByStars(FrontendReportCard& card, int district, int tower, int score);
    // The tower before (district, tower): the one below it, else the last one not hidden of the
    // district before. False for the first tower or when all of that district's are hidden.
    bool FindPreviousTower(int district, int tower, int& previousDistrict, int& previousTower) const;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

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

    Mode currentGameMode_ = Mode::Story;
    bool shouldTriggerModeSwitch = false;
    LevelTimeComponent levelTime;
    std::unique_ptr<Level> internalLevel_;
    std::unique_ptr<LevelFlowFactory> flowFactory_;
    std::unique_ptr<HUDNumbersBinder> hudNumbersBinder_;
    FlowPlayIntroCinematicParameters* introParameters_ = nullptr;
    int sceneLoadedId_ = 0;

    void OnSceneLoaded(const std::string& scene);
    void LoadInAssetForLevel();
    void CountLoadedAsset();
    void LoadNextSubLevel();
    void StartLevelFlowSystem();
    eng::Routine LoadLevelRoutine(std::string sceneName, bool unloadAssets);
    eng::Routine LoadMenuRoutine(std::string sceneName, bool unloadAssets, std::function<void()> callback);
    // A fresh counter for the next floor, whose expiry again reaches TimesUp.
    void ResetTimer();
    // The runner's current step cancelled, no flow list left, the enemy callbacks removed.
    void StopFloorFlows();
    // The records of a floor's end need the district and tower in play.
    bool HasFloorInPlay() const;
};

}  // namespace qs

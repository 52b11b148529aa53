#pragma once
// The player's stamina: one count per game mode with a maximum, spent when a level starts and
// refilled one point per interval of wall-clock time, also while the game is closed (the counts
// and the refill start times live in the preferences store).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

// Designer data, one per mode.
struct StaminaParameters {
    int MaxStamina = 5;
    int SecondsBetweenRegen = 10;
    static void describe(eng::TypeBuilder<StaminaParameters>& b);
};

// The count of one mode.
class StaminaSaveData {
public:
    static constexpr std::string_view StoryStaminaSaveKey = "player.stamina.current";
    static constexpr std::string_view ArcadeStaminaSaveKey = "player.arcade.stamina.current";

    // Sets both and loads the count.
    StaminaSaveData(int maxStamina, Mode forMode);

    Mode forGameMode = Mode::Story;
    int MaxStamina = 5;
    // Raised whenever the count takes a different value (new value, mode).
    eng::Event<int, Mode> Changed;

    // The stored count, or the maximum when none is stored (a first start is full).
    void LoadData();
    // Stores the count and writes the store to disk.
    void SaveData();
    // Up to the maximum; stored also when unchanged.
    void IncreaseStaminaBy(int64_t amount);
    // Down to 0; a negative amount raises the count past the maximum (kept within 32 bits).
    void ReduceStaminaBy(int64_t amount);
    int GetMaxStamina() const { return MaxStamina; }
    bool HasStaminaLeft() const { return currentStaminaLeft > 0; }

    int CurrentStaminaLeft() const { return currentStaminaLeft; }
    // Raises Changed when the value differs; does not store it.
    void SetCurrentStaminaLeft(int value);

    std::string_view Key() const { return forGameMode == Mode::Arcade ? ArcadeStaminaSaveKey : StoryStaminaSaveKey; }

private:
    int currentStaminaLeft = 5;
};

// The refill clock of one mode.
class StaminaRegenerator {
public:
    static constexpr std::string_view StoryRegenStartTimeKey = "player.stamina.regenstarttime";
    static constexpr std::string_view ArcadeRegenStartTimeKey = "player.arcade.stamina.regenstarttime";

    StaminaRegenerator(std::shared_ptr<StaminaSaveData> saveData, int secondsBetweenRegen, Mode forMode);

    Mode forGameMode = Mode::Story;
    std::shared_ptr<StaminaSaveData> staminaSaveData;
    // The interval the refill step counts with, fixed at creation.
    double timeBetweenRegen = 10;
    // The interval of the time remaining and of notifications (seconds); a refill request may
    // take the tuning value.
    double TimeBetweenRegen = 10;
    std::optional<eng::DateTime> RegenStartTime;
    bool isRegenerating = true;
    double secondsAlreadyPassed = 0;
    eng::Ref<eng::Object> staminaFailPanel;

    // A missing start time starts a refill now; one that does not read means no refill when the
    // mode is full and a refill from now otherwise.
    void LoadRegenStartTime();
    // Regenerating from t; stored and written to disk.
    void SetRegenStartTime(const eng::DateTime& t);
    // Credits every whole interval passed since the start time. Nothing is due: one clock read
    // and one division.
    void CheckRegenTime();
    void RequestStaminaRegen();
    void Pause();
    void Unpause();
    void Stop();
    void SetNotification();
    // Seconds to the next point; 0 when none is being refilled.
    double TimeRemaining() const;
    // The Story interval from tuning; false when there is none.
    bool UpdateABTestItem(double& result) const;

    std::string_view Key() const {
        return forGameMode == Mode::Arcade ? ArcadeRegenStartTimeKey : StoryRegenStartTimeKey;
    }
    std::string_view NotificationKey() const { return forGameMode == Mode::Arcade ? "arcadeStamina" : "stamina"; }

private:
    void ScheduleStoryNotification();
};

class GameModeStaminaContainer {
public:
    GameModeStaminaContainer(Mode gameMode, const StaminaParameters& parameters);

    std::shared_ptr<StaminaSaveData> staminaSaveData;
    std::shared_ptr<StaminaRegenerator> staminaRegenerator;
    bool IsEnabled = false;

    void UpdateWithAbTestValues(Mode gameMode);
    int CurrentStamina() const { return staminaSaveData->CurrentStaminaLeft(); }
    bool HasStaminaLeft() const { return staminaSaveData->HasStaminaLeft(); }
    double TimeRemaining() const { return staminaRegenerator->TimeRemaining(); }
    int MaxStamina() const { return staminaSaveData->GetMaxStamina(); }
};

class StaminaBridge : public SingletonBehaviour<StaminaBridge> {
public:
    StaminaParameters Parameters;
    StaminaParameters ArcadeParameters;
    std::unique_ptr<GameModeStaminaContainer> storyStaminaContainer;
    std::unique_ptr<GameModeStaminaContainer> arcadeStaminaContainer;
    // Either mode's count changed (new value, mode).
    eng::Event<int, Mode> StaminaChanged;
    int NormalStaminaReduction = 1;
    int EndlessStaminaReduction = 2;
    int StaminaDiscount = 0;
    bool ShouldPauseStaminaRegen = false;

    // ---- The current mode's values -----------------------------------------------------------
    int CurrentStamina() { return GetCurrentModeStaminaContainer().CurrentStamina(); }
    int MaxStamina() { return GetCurrentModeStaminaContainer().MaxStamina(); }
    bool HasStaminaLeft() { return GetCurrentModeStaminaContainer().HasStaminaLeft(); }
    double TimeRemaining() { return GetCurrentModeStaminaContainer().TimeRemaining(); }
    StaminaSaveData& GetStaminaSaveData() { return *GetCurrentModeStaminaContainer().staminaSaveData; }
    StaminaRegenerator& GetStaminaRegenerator() { return *GetCurrentModeStaminaContainer().staminaRegenerator; }
    bool AtFullStamina() { return CurrentStamina() >= MaxStamina(); }
    bool IsStaminaFullForMode(Mode mode) { return GetCurrentStamina(mode) == GetMaxStamina(mode); }

    int GetCurrentStamina(Mode mode) { return GetStaminaContainerByMode(mode).CurrentStamina(); }
    int GetMaxStamina(Mode mode) { return GetStaminaContainerByMode(mode).MaxStamina(); }
    double GetTimeRemaining(Mode mode) { return GetStaminaContainerByMode(mode).TimeRemaining(); }
    GameModeStaminaContainer& GetStaminaContainerByMode(Mode mode);
    GameModeStaminaContainer& GetCurrentModeStaminaContainer() { return GetStaminaContainerByMode(CurrentMode()); }
    static Mode CurrentMode();

    // Always true for Arcade.
    bool GetHasStaminaLeft(Mode mode);
    // Always true: not the tuning value of the same name.
    bool IsArcadeStaminaDisabled() const { return true; }

    // Gives the current mode stamina; a mode filled by it stops refilling. Clears both
    // notifications.
    void AddStamina(int amount);
    // The current mode's count becomes 0; the refill clock is not touched.
    void ClearStamina();
    bool HasEnoughStamina(bool isEndless);
    bool ShouldTakeStamina();
    bool ShouldTakeStaminaFromMap();
    void ApplyStaminaDiscount(int discount) { StaminaDiscount = discount; }
    void SetStaminaFailPanel(eng::Object* panel);

    void OnLevelStarted();
    void OnLevelCleared() {}
    void OnLevelExit();
    void UpdateWithAbTestValues() {}
    // The refill step of both modes.
    void DoUpdate();

    void on_create() override;
    void on_destroy() override;
    void on_update() override { DoUpdate(); }

    static void describe(eng::TypeBuilder<StaminaBridge>& b);

private:
    void ForwardChanged(int newValue, Mode mode) { StaminaChanged.raise(newValue, mode); }
    void Subscribe(bool on);
    void EnsureContainers();
    bool subscribed_ = false;
};

// Shows the current count on its object's label.
class StaminaLabel : public eng::Behaviour {
public:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void OnChanged(int newValue, Mode mode);
    void Show(int value);
};

// "mm:ss" to the next point of a mode; empty when none is due.
class StaminaRegenTimeRemainingLabel : public eng::Behaviour {
public:
    Mode forGameMode = Mode::Story;
    std::string timerString;

    void on_update() override;
    // The label text for that many seconds remaining.
    static std::string Format(double seconds);
    static void describe(eng::TypeBuilder<StaminaRegenTimeRemainingLabel>& b);

private:
    int64_t shown_ = -2;  // the whole seconds last shown; -1 for the empty text
};

// Runs the bridge's refill step each frame.
class StaminaUpdater : public eng::Behaviour {
public:
    void on_update() override;
};

}  // namespace qs

#pragma once
// The slot machine's own saved state, apart from the profile: attempts held, when free attempts
// were last handed out, the reward multiplier earned by coming back, and statistics for
// analytics. Stored enciphered under "SlotMachineData" as "|"-joined key and value pairs in
// profile/save_text.hpp's forms.
#include <memory>
#include <string>
#include <string_view>

#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"
#include "profile/save_text.hpp"

namespace eng {
class Prefs;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class SlotMachineSaveLoadHandler {
public:
    static constexpr std::string_view saveLoadKey = "SlotMachineData";
    // Where a stored value that did not read is kept, since the next save overwrites it.
    static constexpr std::string_view unreadableKey = "SlotMachineData.unreadable";
    static constexpr std::string_view encryptedPrefix = "Encrypted|";
    // Saves are readable only with the phrase they were written with: never change it.
    static constexpr std::string_view secretKey = "q7Vr-2mXe9LwTz4Kb8NcYp3Hd6Fs1Gj5Ua0Ro-Mi7Eh2Wk9Qx4Zt8Bn6Cv3Ly";
    static_assert(secretKey.size() == 61);

    using TimeSpan = SaveText::TimeSpan;

    // Over the current engine's preferences.
    SlotMachineSaveLoadHandler();
    explicit SlotMachineSaveLoadHandler(eng::Prefs& prefs) : prefs_(&prefs) {}

    void Load();
    // False when the text did not read through: the defaults were loaded at the point it
    // stopped.
    bool LoadV1(std::string_view text);
    void Save();
    std::string SaveV1() const;
    void LoadDefaultValues();
    static void Clear(eng::Prefs& prefs);
    // Over the current engine's preferences.
    static void Clear();

    float AverageHoursBetweenUses() const;
    double AverageHoursBetweenOpenWithMultiplier() const;

    int attemptsLeft = 0;
    int version = 1;
    eng::DateTime LastTimeUsed;
    eng::DateTime LastTimeOpened;
    eng::DateTime LastTimeFreeAttemptGiven;
    int TotalAmountSlotMachineUsed = 0;
    eng::DateTime FirstTimeOpened;
    int OpenedCount = 0;
    double MinHoursBetweenOpen = 0;
    double MaxHoursBetweenOpen = 0;
    double MinHoursBetweenOpenWithMultiplier = 0;
    double MaxHoursBetweenOpenWithMultiplier = 0;
    TimeSpan AccumulatedTimeOpenWithMultiplier{0};
    int OpenedCountInARowWithMultiplier = 0;
    bool HasUsedFreeAttempt = false;
    bool HasGivenFreeAttempt = false;
    float RewardMultiplier = 0;
    int FreeAttemptsGiven = 0;
    int TotalSlotGoldEarned = 0;
    int TotalSlotCashEarned = 0;
    int TotalSlotCashSpent = 0;

private:
    // Keeps the stored value aside and loads the defaults; `why` never quotes the text.
    void LoadUnreadable(std::string_view stored, std::string_view why);

    eng::Prefs* prefs_;
};

// Whether free attempts are due, from the last hand-out, now and the whole hours between them.
class SlotMachineTimeHandler {
public:
    SlotMachineTimeHandler(eng::DateTime lastTimeAttemptGiven, eng::DateTime currentTime, int hoursBetweenAdds);

    bool ShouldGiveFreeAttempt() const;
    // Two whole periods or more have passed.
    bool ShouldMarkFreeAttemptAsUnused() const;

    eng::DateTime lastTimeAttemptGiven;
    eng::DateTime currentTime;
    SaveText::TimeSpan timeBetweenAdds{0};
    SaveText::TimeSpan timeForMultiplierReset{0};

private:
    double ElapsedHours() const;
    double HoursBetweenAdds() const;
};

// The menu button that opens the machine: loads the state when it wakes, hands out the free
// attempts that are due, moves the multiplier on or back, and saves whenever it is disabled or
// the application pauses, resumes or changes focus.
class FrontendSlotButton : public eng::Behaviour {
public:
    static constexpr std::string_view NotificationKey = "slotMachineFreeAttempt";

    int hoursBetweenFreeAttempts = 24;
    int freeAttemptsGiven = 5;
    float rewardMultiplierStartValue = 1;
    float rewardMultiplierMaxValue = 2;
    float rewardMultiplierIncreaseValue = 0.2f;

    // The state the machine's screen shares; null before the button wakes.
    std::shared_ptr<SlotMachineSaveLoadHandler> saveLoadHandler;

    float RealMultiplierStartValue = 1;
    float RealMultiplierMaxValue = 2;
    float RealMultiplierIncreaseValue = 0.2f;

    int Attempts() const { return saveLoadHandler ? saveLoadHandler->attemptsLeft : 0; }
    bool FreeAttemptAvailable() const { return saveLoadHandler && !saveLoadHandler->HasUsedFreeAttempt; }

    void on_create() override;
    void on_disable() override;
    void on_pause(bool paused) override;
    void on_focus(bool focused) override;

    static void describe(eng::TypeBuilder<FrontendSlotButton>& b);

private:
    // The hours, attempts and multiplier settings in force: remote values that pass their
    // checks, else the scene's.
    int TunedHours() const;
    int TunedFreeAttempts() const;
    void ApplyMultiplierTuning();
    void GiveFreeAttemptsWhenDue();
    void SaveState();
};

}  // namespace qs

#pragma once
// The main menu's slot-machine screen: builds the machine from the slot button's saved state,
// makes its three reels, spins when the handle is pulled, sells attempts for coins and pays the
// result times the reward multiplier. Its flow lives in the scene's state machine, which this
// component sends events to and which calls its operations. Also one line of the pay table.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/collectors/slot_machine_analytics_sender.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "frontend/slot_machine.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FrontendSlotButton;
class FrontendSlotReel;
class SlotMachineSaveLoadHandler;

class FrontendSlotMachine : public eng::Behaviour, public SlotMachineAnalyticsSource {
public:
    static constexpr std::string_view RealMoneyResultText = "Wait you want to give the player real money back???";

    eng::TemplateRef slotReelPrefab;
    eng::Ref<eng::Object> slotReelAnchorA;
    eng::Ref<eng::Object> slotReelAnchorB;
    eng::Ref<eng::Object> slotReelAnchorC;
    eng::Ref<FrontendSlotButton> slotButton;

    // Null when the catalogue's data could not make a machine.
    std::unique_ptr<SlotMachine> slotMachine;
    FrontendSlotReel* frontendReelA = nullptr;
    FrontendSlotReel* frontendReelB = nullptr;
    FrontendSlotReel* frontendReelC = nullptr;

    float delayBetweenReelStarts = 0.1f;
    float delayBetweenReelStops = 1;
    float delayBeforeUsableAgain = 1;
    eng::Ref<eng::fsm::Fsm> fsm;
    float multiplierBaseValue = 1;
    float multiplierMaxValue = 2;
    float multiplierIncrease = 0.2f;
    int attemptPrice = 500;
    int winSetCounter = 0;
    float nextMultiplierValue = 0;
    CustomisationMgr* customisationMgr = nullptr;
    CustomisationPlayer* customisationPlayer = nullptr;
    std::shared_ptr<SlotMachineSaveLoadHandler> saveLoadHandler;
    std::unique_ptr<SlotMachineAnalyticsSender> analyticsSender;
    bool initialised = false;
    int cashCount = 0;
    bool isAnimating = false;
    int consecutiveUses_ = 0;

    void SlotMachineOpen();
    void SlotMachineClose();
    void HandlePulled();
    void OnHandleFailed();
    void UseMachine();
    void AddAttempt();
    void GiveReward();

    bool CanBeUsed() const;
    int AttemptsLeft() const;
    bool MaxAttemptsReached() const;
    int AttemptPrice() const;
    void ResetCounters(int value) { winSetCounter = value; }
    int NextWinSetIndex();
    std::string ResultLocalisationKey() const;
    int ResultWinSetIndex() const;
    int ResultTypeOfCurrency() const;
    std::string ResultDisplayString() const;
    std::string MultiplierStartValue() const;
    std::string MultiplierMaxValue() const;
    std::string MultiplierIncreaseValue() const;
    std::string MultiplierCurrentValue() const;
    void SetNextRealMultiplierValue();
    std::string NextRealMultiplierValue();
    int ConsecutiveUses() const override { return consecutiveUses_; }
    eng::Object* slotButtonObject() const;
    void set_slotButtonObject(eng::Object* object);

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendSlotMachine>& b);

private:
    void SendToFsm(std::string_view event);
    eng::Routine AnimateReels();
    FrontendSlotReel* MakeReel(eng::Object* anchor, const std::vector<int>& strip);
    const SlotWinSet* Result() const { return slotMachine ? slotMachine->LastWinSet : nullptr; }
    int Payout(const SlotWinSet& line) const;

    // The spin whose result was paid, so a repeated call pays nothing.
    int spinsStarted_ = 0;
    int spinPaid_ = 0;
};

// One line of the pay table, priced with the current reward multiplier.
class FrontendSlotWinSet : public eng::Behaviour {
public:
    static constexpr std::string_view RealMoneyText = "real money purchase not supported yet";

    std::optional<SlotWinSet> winSet;
    eng::Ref<FrontendSlotButton> slotButton;
    std::shared_ptr<SlotMachineSaveLoadHandler> saveLoadHandler;
    std::string localisationKey;

    void SetIndex(int index);
    int reelA() const { return winSet ? winSet->reelA : 0; }
    int reelB() const { return winSet ? winSet->reelB : 0; }
    int reelC() const { return winSet ? winSet->reelC : 0; }
    int Price() const;
    int TypeOfCurrency() const;
    std::string DisplayString() const;
    std::string OriginalPriceString() const;
    eng::Object* slotButtonObject() const;
    void set_slotButtonObject(eng::Object* object);

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendSlotWinSet>& b);
};

}  // namespace qs

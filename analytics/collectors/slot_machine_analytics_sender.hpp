#pragma once
// The slot machine's reports: the screen's opening, closing, bought attempts and paid spins, and
// the user update with the machine's running totals. Each report reads the screen and the saved
// statistics at the moment it is sent.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

class SlotMachineSaveLoadHandler;

// What the reports read of the slot-machine screen; the screen implements it.
class SlotMachineAnalyticsSource {
public:
    virtual int ConsecutiveUses() const = 0;

protected:
    ~SlotMachineAnalyticsSource() = default;
};

class SlotMachineAnalyticsSender {
public:
    // Both must outlive the sender.
    SlotMachineAnalyticsSender(const SlotMachineAnalyticsSource& frontendSlotMachine,
                               const SlotMachineSaveLoadHandler& saveLoadHandler)
        : frontendSlotMachine(frontendSlotMachine), saveLoadHandler(saveLoadHandler) {}

    void UpdateCommonAnalyticsAtributes();
    void SendOpenAnalyticsEvent();
    void SendOpenAverageDataAnalyticsEvent();
    void SendClosedAnalyticsEvent();
    void SendAttemptAddedEvent(bool boughtCashBeforeAttemptPurchase);
    void SendUsedEvent(int reelA, int reelB, int reelC, int goldWon, int cashWon);
    void SendSlotUserUpdateEvent();

    // The snapshot of the last refresh.
    std::string sessionID;
    int slotConsequtivePlay = 0;
    int slotCurrentAttempts = 0;
    float slotAverageTimeBetweenOpen = 0;
    double slotMinTimeBetweenOpen = 0;
    double slotMaxTimeBetweenOpen = 0;
    double slotAverageTimeBetweenOpenWithMultiplier = 0;
    double slotMinTimeBetweenOpenWithMultiplier = 0;
    double slotMaxTimeBetweenOpenWithMultiplier = 0;

private:
    // Session, consecutive play and attempts, the start of every named report.
    RecordedAnalyticsEvent CommonEvent(std::string_view name) const;

    const SlotMachineAnalyticsSource& frontendSlotMachine;
    const SlotMachineSaveLoadHandler& saveLoadHandler;
};

// A float or double in the reports' general form (7 or 15 significant digits, "E" exponents),
// in the invariant culture; "Infinity", "-Infinity" and "NaN" for the non-finite values.
std::string AnalyticsInvariantDecimalText(float value);
std::string AnalyticsInvariantDecimalText(double value);

}  // namespace qs

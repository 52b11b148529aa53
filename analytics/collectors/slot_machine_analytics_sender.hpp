#pragma once
// The slot machine's reports: the screen's opening, closing, bought attempts and paid spins, and
// the user update with the machine's running totals. Each report reads the screen and the saved
// statistics at the moment it is sent.
#include "analytics/attributes/analytics_attributes.hpp"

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
    AnalyticsAttributes::SessionID sessionID{0};
    AnalyticsAttributes::SlotConsecutivePlay slotConsequtivePlay{0};
    AnalyticsAttributes::SlotCurrentAttempts slotCurrentAttempts{0};
    AnalyticsAttributes::SlotAverageTimeBetweenOpen slotAverageTimeBetweenOpen{0.0f};
    AnalyticsAttributes::SlotMinTimeBetweenOpen slotMinTimeBetweenOpen{0.0};
    AnalyticsAttributes::SlotMaxTimeBetweenOpen slotMaxTimeBetweenOpen{0.0};
    AnalyticsAttributes::SlotAverageTimeBetweenOpenWithMultiplier slotAverageTimeBetweenOpenWithMultiplier{0.0};
    AnalyticsAttributes::SlotMinTimeBetweenOpenWithMultiplier slotMinTimeBetweenOpenWithMultiplier{0.0};
    AnalyticsAttributes::SlotMaxTimeBetweenOpenWithMultiplier slotMaxTimeBetweenOpenWithMultiplier{0.0};

private:
    const SlotMachineAnalyticsSource& frontendSlotMachine;
    const SlotMachineSaveLoadHandler& saveLoadHandler;
};

}  // namespace qs

#pragma once
// A vending machine's opening and closing in an endless run, each with the run's snapshot.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

// The run as it stood when a machine was opened or closed; both records carry all of it.
struct VendingMachineSnapshot {
    AnalyticsAttributes::SessionID sessionID{0};
    AnalyticsAttributes::EndlessWaveTime endlessWaveTime{TimeSpan(0)};
    AnalyticsAttributes::EndlessWaveReached endlessWaveReached{0};
    AnalyticsAttributes::CurrentHealth currentHealth{0};
    AnalyticsAttributes::CurrentShield currentShield{0};
    AnalyticsAttributes::SmartBombsRemaining smartBombsRemaining{0};
    AnalyticsAttributes::VestChargesRemaining vestChargesRemaining{0};
    AnalyticsAttributes::VestChargesUsed vestChargesUsed{0};
    AnalyticsAttributes::TotalCurrentCurrency totalCurrentCurrency{0};
    AnalyticsAttributes::CumulativeGameTime comulativeGameTime{TimeSpan(0)};
    AnalyticsAttributes::CumulativeEndlessModeTime comulativeEndlessModeTime{TimeSpan(0)};
    AnalyticsAttributes::PlayerLevel playerLevel{0};
};

class VendingMachineOpenAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "vending.machine_open_new";
    explicit VendingMachineOpenAnalyticsEvent(const VendingMachineSnapshot& snapshot);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

class VendingMachineCloseAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "vending.machine_close";
    // The purchases made since the machine was opened follow the session.
    VendingMachineCloseAnalyticsEvent(const VendingMachineSnapshot& snapshot,
                                      AnalyticsAttributes::VendingMachinePurchaseAmount purchases);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs

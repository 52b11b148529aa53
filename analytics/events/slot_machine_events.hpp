/*
 * Declares one event class for each thing the machine reports. A caller constructs an event with
 * finished values, and Submit later passes it to a provider. Submit is where the classes part:
 * five go out as named events, while the last takes the user update route. The objects offer no
 * setters of their own, so the figures must be final at construction.
 */
#pragma once
// The slot machine's reports: opening, the hours between openings, closing, a bought attempt, a
// paid spin, and the user update with the machine's running totals.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

// Shares its parameter list with SlotMachineCloseEvent, so a change to the values of one usually
// concerns the other.
class SlotMachineOpenEvent : public AnalyticsEvent {
public:
    // A compile-time view of a literal, copied into a string for the base class when an event is
    // built.
    static constexpr std::string_view EventName = "slot.open";
    SlotMachineOpenEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::SlotConsecutivePlay play,
                         AnalyticsAttributes::SlotCurrentAttempts attempts);
    // Const, so submitting leaves the event as it was, and the same object can be passed to more
    // than one provider.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// A separate event from the plain opening, with a name of its own, so the timing figures do not
// change what "slot.open" carries.
class SlotMachineOpenAverageDataEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "slot.open.average.data";
    // The "WithMultiplier" parameters repeat the order average, minimum, maximum. No parameter has
    // a default, so the caller needs a value for all six figures, even when there has been little
    // to measure.
    SlotMachineOpenAverageDataEvent(AnalyticsAttributes::SessionID session,
                                    AnalyticsAttributes::SlotConsecutivePlay play,
                                    AnalyticsAttributes::SlotCurrentAttempts attempts,
                                    AnalyticsAttributes::SlotAverageTimeBetweenOpen average,
                                    AnalyticsAttributes::SlotMinTimeBetweenOpen min,
                                    AnalyticsAttributes::SlotMaxTimeBetweenOpen max,
                                    AnalyticsAttributes::SlotAverageTimeBetweenOpenWithMultiplier averageWithMultiplier,
                                    AnalyticsAttributes::SlotMinTimeBetweenOpenWithMultiplier minWithMultiplier,
                                    AnalyticsAttributes::SlotMaxTimeBetweenOpenWithMultiplier maxWithMultiplier);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Holds no link to the opening event; the two can be matched only through the values they carry,
// such as the session.
class SlotMachineCloseEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "slot.close";
    SlotMachineCloseEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::SlotConsecutivePlay play,
                          AnalyticsAttributes::SlotCurrentAttempts attempts);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Adds one value to the common three: what is known of a cash purchase made before the attempt was
// bought.
class SlotMachineAttemptAddedEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "slot.attempt.added";
    SlotMachineAttemptAddedEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::SlotConsecutivePlay play,
                                 AnalyticsAttributes::SlotCurrentAttempts attempts,
                                 AnalyticsAttributes::SlotBoughtCashBeforeAttemptPurchase boughtCash);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Reports the outcome of a spin: the combination and what it won in gold and cash, both of which
// are given on each report.
class SlotMachineUsedEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "slot.used";
    SlotMachineUsedEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::SlotConsecutivePlay play,
                         AnalyticsAttributes::SlotCurrentAttempts attempts,
                         AnalyticsAttributes::SlotWinCombination combination,
                         AnalyticsAttributes::SlotGoldWinAmount gold, AnalyticsAttributes::SlotCashWinAmount cash);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Reports on the player rather than on one action at the machine, which is why it carries no
// session or play count.
class SlotMachineUserUpdateAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "User";
    // The win amounts use the same attribute types as SlotMachineUsedEvent, but here they stand
    // for running totals, so the caller must not pass the result of a single spin.
    SlotMachineUserUpdateAnalyticsEvent(AnalyticsAttributes::SlotGoldWinAmount gold,
                                        AnalyticsAttributes::SlotCashWinAmount cash,
                                        AnalyticsAttributes::SlotCashSpentAmount spent);
    // The one class here that does not use SubmitNamed; switching it over would send the totals as
    // an ordinary event instead of a user update.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitUserUpdate(provider); }
};

}  // namespace qs

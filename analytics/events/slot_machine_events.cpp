/*
 * Packs the slot machine's figures into events, each with a fixed name and an ordered attribute
 * list. The constructors calculate nothing: averages, extremes and totals must be worked out by
 * the caller. The session, play and attempts lead each list except that of the user update.
 */
#include "analytics/events/slot_machine_events.hpp"

#include <string>

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

SlotMachineOpenEvent::SlotMachineOpenEvent(AA::SessionID session, AA::SlotConsecutivePlay play,
                                           AA::SlotCurrentAttempts attempts)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, play, attempts)) {}

// Two groups of average, minimum and maximum follow the common three values, first the plain one
// and then the one with multiplier. Each figure has its own attribute type, which keeps the six
// apart.
SlotMachineOpenAverageDataEvent::SlotMachineOpenAverageDataEvent(
    AA::SessionID session, AA::SlotConsecutivePlay play, AA::SlotCurrentAttempts attempts,
    AA::SlotAverageTimeBetweenOpen average, AA::SlotMinTimeBetweenOpen min, AA::SlotMaxTimeBetweenOpen max,
    AA::SlotAverageTimeBetweenOpenWithMultiplier averageWithMultiplier,
    AA::SlotMinTimeBetweenOpenWithMultiplier minWithMultiplier,
    AA::SlotMaxTimeBetweenOpenWithMultiplier maxWithMultiplier)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, play, attempts, average, min, max, averageWithMultiplier,
                                     minWithMultiplier, maxWithMultiplier)) {}

// Carries the same three attributes as the opening, so the name is what tells a close from an
// open.
SlotMachineCloseEvent::SlotMachineCloseEvent(AA::SessionID session, AA::SlotConsecutivePlay play,
                                             AA::SlotCurrentAttempts attempts)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, play, attempts)) {}

// The purchase detail comes last, after the values shared with the opening and closing reports.
SlotMachineAttemptAddedEvent::SlotMachineAttemptAddedEvent(AA::SessionID session, AA::SlotConsecutivePlay play,
                                                           AA::SlotCurrentAttempts attempts,
                                                           AA::SlotBoughtCashBeforeAttemptPurchase boughtCash)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, play, attempts, boughtCash)) {}

// Gold precedes cash, as it does in the user update; keep the two lists alike when changing
// either.
SlotMachineUsedEvent::SlotMachineUsedEvent(AA::SessionID session, AA::SlotConsecutivePlay play,
                                           AA::SlotCurrentAttempts attempts, AA::SlotWinCombination combination,
                                           AA::SlotGoldWinAmount gold, AA::SlotCashWinAmount cash)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, play, attempts, combination, gold, cash)) {}

// Has no session, play or attempts: just the two amounts won, then the amount spent.
SlotMachineUserUpdateAnalyticsEvent::SlotMachineUserUpdateAnalyticsEvent(AA::SlotGoldWinAmount gold,
                                                                         AA::SlotCashWinAmount cash,
                                                                         AA::SlotCashSpentAmount spent)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(gold, cash, spent)) {}

}  // namespace qs

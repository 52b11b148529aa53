/*
 * Turns the slot machine's current state into analytics events and hands them to
 * AnalyticsSubmitter. Every sender but the user update first refreshes a shared set of attribute
 * members from the screen and the save handler, then builds its event from those members and its
 * own arguments. Nothing is written back to either source, so a caller must change them before
 * sending if the report is to show the change.
 */
#include "analytics/collectors/slot_machine_analytics_sender.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/slot_machine_events.hpp"
#include "frontend/slot_machine_state.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

// Overwrites the whole snapshot, hour statistics included, even for events that send just three of
// its values. The averages are asked of the save handler by call, while the minimums and maximums
// are read from its fields as they stand.
void SlotMachineAnalyticsSender::UpdateCommonAnalyticsAtributes() {
    sessionID = AA::SessionID::CurrentID();
    slotConsequtivePlay = AA::SlotConsecutivePlay(frontendSlotMachine.ConsecutiveUses());
    slotAverageTimeBetweenOpen = AA::SlotAverageTimeBetweenOpen(saveLoadHandler.AverageHoursBetweenUses());
    slotCurrentAttempts = AA::SlotCurrentAttempts(saveLoadHandler.attemptsLeft);
    slotMinTimeBetweenOpen = AA::SlotMinTimeBetweenOpen(saveLoadHandler.MinHoursBetweenOpen);
    slotMaxTimeBetweenOpen = AA::SlotMaxTimeBetweenOpen(saveLoadHandler.MaxHoursBetweenOpen);
    slotAverageTimeBetweenOpenWithMultiplier =
        AA::SlotAverageTimeBetweenOpenWithMultiplier(saveLoadHandler.AverageHoursBetweenOpenWithMultiplier());
    slotMinTimeBetweenOpenWithMultiplier =
        AA::SlotMinTimeBetweenOpenWithMultiplier(saveLoadHandler.MinHoursBetweenOpenWithMultiplier);
    slotMaxTimeBetweenOpenWithMultiplier =
        AA::SlotMaxTimeBetweenOpenWithMultiplier(saveLoadHandler.MaxHoursBetweenOpenWithMultiplier);
}

void SlotMachineAnalyticsSender::SendOpenAnalyticsEvent() {
    UpdateCommonAnalyticsAtributes();
    AnalyticsSubmitter::Submit(SlotMachineOpenEvent(sessionID, slotConsequtivePlay, slotCurrentAttempts));
}

void SlotMachineAnalyticsSender::SendOpenAverageDataAnalyticsEvent() {
    UpdateCommonAnalyticsAtributes();
    AnalyticsSubmitter::Submit(SlotMachineOpenAverageDataEvent(
        sessionID, slotConsequtivePlay, slotCurrentAttempts, slotAverageTimeBetweenOpen, slotMinTimeBetweenOpen,
        slotMaxTimeBetweenOpen, slotAverageTimeBetweenOpenWithMultiplier, slotMinTimeBetweenOpenWithMultiplier,
        slotMaxTimeBetweenOpenWithMultiplier));
}

void SlotMachineAnalyticsSender::SendClosedAnalyticsEvent() {
    UpdateCommonAnalyticsAtributes();
    AnalyticsSubmitter::Submit(SlotMachineCloseEvent(sessionID, slotConsequtivePlay, slotCurrentAttempts));
}

// The attempt count is read here, not passed in: if attemptsLeft goes from 2 to 3 before this
// call, the event carries 3, otherwise still 2.
void SlotMachineAnalyticsSender::SendAttemptAddedEvent(bool boughtCashBeforeAttemptPurchase) {
    UpdateCommonAnalyticsAtributes();
    AnalyticsSubmitter::Submit(
        SlotMachineAttemptAddedEvent(sessionID, slotConsequtivePlay, slotCurrentAttempts,
                                     AA::SlotBoughtCashBeforeAttemptPurchase(boughtCashBeforeAttemptPurchase)));
}

void SlotMachineAnalyticsSender::SendUsedEvent(int reelA, int reelB, int reelC, int goldWon, int cashWon) {
    UpdateCommonAnalyticsAtributes();
    // The winnings are the caller's figures, not worked out from the reels.
    AnalyticsSubmitter::Submit(SlotMachineUsedEvent(sessionID, slotConsequtivePlay, slotCurrentAttempts,
                                                    AA::SlotWinCombination(reelA, reelB, reelC),
                                                    AA::SlotGoldWinAmount(goldWon), AA::SlotCashWinAmount(cashWon)));
}

// Needs no refresh, as its three totals come straight from the save handler; the snapshot members
// keep the values of the last refresh.
void SlotMachineAnalyticsSender::SendSlotUserUpdateEvent() {
    AnalyticsSubmitter::Submit(
        SlotMachineUserUpdateAnalyticsEvent(AA::SlotGoldWinAmount(saveLoadHandler.TotalSlotGoldEarned),
                                            AA::SlotCashWinAmount(saveLoadHandler.TotalSlotCashEarned),
                                            AA::SlotCashSpentAmount(saveLoadHandler.TotalSlotCashSpent)));
}

}  // namespace qs

#include "analytics/collectors/slot_machine_analytics_sender.hpp"

#include <fmt/format.h>

#include <cmath>

#include "analytics/attributes/attribute_text.hpp"
#include "frontend/slot_machine_state.hpp"

namespace qs {

namespace {

std::string SlotFlagText(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string AnalyticsInvariantDecimalText(float value) {
    return AttributeText::General(value, eng::Culture::invariant());
}
std::string AnalyticsInvariantDecimalText(double value) {
    return AttributeText::General(value, eng::Culture::invariant());
}

void SlotMachineAnalyticsSender::UpdateCommonAnalyticsAtributes() {
    sessionID = std::to_string(AnalyticsSubmitter::SessionID());
    slotConsequtivePlay = frontendSlotMachine.ConsecutiveUses();
    slotAverageTimeBetweenOpen = saveLoadHandler.AverageHoursBetweenUses();
    slotCurrentAttempts = saveLoadHandler.attemptsLeft;
    slotMinTimeBetweenOpen = saveLoadHandler.MinHoursBetweenOpen;
    slotMaxTimeBetweenOpen = saveLoadHandler.MaxHoursBetweenOpen;
    slotAverageTimeBetweenOpenWithMultiplier = saveLoadHandler.AverageHoursBetweenOpenWithMultiplier();
    slotMinTimeBetweenOpenWithMultiplier = saveLoadHandler.MinHoursBetweenOpenWithMultiplier;
    slotMaxTimeBetweenOpenWithMultiplier = saveLoadHandler.MaxHoursBetweenOpenWithMultiplier;
}

RecordedAnalyticsEvent SlotMachineAnalyticsSender::CommonEvent(std::string_view name) const {
    return {std::string(name),
            {{"session_id", sessionID},
             {"slot_consecutive_play", std::to_string(slotConsequtivePlay)},
             {"slot_current_attempts", std::to_string(slotCurrentAttempts)}}};
}

void SlotMachineAnalyticsSender::SendOpenAnalyticsEvent() {
    UpdateCommonAnalyticsAtributes();
    AnalyticsSubmitter::Submit(CommonEvent("slot.open"));
}

void SlotMachineAnalyticsSender::SendOpenAverageDataAnalyticsEvent() {
    UpdateCommonAnalyticsAtributes();
    RecordedAnalyticsEvent event = CommonEvent("slot.open.average.data");
    auto& a = event.attributes;
    a.emplace_back("slot_average_time_between_open", AnalyticsInvariantDecimalText(slotAverageTimeBetweenOpen));
    a.emplace_back("slot_min_time_between_open", AnalyticsInvariantDecimalText(slotMinTimeBetweenOpen));
    a.emplace_back("slot_max_time_between_open", AnalyticsInvariantDecimalText(slotMaxTimeBetweenOpen));
    a.emplace_back("slot_average_time_between_open_with_multiplier",
                   AnalyticsInvariantDecimalText(slotAverageTimeBetweenOpenWithMultiplier));
    a.emplace_back("slot_min_time_between_open_with_multiplier",
                   AnalyticsInvariantDecimalText(slotMinTimeBetweenOpenWithMultiplier));
    a.emplace_back("slot_max_time_between_open_with_multiplier",
                   AnalyticsInvariantDecimalText(slotMaxTimeBetweenOpenWithMultiplier));
    AnalyticsSubmitter::Submit(std::move(event));
}

void SlotMachineAnalyticsSender::SendClosedAnalyticsEvent() {
    UpdateCommonAnalyticsAtributes();
    AnalyticsSubmitter::Submit(CommonEvent("slot.close"));
}

void SlotMachineAnalyticsSender::SendAttemptAddedEvent(bool boughtCashBeforeAttemptPurchase) {
    UpdateCommonAnalyticsAtributes();
    RecordedAnalyticsEvent event = CommonEvent("slot.attempt.added");
    event.attributes.emplace_back("slot_bought_cash_before_attempt_purchase",
                                  SlotFlagText(boughtCashBeforeAttemptPurchase));
    AnalyticsSubmitter::Submit(std::move(event));
}

void SlotMachineAnalyticsSender::SendUsedEvent(int reelA, int reelB, int reelC, int goldWon, int cashWon) {
    UpdateCommonAnalyticsAtributes();
    RecordedAnalyticsEvent event = CommonEvent("slot.used");
    event.attributes.emplace_back("slot_win_combination", fmt::format("{} {} {}", reelA, reelB, reelC));
    event.attributes.emplace_back("slot_gold_win_amount", std::to_string(goldWon));
    event.attributes.emplace_back("slot_cash_win_amount", std::to_string(cashWon));
    AnalyticsSubmitter::Submit(std::move(event));
}

void SlotMachineAnalyticsSender::SendSlotUserUpdateEvent() {
    AnalyticsSubmitter::Submit(
        RecordedAnalyticsEvent{"User",
                               {{"slot_gold_win_amount", std::to_string(saveLoadHandler.TotalSlotGoldEarned)},
                                {"slot_cash_win_amount", std::to_string(saveLoadHandler.TotalSlotCashEarned)},
                                {"slot_cash_spent_amount", std::to_string(saveLoadHandler.TotalSlotCashSpent)}}});
}

}  // namespace qs

/*
 * Turns each provider call into one entry of the owner's record, so that the sequence of calls can
 * be read back afterwards. Every operation goes through Append, which adds an entry marked with
 * its kind, and then fills in the fields it has arguments for. Operations that receive an event
 * object flatten it through Record first. Nothing is sent anywhere, and the entries hold copies,
 * so they stay valid after the caller's events, spans and views are gone.
 */
#include "analytics/core/recording_analytics_provider.hpp"

#include "analytics/core/analytics_event.hpp"

namespace qs {

// Needs no provider instance, so an event can also be flattened without recording a call.
// Attribute order and repeated ids are kept, because the pairs go into a vector and not a map.
RecordedAnalyticsEvent RecordingAnalyticsProvider::Record(const IAnalyticsEvent& analyticsEvent) {
    RecordedAnalyticsEvent recorded{analyticsEvent.Name(), {}, analyticsEvent.Tier()};
    const auto attributes = analyticsEvent.Attributes();
    recorded.attributes.reserve(attributes.size());
    for (const auto& attribute : attributes)
        recorded.attributes.emplace_back(attribute->Id(), attribute->TextValue().value_or(std::string()));
    return recorded;
}

// The reference points into the vector and may dangle after the next append, so callers fill the
// entry at once and do not keep it.
RecordedAnalyticsCall& RecordingAnalyticsProvider::Append(AnalyticsProviderOperation operation) {
    RecordedAnalyticsCall& call = record_->emplace_back();
    call.operation = operation;
    return call;
}

// The span only borrows the caller's strings, hence the copy.
void RecordingAnalyticsProvider::SubmitEvent(std::span<const std::string> values) {
    Append(AnalyticsProviderOperation::SubmitValues).values.assign(values.begin(), values.end());
}

void RecordingAnalyticsProvider::SubmitEvent(StatTier tier, std::span<const std::string> values) {
    RecordedAnalyticsCall& call = Append(AnalyticsProviderOperation::SubmitTieredValues);
    // The tier is stored in the entry's event, whose name and attributes stay empty for this
    // operation.
    call.event.tier = tier;
    call.values.assign(values.begin(), values.end());
}

void RecordingAnalyticsProvider::SubmitEvent(const IAnalyticsEvent& analyticsEvent) {
    // The right side of an assignment is evaluated first, so the event is flattened before the
    // entry is appended; if Record throws, no half-filled entry is left behind.
    Append(AnalyticsProviderOperation::SubmitEvent).event = Record(analyticsEvent);
}

void RecordingAnalyticsProvider::SubmitUserUpdateEvent(const IAnalyticsEvent& analyticsEvent) {
    Append(AnalyticsProviderOperation::SubmitUserUpdateEvent).event = Record(analyticsEvent);
}

void RecordingAnalyticsProvider::SubmitCurrencySpend(std::string_view item, std::string_view currency, int32_t cost,
                                                     int32_t quantity) {
    RecordedAnalyticsCall& call = Append(AnalyticsProviderOperation::SubmitCurrencySpend);
    call.item = item;
    call.currency = currency;
    call.cost = cost;
    call.quantity = quantity;
}

void RecordingAnalyticsProvider::SubmitCurrencyBuy(std::string_view paymentProvider, std::string_view productId,
                                                   std::string_view rewardCurrency, int32_t rewardAmount,
                                                   std::string_view localCurrency, double localCost) {
    RecordedAnalyticsCall& call = Append(AnalyticsProviderOperation::SubmitCurrencyBuy);
    call.paymentProvider = paymentProvider;
    call.item = productId;
    call.currency = rewardCurrency;
    // The reward goes into `amount`, not `cost`, which stays 0 here; the price paid is in
    // localCost.
    call.amount = rewardAmount;
    call.localCurrency = localCurrency;
    call.localCost = localCost;
}

void RecordingAnalyticsProvider::SubmitCurrencyEarned(std::string_view currency, int32_t amount) {
    RecordedAnalyticsCall& call = Append(AnalyticsProviderOperation::SubmitCurrencyEarned);
    call.currency = currency;
    call.amount = amount;
}

void RecordingAnalyticsProvider::OnSessionStarting() { Append(AnalyticsProviderOperation::OnSessionStarting); }
void RecordingAnalyticsProvider::OnSessionEnding() { Append(AnalyticsProviderOperation::OnSessionEnding); }

std::string RecordingAnalyticsProvider::GetNamedEventJson(const AnalyticsEvent& analyticsEvent) {
    Append(AnalyticsProviderOperation::GetNamedEventJson).event = Record(analyticsEvent);
    // No JSON is built: the caller gets an empty string and the event is found in the record.
    return {};
}

// Leaves the record untouched apart from the new entry, and later calls are still recorded.
void RecordingAnalyticsProvider::Dispose() { Append(AnalyticsProviderOperation::Dispose); }

}  // namespace qs

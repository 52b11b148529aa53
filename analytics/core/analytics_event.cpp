/*
 * Holds an event's attributes, renders them as text and hands the event to a provider. A concrete
 * event's Submit calls one of the routing helpers here, which pass the event itself to the
 * provider, after the currency operation when something is spent or earned. Both renderings walk
 * the same attribute list in its order, and that list is kept free of null entries from
 * construction on.
 */
#include "analytics/core/analytics_event.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"

namespace qs {

AnalyticsEvent::AnalyticsEvent(std::string name, AnalyticsAttributeList attributes)
    : name_(std::move(name)), attributes_(std::move(attributes)) {
    // A list with holes would make every reader check; an absent attribute is simply not there.
    std::erase(attributes_, nullptr);
}

// A repeated id is written twice here, unlike in ToDictionary. Ids "a" and "b" with the texts 5
// and [1,2] give {"a":5,"b":[1,2]}.
std::string AnalyticsEvent::ToJson() const {
    if (attributes_.empty()) return {};
    std::string json = "{";
    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (i > 0) json += ',';
        json += '"';
        json += attributes_[i]->Id();
        json += "\":";
        if (std::optional<std::string> text = attributes_[i]->TextValue()) json += *text;
    }
    json += '}';
    return json;
}

AnalyticsDictionary AnalyticsEvent::ToDictionary() const {
    AnalyticsDictionary dictionary;
    dictionary.reserve(attributes_.size());
    for (const auto& attribute : attributes_) {
        std::string id = attribute->Id();
        // Compares with the entries kept so far, so the ids a, b, a leave a and b, with the first
        // a's text.
        const bool repeated =
            std::any_of(dictionary.begin(), dictionary.end(), [&](const auto& entry) { return entry.first == id; });
        if (repeated) {
            eng::Log::error(
                fmt::format("Analytics event \"{}\" repeats the attribute \"{}\"; the first is kept", name_, id));
            continue;
        }
        dictionary.emplace_back(std::move(id), attribute->TextValue());
    }
    return dictionary;
}

// Nulls are dropped as in the constructor, since the renderings dereference the entries without a
// check.
void AnalyticsEvent::AddAttributes(AnalyticsAttributeList newAttributes) {
    attributes_.reserve(attributes_.size() + newAttributes.size());
    for (auto& attribute : newAttributes)
        if (attribute) attributes_.push_back(std::move(attribute));
}

void AnalyticsEvent::SubmitNamed(IAnalyticsSolutionProvider& provider) const { provider.SubmitEvent(*this); }

void AnalyticsEvent::SubmitUserUpdate(IAnalyticsSolutionProvider& provider) const {
    provider.SubmitUserUpdateEvent(*this);
}

void AnalyticsEvent::SubmitSpend(IAnalyticsSolutionProvider& provider, std::string_view item, std::string_view currency,
                                 int32_t cost, int32_t quantity) const {
    provider.SubmitCurrencySpend(item, currency, cost, quantity);
    provider.SubmitEvent(*this);
}

void AnalyticsEvent::SubmitEarned(IAnalyticsSolutionProvider& provider, std::string_view currency,
                                  int32_t amount) const {
    provider.SubmitCurrencyEarned(currency, amount);
    provider.SubmitEvent(*this);
}

void AnalyticsEvent::SubmitNone(IAnalyticsSolutionProvider&) const {}

}  // namespace qs

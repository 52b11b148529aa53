#pragma once
// An analytics record: a name and an ordered list of attributes, which routes itself to a
// provider. Whoever observes something builds the event and hands it on by const reference; the
// event owns its attributes and nothing keeps it after it is submitted.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/attributes/attribute.hpp"
#include "analytics/core/analytics_solution_provider.hpp"
#include "analytics/core/stat_tier.hpp"

namespace qs {

using AnalyticsAttributeList = std::vector<std::unique_ptr<const IAnalyticsEventAttribute>>;
// The attribute identifiers with their texts, in attribute order; an absent text stays absent.
using AnalyticsDictionary = std::vector<std::pair<std::string, std::optional<std::string>>>;

class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    virtual const std::string& Name() const = 0;
    virtual std::span<const std::unique_ptr<const IAnalyticsEventAttribute>> Attributes() const = 0;
    virtual StatTier Tier() const = 0;
    // Hands this event to the provider through the operations that suit its kind.
    virtual void Submit(IAnalyticsSolutionProvider& provider) const = 0;
    virtual std::string ToJson() const = 0;
    virtual AnalyticsDictionary ToDictionary() const = 0;
};

class AnalyticsEvent : public IAnalyticsEvent {
public:
    AnalyticsEvent(std::string name, AnalyticsAttributeList attributes = {});
    AnalyticsEvent(AnalyticsEvent&&) = default;
    AnalyticsEvent& operator=(AnalyticsEvent&&) = default;

    const std::string& Name() const final { return name_; }
    std::span<const std::unique_ptr<const IAnalyticsEventAttribute>> Attributes() const final { return attributes_; }
    StatTier Tier() const override { return StatTier::TierTwo; }
    void Submit(IAnalyticsSolutionProvider& provider) const override = 0;

    // The CSV provider's line form, not JSON: "{"id":text,...}" with every text pasted in as it
    // stands, unquoted and unescaped, so numbers and the JSON arrays of list attributes come out
    // as JSON values and plain texts do not. An absent text is written as nothing; an event
    // without attributes gives "" rather than "{}".
    std::string ToJson() const final;
    // Ids must be distinct within an event; a repeated id keeps its first entry and logs an error
    // naming the event and the id.
    AnalyticsDictionary ToDictionary() const final;

    void AddAttributes(AnalyticsAttributeList newAttributes);

protected:
    // The five routings; each event's Submit is one of them.
    void SubmitNamed(IAnalyticsSolutionProvider& provider) const;
    void SubmitUserUpdate(IAnalyticsSolutionProvider& provider) const;
    void SubmitSpend(IAnalyticsSolutionProvider& provider, std::string_view item, std::string_view currency,
                     int32_t cost, int32_t quantity) const;
    void SubmitEarned(IAnalyticsSolutionProvider& provider, std::string_view currency, int32_t amount) const;
    void SubmitNone(IAnalyticsSolutionProvider& provider) const;

private:
    std::string name_;
    AnalyticsAttributeList attributes_;
};

}  // namespace qs

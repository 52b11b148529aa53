#pragma once
// The attributes of the events whose texts their builders work out themselves: a text attribute
// whose identifier the event gives at run time (the currency's "CashEarned", a swipe direction's
// "bad_swipes_DR"), and the list of them in an event's order.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "analytics/attributes/attribute_kinds.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

class EventTextAttribute : public TextAttribute {
public:
    EventTextAttribute(std::string id, std::optional<std::string> value)
        : TextAttribute("", std::move(value)), id_(std::move(id)) {}
    std::string Id() const override { return id_; }

private:
    std::string id_;
};

struct EventText {
    std::string id;
    std::optional<std::string> text;
};

inline void AddEventText(AnalyticsAttributeList& attributes, std::string id, std::optional<std::string> text) {
    attributes.push_back(std::make_unique<EventTextAttribute>(std::move(id), std::move(text)));
}

inline AnalyticsAttributeList EventTexts(std::initializer_list<EventText> texts) {
    AnalyticsAttributeList attributes;
    attributes.reserve(texts.size());
    for (const EventText& t : texts) attributes.push_back(std::make_unique<EventTextAttribute>(t.id, t.text));
    return attributes;
}

}  // namespace qs

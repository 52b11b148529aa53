#pragma once
// What an analytics event asks of its parts. Events, the hub and the providers never look inside
// an attribute: they ask for its identifier and its text, and both are worked out on every call,
// so a text depending on the current culture follows the culture at the moment it is read.
#include <optional>
#include <string>

namespace qs {

class IAnalyticsEventAttribute {
public:
    virtual ~IAnalyticsEventAttribute() = default;
    // Lower-case snake_case ("session_id").
    virtual std::string Id() const = 0;
    // The value as the analytics contract writes it, unquoted and unescaped; an absent text stays
    // absent.
    virtual std::optional<std::string> TextValue() const = 0;
};

// A computed part of an event's name, appended directly to it.
class IAnalyticsEventName {
public:
    virtual ~IAnalyticsEventName() = default;
    virtual std::string TextValue() const = 0;
};

}  // namespace qs

#pragma once
// The attribute array of a catalogue event: exactly one slot per attribute, in the order given,
// so the array's size is the event's attribute count and nothing regrows it.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "analytics/core/analytics_event.hpp"

namespace qs {

template <class... Attributes>
AnalyticsAttributeList AttributeArray(Attributes&&... attributes) {
    AnalyticsAttributeList list;
    list.reserve(sizeof...(Attributes));
    (list.push_back(std::make_unique<std::decay_t<Attributes>>(std::forward<Attributes>(attributes))), ...);
    return list;
}

// The hub keeps its id lists as plain texts; a list attribute takes a fresh copy of one.
inline std::vector<std::optional<std::string>> TextListOf(const std::vector<std::string>& ids) {
    return {ids.begin(), ids.end()};
}

}  // namespace qs

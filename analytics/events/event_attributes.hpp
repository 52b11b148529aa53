#pragma once
// Building an event's attribute array from values of the attribute family, in the order given:
// each event's constructor lists its attributes once, in the order its definition fixes, and the
// array holds exactly one slot per attribute, so nothing regrows it.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "analytics/core/analytics_event.hpp"

namespace qs {

template <class... Attributes>
AnalyticsAttributeList AttributeListOf(Attributes&&... attributes) {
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

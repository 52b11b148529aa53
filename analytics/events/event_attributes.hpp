#pragma once
// Building an event's attribute array from values of the attribute family, in the order given:
// each event's constructor lists its attributes once, in the order its definition fixes.
#include <memory>
#include <type_traits>
#include <utility>

#include "analytics/core/analytics_event.hpp"

namespace qs {

template <class... Attributes>
AnalyticsAttributeList AttributeListOf(Attributes&&... attributes) {
    AnalyticsAttributeList list;
    list.reserve(sizeof...(Attributes));
    (list.push_back(std::make_unique<std::decay_t<Attributes>>(std::forward<Attributes>(attributes))), ...);
    return list;
}

}  // namespace qs

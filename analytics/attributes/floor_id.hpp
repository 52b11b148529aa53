#pragma once
// The analytics name of a floor; remote tuning values of a floor are keyed by its text too.
#include <optional>
#include <string>

#include "analytics/attributes/attribute_kinds.hpp"

namespace qs::AnalyticsAttributes {

class FloorId : public AnalyticsAttribute {
public:
    FloorId(int district, int tower, int floor, bool isEndless)
        : AnalyticsAttribute("floor_id"), district_(district), tower_(tower), floor_(floor), isEndless_(isEndless) {}
    int District() const { return district_; }
    int Tower() const { return tower_; }
    int Floor() const { return floor_; }
    bool IsEndless() const { return isEndless_; }
    // "Endless" whatever the numbers, or "D01_T02_F10".
    std::optional<std::string> TextValue() const override;

private:
    int district_;
    int tower_;
    int floor_;
    bool isEndless_;
};

}  // namespace qs::AnalyticsAttributes

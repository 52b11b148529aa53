#pragma once
// How the player first hit an enemy: the kinds of player action the analytics tell apart, and a
// kick's direction.
#include <optional>
#include <string>

#include "analytics/attributes/attribute_kinds.hpp"
#include "analytics/attributes/num_kicks_executed.hpp"

namespace qs::AnalyticsAttributes {

class FirstContactType : public AnalyticsAttribute {
public:
    enum class ActionType : int { Punch = 0, Kick = 1, SmartBomb = 2, Weapon = 3 };

    FirstContactType(ActionType contactAction, NumKicksExecuted::KickDirection kickDirection)
        : AnalyticsAttribute("first_hit_type"), contactAction_(contactAction), kickDirection_(kickDirection) {}
    ActionType ContactAction() const { return contactAction_; }
    NumKicksExecuted::KickDirection KickDirection() const { return kickDirection_; }
    // "kick_" and the direction's name for a kick; the action's name otherwise.
    std::optional<std::string> TextValue() const override;

private:
    ActionType contactAction_;
    NumKicksExecuted::KickDirection kickDirection_;
};

}  // namespace qs::AnalyticsAttributes

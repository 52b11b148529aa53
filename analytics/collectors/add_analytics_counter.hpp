#pragma once
// An authored action that counts a player jump or crouch in the level's statistics.
#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AddAnalyticsCounter : public eng::Asset, public GameObjectActionInterface {
public:
    enum class AnalyticsType : int { None = 0, Jump = 1, Crouch = 2 };

    AnalyticsType Analytics = AnalyticsType::None;

    // One step: the count goes to the level manager if one exists (a menu's action list must not
    // make one), then the routine ends. The object is not used.
    ActionRoutine Run(GameObjectContext context) override;
    void Finish(GameObjectContext, bool) override {}

    static void describe(eng::TypeBuilder<AddAnalyticsCounter>& b);
};

}  // namespace qs

#pragma once
// A question a message graph branches on. Condition assets are authored files shared by every
// graph that points at them, so they hold designer fields only and keep nothing between
// evaluations.
#include "engine/content/asset.hpp"

namespace eng {
class Object;
}

namespace qs {

class IGMConditionEvent : public eng::Asset {
public:
    // `owner` is the scene object the condition node resolved; it may be null.
    virtual bool Evaluate(eng::Object* owner) const = 0;
};

}  // namespace qs

#pragma once
// What the smart bomb needs of whatever it may strike: where it stands and how much health it
// has left.
#include "engine/core/maths.hpp"

namespace qs {

class SmartBombTarget {
public:
    virtual ~SmartBombTarget() = default;
    virtual eng::Vec3 GetPosition() const = 0;
    virtual float GetHealth() const = 0;
};

}  // namespace qs

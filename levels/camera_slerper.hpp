#pragma once
// Moves its own object to a target pose by spherical interpolation over a given time, and calls
// back once it is there.
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraSlerper : public eng::Behaviour {
public:
    using OnFinishDelegate = eng::Delegate<void()>;

    bool bSlerping = false;
    eng::Vec3 v1{}, v2{};
    eng::Quat q1{}, q2{};
    float t = 0;
    float totalTime = 1;
    OnFinishDelegate onFinish;

    // Ignored while a move is under way (its callback is never called).
    void DoSlerpTo(eng::Vec3 position, eng::Quat rotation, float time, OnFinishDelegate finish);
    // To the target's current position and rotation.
    void DoSlerpTo(const eng::Object& target, float time, OnFinishDelegate finish);
    // Ends at the identity rotation.
    void DoSlerpTo(eng::Vec3 position, float time, OnFinishDelegate finish);

    bool IsSlerping() const { return bSlerping; }
    // How far the move is through, 0..1; a move of no time is all the way through.
    float GetPropThrough() const { return totalTime != 0 ? t / totalTime : 1.0f; }
    // One frame's step: exactly at the target, and the callback called, once the time is up.
    void SlerpUpdate();

    void on_create() override { bSlerping = false; }
    void on_update() override;

    static void describe(eng::TypeBuilder<CameraSlerper>& b);
};

}  // namespace qs

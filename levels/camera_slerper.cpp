/*
 * Glides an object from its current pose to another. DoSlerpTo stores both ends and the duration,
 * then on_update advances the elapsed time until SlerpUpdate sets the final pose and runs the
 * callback. The shorter overloads only fill in missing arguments.
 */
#include "levels/camera_slerper.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CameraSlerper::DoSlerpTo(eng::Vec3 position, eng::Quat rotation, float time, OnFinishDelegate finish) {
    if (bSlerping) return;
    v1 = object().position();
    q1 = object().rotation();
    v2 = position;
    q2 = rotation;
    t = 0;
    totalTime = time;
    onFinish = std::move(finish);
    bSlerping = true;
}

void CameraSlerper::DoSlerpTo(const eng::Object& target, float time, OnFinishDelegate finish) {
    DoSlerpTo(target.position(), target.rotation(), time, std::move(finish));
}

void CameraSlerper::DoSlerpTo(eng::Vec3 position, float time, OnFinishDelegate finish) {
    DoSlerpTo(position, eng::Quat::identity(), time, std::move(finish));
}

void CameraSlerper::on_update() {
    if (bSlerping) SlerpUpdate();
}

void CameraSlerper::SlerpUpdate() {
    t += eng::Engine::current().clock().delta();
    // A move of zero time ends here on its first update, before the division by totalTime below.
    if (t >= totalTime) {
        t = totalTime;
        // Cleared before the callback runs, since DoSlerpTo returns early while this is set.
        bSlerping = false;
        object().set_position(v2);
        object().set_rotation(q2);
        // Forgotten before the call, which may ask for the next move.
        OnFinishDelegate finish = std::move(onFinish);
        onFinish = nullptr;
        finish();
        return;
    }
    // For example, 0.5 s into a 2 s move gives 0.25, measured from the stored start pose.
    const float f = t / totalTime;
    object().set_position(eng::slerp(v1, v2, f));
    object().set_rotation(eng::slerp(q1, q2, f));
}

void CameraSlerper::describe(eng::TypeBuilder<CameraSlerper>& b) { b.field("totalTime", &CameraSlerper::totalTime); }

}  // namespace qs

#pragma once
// An authored sequence played inside a level: the floor's intro and outro, the arrival of the
// next section. It holds cinematic mode while it plays, moves its tracked objects to its place
// and fires Finished once its life time has passed. Placed in a scene it is authored disabled
// and plays when first enabled.
#include <functional>

#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class TemplateRef;
}  // namespace eng

namespace qs {

class PlayCinematicShot : public eng::Behaviour {
public:
    // Fired once, when the cinematic's life time has passed.
    eng::Event<> Finished;

    // A copy of the template placed at the position and rotation, with the callback joined to
    // its Finished; none (and an error) when the template carries no cinematic.
    static PlayCinematicShot* InstantiateCinematic(eng::World& world, const eng::TemplateRef& cinematicTemplate,
                                                   eng::Vec3 position, eng::Quat rotation,
                                                   std::function<void()> finished);

    static void describe(eng::TypeBuilder<PlayCinematicShot>& b);
};

}  // namespace qs

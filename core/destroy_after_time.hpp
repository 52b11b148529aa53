#pragma once
// Destroys its object Time seconds (scaled) after it starts. Templates that must outlive their
// making for a while (a thrown projectile held in a hand) carry it disabled and enable it when the
// countdown should begin: a disabled component does not start.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class DestroyAfterTime : public eng::Behaviour {
public:
    float Time = 1;

    void on_start() override;
    // The named timer "DestroySelf".
    void DestroySelf();

    static void describe(eng::TypeBuilder<DestroyAfterTime>& b);
};

}  // namespace qs

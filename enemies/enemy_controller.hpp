#pragma once
// An enemy in a level. For now: its presence (the AI coordinator lists the live ones and
// on-screen counts look at their objects), its authored parameters as far as the camera reads
// them, and the class-wide notices of its attack runs.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_effects.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyController;

// One enemy kind's authored data.
class EnemyParameters : public eng::Asset {
public:
    // Camera pans towards this enemy while it attacks; the first entry that applies wins.
    std::vector<CameraOverrideParameters> PanOverrides;

    static void describe(eng::TypeBuilder<EnemyParameters>& b);
};

class EnemyController : public eng::Behaviour {
public:
    eng::AssetRef<qs::EnemyParameters> EnemyParameters;

    // Shared by every enemy of the engine: an enemy started or stopped an attack run.
    static eng::Event<EnemyController*>& EnemyStartedAttacking();
    static eng::Event<EnemyController*>& EnemyStoppedAttacking();

    static void describe(eng::TypeBuilder<EnemyController>& b);
};

}  // namespace qs

/*
 * Makes the spawn side and the on-screen enemy limit known to the engine's type system.
 */
#include "levels/spawn_parameters.hpp"

#include "engine/types/types.hpp"

namespace qs {

void SpawnParameters::describe(eng::TypeBuilder<SpawnParameters>& b) {
    b.field("ValidSpawnSides", &SpawnParameters::ValidSpawnSides)
        .field("MaxEnemiesOnscreen", &SpawnParameters::MaxEnemiesOnscreen);
}

}  // namespace qs

#pragma once
// The scene-wide spawn settings that waves and the settings steps share: which side of the
// player new enemies come from, and how many of a wave's enemies may be on the floor at once.
// A floor scene may carry its own; otherwise the host's stands, with the defaults.
#include "core/singleton.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SpawnParameters : public SingletonBehaviour<SpawnParameters> {
public:
    enum class SpawnSide : int { SpawnLeft = 0, SpawnRight = 1, SpawnBoth = 2 };

    SpawnSide ValidSpawnSides = SpawnSide::SpawnBoth;
    int MaxEnemiesOnscreen = 6;

    // A floor's own settings replace whatever stood before it loaded (the host's defaults).
    void on_create() override { TakeSlot(); }

    static void describe(eng::TypeBuilder<SpawnParameters>& b);
};

}  // namespace qs

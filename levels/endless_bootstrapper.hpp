#pragma once
// The endless floor scene's set-up of its scenery. Least form: it keeps the receiver of tile
// removals, which the scenery renderers it builds will call with the strip's new ends.
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"

namespace qs {

class EndlessBootstrapper : public eng::Behaviour {
public:
    using TileRemoveDel = eng::Delegate<void(float, float)>;

    // Kept for the renderers built later.
    TileRemoveDel tileRemoveDel;

    void RegisterTileRemoveDelegate(TileRemoveDel callback);
};

}  // namespace qs

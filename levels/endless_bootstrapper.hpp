#pragma once
// The endless floor scene's set-up of its scenery. Least form: it keeps the receiver of tile
// removals, which the scenery renderers it builds will call with the strip's new ends, and the
// flags the section changes drive.
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"

namespace qs {

class EndlessBootstrapper : public eng::Behaviour {
public:
    using TileRemoveDel = eng::Delegate<void(float, float)>;

    // Kept for the renderers built later.
    TileRemoveDel tileRemoveDel;
    bool blockRenderUpdate = false;

    void RegisterTileRemoveDelegate(TileRemoveDel callback);
    // Whether the first scenery scene has laid out the street; the endless chains wait for it.
    bool IsInitialLoadDone() const { return initialLoadDone_; }
    void DestroyLoadPanel();
    void BlockRenderUpdate() { blockRenderUpdate = true; }
    void UnblockRenderUpdate() { blockRenderUpdate = false; }
    // A section change: maybe a new scenery scene, then the strip laid again.
    void RequestRegenerateScenery();
    void RegenerateScenery();
    // For the flows' tests, which run without scenery: the street counts as laid.
    void MarkInitialLoadDone() { initialLoadDone_ = true; }

private:
    bool initialLoadDone_ = false;
};

}  // namespace qs

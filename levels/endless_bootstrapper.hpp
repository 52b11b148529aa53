#pragma once
// The endless floor scene's set-up of its scenery: it takes the tiles each scenery scene injects,
// builds the factory, renderer and policy over them, and keeps the strip of tiles ahead of the
// player as the section changes drive it.
#include <memory>
#include <optional>

#include "core/noise.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"
#include "levels/endless_scenery.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EndlessSceneryMonitor;
class FlowEndlessRunnerParameters;
class HUDNumber;
class SceneryPolicy;

class EndlessBootstrapper : public eng::Behaviour {
public:
    using TileRemoveDel = eng::Delegate<void(float, float)>;

    static constexpr int span = 6;

    eng::Ref<EndlessSceneryMonitor> sceneryMonitor;
    eng::Ref<eng::Object> loadPanel;
    std::shared_ptr<SceneryTileSet> currentTileset;
    std::optional<BackgroundMeta> currentBackground;
    std::shared_ptr<SceneryRenderer> render;
    RandomNumberGenerator random{48};
    eng::AssetRef<FlowEndlessRunnerParameters> flowParameters;
    eng::AssetRef<HUDNumber> waveIndex;
    bool blockRenderUpdate = false;
    bool injectedTileset = false;
    // Kept for the renderers built later.
    TileRemoveDel tileRemoveDel;
    std::shared_ptr<SceneryPolicy> policy;

    // A scenery scene's container hands over its tiles and background.
    void InjectTilesets(const SceneryTileSetContainer& container);
    void InjectBackground(const BackgroundMeta& background);
    void SetupEndlessScene();
    void SetPolicy();
    void RegisterTileRemoveDelegate(TileRemoveDel callback);
    // Whether the first scenery scene has laid out the street; the endless chains wait for it.
    bool IsInitialLoadDone() const { return initialLoadDone_; }
    bool IsInitialLoad() const { return !initialLoadDone_; }
    bool HasLoadedNewLevel() const { return hasLoadedNewLevel_; }
    bool IsTransitionTileset() const { return isTransitionTileset_; }
    void DestroyLoadPanel();
    void BlockRenderUpdate() { blockRenderUpdate = true; }
    void UnblockRenderUpdate() { blockRenderUpdate = false; }
    // A section change: maybe a new scenery scene, then the strip laid again.
    void RequestRegenerateScenery();
    void RegenerateScenery();
    // For the flows' tests, which run without scenery: the street counts as laid.
    void MarkInitialLoadDone() { initialLoadDone_ = true; }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<EndlessBootstrapper>& b);

private:
    bool initialLoadDone_ = false;
    bool hasLoadedNewLevel_ = false;
    bool isTransitionTileset_ = false;
    // The section asked for its street before the new scenery scene had arrived.
    bool regenerateWhenInjected_ = false;
};

}  // namespace qs

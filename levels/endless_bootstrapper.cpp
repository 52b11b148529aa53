/*
 * Builds the endless street from the tiles a scenery scene injects and updates it each frame. The
 * first injected set, or one that a regeneration is waiting for, leads straight to
 * SetupEndlessScene, which makes a new factory, renderer and policy. A section change calls
 * RequestRegenerateScenery and then RegenerateScenery, which rebuilds from new tiles, waits for
 * them to arrive, or lays the present tiles again. The flags injectedTileset, hasLoadedNewLevel_
 * and regenerateWhenInjected_ carry that state from call to call.
 */
#include "levels/endless_bootstrapper.hpp"

#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "hud/hud_number.hpp"
#include "levels/endless_scenery_monitor.hpp"
#include "levels/endless_scenery_policies.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/vending_machine_manager.hpp"

namespace qs {

namespace {

EndlessWaveType EndlessComingWaveType() {
    const VendingMachineManager* manager = VendingMachineManager::Instance();
    return manager ? manager->GetVendingMachineWaveType(true) : EndlessWaveType::Normal;
}

}  // namespace

void EndlessBootstrapper::on_start() {
    if (EndlessSceneryMonitor* monitor = sceneryMonitor.get()) {
        monitor->FinaliseFastForward();
        monitor->ChangeScenery();
    }
}

void EndlessBootstrapper::on_update() {
    if (!injectedTileset) return;
    // Set again in each update, so under a transition set an UnblockRenderUpdate does not last:
    // tiles are still added ahead, but none are removed behind.
    if (isTransitionTileset_) blockRenderUpdate = true;
    if (!render) return;
    // The player may come after the scenery; the tag list is asked only until it does.
    if (!render->playerTransform) render->SetPlayer(world().find_with_tag("Player"));
    render->Update(!blockRenderUpdate);
}

// Has to come before InjectTilesets, which may run SetupEndlessScene at once and hand
// currentBackground to the new renderer.
void EndlessBootstrapper::InjectBackground(const BackgroundMeta& background) {
    if (background.useBackground && background.backgroundObject)
        currentBackground = background;
    else
        currentBackground.reset();
}

void EndlessBootstrapper::InjectTilesets(const SceneryTileSetContainer& container) {
    isTransitionTileset_ = container.isTransition;
    auto set = std::make_shared<SceneryTileSet>();
    set->Tiles = container.sceneryTiles;
    set->VendingMachineTilesA = container.vendingMachineTilesA;
    set->VendingMachineTilesB = container.vendingMachineTilesB;
    currentTileset = std::move(set);
    if (!initialLoadDone_) {
        SetupEndlessScene();
        initialLoadDone_ = true;
    } else if (regenerateWhenInjected_) {
        // Makes good a RegenerateScenery call that came before the tiles. Without such a call a
        // later set is only stored here, and the old street stays until RegenerateScenery runs.
        regenerateWhenInjected_ = false;
        SetupEndlessScene();
        hasLoadedNewLevel_ = false;
    }
    UnblockRenderUpdate();
    injectedTileset = true;
}

void EndlessBootstrapper::SetupEndlessScene() {
    // The factory holds on to the tile set it was built with, so a new set needs a new factory and
    // a renderer over it.
    auto factory = std::make_shared<SceneryFactory>(currentTileset);
    render = std::make_shared<SceneryRenderer>(factory);
    if (VendingMachineManager* manager = VendingMachineManager::Instance()) {
        eng::Object* hud = world().find("Camera_HUD");
        // Handed over before SetPolicy, which asks this manager for the coming wave's type.
        manager->SetDependencies(flowParameters.get(), waveIndex.get(), hud ? hud->get<eng::Camera>() : nullptr);
    }
    SetPolicy();
    render->SetPlayer(world().find_with_tag("Player"));
    if (tileRemoveDel) render->RegisterTileRemoveDelegate(tileRemoveDel);
    if (currentBackground)
        render->AddBackground(*currentBackground);
    else
        render->RemoveBackground();
    EndlessSceneryMonitor* monitor = sceneryMonitor.get();
    if (monitor) monitor->FinaliseSceneryLoad();
    if (isTransitionTileset_ && monitor) monitor->forceChangeNextWave = true;
}

void EndlessBootstrapper::SetPolicy() {
    if (!currentTileset) return;
    const EndlessWaveType type = EndlessComingWaveType();
    if (type == EndlessWaveType::Normal)
        policy = std::make_shared<SceneryPolicy_RandomQueue>(random, *currentTileset, span);
    else
        policy = std::make_shared<SceneryPolicy_VendingMachines>(currentTileset, random, span, type);
    if (render) render->SetPolicy(policy);
}

void EndlessBootstrapper::RegisterTileRemoveDelegate(TileRemoveDel callback) {
    // Kept even with a renderer present: the next scenery scene's renderer needs it too.
    tileRemoveDel = std::move(callback);
    if (render) render->RegisterTileRemoveDelegate(tileRemoveDel);
}

void EndlessBootstrapper::DestroyLoadPanel() {
    if (eng::Object* panel = loadPanel.get()) world().destroy(panel);
}

void EndlessBootstrapper::RequestRegenerateScenery() {
    EndlessSceneryMonitor* monitor = sceneryMonitor.get();
    // A refused request leaves the flags alone, so a following RegenerateScenery lays the present
    // tiles again.
    if (!monitor || !monitor->RequestSceneryChange()) return;
    hasLoadedNewLevel_ = true;
    BlockRenderUpdate();
    // From here on_update returns early until InjectTilesets sets the flag again.
    injectedTileset = false;
}

void EndlessBootstrapper::RegenerateScenery() {
    if (hasLoadedNewLevel_) {
        // Setting up before the new scene's tiles are in would destroy the street in use.
        if (!injectedTileset) {
            regenerateWhenInjected_ = true;
            return;
        }
        SetupEndlessScene();
        hasLoadedNewLevel_ = false;
        return;
    }
    // A fresh policy each time, since the coming wave's type decides between ordinary and vending
    // machine tiles.
    SetPolicy();
    if (!render) return;
    const VendingMachineManager* manager = VendingMachineManager::Instance();
    // The reset moves the player back to x = 0, so it must come before the strip is laid from its
    // start.
    if (manager && manager->IsVendingMachineWave(true)) render->ResetCarriage();
    render->RegenerateScenery();
}

void EndlessBootstrapper::describe(eng::TypeBuilder<EndlessBootstrapper>& b) {
    b.field("sceneryMonitor", &EndlessBootstrapper::sceneryMonitor)
        .field("loadPanel", &EndlessBootstrapper::loadPanel)
        .field("flowParameters", &EndlessBootstrapper::flowParameters)
        .field("waveIndex", &EndlessBootstrapper::waveIndex);
}

}  // namespace qs

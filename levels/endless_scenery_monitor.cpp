/*
 * Counts waves and walks the list of scenery scenes in a ring, asking the engine for the next one
 * when a change falls due. A load takes time, so on_update looks for the new root by the scene's
 * name each frame. It does not look while an old container is held: FinaliseSceneryLoad has to let
 * that go first.
 */
#include "levels/endless_scenery_monitor.hpp"

#include <algorithm>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

bool EndlessSceneryMonitor::RequestSceneryChange() {
    ++waveNum;
    if (forceChangeNextWave) {
        // The wave has already been counted, so a forced change leaves the rhythm alone: with
        // changeAfterWaves at 5, forcing one at wave 4 still leaves the next due at wave 5.
        forceChangeNextWave = false;
        ChangeScenery();
        return true;
    }
    if (changeAfterWaves <= 0 || waveNum % changeAfterWaves != 0) return false;
    ChangeScenery();
    return true;
}

void EndlessSceneryMonitor::ChangeScenery() {
    if (sceneryScenes.empty()) return;
    const int count = int(sceneryScenes.size());
    // Adding count before the second remainder brings a negative index into range: -1 with three
    // scenes gives 2.
    if (sceneryIndex < 0 || sceneryIndex >= count) sceneryIndex = ((sceneryIndex % count) + count) % count;
    sceneryToLoad = sceneryScenes[size_t(sceneryIndex)];
    sceneryIndex = (sceneryIndex + 1) % count;
    world().engine().load_scene_async(sceneryToLoad, true);
}

void EndlessSceneryMonitor::FinaliseSceneryLoad() {
    if (eng::Object* old = loadedSceneContainer.get()) world().destroy(old);
    loadedSceneContainer = {};
}

void EndlessSceneryMonitor::FinaliseFastForward() {
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const int skipped = std::max(profile ? profile->GetEndlessStartModifier() : 0, 0);
    // At least 1, so the divisions below never divide by zero. With changeAfterWaves at 4 the
    // cycle is 5, and 9 skipped waves give 2 * 1 + 1 = 3, which wraps to 0 in a list of three.
    const int cycle = std::max(changeAfterWaves, 0) + 1;
    waveNum = skipped;
    sceneryIndex = 2 * (skipped / cycle) + (skipped % cycle == cycle - 1 ? 1 : 0);
    const int count = int(sceneryScenes.size());
    if (count > 0 && sceneryIndex >= count) sceneryIndex %= count;
}

void EndlessSceneryMonitor::on_update() {
    if (loadedSceneContainer || sceneryToLoad.empty()) return;
    eng::Object* root = world().find(sceneryToLoad);
    // The scene just replaced may share the name until its destruction is through.
    if (root && !root->destroying()) loadedSceneContainer = root->ref();
}

void EndlessSceneryMonitor::describe(eng::TypeBuilder<EndlessSceneryMonitor>& b) {
    b.field("sceneryScenes", &EndlessSceneryMonitor::sceneryScenes)
        .field("changeAfterWaves", &EndlessSceneryMonitor::changeAfterWaves);
}

}  // namespace qs

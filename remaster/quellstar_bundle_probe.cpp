/*
 * Logs bundle counters and manager states at two moments after a scene becomes active. Each update
 * compares the active scene with the stored one, restarts the timer on a change, and lets the
 * stage number decide which report is due.
 */
#include "remaster/quellstar_bundle_probe.hpp"

#include "assets/asset_bundle_manager.hpp"
#include "assets/custom_object_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"

namespace qs {
namespace {

const char* ManagerState(const CustomObjectManager* m) {
    if (!m) return "missing";
    return m->IsReady() ? "ready" : "NOT READY";
}

}  // namespace

void QuellstarBundleProbe::Report() const {
    eng::Log::info(
        fmt::format("[QS-AB] scene={} bundlesOk={} bundlesFailed={} weaponMgr={} characterMgr={} "
                    "streamingAssets={}",
                    scene, AssetBundleManager::OkCount(), AssetBundleManager::FailCount(),
                    ManagerState(CustomWeaponManager::Instance()), ManagerState(CustomCharacterManager::Instance()),
                    eng::platform().app.streaming_path().string()));
}

void QuellstarBundleProbe::on_update() {
    eng::World& w = world();
    const float now = w.engine().clock().unscaled_time();
    if (w.active_scene() != scene) {
        scene = w.active_scene();
        t0 = now;
        stage = 0;
    }
    const float elapsed = now - t0;
    // One report at most per update: if the first check comes at 25 s, the first report goes out
    // now and the second on the next update.
    if (stage == 0 && elapsed > FirstReportAfter) {
        stage = 1;
        Report();
    } else if (stage == 1 && elapsed > SecondReportAfter) {
        stage = 2;
        Report();
    }
}

}  // namespace qs

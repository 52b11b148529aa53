#pragma once
// The fix object's timed log reports (the audio state at 3 and 10 s of a scene, the asset probe at
// 6 and 20 s, the player's health status every 10 s) write lines, which allocate. Counts of steady
// frames mark them written for now, so that a report falling inside the counted frames does not
// count as frame work.
#include <string>

#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "remaster/quellstar_bundle_probe.hpp"
#include "remaster/quellstar_health_probe.hpp"
#include "remaster/quellstar_music_fix.hpp"

namespace remaster_test {

inline void MarkSceneReportsWritten(eng::World& world) {
    eng::Object* fixes = world.find("QuellstarRemaster");
    if (!fixes) return;
    const std::string& scene = world.active_scene();
    const float now = world.engine().clock().unscaled_time();
    if (auto* music = fixes->get<qs::QuellstarMusicFix>()) {
        // A fix that has not seen the scene yet would start it over on its next frame.
        if (music->scene != scene) {
            music->scene = scene;
            music->t0 = now;
            music->tried = false;
        }
        music->logged1 = music->logged2 = true;
    }
    if (auto* bundles = fixes->get<qs::QuellstarBundleProbe>()) {
        bundles->scene = scene;
        bundles->t0 = now;
        bundles->stage = 2;
    }
    if (auto* health = fixes->get<qs::QuellstarHealthProbe>())
        health->nextStatus = now + qs::QuellstarHealthProbe::StatusInterval;
}

}  // namespace remaster_test

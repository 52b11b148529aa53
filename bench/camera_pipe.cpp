// One frame of the gameplay camera: a pipe holding the three standing effects, ten shakes and the
// boss tracking over a follow camera, against the same base's and effects' updates called on one
// pose in a plain loop. The pipe's frame, the removal of finished shakes included, must also
// allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratio.hpp"
#include "combat/player_controller.hpp"
#include "combat/register.hpp"
#include "core/register.hpp"
#include "enemies/register.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/camera_effects.hpp"
#include "levels/follow_camera.hpp"
#include "levels/register.hpp"

namespace {

constexpr float kCameraBenchFrame = 1.0f / 60;

struct CameraRig {
    eng::Engine engine;
    std::shared_ptr<qs::FollowCamera> base;
    std::vector<qs::CameraTransformEffectPtr> effects;  // in pipe order
    qs::CameraTransformPipe pipe;
    qs::CameraShakeEffectParameters* shortShake = nullptr;

    CameraRig() {
        eng::register_engine_types();
        qs::register_core_types();
        qs::register_combat_types();
        qs::register_enemies_types();
        qs::register_levels_types();
        eng::World& world = engine.world();
        eng::Object* player = world.create_object("Player");
        eng::Object* enemy = world.create_object("Enemy");
        enemy->set_position({3, 0, 1});
        eng::Object* boss = world.create_object("Boss");
        boss->set_position({-8, 0, 0});

        auto* follow = eng::make_asset<qs::FollowCameraParameters>();
        follow->MoveOffsetWithAR.DefaultValue = {0, 1.6f, -5.5f};
        base = std::make_shared<qs::FollowCamera>(follow, qs::CameraTransform{}, player->ref());
        pipe.ReplaceBase(base);

        auto roll = std::make_shared<qs::CameraRollEffectController>();
        qs::CameraRollEffectParameters rollParameters;
        rollParameters.HoldTime = 1e9f;
        roll->RollOpposite(rollParameters);
        auto tracking = std::make_shared<qs::CameraTrackingEffectController>();
        qs::CameraTrackingEffectParameters trackingParameters;
        trackingParameters.HoldTime = 1e9f;
        tracking->AddEffect(trackingParameters);
        auto* panParameters = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
        panParameters->HoldTime = 1e9f;
        auto pan = std::make_shared<qs::CameraPanToEnemyEffect>(panParameters, player->ref());
        pan->Start(enemy->ref());
        effects = {roll, tracking, pan};
        // Shakes that outlast the measurement, so every frame runs all ten.
        auto* longShake = eng::make_asset<qs::CameraShakeEffectParameters>();
        longShake->HoldTime = 1e9f;
        for (int i = 0; i < 10; ++i) effects.push_back(std::make_shared<qs::CameraShakeEffect>(longShake));
        auto* bossParameters = eng::make_asset<qs::CameraTrackBossEffectParameters>();
        auto bossEffect = std::make_shared<qs::CameraTrackBossEffect>(bossParameters);
        bossEffect->AssignTransforms(player->ref(), boss->ref());
        bossEffect->Start();
        effects.push_back(bossEffect);
        for (const auto& e : effects) pipe.AddEffect(e);
        shortShake = eng::make_asset<qs::CameraShakeEffectParameters>();
    }
};

void BM_CameraPipeUpdate(benchmark::State& state) {
    CameraRig rig;
    // Steady state: shakes that finish and leave, with the pipe's list at its full size already.
    for (int i = 0; i < 5; ++i) rig.pipe.AddEffect(std::make_shared<qs::CameraShakeEffect>(rig.shortShake));
    {
        eng::AllocationCounter count;
        for (int frame = 0; frame < 60; ++frame) benchmark::DoNotOptimize(rig.pipe.Update(kCameraBenchFrame));
        if (count.count() != 0) {
            state.SkipWithError("the pipe's frame allocated");
            return;
        }
    }
    if (rig.pipe.Effects().size() != rig.effects.size()) {
        state.SkipWithError("the finished shakes stayed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rig.pipe.Update(kCameraBenchFrame));
}

// The same base and effects, updated by hand on one pose.
void BM_CameraEffectsPlainLoop(benchmark::State& state) {
    CameraRig rig;
    std::vector<qs::CameraTransformEffect*> effects;
    for (const auto& e : rig.effects) effects.push_back(e.get());
    for (auto _ : state) {
        qs::CameraTransform pose = rig.base->Update(kCameraBenchFrame);
        for (qs::CameraTransformEffect* e : effects) e->Update(kCameraBenchFrame, pose);
        benchmark::DoNotOptimize(pose);
    }
}

}  // namespace

BENCHMARK(BM_CameraPipeUpdate);
BENCHMARK(BM_CameraEffectsPlainLoop);
QS_BENCH_RATIO(BM_CameraPipeUpdate, BM_CameraEffectsPlainLoop, 1.5);

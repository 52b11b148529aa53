/*
 * Boots a simulated game to its title screen, puts a one-wave flow list into the first floor's
 * asset, loads that floor and steps it a frame at a time. SetUp comes first, because it hooks the
 * spawn event that feeds the counters and leaves the level running. The warm-up and the caller's
 * later frames both go through Frame, so the tap rhythm carries on unbroken from one to the other.
 * What happened during the warm-up stays in the counters until ClearEvents is called.
 */
#include "tests/levels/eight_thug_floor.hpp"

#include "app/register_types.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/world/world.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"

namespace eight_thug_floor {

namespace {
constexpr int kEightThugTapFrames = 15;  // 0.25 s of 1/60 s frames
constexpr float kEightThugHealthFactor = 100;
}  // namespace

EightThugFloor::EightThugFloor(EightThugOptions options) : options_(options) {
    register_game_types();
    sim_ = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
    // A delay no run reaches: the turns given before the hold are all the attacks there are.
    heldTimings_ = {1e9f};
}

EightThugFloor::~EightThugFloor() = default;

std::string EightThugFloor::SetUp(double warmUpSeconds) {
    eng::Sim& sim = *sim_;
    sim.start();
    if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20 * 64))
        return "no title screen";
    // The default step is 1/64 s, so 192 steps let three seconds pass on the title screen.
    sim.steps(3 * 64);
    if (options_.beforeFloor)
        if (std::string failed = options_.beforeFloor(sim); !failed.empty()) return failed;

    auto* floor = sim.content()->asset<qs::LevelParameters>("levels/floors/Lighthouse_Floor1");
    const eng::Template* thug = sim.content()->find_template("Thug");
    if (!floor || !thug) return "no first floor's flow list or no Thug";
    auto* wave = eng::make_asset<qs::FlowToLinearWaveParameters>();
    wave->Enemies.assign(kEnemies, eng::TemplateRef(thug));
    wave->MaxEnemiesOnscreen = kEnemies;
    // The list is replaced before LoadLevel is called, so the floor starts with the new wave and
    // none of its own.
    floor->Flows = {eng::AssetRef<qs::FlowParameters>(wave)};

    // Added before the load so that the wave's first spawn is neither missed nor left at its
    // normal health.
    qs::EnemyController::EnemySpawned().add([this](qs::EnemyController* enemy) { OnSpawned(enemy); });
    qs::LevelManager* level = qs::LevelManager::Instance();
    if (!level) return "no level manager";
    level->LoadLevel(0, 0, 0, false);
    if (!sim.step_until([&] { return sim.engine().active_scene() == "Lighthouse_Floor1"; }, 10 * 64))
        return "the floor did not load";
    if (!sim.step_until([] { return qs::PlayerController::LocalPlayer() != nullptr; }, 5 * 64)) return "no player";
    auto* receiver = qs::PlayerController::LocalPlayer()->object().get<qs::PlayerStrikeReceiver>();
    if (!receiver) return "the player has no strike receiver";
    receiver->SetIgnoreAllStrike(true);

    // The cast drops any part frame: the default 5 s gives 300 frames.
    const int warmUp = int(warmUpSeconds / kFrame);
    for (int i = 0; i < warmUp; ++i) {
        Frame();
        // The wave sets the coordinator's pacing as it starts, so the hold is put back each frame
        // of the warm-up.
        if (options_.holdAttacks)
            if (qs::AICoordinator* ai = qs::AICoordinator::Instance()) ai->SetAttackTimings(&heldTimings_);
    }
    if (LiveEnemies() != kEnemies) return "not all eight thugs are in the fight";
    return {};
}

// Touches are sent before the step so that this frame sees them. With tapping on, frame 0 presses
// and frame 1 lifts, then 15 presses and 16 lifts, so each touch is held for one frame.
void EightThugFloor::Frame() {
    if (options_.tapping) {
        if (touching_) {
            sim_->touch_up(0);
            touching_ = false;
        } else if (frames_ % kEightThugTapFrames == 0) {
            sim_->touch_down(0, 900, 360);
            touching_ = true;
        }
    }
    ++frames_;
    sim_->step(kFrame);
}

// An enemy counts only while it is active, has a controller and has health that is not yet dead;
// one without a health component is left out.
int EightThugFloor::LiveEnemies() const {
    int live = 0;
    for (eng::Object* o : sim_->world().find_all_with_tag("Enemy")) {
        const auto* health = o->get<qs::CombatHealth>();
        if (o->active_in_hierarchy() && o->get<qs::EnemyController>() && health && !health->IsDead()) ++live;
    }
    return live;
}

void EightThugFloor::OnSpawned(qs::EnemyController* enemy) {
    ++spawns_;
    eng::Object& o = enemy->object();
    if (auto* health = o.get<qs::CombatHealth>()) {
        // Both arguments are worked out before the call, so current and maximum health get the
        // same value: 50 becomes 5000 for each.
        health->LoadHealth(health->MaxHealth * kEightThugHealthFactor, health->MaxHealth * kEightThugHealthFactor);
        health->Died.add([this](qs::CombatHealth*) { ++deaths_; });
    }
    if (auto* combat = o.get<qs::CombatAttackComponent>()) {
        // Start and finish count separately, so an attack that runs to its end adds two.
        combat->AttackStarted.add([this](qs::CombatAttackPtr) { ++attacks_; });
        combat->AttackFinished.add([this](qs::CombatAttackPtr) { ++attacks_; });
    }
}

}  // namespace eight_thug_floor

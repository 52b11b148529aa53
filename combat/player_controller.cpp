#include "combat/player_controller.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

PlayerController::State& PlayerController::state() { return eng::engine_local<State>(); }

PlayerController* PlayerController::LocalPlayer() { return state().local.get(); }

eng::Event<PlayerController*>& PlayerController::PlayerSpawned() { return state().spawned; }
eng::Event<PlayerController*>& PlayerController::PlayerDestroyed() { return state().destroyed; }
eng::Event<PlayerController*>& PlayerController::PlayerLevelEnded() { return state().level_ended; }

void PlayerController::AddLocalPlayerListener(PlayerHandler spawned, PlayerHandler destroyed) {
    if (PlayerController* p = LocalPlayer()) spawned(p);
    state().spawned.add(std::move(spawned));
    if (!destroyed.empty()) state().destroyed.add(std::move(destroyed));
}

void PlayerController::RemoveLocalPlayerListener(const PlayerHandler& spawned, const PlayerHandler& destroyed) {
    state().spawned.remove(spawned);
    if (!destroyed.empty()) state().destroyed.remove(destroyed);
}

void PlayerController::AddLevelEndedListener(PlayerHandler handler) { state().level_ended.add(std::move(handler)); }

void PlayerController::RemoveLevelEndedListener(const PlayerHandler& handler) { state().level_ended.remove(handler); }

void PlayerController::on_create() { state().local = eng::Ref<PlayerController>(this); }

void PlayerController::on_start() { state().spawned.raise(this); }

void PlayerController::on_destroy() {
    State& s = state();
    s.destroyed.raise(this);
    s.level_ended.raise(this);
    // A later player replaces an earlier one; the earlier one going must not clear its successor.
    if (s.local.get() == this) s.local = {};
}

void PlayerController::describe(eng::TypeBuilder<PlayerController>&) {}

}  // namespace qs

#include "enemies/enemy_controller.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct SharedEvents {
    eng::Event<EnemyController*> started, stopped;
};
}  // namespace

eng::Event<EnemyController*>& EnemyController::EnemyStartedAttacking() {
    return eng::engine_local<SharedEvents>().started;
}

eng::Event<EnemyController*>& EnemyController::EnemyStoppedAttacking() {
    return eng::engine_local<SharedEvents>().stopped;
}

void EnemyController::ChangeState(EnemyStateTag* newStateTag) {
    if (!newStateTag || newStateTag == currentStateTag || !EnemyParameters.get()) return;
    for (const auto& entry : EnemyParameters->States) {
        if (entry.State.get() != newStateTag || !entry.Parameters.get()) continue;
        currentStateTag = newStateTag;
        currentState = entry.Parameters.get();
        TimeEnteredState = eng::Engine::current().clock().real_time_since_startup();
        return;
    }
}

std::string EnemyController::GetEnemyStateName() const {
    if (!currentStateTag) return {};
    const std::string& path = currentStateTag->path();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void EnemyParameters::TaggedEnemyState::describe(eng::TypeBuilder<TaggedEnemyState>& b) {
    b.field("State", &TaggedEnemyState::State).field("Parameters", &TaggedEnemyState::Parameters);
}

void EnemyParameters::describe(eng::TypeBuilder<EnemyParameters>& b) {
    b.field("PanOverrides", &EnemyParameters::PanOverrides)
        .field("NormalStateTag", &EnemyParameters::NormalStateTag)
        .field("States", &EnemyParameters::States);
}

void EnemyController::describe(eng::TypeBuilder<EnemyController>& b) {
    b.field("EnemyParameters", &EnemyController::EnemyParameters);
}

}  // namespace qs

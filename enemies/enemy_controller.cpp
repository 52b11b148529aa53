#include "enemies/enemy_controller.hpp"

#include "enemies/enemy_controller_context.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct SharedEvents {
    eng::Event<EnemyController*> started, stopped, spawned, destroyed;
};
}  // namespace

eng::Event<EnemyController*>& EnemyController::EnemyStartedAttacking() {
    return eng::engine_local<SharedEvents>().started;
}

eng::Event<EnemyController*>& EnemyController::EnemyStoppedAttacking() {
    return eng::engine_local<SharedEvents>().stopped;
}

EnemyController::EnemyController() = default;
eng::Event<EnemyController*>& EnemyController::EnemySpawned() { return eng::engine_local<SharedEvents>().spawned; }

eng::Event<EnemyController*>& EnemyController::EnemyDestroyed() { return eng::engine_local<SharedEvents>().destroyed; }

EnemyController::~EnemyController() = default;

void EnemyController::on_start() { EnemySpawned().raise(this); }

void EnemyController::on_destroy() { EnemyDestroyed().raise(this); }

void EnemyController::ChangeState(EnemyStateTag* newStateTag) {
    if (!newStateTag || newStateTag == currentStateTag || !EnemyParameters.get()) return;
    for (const auto& entry : EnemyParameters->States) {
        if (entry.State.get() != newStateTag || !entry.Parameters.get()) continue;
        currentStateTag = newStateTag;
        currentState = entry.Parameters.get();
        TimeEnteredState = eng::Engine::current().clock().real_time_since_startup();
        if (!m_StateMachine) {
            auto context = std::make_shared<EnemyControllerContext>(&object());
            m_StateMachine = std::make_unique<RVStateMachine::StateMachine>(
                std::make_shared<RVStateMachine::StateFactory>(),
                std::make_shared<RVStateMachine::StateProcessFactory>(context), context, currentState);
        }
        m_StateMachine->ChangeState(currentState, nullptr);
        return;
    }
}

void EnemyController::on_update() {
    if (m_StateMachine) m_StateMachine->Update(eng::Engine::current().clock().delta());
}

void EnemyState::describe(eng::TypeBuilder<EnemyState>& b) { b.base<StateParameters>(); }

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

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

void EnemyParameters::describe(eng::TypeBuilder<EnemyParameters>& b) {
    b.field("PanOverrides", &EnemyParameters::PanOverrides);
}

void EnemyController::describe(eng::TypeBuilder<EnemyController>& b) {
    b.field("EnemyParameters", &EnemyController::EnemyParameters);
}

}  // namespace qs

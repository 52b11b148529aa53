#include "frontend/frontend_reward_mediator.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_money.hpp"

namespace qs {

FrontendRewardMediator* FrontendRewardMediator::GetFromCustomisationCentral() {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* central = engine ? engine->world().find(ObjectName) : nullptr;
    return central ? central->get<FrontendRewardMediator>() : nullptr;
}

void FrontendRewardMediator::describe(eng::TypeBuilder<FrontendRewardMediator>& b) {
    b.field("moneyValue", &FrontendRewardMediator::moneyValue)
        .field("moneyCountdown", &FrontendRewardMediator::moneyCountdown);
}

}  // namespace qs

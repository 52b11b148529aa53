#include "shops/frontend_dojo_mediator.hpp"

#include "engine/world/engine.hpp"

namespace qs {

FrontendDojoMediator* FrontendDojoMediator::GetFromCustomisationCentral() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<FrontendDojoMediator>() : nullptr;
}

}  // namespace qs

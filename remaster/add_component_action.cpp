/*
 * On state entry, resolves the target object and type name against the running machine, has
 * QuellstarTypeUtil add the component, and finishes in the same call whether or not anything was
 * added.
 */
#include "remaster/add_component_action.hpp"

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "fmt/format.h"
#include "remaster/quellstar_type_util.hpp"

namespace qs {

void AddComponent::on_enter() {
    // Cleared first, so a failed re-entry does not leave added() returning the component of an
    // earlier one.
    added_ = {};
    eng::Object* to = target.resolve(fsm());
    const std::string typeName = component.get(fsm());
    if (!to) {
        eng::Log::error(fmt::format("AddComponent: no target object ({})", where()), &owner());
        return finish();
    }
    added_ = eng::Ref<eng::Component>(QuellstarTypeUtil::AddByName(to, typeName));
    if (!added_) eng::Log::error(fmt::format("AddComponent: no component type '{}' ({})", typeName, where()), &owner());
    finish();
}

void AddComponent::describe(eng::TypeBuilder<AddComponent>& b) {
    b.base<eng::fsm::Action>().field("target", &AddComponent::target).field("component", &AddComponent::component);
}

}  // namespace qs

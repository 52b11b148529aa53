#include "remaster/quellstar_type_util.hpp"

#include "engine/types/types.hpp"
#include "engine/world/world.hpp"

namespace qs {

eng::Component* QuellstarTypeUtil::AddByName(eng::Object* go, std::string_view typeName) {
    if (!go || go->destroying() || typeName.empty()) return nullptr;
    const eng::TypeInfo* type = eng::find_type(typeName);
    // The name comes from designer text that content only type-checks, so a type that cannot be
    // made is an answer of nothing rather than an error: Object::add_component(name) would log.
    if (!type || type->kind != eng::TypeKind::Component || !type->create) return nullptr;
    return go->add_component(*type);
}

}  // namespace qs

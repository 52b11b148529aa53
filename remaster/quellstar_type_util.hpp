#pragma once
// Components added to a scene object when scene data names their type as text.
#include <string_view>

namespace eng {
class Component;
class Object;
}  // namespace eng

namespace qs {

class QuellstarTypeUtil {
public:
    // The type is the one with exactly this qualified name, else the first registered (the
    // engine's types, then the game's folders in registration order) whose short name matches.
    // A type that is not a component, or an abstract one, gives nothing, as does a missing or
    // destroyed object; nothing is added then and nothing is logged. The new component wakes as
    // any added one does: at once on an active object, on activation otherwise.
    static eng::Component* AddByName(eng::Object* go, std::string_view typeName);
};

}  // namespace qs

#pragma once
// Marks a barricade's object, so combat can tell a barricade from a fighter.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class BarricadeBridge : public eng::Behaviour {};

namespace BarricadeExtensions {
// The object carries a barricade's bridge; false for none.
inline bool IsBarricade(const eng::Object* object) { return object && object->get<BarricadeBridge>(); }
}  // namespace BarricadeExtensions

}  // namespace qs

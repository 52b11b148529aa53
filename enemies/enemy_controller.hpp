#pragma once
// An enemy in a level. For now only its presence matters: the AI coordinator lists the live ones
// and on-screen counts look at their objects.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyController : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<EnemyController>&) {}
};

}  // namespace qs

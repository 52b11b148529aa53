#pragma once
// A button that uses up the floor's temporary upgrades.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendResolveConsumables : public eng::Behaviour {
public:
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendResolveConsumables>& b);
};

}  // namespace qs

#pragma once
// Starts the friends hub's background loading while a friends screen is shown: when enabled with
// the player logged in, and whenever StartBackgroundLoading is called; disabled, it stops it. It
// acts only on a hub that already exists and uses the friend progress list, and never makes one.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FacebookStartBackgroundLoading : public eng::Behaviour {
public:
    void on_enable() override;
    void on_disable() override;

    void StartBackgroundLoading();

    static void describe(eng::TypeBuilder<FacebookStartBackgroundLoading>& b);
};

}  // namespace qs

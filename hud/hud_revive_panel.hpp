#pragma once
// The revive offer on its panel object, in its least form: the count of seconds since it opened,
// which the HUD hub sets to 0 when it opens the offer, and whether the count is held. The price,
// countdown and buttons come with the revive offer.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HUDRevivePanel : public eng::Behaviour {
public:
    float panelCountdown = 0;
    bool PauseCountdown = false;

    void ResetTimer() { panelCountdown = 0; }

    static void describe(eng::TypeBuilder<HUDRevivePanel>&) {}
};

}  // namespace qs

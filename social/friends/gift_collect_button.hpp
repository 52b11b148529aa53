#pragma once
// A claim button of the gift panel: a press asks the friends hub to claim its gift slot once the
// button's delay has passed, so the press plays out first.
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class GiftCollectButton : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;
    int giftIndex = 0;  // the gift slot, 0 to 2

    void on_start() override { delay.Reset(); }
    void on_update() override;
    void OnClick() { delay.Set(); }

    static void describe(eng::TypeBuilder<GiftCollectButton>& b);
};

}  // namespace qs

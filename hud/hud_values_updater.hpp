#pragma once
// The HUD's value updater, in its least form: while enabled it is the score manager's way to
// the HUD, so bags picked up credit their coins, and it keeps what the last pickup reported.
// Projection and the state machine's notices come with the HUD hub.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class HUDValuesUpdater : public eng::Behaviour {
public:
    // What the last pickup reported: the experience and item bonuses taken so far, the money
    // bonuses' total so far, this pickup's coins (0 when it gave none) and the pickup object.
    struct Pickup {
        int xpCount = 0;
        int cashTotal = 0;
        int lastCashAmount = 0;
        eng::Ref<eng::Object> pickup;
    };
    Pickup lastPickup;
    int pickupsCollected = 0;

    void PickupCollected(int xpCount, int cashTotal, int lastCashAmount, eng::Object* pickup);

    void on_enable() override;
    void on_destroy() override;
};

}  // namespace qs

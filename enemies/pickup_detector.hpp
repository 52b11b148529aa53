#pragma once
// Turns the player's taps on a dropped pickup into taking it. Taps are never consumed, so they
// also reach the listeners below it.
#include <vector>

#include "combat/input_listeners.hpp"
#include "enemies/pickup_set.hpp"

namespace qs {

class PickupComponent;

class PickupDetector : public eng::Behaviour, public InputListener {
public:
    eng::Ref<PickupComponent> pickupComp;
    bool smartbombActive = false;
    bool down = false;
    int downID = -1;

    bool HandleMouse(const MouseInput& mouse) override;
    bool HandleTouch(const eng::Touch& touch) override;
    int GetPriority() const override { return 2; }

    // The first set in the pool whose dropped object the ray through the point meets; none
    // without a main camera or at time scale 0, and none when that first set is a weapon while a
    // smart bomb runs.
    PickupSetPtr FindPickup(eng::Vec2 screenPosition);
    bool IsPickup(eng::Vec2 screenPosition) { return FindPickup(screenPosition) != nullptr; }
    void SmartBombRequested(eng::Ref<eng::Object>) { smartbombActive = true; }
    void SmartBombEnded() { smartbombActive = false; }
    void NotifyEventDistributor();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    // Takes whatever lies under the point, if anything.
    void Release(eng::Vec2 screenPosition);

    bool registered_ = false;
    std::vector<PickupSetPtr> scratch_;
};

}  // namespace qs

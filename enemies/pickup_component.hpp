#pragma once
// What a character (an enemy or the player) carries: one pickup set at a time, checked against its
// lifetimes every frame, dropped into the pool or destroyed when they say so.
#include <memory>
#include <vector>

#include "enemies/pickup_set.hpp"
#include "engine/sched/routine.hpp"

namespace qs {

class PickupComponent : public eng::Behaviour {
public:
    eng::AssetRef<PickupSetDef> defaultPickup;
    PickupSetPtr currentPickup;
    bool initialPickupSet = false;

    // A new pickup built from the definition, for this carrier.
    void Pickup(const PickupSetDef* definition);
    // The carrier takes a dropped set; a retainable one makes it drop what it held first.
    void Pickup(PickupSetPtr set);
    void DiscardCurrentPickup();
    void DestroyCurrentPickup();
    // True for an empty list; stops at the first invalid lifetime.
    static bool ValidateLifetime(const std::vector<IPickupLifetimePtr>& lifetimes);
    eng::Routine ValidateAllLifeTime();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PickupComponent>& b);

private:
    bool subscribedToLevel_ = false;
};

}  // namespace qs

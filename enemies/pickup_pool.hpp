#pragma once
// The pickups lying in the world, each for availableTime game seconds, for the player to tap.
// Kept across scenes; a single scene load empties it, an additive one does not.
#include <memory>
#include <vector>

#include "core/singleton.hpp"
#include "core/time_counter.hpp"
#include "enemies/pickup_set.hpp"

namespace qs {

class PickupPool : public SingletonBehaviour<PickupPool> {
public:
    struct PickupTimer {
        PickupSetPtr pickupSet;
        std::unique_ptr<TimeCounter> timer;  // a counter cannot move: its event holds subscribers
    };

    float availableTime = 3;
    std::vector<PickupTimer> pickupAvailable;

    // Nothing when it is there already; otherwise kept for availableTime and PickupDropped sent.
    void Add(const PickupSetPtr& set);
    void Remove(const PickupSetPtr& set);
    bool Contains(const PickupSetPtr& set) const;
    // The sets in pool order, written into out (cleared first, capacity kept).
    void GetAllPickup(std::vector<PickupSetPtr>& out) const;
    int GetPickupAvailableCount() const { return int(pickupAvailable.size()); }
    void DestroyAllPickups();
    void NotifyEventDistributor();

    void on_create() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PickupPool>& b);

private:
    int sceneLoadedId_ = 0;
};

}  // namespace qs

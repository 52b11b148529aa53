/*
 * Holds dropped pickups on a countdown and destroys those left too long. Add starts a timer for
 * the set, on_update advances the timers by the game clock's step, and an expired set is taken off
 * the list before its Destroy is called. Clearing the whole pool keeps the same order, so a call
 * back into the pool does not meet a set that is being destroyed.
 */
#include "enemies/pickup_pool.hpp"

#include <algorithm>

#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void PickupPool::on_create() {
    SingletonBehaviour<PickupPool>::on_create();
    // The handler holds a Ref rather than this, so a call after the pool has gone finds null.
    eng::Ref<PickupPool> self(this);
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode mode) {
        if (PickupPool* pool = self.get())
            if (mode == eng::LoadMode::Single) pool->DestroyAllPickups();
    });
}

void PickupPool::on_destroy() {
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
    DestroyAllPickups();
}

void PickupPool::Add(const PickupSetPtr& set) {
    // Adding a set twice neither restarts its countdown nor sends the event again.
    if (!set || Contains(set)) return;
    PickupTimer& entry = pickupAvailable.emplace_back();
    entry.pickupSet = set;
    entry.timer = std::make_unique<TimeCounter>();
    entry.timer->RunTimer(availableTime);
    NotifyEventDistributor();
}

void PickupPool::Remove(const PickupSetPtr& set) {
    auto it = std::find_if(pickupAvailable.begin(), pickupAvailable.end(),
                           [&](const PickupTimer& e) { return e.pickupSet == set; });
    if (it != pickupAvailable.end()) pickupAvailable.erase(it);
}

bool PickupPool::Contains(const PickupSetPtr& set) const {
    return std::any_of(pickupAvailable.begin(), pickupAvailable.end(),
                       [&](const PickupTimer& e) { return e.pickupSet == set; });
}

void PickupPool::GetAllPickup(std::vector<PickupSetPtr>& out) const {
    out.clear();
    for (const PickupTimer& e : pickupAvailable) out.push_back(e.pickupSet);
}

void PickupPool::DestroyAllPickups() {
    // Destroying a set may reach back into the pool, so the list is emptied first.
    std::vector<PickupTimer> gone;
    gone.swap(pickupAvailable);
    for (PickupTimer& e : gone)
        if (e.pickupSet) e.pickupSet->Destroy();
}

void PickupPool::NotifyEventDistributor() {
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::PickupDropped, std::any(), 0));
}

void PickupPool::on_update() {
    const float dt = world().engine().clock().delta();
    for (size_t i = 0; i < pickupAvailable.size();) {
        PickupTimer& e = pickupAvailable[i];
        e.timer->Update(dt);
        if (e.timer->GetTimeRemaining() > 0) {
            ++i;
            continue;
        }
        // Moved out first: the erase ends this entry and the reference e with it, while the set
        // must live on for Destroy.
        PickupSetPtr set = std::move(e.pickupSet);
        // The index stays put, since the next entry slides into this place: erasing entry 1 of 0,
        // 1, 2 puts the old 2 at 1.
        pickupAvailable.erase(pickupAvailable.begin() + std::ptrdiff_t(i));
        if (set) set->Destroy();
    }
}

void PickupPool::describe(eng::TypeBuilder<PickupPool>& b) { b.field("availableTime", &PickupPool::availableTime); }

}  // namespace qs

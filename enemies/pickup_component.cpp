#include "enemies/pickup_component.hpp"

#include "enemies/pickup_pool.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void PickupComponent::on_start() {
    if (defaultPickup && !initialPickupSet) Pickup(defaultPickup.get());
    if (LevelManager* levels = LevelManager::InstanceIfExists()) {
        levels->LevelCleared.add(eng::Event<>::Handler::bind(this, &PickupComponent::DestroyCurrentPickup));
        subscribedToLevel_ = true;
    }
}

void PickupComponent::on_destroy() {
    if (currentPickup) {
        PickupSetPtr set = std::move(currentPickup);
        set->Destroy();
    }
    if (subscribedToLevel_)
        if (LevelManager* levels = LevelManager::InstanceIfExists())
            levels->LevelCleared.remove(eng::Event<>::Handler::bind(this, &PickupComponent::DestroyCurrentPickup));
}

void PickupComponent::Pickup(const PickupSetDef* definition) {
    initialPickupSet = true;
    DestroyCurrentPickup();
    if (!definition) return;
    currentPickup = definition->Create(&object());
    // A refused set is forgotten as well as destroyed, so no later discard can drop it again.
    if (!currentPickup->PickupBy(&object())) DestroyCurrentPickup();
    start_routine(ValidateAllLifeTime());
}

void PickupComponent::Pickup(PickupSetPtr set) {
    initialPickupSet = true;
    if (!set) return;
    PickupSetPtr remembered = currentPickup;
    if (currentPickup && set->IsRetainable()) {
        DiscardCurrentPickup();
        remembered = nullptr;
    }
    currentPickup = set;
    const bool held = set->PickupBy(&object());
    if (PickupPool* pool = PickupPool::Instance()) pool->Remove(set);
    if (!held) {
        DestroyCurrentPickup();
        currentPickup = std::move(remembered);
    }
    start_routine(ValidateAllLifeTime());
}

bool PickupComponent::ValidateLifetime(const std::vector<IPickupLifetimePtr>& lifetimes) {
    for (const IPickupLifetimePtr& life : lifetimes)
        if (!life->IsValid()) return false;
    return true;
}

eng::Routine PickupComponent::ValidateAllLifeTime() {
    for (;;) {
        co_await eng::next_frame();
        if (!currentPickup) continue;
        if (!ValidateLifetime(currentPickup->DestroyLifetime()))
            DestroyCurrentPickup();
        else if (!ValidateLifetime(currentPickup->DiscardLifetime()))
            DiscardCurrentPickup();
    }
}

void PickupComponent::DiscardCurrentPickup() {
    PickupSetPtr set = std::move(currentPickup);
    currentPickup = nullptr;
    if (set) {
        // A pickup that answers false is gone; its lifetimes still listen to the carrier and to the
        // engine until torn down, and the pickup's second destroy finds nothing left to destroy.
        if (!set->Discard())
            set->Destroy();
        else if (PickupPool* pool = PickupPool::Instance())
            pool->Add(set);
    }
    stop_all_routines();
}

void PickupComponent::DestroyCurrentPickup() {
    if (!currentPickup) return;
    PickupSetPtr set = std::move(currentPickup);
    currentPickup = nullptr;
    set->Destroy();
    stop_all_routines();
}

void PickupComponent::describe(eng::TypeBuilder<PickupComponent>& b) {
    b.field("defaultPickup", &PickupComponent::defaultPickup)
        .field("initialPickupSet", &PickupComponent::initialPickupSet);
}

}  // namespace qs

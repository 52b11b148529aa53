/*
 * Builds a runtime set from its asset and passes calls on to the pickup and its lifetimes. The
 * constructor creates the pickup, then a lifetime for each filled entry, bound to the first owner;
 * PickupBy later rebinds them to whoever takes the set, and Destroy ends the pickup before its
 * rules. The helpers supply a random draw and the enemy kind read from an object's name.
 */
#include "enemies/pickup_set.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

QS_DEFINE_INTERFACE_REF(qs::IPickupDef)
QS_DEFINE_INTERFACE_REF(qs::IPickupLifetimeDef)

namespace qs {

namespace {

struct PickupDrawSlot {
    PickupValueDraw draw;
};

// "(Clone)", appended by instantiation.
constexpr size_t kPickupCopySuffixLength = 7;

}  // namespace

float PickupDrawValue() {
    const PickupDrawSlot& slot = eng::engine_local<PickupDrawSlot>();
    // An empty slot, as before any SetPickupValueDraw, falls back to the engine's stream; setting
    // an empty delegate returns to it.
    return slot.draw.empty() ? eng::Engine::current().random().value() : slot.draw();
}

void SetPickupValueDraw(PickupValueDraw draw) { eng::engine_local<PickupDrawSlot>().draw = std::move(draw); }

std::string PickupEnemyType(const eng::Object* carrier) {
    if (!carrier) return {};
    const std::string& name = carrier->name();
    if (name.size() < kPickupCopySuffixLength) return {};
    // The last seven characters are cut without being checked: "Grunt(Clone)" gives "Grunt", and a
    // name of exactly seven gives an empty string.
    return name.substr(0, name.size() - kPickupCopySuffixLength);
}

void PickupLifetimeObject::describe(eng::TypeBuilder<PickupLifetimeObject>& b) {
    b.field("lifetimeType", &PickupLifetimeObject::lifetimeType);
}

PickupSetPtr PickupSetDef::Create(eng::Object* owner) const { return std::make_shared<PickupSet_Runtime>(this, owner); }

void PickupSetDef::describe(eng::TypeBuilder<PickupSetDef>& b) {
    b.field("pickupDef", &PickupSetDef::pickupDef)
        .field("lifetime_Discard", &PickupSetDef::lifetime_Discard)
        .field("lifetime_Destroy", &PickupSetDef::lifetime_Destroy);
}

// A missing definition or pickup is allowed: the set then has no pickup, and PickupBy and Discard
// return false.
PickupSet_Runtime::PickupSet_Runtime(const PickupSetDef* definition, eng::Object* owner) : pickupSet(definition) {
    if (definition && definition->PickupDef()) pickup = definition->PickupDef()->Create();
    CreateLifetimeInstances(owner);
}

void PickupSet_Runtime::CreateLifetimeInstances(eng::Object* owner) {
    lifetime_Discard.clear();
    lifetime_Destroy.clear();
    if (!pickupSet) return;
    for (const PickupLifetimeObject& entry : pickupSet->lifetime_Discard)
        if (IPickupLifetimeDef* def = entry.Lifetime())
            if (IPickupLifetimePtr life = def->Create(owner)) lifetime_Discard.push_back(std::move(life));
    for (const PickupLifetimeObject& entry : pickupSet->lifetime_Destroy)
        if (IPickupLifetimeDef* def = entry.Lifetime())
            if (IPickupLifetimePtr life = def->Create(owner)) lifetime_Destroy.push_back(std::move(life));
}

bool PickupSet_Runtime::PickupBy(eng::Object* carrier) {
    const bool held = pickup ? pickup->PickupBy(carrier) : false;
    // Done whatever the answer was, so the rules leave the old carrier even when the pickup is
    // consumed at once.
    for (const IPickupLifetimePtr& life : lifetime_Destroy) life->Reset(carrier);
    for (const IPickupLifetimePtr& life : lifetime_Discard) life->Reset(carrier);
    return held;
}

void PickupSet_Runtime::Destroy() {
    if (pickup) pickup->Destroy();
    for (const IPickupLifetimePtr& life : lifetime_Discard) life->TearDown();
    for (const IPickupLifetimePtr& life : lifetime_Destroy) life->TearDown();
}

}  // namespace qs

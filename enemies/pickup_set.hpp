#pragma once
// What a character carries and may drop: a pickup (a bag of cash or an item, or a hand weapon)
// with the rules, called lifetimes, that decide when its carrier drops it or loses it. A set is
// carried by a PickupComponent or lies in the PickupPool; both share it.
#include <memory>
#include <string>
#include <vector>

#include "combat/interface_ref.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IPickup {
public:
    virtual ~IPickup() = default;
    // True: the carrier now holds it; false: it was consumed or refused.
    virtual bool PickupBy(eng::Object* carrier) = 0;
    // True: it now lies in the world and goes to the pool; false: it is gone.
    virtual bool Discard() = 0;
    virtual void Destroy() = 0;
    // World-space box of what lies in the world, for tap tests; a zero box when nothing does.
    virtual eng::Bounds GetBounds() const = 0;
    // True: taking it makes the taker drop what it holds.
    virtual bool IsRetainable() const = 0;
    // A weapon cannot be taken while a smart bomb runs.
    virtual bool IsWeapon() const { return false; }
};
using IPickupPtr = std::shared_ptr<IPickup>;

class IPickupDef {
public:
    virtual ~IPickupDef() = default;
    virtual IPickupPtr Create() const = 0;
};

class IPickupLifetime {
public:
    virtual ~IPickupLifetime() = default;
    virtual void TearDown() = 0;
    // Binds it to a new carrier and makes it valid again.
    virtual void Reset(eng::Object* owner) = 0;
    virtual bool IsValid() const = 0;
};
using IPickupLifetimePtr = std::shared_ptr<IPickupLifetime>;

class IPickupLifetimeDef {
public:
    virtual ~IPickupLifetimeDef() = default;
    virtual IPickupLifetimePtr Create(eng::Object* owner) const = 0;
};

}  // namespace qs

QS_DECLARE_INTERFACE_REF(qs::IPickupDef)
QS_DECLARE_INTERFACE_REF(qs::IPickupLifetimeDef)

namespace qs {

// Uniform draws in [0, 1], both ends reachable, for the drop rules: the engine's seeded stream
// unless a source is set (one per engine).
using PickupValueDraw = eng::Delegate<float()>;
float PickupDrawValue();
void SetPickupValueDraw(PickupValueDraw draw);

// The enemy kind of a created enemy: its object name less the seven-character copy suffix; empty
// for a name too short to carry one.
std::string PickupEnemyType(const eng::Object* carrier);

struct PickupLifetimeObject {
    InterfaceRef<IPickupLifetimeDef> lifetimeType;

    IPickupLifetimeDef* Lifetime() const { return lifetimeType.get(); }

    static void describe(eng::TypeBuilder<PickupLifetimeObject>& b);
};

class PickupSet_Runtime;
using PickupSetPtr = std::shared_ptr<PickupSet_Runtime>;

class PickupSetDef : public eng::Asset {
public:
    InterfaceRef<IPickupDef> pickupDef;
    std::vector<PickupLifetimeObject> lifetime_Discard;
    std::vector<PickupLifetimeObject> lifetime_Destroy;

    IPickupDef* PickupDef() const { return pickupDef.get(); }
    const std::vector<PickupLifetimeObject>& LifetimeDiscardObj() const { return lifetime_Discard; }
    const std::vector<PickupLifetimeObject>& LifetimeDestroyObj() const { return lifetime_Destroy; }

    PickupSetPtr Create(eng::Object* owner) const;

    static void describe(eng::TypeBuilder<PickupSetDef>& b);
};

// One carried or dropped pickup with its rules.
class PickupSet_Runtime {
public:
    PickupSet_Runtime(const PickupSetDef* definition, eng::Object* owner);

    const PickupSetDef* pickupSet = nullptr;
    IPickupPtr pickup;
    std::vector<IPickupLifetimePtr> lifetime_Discard;
    std::vector<IPickupLifetimePtr> lifetime_Destroy;

    IPickup* Pickup() const { return pickup.get(); }
    const std::vector<IPickupLifetimePtr>& DiscardLifetime() const { return lifetime_Discard; }
    const std::vector<IPickupLifetimePtr>& DestroyLifetime() const { return lifetime_Destroy; }

    // The pickup's answer, after every lifetime has been rebound to the new carrier.
    bool PickupBy(eng::Object* carrier);
    bool Discard() { return pickup ? pickup->Discard() : false; }
    void Destroy();
    bool IsRetainable() const { return pickup && pickup->IsRetainable(); }
    void CreateLifetimeInstances(eng::Object* owner);
};

}  // namespace qs

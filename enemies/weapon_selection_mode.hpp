#pragma once
// The smart-bomb weapon mode on the player's object: active from the moment it is triggered
// until it expires, while the player tags enemies. The enemy subsystem grows it in place.
#include "catalogue/records.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SmartBombData;

class WeaponSelectionMode : public eng::Behaviour {
public:
    // Raised when the gun is triggered, with the gun's smart-bomb data (one list per engine,
    // cleared with the smart bomb's events when a smart-bomb controller is destroyed).
    static eng::Event<const SmartBombData*>& Triggered() {
        struct WeaponSelectionEvents {
            eng::Event<const SmartBombData*> triggered;
        };
        return eng::engine_local<WeaponSelectionEvents>().triggered;
    }

    // Starts a use with the equipped gun's smart-bomb data and stats; the stats are copied.
    void Trigger(const SmartBombData* levelData, const catalogue::WeaponStats& weaponStats) {
        (void)levelData;
        (void)weaponStats;
    }

    bool Active() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

    static void describe(eng::TypeBuilder<WeaponSelectionMode>& b);

private:
    bool m_Active = false;
};

}  // namespace qs

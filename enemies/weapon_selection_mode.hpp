#pragma once
// The smart-bomb weapon mode on the player's object: active from the moment it is triggered
// until it expires, while the player tags enemies. The enemy subsystem grows it in place.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class WeaponSelectionMode : public eng::Behaviour {
public:
    bool Active() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

    static void describe(eng::TypeBuilder<WeaponSelectionMode>& b);

private:
    bool m_Active = false;
};

}  // namespace qs

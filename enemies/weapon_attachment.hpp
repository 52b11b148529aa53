#pragma once
// The visible weapon in the player's hands. Until weapon models are assembled from parts it
// keeps what it would build: the weapon's name and which hands hold one.
#include <string>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class WeaponAttachment : public eng::Behaviour {
public:
    // Replaces what was assembled before: a count of 1 or more puts the weapon in the right
    // hand, and any count other than 1 also in the left.
    void AssembleWeapon(const std::string& weaponName, int weaponCount);

    const std::string& WeaponName() const { return m_WeaponName; }
    bool RightHand() const { return m_RightHand; }
    bool LeftHand() const { return m_LeftHand; }

    static void describe(eng::TypeBuilder<WeaponAttachment>& b);

private:
    std::string m_WeaponName;
    bool m_RightHand = false;
    bool m_LeftHand = false;
};

}  // namespace qs

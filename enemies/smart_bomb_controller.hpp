#pragma once
// The player's smart bomb, as far as the player's set-up reaches it: which weapon it is made
// from, and the class-wide notice that a smart bomb has ended. The smart-bomb data, stats and
// effects come with the enemy subsystem, which grows this class in place.
#include <string>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SmartBombController : public eng::Behaviour {
public:
    // Raised when a smart bomb has run its course (one list per engine).
    static eng::Event<>& SmartBombEnded();
    // Raised with the first target when a smart bomb is asked for, and with the new target each
    // time the attack turns to the other side (one list each per engine).
    static eng::Event<eng::Ref<eng::Object>>& SmartBombRequested();
    static eng::Event<eng::Ref<eng::Object>>& SmartbombChangeTargetSide();

    // The three events and the gun's trigger notice lose their subscribers: those add themselves
    // again when they start.
    void on_destroy() override;

    // An empty tag changes nothing; otherwise the weapon the next smart bomb is made from.
    void SetEquipedWeapon(const std::string& weaponTag, int weaponLevel);

    const std::string& EquippedWeaponTag() const { return m_WeaponTag; }
    int EquippedWeaponLevel() const { return m_WeaponLevel; }

    static void describe(eng::TypeBuilder<SmartBombController>& b);

private:
    std::string m_WeaponTag;
    int m_WeaponLevel = 0;
};

}  // namespace qs

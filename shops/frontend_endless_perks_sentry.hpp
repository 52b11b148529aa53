#pragma once
// Bound in the scene to leaving the endless perks screen and to confirming its loadout.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendEndlessPerksSentry : public eng::Behaviour {
public:
    // The perk discounts last only while the screen is open.
    void DoMenuExit();
    // Rebuilds the loadout for the current level type; during a run the player takes the new
    // damage multipliers at once.
    void DoPerksLoadout();

    static void describe(eng::TypeBuilder<FrontendEndlessPerksSentry>& b);
};

}  // namespace qs

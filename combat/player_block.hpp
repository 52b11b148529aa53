#pragma once
// An invisible wall for the player: once switched on, it keeps the player on the side where it
// first found them, at least Width away along X. The player-block actions create it and switch
// it on; it is off until they do.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerBlock : public eng::Behaviour {
public:
    enum class Side : int { Unknown = 0, Left = 1, Right = 2 };

    float Width = 1;
    Side playerSide = Side::Unknown;  // decided once, never reset

    void on_create() override { set_enabled(false); }
    void on_update() override;

    static void describe(eng::TypeBuilder<PlayerBlock>& b);
};

}  // namespace qs

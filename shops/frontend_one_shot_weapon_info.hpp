#pragma once
// The one-shot panel's box of the equipped weapon: its name, target count (with the held boost)
// and ammunition, redrawn when the ammunition or the boost changes.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;

class FrontendOneShotWeaponInfo : public eng::Behaviour {
public:
    eng::Ref<CustomisationPlayer> player;
    int ammoCount = 0;
    int weaponTargetCount = 0;

    void on_start() override;
    void on_update() override;
    void RefreshDisplay();

    static void describe(eng::TypeBuilder<FrontendOneShotWeaponInfo>& b);
};

}  // namespace qs

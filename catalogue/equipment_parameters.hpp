#pragma once
// The two clips a weapon is held with in the menus: one played once when it is taken up, then
// the looping idle. Designer data found by name; it has no behaviour of its own.
#include "engine/anim/animation.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EquipmentParameters : public eng::Asset {
public:
    eng::AssetRef<eng::AnimationClip> equipmentIdleLaunchAnim;
    eng::AssetRef<eng::AnimationClip> equipmentIdleAnim;

    static void describe(eng::TypeBuilder<EquipmentParameters>& b);
};

}  // namespace qs

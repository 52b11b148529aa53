#pragma once
// One entry of a results screen's tween set: the tweens of one group on one object, and how a
// trigger plays them.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/tween.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

struct TweenerTigger {
    // The designers' numbering, which differs from the toolkit's.
    enum class TweenDirection : int { Forward = 0, Reverse = 1, Toggle = 2 };

    eng::Ref<eng::ui::Tween> tweener;  // every tween on its object is considered
    TweenDirection direction = TweenDirection::Toggle;
    int tweenGroup = 0;

    static eng::ui::Direction ToolkitDirection(TweenDirection direction);
    // Toggle toggles each tween of the entry's group; Forward and Reverse play it that way from
    // its beginning. Entries without a tweener are skipped.
    static void TriggerTweenerSet(const std::vector<TweenerTigger>& set);

    static void describe(eng::TypeBuilder<TweenerTigger>& b);
};

}  // namespace qs

/*
 * Plays a set of tweens when a results screen asks for it. TriggerTweenerSet uses an entry's
 * tweener only to reach its object, then plays the tweens there whose group matches, in the
 * direction ToolkitDirection gives.
 */
#include "frontend/frontend_reward_tweener_tigger.hpp"

#include "engine/types/types.hpp"
#include "engine/world/world.hpp"

namespace qs {

// Mapped by name because the two enums number their values differently, so a cast would pick the
// wrong one. A value outside the enum ends as Toggle.
eng::ui::Direction TweenerTigger::ToolkitDirection(TweenDirection direction) {
    switch (direction) {
        case TweenDirection::Forward: return eng::ui::Direction::Forward;
        case TweenDirection::Reverse: return eng::ui::Direction::Reverse;
        case TweenDirection::Toggle: break;
    }
    return eng::ui::Direction::Toggle;
}

void TweenerTigger::TriggerTweenerSet(const std::vector<TweenerTigger>& set) {
    for (const TweenerTigger& entry : set) {
        eng::ui::Tween* first = entry.tweener.get();
        if (!first) continue;
        const eng::ui::Direction play = ToolkitDirection(entry.direction);
        for (eng::Component* component : first->object().components()) {
            auto* tween = dynamic_cast<eng::ui::Tween*>(component);
            if (!tween || tween->tween_group != entry.tweenGroup) continue;
            if (play == eng::ui::Direction::Toggle) {
                tween->toggle();
            } else {
                // The rewind follows play, so the tween runs from its start and not from where it
                // last stood.
                tween->play(play == eng::ui::Direction::Forward);
                tween->reset_to_beginning();
            }
        }
    }
}

void TweenerTigger::describe(eng::TypeBuilder<TweenerTigger>& b) {
    b.field("tweener", &TweenerTigger::tweener)
        .field("direction", &TweenerTigger::direction)
        .field("tweenGroup", &TweenerTigger::tweenGroup);
}

}  // namespace qs

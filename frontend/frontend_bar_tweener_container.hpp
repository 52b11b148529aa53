#pragma once
// The menu bar's references, in their least form: what the in-level HUD reads from the bar it
// spawns.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendBarTweenerContainer : public eng::Behaviour {
public:
    eng::Ref<eng::Object> topTweener;
    eng::Ref<eng::Object> igpButton;  // the in-game purchase button
    eng::Ref<eng::Object> purchasePanel;
    eng::Ref<eng::Object> goldFailureTweener;

    static void describe(eng::TypeBuilder<FrontendBarTweenerContainer>& b);
};

}  // namespace qs

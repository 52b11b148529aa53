/*
 * Registers the container's four object references by name, so that get_property and set_property
 * can reach them; the class adds no hooks of its own.
 */
#include "frontend/frontend_bar_tweener_container.hpp"

#include "engine/types/types.hpp"

namespace qs {

void FrontendBarTweenerContainer::describe(eng::TypeBuilder<FrontendBarTweenerContainer>& b) {
    b.field("topTweener", &FrontendBarTweenerContainer::topTweener)
        .field("igpButton", &FrontendBarTweenerContainer::igpButton)
        .field("purchasePanel", &FrontendBarTweenerContainer::purchasePanel)
        .field("goldFailureTweener", &FrontendBarTweenerContainer::goldFailureTweener);
}

}  // namespace qs

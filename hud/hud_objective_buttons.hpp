#pragma once
// The objective panels' buttons. The close button closes the intro panel; on the score screen
// its first tap while the screen still animates skips to the end, and the next closes it. The
// skip button only skips.
#include <vector>

#include "core/scene_helpers.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HUDIntroObjectiveDisplay;
class HUDObjectiveDisplay;

class HUDCancelObjectiveDisplay : public eng::Behaviour {
public:
    eng::Ref<HUDObjectiveDisplay> display;
    eng::Ref<HUDIntroObjectiveDisplay> introDisplay;
    eng::Ref<eng::Object> parentDisplay;  // carries one of the two panels
    std::vector<NeededAction> onSuccess;
    FrontendDelayTriggerIgnoreTimescale delay;

    void OnClick();
    void Trigger();

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDCancelObjectiveDisplay>& b);
};

class HUDSkipObjectiveDisplay : public eng::Behaviour {
public:
    eng::Ref<HUDObjectiveDisplay> display;
    eng::Ref<eng::Object> parentDisplay;

    // Skips a score screen whose tween chain still runs; nothing once it has finished.
    void OnClick();

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDSkipObjectiveDisplay>& b);
};

}  // namespace qs

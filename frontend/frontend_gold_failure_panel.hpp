#pragma once
// The panel that tells the player the gold is short, which the revive offer opens.
#include "frontend/frontend_failure_panel_base.hpp"

namespace qs {

class FrontendGoldFailurePanel : public FrontendFailurePanel<FrontendGoldFailurePanel> {
public:
    static constexpr const char* DisplayEvent = "TriggerGoldFailurePanel";

    static void describe(eng::TypeBuilder<FrontendGoldFailurePanel>& b) { DescribePanel(b); }
};

}  // namespace qs

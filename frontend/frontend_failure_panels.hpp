#pragma once
// The panel that tells the player the coins are short, beside the gold one
// (frontend/frontend_gold_failure_panel.hpp).
#include "frontend/frontend_failure_panel_base.hpp"

namespace qs {

class FrontendCoinFailurePanel : public FrontendFailurePanel<FrontendCoinFailurePanel> {
public:
    static constexpr const char* DisplayEvent = "TriggerCoinFailurePanel";

    static void describe(eng::TypeBuilder<FrontendCoinFailurePanel>& b) { DescribePanel(b); }
};

}  // namespace qs

#pragma once
// The currency screen's result panels, each shown by its own state machine, which calls Trigger
// to open the panel's first child: the purchase made (with the funds added), the purchase
// failed, and the store refusing to start (Android; the iOS one has no caller here).
#include <string>
#include <string_view>

#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panel_base.hpp"

namespace qs {

class FrontendIAPPurchaseSuccessPanel : public FrontendFailurePanel<FrontendIAPPurchaseSuccessPanel> {
public:
    static constexpr const char* DisplayEvent = "TriggerIAPPurchaseSuccessPanel";

    eng::Ref<eng::ui::Label> myItemLabel;  // "Label_AMOUNT" under the first child

    // With a live panel and its machine: the label reads the funds added, then the machine hears
    // the event. Nothing otherwise.
    static void Display(std::string_view fundsAdded);
    // Shows the first child with the funds last displayed.
    void Trigger();
    void Trigger(std::string_view fundsAdded);

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendIAPPurchaseSuccessPanel>& b);

private:
    void SetItemText(std::string_view text);
    std::string fundsAdded_;
};

class FrontendIAPPurchaseFailurePanel : public FrontendFailurePanel<FrontendIAPPurchaseFailurePanel> {
public:
    static constexpr const char* DisplayEvent = "TriggerIAPPurchaseFailurePanel";
    static void describe(eng::TypeBuilder<FrontendIAPPurchaseFailurePanel>& b) { DescribePanel(b); }
};

class FrontendIAPNetworkAuthorisationFailurePanel_Android
    : public FrontendFailurePanel<FrontendIAPNetworkAuthorisationFailurePanel_Android> {
public:
    static constexpr const char* DisplayEvent = "TriggerIAPNetworkAuthorisationFailurePanel_Android";
    static void describe(eng::TypeBuilder<FrontendIAPNetworkAuthorisationFailurePanel_Android>& b) { DescribePanel(b); }
};

class FrontendIAPNetworkAuthorisationFailurePanel_iOS
    : public FrontendFailurePanel<FrontendIAPNetworkAuthorisationFailurePanel_iOS> {
public:
    static constexpr const char* DisplayEvent = "TriggerIAPNetworkAuthorisationFailurePanel_iOS";
    static void describe(eng::TypeBuilder<FrontendIAPNetworkAuthorisationFailurePanel_iOS>& b) { DescribePanel(b); }
};

}  // namespace qs

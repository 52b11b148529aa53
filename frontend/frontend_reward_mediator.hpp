#pragma once
// The results screens' mediator on the scene object "CustomisationCentral", in its least form:
// the money widgets of the screen register with it, and it keeps the report card the router
// hands it after a floor.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FrontendMoneyValue;
class FrontendMoneyCountdown;

class FrontendRewardMediator : public eng::Behaviour {
public:
    static constexpr const char* ObjectName = "CustomisationCentral";

    eng::Ref<FrontendMoneyValue> moneyValue;
    eng::Ref<FrontendMoneyCountdown> moneyCountdown;

    // The card of the floor the menu opened after; a fresh card until one is handed over.
    FrontendReportCard lastReport;
    // The real time since start-up at which the reward screen was opened.
    float RewardDisplayStartedTime = 0;
    void OnLevelComplete(const FrontendReportCard& reportCard) { lastReport = reportCard; }
    const FrontendReportCard& GetReportCard() const { return lastReport; }

    // The mediator on the active scene object "CustomisationCentral", or null.
    static FrontendRewardMediator* GetFromCustomisationCentral();

    static void describe(eng::TypeBuilder<FrontendRewardMediator>& b);
};

}  // namespace qs

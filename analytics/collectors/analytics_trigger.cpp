/*
 * Turns a button click into a menu analytics event named after the stat set on the button. OnClick
 * sorts the stat into one of two groups, and each group has its own static sender that gathers the
 * attributes and submits the event, so other code can send the same reports without a button.
 */
#include "analytics/collectors/analytics_trigger.hpp"

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/attributes/attribute_text.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/menu_events.hpp"
#include "engine/types/types.hpp"

namespace qs {

// The text sent is the enumerator's own name, so renaming a Stat value changes what is reported. A
// new value falls to the default and sends nothing until it is listed here.
void AnalyticsTrigger::OnClick() {
    switch (StatToSubmitOnClick) {
        case Stat::ScreenStart:
        case Stat::ScreenHome:
        case Stat::ScreenOptions:
        case Stat::ScreenMissionCompletion:
        case Stat::ScreenMissionFailed:
        case Stat::MapDistricts:
        case Stat::MapTowers:
        case Stat::MapFloors:
        // IAPHome reports as a plain screen, unlike the other IAP values, which are choices.
        case Stat::IAPHome: SendMenuAnalyticsEvent(AttributeText::EnumName(StatToSubmitOnClick)); break;
        case Stat::ScreenBoosts:
        case Stat::ShopGunAccessories:
        case Stat::ShopGunDesign:
        case Stat::IAPCash:
        case Stat::IAPGold:
        case Stat::IAPFree:
        case Stat::IGMPopup: SendMenuSelectionAnalyticsEvent(AttributeText::EnumName(StatToSubmitOnClick)); break;
        default: break;
    }
}

void AnalyticsTrigger::SendMenuAnalyticsEvent(std::string_view screenName) {
    AnalyticsSubmitter::Submit(MenuAnalyticsEvent(screenName, AnalyticsAttributes::SessionID::CurrentID()));
}

void AnalyticsTrigger::SendMenuSelectionAnalyticsEvent(std::string_view screenName) {
    namespace Attr = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(MenuSelectionAnalyticsEvent(screenName, Attr::SessionID::CurrentID(),
                                                           Attr::PlayerLevel::CurrentLevel(),
                                                           Attr::CampaignProgress::CurrentProgress()));
}

void AnalyticsTrigger::describe(eng::TypeBuilder<AnalyticsTrigger>& b) {
    b.field("StatToSubmitOnClick", &AnalyticsTrigger::StatToSubmitOnClick);
    b.method("OnClick", &AnalyticsTrigger::OnClick);
}

}  // namespace qs

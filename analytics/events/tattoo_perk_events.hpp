#pragma once
// The tattoo page's reports: a perk bought for a tattoo, and the page left without a purchase.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

struct PurchasedTattooPerkAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "tattoo.perk_purchase";
    struct Values {
        std::string SessionID;
        std::string TattooPerkPurchased;  // the perk's analytics id
        std::string TattooBoughtPerkFor;  // the tattoo's analytics id
        int TattooSlotFilled = 0;         // counted from 1
        int TattooPerkSlotsRemaining = 0;
        double TimeSpentInMenu = 0;  // seconds since the tattoo page was entered
    };
    explicit PurchasedTattooPerkAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct TattooPerksNoBuyAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "tattoo.perk_exit_no_buy";
    // tattoo: the shown tattoo's unique tag; timeSpent: since the tattoo page was entered.
    TattooPerksNoBuyAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                   AnalyticsAttributes::TattooBoughtPerkFor tattoo,
                                   AnalyticsAttributes::TattooPerkSlotsRemaining slotsRemaining,
                                   AnalyticsAttributes::TimeSpentInMenu timeSpent);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs

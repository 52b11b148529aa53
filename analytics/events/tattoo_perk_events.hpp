#pragma once
// The tattoo page's reports: a perk bought for a tattoo, and the page left without a purchase.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PurchasedTattooPerkAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "tattoo.perk_purchase";
    // The tattoo is named by its catalogue analytics id here.
    PurchasedTattooPerkAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                      AnalyticsAttributes::TattooPerkPurchased perk,
                                      AnalyticsAttributes::TattooBoughtPerkFor tattoo,
                                      AnalyticsAttributes::TattooSlotFilled slot,
                                      AnalyticsAttributes::TattooPerkSlotsRemaining slotsRemaining,
                                      AnalyticsAttributes::TimeSpentInMenu timeInMenu);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

class TattooPerksNoBuyAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "tattoo.perk_exit_no_buy";
    // The tattoo is named by its unique tag here, as the page shows it.
    TattooPerksNoBuyAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                   AnalyticsAttributes::TattooBoughtPerkFor tattoo,
                                   AnalyticsAttributes::TattooPerkSlotsRemaining slotsRemaining,
                                   AnalyticsAttributes::TimeSpentInMenu timeInMenu);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs

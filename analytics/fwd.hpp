#pragma once
// The analytics classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// analytics/analytics_submitter.hpp
struct CollectedPerk;
class EndlessModeRedeemMysteryItemEvent;
class AnalyticsSubmitter;

// analytics/currency_events.hpp
struct CampaignProgress;
struct TimeOfDay;
struct CurrencyReportState;
struct EarnedCashAnalyticsEvent;
struct EarnedGoldAnalyticsEvent;
struct PurchasedAnyAnalyticsEvent;
struct PurchasedCurrencyAnalyticsEvent;
struct IntroMovieAnalyticsEvent;

// analytics/endless_purchase_analytics_container.hpp
class EndlessPurchaseAnalyticsContainer;

// analytics/first_contact_type.hpp
struct FirstContactType;

// analytics/floor_id.hpp
struct FloorId;

// analytics/level_analytics.hpp
class LevelAnalytics;

// analytics/num_kicks_executed.hpp
struct NumKicksExecuted;

// analytics/recommendation_item_event.hpp
class RecommendationItemAnalyticsEvent;

// analytics/swrve_analytics_provider.hpp
class SwrveAnalyticsProvider;

}  // namespace qs

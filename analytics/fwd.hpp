#pragma once
// The analytics classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// analytics/core/analytics_submitter.hpp
struct CollectedPerk;
class EndlessModeRedeemMysteryItemEvent;
class AnalyticsSubmitter;

// analytics/events/currency_events.hpp
struct CampaignProgress;
struct TimeOfDay;
struct CurrencyReportState;
struct EarnedCashAnalyticsEvent;
struct EarnedGoldAnalyticsEvent;
struct PurchasedAnyAnalyticsEvent;
struct PurchasedCurrencyAnalyticsEvent;
struct IntroMovieAnalyticsEvent;

// analytics/collectors/endless_purchase_analytics_container.hpp
class EndlessPurchaseAnalyticsContainer;

// analytics/attributes/first_contact_type.hpp
struct FirstContactType;

// analytics/attributes/floor_id.hpp
struct FloorId;

// analytics/collectors/level_analytics.hpp
class LevelAnalytics;

// analytics/attributes/num_kicks_executed.hpp
struct NumKicksExecuted;

// analytics/events/recommendation_item_event.hpp
class RecommendationItemAnalyticsEvent;

// analytics/core/swrve_analytics_provider.hpp
class SwrveAnalyticsProvider;

}  // namespace qs

#pragma once
// The analytics classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// analytics/core/analytics_submitter.hpp
class AnalyticsSubmitter;

// analytics/events/currency_events.hpp
class EarnedCashAnalyticsEvent;
class EarnedGoldAnalyticsEvent;
class PurchasedAnyAnalyticsEvent;

// analytics/collectors/endless_purchase_analytics_container.hpp
class EndlessPurchaseAnalyticsContainer;

// analytics/collectors/level_analytics.hpp
class LevelAnalytics;

// analytics/events/endless_events.hpp

// analytics/events/recommendation_item_event.hpp
class RecommendationItemAnalyticsEvent;

// analytics/core/swrve_analytics_provider.hpp
class SwrveAnalyticsProvider;

// analytics/attributes/: the attribute family (first_contact_type.hpp, floor_id.hpp,
// num_kicks_executed.hpp, enemy_type_hit.hpp, analytics_attributes.hpp)
namespace AnalyticsAttributes {
class EnemyTypeHit;
class FirstContactType;
class FloorId;
class NumKicksExecuted;
}  // namespace AnalyticsAttributes

}  // namespace qs

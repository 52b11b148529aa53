/*
 * Packs one smart-bomb use into nine attributes for the AnalyticsEvent base, which keeps them
 * until Submit.
 */
#include "analytics/events/tutorial_smart_bomb_event.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

// The floor comes third, after the time taken, whereas the floor statistics put it right after the
// session. The caller chooses which taps and swipes to count; this only stores the totals.
TutorialSmartBombActionAnalyticsEvent::TutorialSmartBombActionAnalyticsEvent(
    AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeTaken timeTaken,
    AnalyticsAttributes::FloorId floor, AnalyticsAttributes::NumIncorrectTaps taps,
    AnalyticsAttributes::NumIncorrectSwipes swipes, AnalyticsAttributes::NumTargetedEnemies targetedEnemies,
    AnalyticsAttributes::NumTagsUsed tagsUsed, AnalyticsAttributes::NumEnemiesKilled enemiesKilled,
    AnalyticsAttributes::SmartBombExpireState expireState)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, timeTaken, floor, taps, swipes, targetedEnemies,
                                                             tagsUsed, enemiesKilled, expireState)) {}

}  // namespace qs

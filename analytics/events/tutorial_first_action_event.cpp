/*
 * Stores the session, the time until first contact and its type, in that order; nothing here
 * enforces once per level, so the caller must.
 */
#include "analytics/events/tutorial_first_action_event.hpp"

#include <string>

#include "analytics/events/event_attributes.hpp"

namespace qs {

TutorialFirstActionAnalyticsEvent::TutorialFirstActionAnalyticsEvent(
    AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeTilFirstContact timeTilFirstContact,
    AnalyticsAttributes::FirstContactType firstContactType)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, timeTilFirstContact, firstContactType)) {}

}  // namespace qs

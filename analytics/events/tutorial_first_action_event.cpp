#include "analytics/events/tutorial_first_action_event.hpp"

#include <memory>
#include <string>

namespace qs {
namespace {

AnalyticsAttributeList FirstActionAttributes(AnalyticsAttributes::SessionID session,
                                             AnalyticsAttributes::TimeTilFirstContact time,
                                             AnalyticsAttributes::FirstContactType type) {
    AnalyticsAttributeList attributes;
    attributes.push_back(std::make_unique<AnalyticsAttributes::SessionID>(session));
    attributes.push_back(std::make_unique<AnalyticsAttributes::TimeTilFirstContact>(time));
    attributes.push_back(std::make_unique<AnalyticsAttributes::FirstContactType>(type));
    return attributes;
}

}  // namespace

TutorialFirstActionAnalyticsEvent::TutorialFirstActionAnalyticsEvent(
    AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeTilFirstContact timeTilFirstContact,
    AnalyticsAttributes::FirstContactType firstContactType)
    : AnalyticsEvent(std::string(EventName), FirstActionAttributes(session, timeTilFirstContact, firstContactType)) {}

}  // namespace qs

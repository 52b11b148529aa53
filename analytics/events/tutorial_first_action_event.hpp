#pragma once
// The first contact of a level, "Tutorial.First_Action_Any": the first enemy hit or smart-bomb
// use, sent once per level in any phase.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

class TutorialFirstActionAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Tutorial.First_Action_Any";
    // The floor timer's elapsed seconds at the contact, and how it was made.
    TutorialFirstActionAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                      AnalyticsAttributes::TimeTilFirstContact timeTilFirstContact,
                                      AnalyticsAttributes::FirstContactType firstContactType);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs

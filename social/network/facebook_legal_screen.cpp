/*
 * Turns a click on either button of the legal screen into one analytics event, with true for
 * accept and false for cancel; both types register their handler with the type builder under the
 * same name, OnClick.
 */
#include "social/network/facebook_legal_screen.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/social_events.hpp"
#include "engine/types/types.hpp"

namespace qs {

void FacebookLegalScreenAccept::OnClick() {
    AnalyticsSubmitter::Submit(FacebookLegalResponseAnalyticsEvent::Current(true));
}

void FacebookLegalScreenAccept::describe(eng::TypeBuilder<FacebookLegalScreenAccept>& b) {
    b.method("OnClick", &FacebookLegalScreenAccept::OnClick);
}

void FacebookLegalScreenCancel::OnClick() {
    AnalyticsSubmitter::Submit(FacebookLegalResponseAnalyticsEvent::Current(false));
}

void FacebookLegalScreenCancel::describe(eng::TypeBuilder<FacebookLegalScreenCancel>& b) {
    b.method("OnClick", &FacebookLegalScreenCancel::OnClick);
}

}  // namespace qs

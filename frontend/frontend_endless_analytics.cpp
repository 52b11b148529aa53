/*
 * Decides whether the player still has to discover endless mode and reports the first presses that
 * lead there. The notification and the district report share one test of the profile, while the
 * two submitters share play times kept by AnalyticsSubmitter: a stored time other than 0 means
 * that press was already reported. The district report also uses the notification's stored time to
 * work out the gap between the two presses.
 */
#include "frontend/frontend_endless_analytics.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/endless_discovery_events.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
bool EndlessNotYetFound() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // Without a profile the answer is no, so neither the notification nor the district report
    // happens.
    return profile && profile->HasCompletedFirstTwentyMinutes() && profile->EndlessHighestLevel() == 0;
}
}  // namespace

bool FrontendEndlessNotification::reference_ShowEndlessNotification() const { return EndlessNotYetFound(); }

void FrontendEndlessNotification::describe(eng::TypeBuilder<FrontendEndlessNotification>& b) {
    b.property("reference_ShowEndlessNotification", &FrontendEndlessNotification::reference_ShowEndlessNotification);
}

void FrontendEndlessPromptAnalyticsSubmitter::OnClick() {
    if (AnalyticsSubmitter::EndlessNotificationPressed() != 0) return;
    AnalyticsSubmitter::SubmitEndlessNotificationPressed(AnalyticsSubmitter::TotalPlayTimeSec());
    AnalyticsSubmitter::Submit(EndlessModeNotificationPressedAnalyticsEvent::Current());
}

void FrontendEndlessPromptAnalyticsSubmitter::describe(eng::TypeBuilder<FrontendEndlessPromptAnalyticsSubmitter>& b) {
    b.method("OnClick", &FrontendEndlessPromptAnalyticsSubmitter::OnClick);
}

void FrontendEndlessDistrictAnalyticsSubmitter::OnClick() {
    if (!EndlessNotYetFound() || AnalyticsSubmitter::EndlessDistrictPressed() != 0) return;
    // The time has to be stored before the difference is computed, because that reads it back. A
    // notification press at 1300 seconds and a district press at 1500 give 200; with no
    // notification press the result is 1500.
    AnalyticsSubmitter::SubmitEndlessDistrictPressed(AnalyticsSubmitter::TotalPlayTimeSec());
    AnalyticsSubmitter::Submit(EndlessModeDistrictPressedAnalyticsEvent::Current());
    // Without a prompt press the notification time is 0, so the whole district time is reported.
    const double between =
        double(AnalyticsSubmitter::EndlessDistrictPressed()) - double(AnalyticsSubmitter::EndlessNotificationPressed());
    AnalyticsSubmitter::Submit(EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent(
        AnalyticsAttributes::SessionID::CurrentID(),
        AnalyticsAttributes::EndlessTimeBetweenNotificationAndPlay(TimeSpanFromSeconds(between))));
}

void FrontendEndlessDistrictAnalyticsSubmitter::describe(
    eng::TypeBuilder<FrontendEndlessDistrictAnalyticsSubmitter>& b) {
    b.method("OnClick", &FrontendEndlessDistrictAnalyticsSubmitter::OnClick);
}

}  // namespace qs

#include "analytics/events/social_events.hpp"

#include <string>

#include "analytics/events/endless_discovery_events.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct SocialAnalyticsState {
    AnalyticsSubmitter::EFacebookGender gender = AnalyticsSubmitter::EFacebookGender::Unknown;
};

bool SocialAnalyticsSameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

template <class CumulativeTime>
EventText SocialAnalyticsTime(const CumulativeTime& time) {
    return {time.Id(), time.TextValue()};
}

AnalyticsAttributeList SocialAnalyticsWithTimes(bool success) {
    return EventTexts({{"session_id", std::to_string(AnalyticsSubmitter::SessionID())},
                       {"action_successful", success ? "True" : "False"},
                       SocialAnalyticsTime(AnalyticsAttributes::CumulativeGameTime::CurrentCumulativeTime()),
                       SocialAnalyticsTime(AnalyticsAttributes::CumulativeMissionTime::CurrentCumulativeTime()),
                       SocialAnalyticsTime(AnalyticsAttributes::CumulativeEndlessModeTime::CurrentCumulativeTime())});
}
}  // namespace

AnalyticsSubmitter::EFacebookGender& AnalyticsSubmitter::FacebookGender() {
    return eng::engine_local<SocialAnalyticsState>().gender;
}

void AnalyticsSubmitter::SubmitFacebookGender(std::string_view gender) {
    if (SocialAnalyticsSameWord(gender, "male"))
        FacebookGender() = EFacebookGender::Male;
    else if (SocialAnalyticsSameWord(gender, "female"))
        FacebookGender() = EFacebookGender::Female;
    else
        FacebookGender() = EFacebookGender::Unknown;
}

FacebookLoginAnalyticsEvent FacebookLoginAnalyticsEvent::Current(bool success) {
    return FacebookLoginAnalyticsEvent(SocialAnalyticsWithTimes(success));
}

FacebookLogoutAnalyticsEvent FacebookLogoutAnalyticsEvent::Current(bool success) {
    return FacebookLogoutAnalyticsEvent(SocialAnalyticsWithTimes(success));
}

}  // namespace qs

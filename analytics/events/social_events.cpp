/*
 * Keeps the gender reported by Facebook and builds the events for login, logout and the answer to
 * the legal text. The gender is matched from a word and stored for later readers through
 * FacebookGender. The events are independent of it: each Current function reads the session and
 * the cumulative times at the moment of the call and returns a finished event. Submitting that
 * event is left to the caller.
 */
#include "analytics/events/social_events.hpp"

#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_attributes.hpp"
#include "core/locale_manager.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
// Held through engine_local and not as a plain global, so access goes through FacebookGender
// below.
struct SocialAnalyticsState {
    // Readers that come before the first SubmitFacebookGender call see Unknown.
    AnalyticsSubmitter::EFacebookGender gender = AnalyticsSubmitter::EFacebookGender::Unknown;
};

// Compares two words without regard to case, for ASCII letters only. The folding is done by hand,
// so the result does not depend on the C locale.
bool SocialAnalyticsSameWord(std::string_view a, std::string_view b) {
    // Besides being a quick way out, the length check keeps b[i] in range, since the loop is
    // bounded by the size of a alone.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // 'M' is 77, and 77 - 65 + 97 gives 109, which is 'm'. Digits, signs and bytes outside A
        // to Z pass through unchanged.
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Returns a reference, so the same function serves for reading and, on the left of an assignment,
// for writing the stored value.
AnalyticsSubmitter::EFacebookGender& AnalyticsSubmitter::FacebookGender() {
    return eng::engine_local<SocialAnalyticsState>().gender;
}

// Stores the gender and sends nothing itself. Each call replaces the earlier value, so an empty or
// unrecognised word after "male" sets it back to Unknown.
void AnalyticsSubmitter::SubmitFacebookGender(std::string_view gender) {
    // The whole word must match: "MALE" is accepted, while "m" ends in the last branch.
    if (SocialAnalyticsSameWord(gender, "male"))
        FacebookGender() = EFacebookGender::Male;
    else if (SocialAnalyticsSameWord(gender, "female"))
        FacebookGender() = EFacebookGender::Female;
    else
        FacebookGender() = EFacebookGender::Unknown;
}

namespace Attr = AnalyticsAttributes;

// Takes its values from the caller; Current is the shortcut that fills in all but the success
// flag.
FacebookLoginAnalyticsEvent::FacebookLoginAnalyticsEvent(Attr::SessionID session, Attr::FacebookActionSuccess success,
                                                         Attr::CumulativeGameTime gameTime,
                                                         Attr::CumulativeMissionTime missionTime,
                                                         Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, success, gameTime, missionTime, endlessTime)) {}

// A failed login is reported too, with success false. Call this when the outcome is known, because
// the times are taken here.
FacebookLoginAnalyticsEvent FacebookLoginAnalyticsEvent::Current(bool success) {
    return FacebookLoginAnalyticsEvent(Attr::SessionID::CurrentID(), Attr::FacebookActionSuccess(success),
                                       Attr::CumulativeGameTime::CurrentCumulativeTime(),
                                       Attr::CumulativeMissionTime::CurrentCumulativeTime(),
                                       Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

// The list has the same make-up and order as that of the login, so the two reports can be compared
// value by value.
FacebookLogoutAnalyticsEvent::FacebookLogoutAnalyticsEvent(Attr::SessionID session, Attr::FacebookActionSuccess success,
                                                           Attr::CumulativeGameTime gameTime,
                                                           Attr::CumulativeMissionTime missionTime,
                                                           Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, success, gameTime, missionTime, endlessTime)) {}

FacebookLogoutAnalyticsEvent FacebookLogoutAnalyticsEvent::Current(bool success) {
    return FacebookLogoutAnalyticsEvent(Attr::SessionID::CurrentID(), Attr::FacebookActionSuccess(success),
                                        Attr::CumulativeGameTime::CurrentCumulativeTime(),
                                        Attr::CumulativeMissionTime::CurrentCumulativeTime(),
                                        Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

// The territory stands between the answer and the cumulative times, the one value the login and
// logout reports do not have.
FacebookLegalResponseAnalyticsEvent::FacebookLegalResponseAnalyticsEvent(Attr::SessionID session,
                                                                         Attr::FacebookAcceptedLegalText accepted,
                                                                         Attr::Territory territory,
                                                                         Attr::CumulativeGameTime gameTime,
                                                                         Attr::CumulativeMissionTime missionTime,
                                                                         Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, accepted, territory, gameTime, missionTime, endlessTime)) {}

// A refusal also yields an event, with accepted false, so the caller should not skip the call on a
// "no".
FacebookLegalResponseAnalyticsEvent FacebookLegalResponseAnalyticsEvent::Current(bool accepted) {
    // The territory comes from the locale manager's current country, not from anything Facebook
    // returned.
    return FacebookLegalResponseAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::FacebookAcceptedLegalText(accepted),
        Attr::Territory(LocaleManager::CurrentCountryISO()), Attr::CumulativeGameTime::CurrentCumulativeTime(),
        Attr::CumulativeMissionTime::CurrentCumulativeTime(), Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

}  // namespace qs

/*
 * Builds two profile updates and the A/B-test report; Submit sends the former through
 * SubmitUserUpdate and the latter through SubmitNamed.
 */
#include "analytics/events/user_events.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace Attr = AnalyticsAttributes;

// The one attribute is the friend count, with no session. The caller supplies the -1 for an empty
// list; it is not worked out here.
ConnectedFriendsUserUpdateAnalyticsEvent::ConnectedFriendsUserUpdateAnalyticsEvent(Attr::ConnectedFriends friends)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(friends)) {}

// Ten attributes, with the session ninth rather than first as in the named events here.
UserUpdateAnalyticsEvent::UserUpdateAnalyticsEvent(
    Attr::ApplicationVersion version, Attr::UserCampaignProgress progress, Attr::NonPayerPlayTime engagedNonPayer,
    Attr::RetainedPlayer retained, Attr::Conversion conversion, Attr::FacebookGender gender, Attr::Territory territory,
    Attr::SocialNetworks networks, Attr::SessionID session, Attr::PlayerXP xp)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(version, progress, engagedNonPayer, retained, conversion,
                                                             gender, territory, networks, session, xp)) {}

ReceivedAbTestsAnalyticsEvent::ReceivedAbTestsAnalyticsEvent(Attr::SessionID session, Attr::AbTestGroups groups)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, groups)) {}

}  // namespace qs

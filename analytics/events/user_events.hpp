#pragma once
// The player-profile updates named "User", which go to the providers as user updates only, and
// the A/B-test groups the analytics service sent, "ABTests.Received_Data".
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct ConnectedFriendsUserUpdateAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "User";
    // -1 when the friend list is empty.
    explicit ConnectedFriendsUserUpdateAnalyticsEvent(AnalyticsAttributes::ConnectedFriends friends);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitUserUpdate(provider); }
};

struct UserUpdateAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "User";
    UserUpdateAnalyticsEvent(AnalyticsAttributes::ApplicationVersion version,
                             AnalyticsAttributes::UserCampaignProgress progress,
                             AnalyticsAttributes::NonPayerPlayTime engagedNonPayer,
                             AnalyticsAttributes::RetainedPlayer retained, AnalyticsAttributes::Conversion conversion,
                             AnalyticsAttributes::FacebookGender gender, AnalyticsAttributes::Territory territory,
                             AnalyticsAttributes::SocialNetworks networks, AnalyticsAttributes::SessionID session,
                             AnalyticsAttributes::PlayerXP xp);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitUserUpdate(provider); }
};

struct ReceivedAbTestsAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "ABTests.Received_Data";
    // groups: a JSON array of the received entries' names.
    ReceivedAbTestsAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::AbTestGroups groups);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs

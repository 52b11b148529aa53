#pragma once
// The front end's menu reports: a screen visited ("Menu." + the screen's name), a screen or shop
// choice with the player's level and progress, and the event classes the game defines but never
// builds (a message answer, the session start and end).
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct MenuAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Menu.";
    MenuAnalyticsEvent(std::string_view screenName, AnalyticsAttributes::SessionID session);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct MenuSelectionAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Menu.";
    MenuSelectionAnalyticsEvent(std::string_view screenName, AnalyticsAttributes::SessionID session,
                                AnalyticsAttributes::PlayerLevel level, AnalyticsAttributes::CampaignProgress progress);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "InGameMessageReponse", spelt as the analytics service has always received it.
struct MessageResponseAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "InGameMessageReponse";
    MessageResponseAnalyticsEvent(AnalyticsAttributes::InGameMessageId messageId,
                                  AnalyticsAttributes::InGameMessageResponse response,
                                  AnalyticsAttributes::InGameMessageIsReviewRequest isReviewRequest,
                                  AnalyticsAttributes::CampaignProgress progress,
                                  AnalyticsAttributes::PlayerLevel level,
                                  AnalyticsAttributes::PlayerDefensePower defensePower,
                                  AnalyticsAttributes::PlayerEquipmentFitted equipment,
                                  AnalyticsAttributes::PlayerGunEquipped gun);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// The session reports are never delivered: the hub's providers see the session through their
// own start and end calls.
struct SessionStartAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "session_start";
    SessionStartAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::Date date,
                               AnalyticsAttributes::TimeOfDay timeOfDay, AnalyticsAttributes::AbsoluteDay day,
                               AnalyticsAttributes::DeviceModel device, AnalyticsAttributes::Territory territory);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNone(provider); }
};

struct SessionEndAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "session_end";
    SessionEndAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::Date date,
                             AnalyticsAttributes::TimeOfDay timeOfDay, AnalyticsAttributes::AbsoluteDay day,
                             AnalyticsAttributes::SessionLength length,
                             AnalyticsAttributes::CumulativeGameTime gameTime,
                             AnalyticsAttributes::CumulativeMissionTime missionTime,
                             AnalyticsAttributes::CumulativeEndlessModeTime endlessTime,
                             AnalyticsAttributes::DeviceModel device, AnalyticsAttributes::Territory territory);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNone(provider); }
};

}  // namespace qs

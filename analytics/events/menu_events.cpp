/*
 * Turns each menu or session report into a name and an attribute list for the AnalyticsEvent base.
 * The screen reports join a prefix to the screen's name, while the other reports use a fixed name.
 * The constructors look up no game state, so the caller supplies every value.
 */
#include "analytics/events/menu_events.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace Attr = AnalyticsAttributes;

// Both views are copied into strings, so the name no longer depends on the caller's buffer; "Shop"
// gives "Menu.Shop".
MenuAnalyticsEvent::MenuAnalyticsEvent(std::string_view screenName, Attr::SessionID session)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(screenName), AttributeListOf(session)) {}

// Uses the same prefix text as MenuAnalyticsEvent, so one screen name gives the same event name
// from both; the added level and progress tell them apart.
MenuSelectionAnalyticsEvent::MenuSelectionAnalyticsEvent(std::string_view screenName, Attr::SessionID session,
                                                         Attr::PlayerLevel level, Attr::CampaignProgress progress)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(screenName), AttributeListOf(session, level, progress)) {}

// Progress comes before level here, the reverse of MenuSelectionAnalyticsEvent, in the parameters
// and in the list alike.
MessageResponseAnalyticsEvent::MessageResponseAnalyticsEvent(
    Attr::InGameMessageId messageId, Attr::InGameMessageResponse response,
    Attr::InGameMessageIsReviewRequest isReviewRequest, Attr::CampaignProgress progress, Attr::PlayerLevel level,
    Attr::PlayerDefensePower defensePower, Attr::PlayerEquipmentFitted equipment, Attr::PlayerGunEquipped gun)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(messageId, response, isReviewRequest, progress, level,
                                                             defensePower, equipment, gun)) {}

SessionStartAnalyticsEvent::SessionStartAnalyticsEvent(Attr::SessionID session, Attr::Date date,
                                                       Attr::TimeOfDay timeOfDay, Attr::AbsoluteDay day,
                                                       Attr::DeviceModel device, Attr::Territory territory)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, date, timeOfDay, day, device, territory)) {}

// Keeps the six values of the session start in their order and puts the length and the three
// cumulative times between the day and the device.
SessionEndAnalyticsEvent::SessionEndAnalyticsEvent(Attr::SessionID session, Attr::Date date, Attr::TimeOfDay timeOfDay,
                                                   Attr::AbsoluteDay day, Attr::SessionLength length,
                                                   Attr::CumulativeGameTime gameTime,
                                                   Attr::CumulativeMissionTime missionTime,
                                                   Attr::CumulativeEndlessModeTime endlessTime,
                                                   Attr::DeviceModel device, Attr::Territory territory)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, date, timeOfDay, day, length, gameTime,
                                                             missionTime, endlessTime, device, territory)) {}

}  // namespace qs

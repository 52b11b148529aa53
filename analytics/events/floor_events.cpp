#include "analytics/events/floor_events.hpp"

#include <cstdio>

namespace qs {

std::string FloorPostfix(int district, int tower) {
    char text[40];
    std::snprintf(text, sizeof text, "_D%02d_T%02d", district, tower);
    return text;
}

FloorEnteredAnalyticsEvent::FloorEnteredAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(NamePrefix) + v.postfix,
                     EventTexts({{"SessionID", v.sessionId},
                                 {"FloorNumber", std::to_string(v.floorNumber)},
                                 {"CampaignProgress", v.progress.Text()},
                                 {"PlayerDefensePower", v.defensePowerId},
                                 {"PlayerAttackPower", v.attackPowerId},
                                 {"PlayerLevel", std::to_string(v.playerLevel)}})) {}

namespace {
AnalyticsAttributeList TattooPerksUsedAttributes(const TattooPerksUsedAnalyticsEvent::Values& v) {
    std::string tattoos;
    for (const std::string& id : v.tattooIds) tattoos += (tattoos.empty() ? "" : ",") + id;
    AnalyticsAttributeList attributes =
        EventTexts({{"SessionID", v.sessionId},
                    {"GameMode", v.gameMode == TattooPerksUsedAnalyticsEvent::GameMode::Tower ? "Tower" : "Endless"},
                    {"PlayerTattooEquipped", tattoos},
                    {"TattooPerkSlotsRemaining", std::to_string(v.slotsRemaining)}});
    for (size_t i = 0; i < v.slots.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        AddEventText(attributes, "TattooPerkItem" + number, v.slots[i].perkId);
        AddEventText(attributes, "TattooPerkTimeRemaining" + number, std::to_string(v.slots[i].secondsLeft));
        AddEventText(attributes, "PerkAppliesToGameMode" + number, v.slots[i].appliesToMode ? "True" : "False");
    }
    return attributes;
}
}  // namespace

TattooPerksUsedAnalyticsEvent::TattooPerksUsedAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName), TattooPerksUsedAttributes(v)) {}

}  // namespace qs

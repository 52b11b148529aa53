#include "analytics/events/floor_events.hpp"

#include <cstdio>

namespace qs {

std::string FloorPostfix(int district, int tower) {
    char text[40];
    std::snprintf(text, sizeof text, "_D%02d_T%02d", district, tower);
    return text;
}

RecordedAnalyticsEvent FloorEnteredAnalyticsEvent::ToEvent() const {
    return {std::string(Name) + postfix,
            {{"SessionID", sessionId},
             {"FloorNumber", std::to_string(floorNumber)},
             {"CampaignProgress", progress.Text()},
             {"PlayerDefensePower", defensePowerId},
             {"PlayerAttackPower", attackPowerId},
             {"PlayerLevel", std::to_string(playerLevel)}}};
}

RecordedAnalyticsEvent TattooPerksUsedAnalyticsEvent::ToEvent() const {
    std::string tattoos;
    for (const std::string& id : tattooIds) tattoos += (tattoos.empty() ? "" : ",") + id;
    RecordedAnalyticsEvent event{std::string(Name),
                                 {{"SessionID", sessionId},
                                  {"GameMode", gameMode == GameMode::Tower ? "Tower" : "Endless"},
                                  {"PlayerTattooEquipped", tattoos},
                                  {"TattooPerkSlotsRemaining", std::to_string(slotsRemaining)}}};
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        event.attributes.emplace_back("TattooPerkItem" + number, slots[i].perkId);
        event.attributes.emplace_back("TattooPerkTimeRemaining" + number, std::to_string(slots[i].secondsLeft));
        event.attributes.emplace_back("PerkAppliesToGameMode" + number, slots[i].appliesToMode ? "True" : "False");
    }
    return event;
}

}  // namespace qs

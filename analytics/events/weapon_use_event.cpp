#include "analytics/events/weapon_use_event.hpp"

namespace qs {

RecordedAnalyticsEvent WeaponUseAnalyticsEvent::ToEvent() const {
    static constexpr std::array<std::string_view, kReportedTypes> kTypeNames = {"BrokenWheel", "ToxicYouth", "Ghoul",
                                                                                "KnifeHigh", "KnifeLow"};
    RecordedAnalyticsEvent event{std::string(Name), {{"session_id", sessionId}, {"inventory_item", inventoryItem}}};
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        event.attributes.emplace_back(std::string(kTypeNames[i]) + "_hit", std::to_string(enemiesHit[i]));
        event.attributes.emplace_back(std::string(kTypeNames[i]) + "_killed", std::to_string(enemiesKilled[i]));
    }
    return event;
}

}  // namespace qs

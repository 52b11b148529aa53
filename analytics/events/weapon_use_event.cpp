#include "analytics/events/weapon_use_event.hpp"

namespace qs {

namespace {
AnalyticsAttributeList WeaponUseAttributes(const WeaponUseAnalyticsEvent::Values& v) {
    static constexpr std::array<std::string_view, WeaponUseAnalyticsEvent::kReportedTypes> kTypeNames = {
        "BrokenWheel", "ToxicYouth", "Ghoul", "KnifeHigh", "KnifeLow"};
    AnalyticsAttributeList attributes = EventTexts({{"session_id", v.sessionId}, {"inventory_item", v.inventoryItem}});
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        AddEventText(attributes, std::string(kTypeNames[i]) + "_hit", std::to_string(v.enemiesHit[i]));
        AddEventText(attributes, std::string(kTypeNames[i]) + "_killed", std::to_string(v.enemiesKilled[i]));
    }
    return attributes;
}
}  // namespace

WeaponUseAnalyticsEvent::WeaponUseAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName), WeaponUseAttributes(v)) {}

}  // namespace qs

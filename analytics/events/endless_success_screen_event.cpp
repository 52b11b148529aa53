#include "analytics/events/endless_success_screen_event.hpp"

namespace qs {

namespace {
std::string EndlessSuccessBagsText(const EndlessModeSuccessScreenAnalyticsEvent::Values& v) {
    std::string contents = v.BonusBagsContents[0];
    for (size_t i = 1; i < v.BonusBagsContents.size(); ++i) contents += "," + v.BonusBagsContents[i];
    return contents;
}
}  // namespace

EndlessModeSuccessScreenAnalyticsEvent::EndlessModeSuccessScreenAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName),
                     EventTexts({{"SessionID", v.SessionID}, {"BonusBagsContents", EndlessSuccessBagsText(v)}})) {}

}  // namespace qs

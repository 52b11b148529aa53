#include "analytics/events/endless_success_screen_event.hpp"

namespace qs {

RecordedAnalyticsEvent EndlessModeSuccessScreenAnalyticsEvent::ToEvent() const {
    std::string contents = BonusBagsContents[0];
    for (size_t i = 1; i < BonusBagsContents.size(); ++i) contents += "," + BonusBagsContents[i];
    return {std::string(Name), {{"SessionID", SessionID}, {"BonusBagsContents", contents}}};
}

}  // namespace qs

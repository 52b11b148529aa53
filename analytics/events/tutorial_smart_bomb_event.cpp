#include "analytics/events/tutorial_smart_bomb_event.hpp"

#include "analytics/events/tutorial_action_events.hpp"

namespace qs {

TutorialSmartBombActionAnalyticsEvent::TutorialSmartBombActionAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName), EventTexts({{"session_id", v.SessionID},
                                                         {"time_taken", AnalyticsTenthsText(v.TimeTaken.count())},
                                                         {"floor_id", *v.Floor.TextValue()},
                                                         {"bad_taps", std::to_string(v.NumIncorrectTaps)},
                                                         {"bad_swipes", std::to_string(v.NumIncorrectSwipes)},
                                                         {"targeted_enemies", std::to_string(v.NumTargetedEnemies)},
                                                         {"tags_used", std::to_string(v.NumTagsUsed)},
                                                         {"enemies_killed", std::to_string(v.NumEnemiesKilled)},
                                                         {"expire_state", std::to_string(v.SmartBombExpireState)}})) {}

}  // namespace qs

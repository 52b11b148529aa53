#include "analytics/events/tutorial_smart_bomb_event.hpp"

#include "analytics/events/tutorial_action_events.hpp"

namespace qs {

RecordedAnalyticsEvent TutorialSmartBombActionAnalyticsEvent::ToEvent() const {
    return {std::string(Name),
            {{"session_id", SessionID},
             {"time_taken", AnalyticsTenthsText(TimeTaken.count())},
             {"floor_id", Floor.TextValue()},
             {"bad_taps", std::to_string(NumIncorrectTaps)},
             {"bad_swipes", std::to_string(NumIncorrectSwipes)},
             {"targeted_enemies", std::to_string(NumTargetedEnemies)},
             {"tags_used", std::to_string(NumTagsUsed)},
             {"enemies_killed", std::to_string(NumEnemiesKilled)},
             {"expire_state", std::to_string(SmartBombExpireState)}}};
}

}  // namespace qs

/*
 * Turns the seconds passed to SetTimeLeft into a visual and audible warning. timeRanOut makes the
 * tweens switch only when the threshold is crossed, and lastSecondsLeft keeps repeated calls
 * within one second from ticking again. The tweens are handled before the pause check, so a
 * stopped timer silences the ticks but leaves the visual state following the time.
 */
#include "hud/hud_time_display_modifier.hpp"

#include "core/scene_helpers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_time_component.hpp"

namespace qs {

void HUDTimeDisplayModifier::on_create() { label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>()); }

void HUDTimeDisplayModifier::on_start() { Reset(); }

void HUDTimeDisplayModifier::SetTimeLeft(int secondsLeft) {
    // Strict: with the default of 5 the warning starts at 4.
    if (secondsLeft < secondsForTimeRunningOut) {
        if (!timeRanOut) {
            for (const eng::Ref<eng::ui::Tween>& held : tweeners)
                if (eng::ui::Tween* tween = held.get(); tween && !tween->enabled()) tween->set_enabled(true);
            timeRanOut = true;
        }
    } else if (timeRanOut) {
        Reset();
        timeRanOut = false;
    }
    if (secondsLeft <= 0 || secondsLeft == lastSecondsLeft) return;
    // Cinematic mode and the pause stop the floor timer: the clock is not running out then.
    if (FloorTimerPaused()) return;
    // Stored only past the pause check, so a second first seen while paused can still tick on
    // resuming. Seconds above the threshold are stored too, so going 4, 6, 4 ticks at both 4s.
    lastSecondsLeft = secondsLeft;
    // The urgent range is tested first because it normally lies inside the wider one: by default
    // 4, 3 and 2 tick normally and 1 urgently.
    if (secondsLeft < secondsForUrgentTimeRunningOut) {
        eng::AudioClip* urgent = urgentTimeRunningOutSound.get();
        PlayUISound(urgent ? urgent : timeRunningOutSound.get());
    } else if (secondsLeft < secondsForTimeRunningOut) {
        PlayUISound(timeRunningOutSound.get());
    }
}

bool HUDTimeDisplayModifier::FloorTimerPaused() {
    if (!level_.get()) level_ = eng::Ref<LevelManager>(LevelManager::InstanceIfExists());
    LevelManager* level = level_.get();
    // No manager counts as not paused, so ticks still play.
    return level && level->LevelTime().PauseTimeinLevel();
}

// Leaves timeRanOut alone; SetTimeLeft clears it after calling this.
void HUDTimeDisplayModifier::Reset() {
    for (const eng::Ref<eng::ui::Tween>& held : tweeners)
        if (eng::ui::Tween* tween = held.get(); tween && tween->enabled()) tween->set_enabled(false);
    if (eng::ui::Label* shown = label.get()) shown->set_color(defaultColour);
    object().set_local_scale(defaultScale);
}

void HUDTimeDisplayModifier::describe(eng::TypeBuilder<HUDTimeDisplayModifier>& b) {
    b.field("secondsForTimeRunningOut", &HUDTimeDisplayModifier::secondsForTimeRunningOut)
        .field("secondsForUrgentTimeRunningOut", &HUDTimeDisplayModifier::secondsForUrgentTimeRunningOut)
        .field("timeRunningOutSound", &HUDTimeDisplayModifier::timeRunningOutSound)
        .field("urgentTimeRunningOutSound", &HUDTimeDisplayModifier::urgentTimeRunningOutSound)
        .field("defaultColour", &HUDTimeDisplayModifier::defaultColour)
        .field("defaultScale", &HUDTimeDisplayModifier::defaultScale)
        .field("tweeners", &HUDTimeDisplayModifier::tweeners);
}

}  // namespace qs

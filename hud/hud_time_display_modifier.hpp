#pragma once
// The running-out warning on the floor timer's label: below a number of seconds its tweens play
// and each second ticks once, urgently at the very end; silent while the floor timer stands
// still. Given time back, the label returns to its colour and scale.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class LevelManager;

class HUDTimeDisplayModifier : public eng::Behaviour {
public:
    int secondsForTimeRunningOut = 5;
    int secondsForUrgentTimeRunningOut = 2;
    bool timeRanOut = false;  // the warning is on
    eng::AssetRef<eng::AudioClip> timeRunningOutSound;
    eng::AssetRef<eng::AudioClip> urgentTimeRunningOutSound;
    eng::Color defaultColour = eng::Color::white();
    eng::Vec3 defaultScale{100, 100, 1};
    std::vector<eng::Ref<eng::ui::Tween>> tweeners;
    eng::Ref<eng::ui::Label> label;  // the one on its own object, found when it wakes
    int lastSecondsLeft = -1;        // the last second a tick was considered for

    void SetTimeLeft(int secondsLeft);
    // Tweens off, colour and scale back to their defaults.
    void Reset();

    void on_create() override;
    void on_start() override;

    static void describe(eng::TypeBuilder<HUDTimeDisplayModifier>& b);

private:
    // The floor timer's owner, kept so a tick makes no search; looked up again while none is.
    bool FloorTimerPaused();
    eng::Ref<LevelManager> level_;
};

}  // namespace qs

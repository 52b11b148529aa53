#pragma once
// The HUD's combo announcements: a ring of authored slots, each with a name and a reward label.
// An announced combo takes the next slot and sounds a clip chosen by how many are already on
// display; after its time of game time it flies out with the slot's position and alpha tweens
// while the other slots slide one place along the curve. Cinematic mode hides every label and
// cuts a fly-out short.
#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Tween;
class PositionTween;
class AlphaTween;
}  // namespace ui
}  // namespace eng

namespace qs {

class Combo;
class CustomisationPlayer;

class HUDComboNotifier : public eng::Behaviour {
public:
    struct Notifier {
        eng::Ref<eng::Object> notifier;
        eng::Ref<eng::Object> nameTransform;    // its child "Label_COMBO_NAME"
        eng::Ref<eng::Object> pointsTransform;  // its child "Label_REWARD_AMOUNT"
        bool wantsRewardActive = false;
        bool wantsNameActive = false;
    };
    struct DisplayCombo {
        std::shared_ptr<Combo> combo;
        float timeout = 0;  // game seconds left on display
        eng::Ref<eng::Object> notifier;
    };

    float fadeDelay = 1;  // real seconds the slots slide after a fly-out starts
    float showStarted = 0;
    bool animating = false;
    int whichFlyingNotifier = 0;
    eng::AnimationCurve scoreFlyingCurve;     // 0 = the previous slot position, 1 = the new one
    std::vector<DisplayCombo> displayCombos;  // oldest first
    float DisplayComboTimeout = 10;
    std::vector<eng::Ref<eng::Object>> comboNotifiers;
    std::vector<Notifier> notifiers;
    std::vector<int> comboNotifierIndices;  // the slot position each slot object occupies
    std::vector<eng::Vec3> originalComboNotifierTransforms;
    std::vector<eng::AssetRef<eng::AudioClip>> comboAudio;  // by the number already on display
    int nextNotifier = 0;
    eng::Ref<eng::ui::PositionTween> topPosition;
    eng::Ref<eng::ui::AlphaTween> topAlpha;
    eng::Ref<CustomisationPlayer> player;
    bool isEndless = false;

    // Announces one combo; run on the caller's component. Completes in its first step.
    eng::Routine PushDisplayCombo(std::shared_ptr<Combo> combo);
    // Ends a fly-out: both tweens back at their start and stopped, the slot's labels wanted
    // hidden. The second form is for tween bindings and ignores its argument.
    void ResetTweeners();
    void ResetTweeners(eng::ui::Tween*) { ResetTweeners(); }

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDComboNotifier>& b);

private:
    eng::Routine FlyOut(DisplayCombo leaving);
    void ShiftSlots();
    void EnforceVisibility();
};

}  // namespace qs

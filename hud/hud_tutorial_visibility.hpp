#pragma once
// The HUD side of the in-level tutorial: shows the prompt the active step asks for (a swipe
// arrow with its text, a tap hint on one side, the barricade, gun or pickup hint, the last three
// with a hint effect and a sound) and hides them all when the step ends or the game pauses. It
// only listens to the tutorial manager.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class TutorialManager;

class HUDTutorialVisibility : public eng::Behaviour {
public:
    // The arrow index of tutorialLabels and tutorialText.
    enum class Direction {
        Right = 0,
        Down = 1,
        Up = 2,
        UpRight = 3,
        DownRight = 4,
        Left = 5,
        UpLeft = 6,
        DownLeft = 7
    };

    std::vector<eng::Ref<eng::Object>> tutorialLabels;
    std::vector<eng::Ref<eng::Object>> tutorialText;
    eng::Ref<eng::Object> gunLabel;
    eng::Ref<eng::Object> pickupLabel;
    // 0 the right side (also the barricade hint), 1 the left.
    std::vector<eng::Ref<eng::Object>> tapText;
    eng::TemplateRef tapFxPrefab;      // the barricade tap's effect
    eng::TemplateRef slowTapFxPrefab;  // the gun and pickup hints' effect
    eng::Ref<eng::Object> tapFx;       // the effect now shown, if any
    eng::AssetRef<eng::AudioClip> TutorialAudio;

    // The render layer the hint effects are put on.
    static constexpr int kHintEffectLayer = 9;

    void OnTutorialArrowEnable(int whichArrow);
    void OnTutorialTapEnable(int which);
    void OnBarricadeTapEnable();
    void OnWeaponModeEnable();
    void OnWeaponPickupEnable();
    // Hides every prompt and destroys the effect.
    void OnTutorialArrowDisable();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDTutorialVisibility>& b);

private:
    // Replaces any effect still shown with a new copy of `prefab` beside `anchor`, on the hint
    // layer, and plays the clip; the caller then places it.
    eng::Object* SpawnHintEffect(const eng::TemplateRef& prefab, eng::Object& anchor);
    void DestroyHintEffect();

    eng::Ref<TutorialManager> subscribedTo_;
};

}  // namespace qs

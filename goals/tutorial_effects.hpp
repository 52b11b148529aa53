#pragma once
// The one-off prompt effects of the tutorial: one over the weapon button while the player has a
// weapon, one beside a pickup. Each shows once per profile state, as the tutorial manager's flags
// remember.
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class TutorialManager;

// On the HUD's weapon button: its effect and label until the button is clicked, the particles
// held while a lesson runs.
class TutorialButtonEffect : public eng::Behaviour {
public:
    eng::TemplateRef prefab;
    eng::Ref<eng::Object> newEffect;
    // The profile has an equipped weapon.
    bool m_DesiredActiveFlag = false;
    eng::Ref<eng::Object> label;
    eng::AssetRef<eng::AudioClip> TutorialAudio;
    bool m_PlayedAudio = false;

    void OnClick();

    void on_enable() override;
    void on_update() override;
    void on_late_update() override;

    static void describe(eng::TypeBuilder<TutorialButtonEffect>& b);

private:
    void ShowLabel(bool shown) const;
    eng::Ref<eng::ParticleSystem> particles_;
    // Found when enabled, so that the frames make no search.
    eng::Ref<TutorialManager> tutorial_;
};

// On a pickup's display object: its effect just left of the display, gone with it.
class TutorialEffects : public eng::Behaviour {
public:
    eng::Ref<eng::Object> newEffect;
    eng::TemplateRef effect;
    eng::AssetRef<eng::AudioClip> TutorialAudio;

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<TutorialEffects>& b);
};

}  // namespace qs

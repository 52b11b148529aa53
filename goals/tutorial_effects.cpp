/*
 * Shows two tutorial prompts, each guarded by a flag on the tutorial manager so that it is not
 * spawned again while the flag stays set. The button's prompt is spawned in on_enable, paused and
 * resumed in on_update, and destroyed by OnClick, after which its label hides too. The other is
 * spawned in on_start and lasts until its owner is destroyed.
 */
#include "goals/tutorial_effects.hpp"

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/cinematic_mode.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
// The layer the tutorial's prompts are drawn on, over the HUD.
constexpr int kTutorialPromptLayer = 9;
}  // namespace

void TutorialButtonEffect::on_enable() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    m_DesiredActiveFlag = profile->HasEquippedWeapon();
    m_PlayedAudio = false;
    // At a first enable newEffect is still empty, so the label is hidden here; on_late_update
    // shows it once the effect exists.
    ShowLabel(newEffect && m_DesiredActiveFlag);
    TutorialManager* tutorial = TutorialManager::InstanceIfExists();
    tutorial_ = eng::Ref<TutorialManager>(tutorial);
    if (!m_DesiredActiveFlag || !tutorial || tutorial->weaponButtonTutorialFired || !prefab) return;
    eng::Object* parent = object().parent();
    eng::Object* fx = eng::instantiate(world(), *prefab, parent);
    if (!fx) return;
    fx->set_position(object().position());
    fx->set_layer(kTutorialPromptLayer);
    newEffect = fx->ref();
    particles_ = eng::Ref<eng::ParticleSystem>(fx->get<eng::ParticleSystem>());
    // Set only once the effect exists, so after a failed spawn the next enable can try again.
    tutorial->weaponButtonTutorialFired = true;
}

void TutorialButtonEffect::OnClick() {
    if (eng::Object* fx = newEffect.get(); fx && !fx->destroying()) world().destroy(fx);
    newEffect = {};
}

void TutorialButtonEffect::on_update() {
    eng::ParticleSystem* particles = newEffect ? particles_.get() : nullptr;
    if (!particles) return;
    // Holds the sound back until no cinematic is running; the flag, reset in on_enable, keeps it
    // from sounding every frame.
    if (!m_PlayedAudio && !CinematicMode::Instance().IsActive()) {
        eng::ui::play_sound(TutorialAudio.get());
        m_PlayedAudio = true;
    }
    const TutorialManager* tutorial = tutorial_.get();
    if (tutorial && tutorial->IsTutorialActiveNow()) {
        // Clearing after the stop removes particles already emitted, so none linger while the
        // tutorial is active.
        if (particles->is_playing()) {
            particles->stop();
            particles->clear();
        }
    } else if (!particles->is_playing() && m_DesiredActiveFlag) {
        particles->play();
    }
}

void TutorialButtonEffect::on_late_update() { ShowLabel(newEffect && m_DesiredActiveFlag); }

void TutorialButtonEffect::ShowLabel(bool shown) const {
    if (eng::Object* o = label.get(); o && o->active_self() != shown) o->set_active(shown);
}

void TutorialButtonEffect::describe(eng::TypeBuilder<TutorialButtonEffect>& b) {
    b.field("prefab", &TutorialButtonEffect::prefab)
        .field("label", &TutorialButtonEffect::label)
        .field("TutorialAudio", &TutorialButtonEffect::TutorialAudio)
        .method("OnClick", &TutorialButtonEffect::OnClick);
}

void TutorialEffects::on_start() {
    TutorialManager* tutorial = TutorialManager::InstanceIfExists();
    if (!tutorial || tutorial->tutorialEffectFired) return;
    const eng::Object* display = object().parent() ? object().parent() : &object();
    if (effect) {
        // The parent's position is preferred over this object's own; at x 3 the effect lands at x
        // 2.5.
        const eng::Vec3 at = display->position();
        if (eng::Object* fx = eng::instantiate(world(), *effect, {at.x - 0.5f, at.y, at.z},
                                               eng::Quat::from_euler(effect->root().euler)))
            newEffect = fx->ref();
    }
    eng::ui::play_sound(TutorialAudio.get());
    tutorial->tutorialEffectFired = true;
}

// The effect is spawned without a parent, so it has to be destroyed explicitly here.
void TutorialEffects::on_destroy() {
    if (eng::Object* fx = newEffect.get(); fx && !fx->destroying()) world().destroy(fx);
    newEffect = {};
}

void TutorialEffects::describe(eng::TypeBuilder<TutorialEffects>& b) {
    b.field("effect", &TutorialEffects::effect).field("TutorialAudio", &TutorialEffects::TutorialAudio);
}

}  // namespace qs

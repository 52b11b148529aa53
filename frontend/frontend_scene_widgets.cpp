/*
 * Independent scene components: a full-screen colour fade, an object that turns with its camera,
 * an event fall-through target, an audio switch, toggle sounds, a button lock for the earliest
 * floors and an object remover. The fade is the one that holds shared state: StartFade turns off
 * input and the level timer, the GUI pass both advances and draws the fade, and EndFade turns them
 * back on. The audio switch reads and writes the audio manager's settings and keeps no copy of its
 * own.
 */
#include "frontend/frontend_scene_widgets.hpp"

#include <cmath>

#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/scene_helpers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

float FadeRealNow() { return eng::Engine::current().clock().real_time_since_startup(); }

// Compares the squared length of all four channels, so the length must be below about 0.00001.
// Opaque black is not clear, because its alpha of 1 counts too.
bool FadeColourIsClear(const eng::Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }

// Either manager may be absent and is then skipped. Each call with true needs a later one with
// false, which EndFade makes.
void FadeSetInputAndTimer(bool fading) {
    if (InputFacade* input = ExistingInstance<InputFacade>()) input->SetInputDisabled(fading);
    if (LevelManager* levels = LevelManager::InstanceIfExists()) levels->SetPauseTimeinLevel(fading);
}

}  // namespace

// ---- FrontendCameraFade ----

void FrontendCameraFade::on_start() {
    // Worked out once here, so a later change of fadeTime moves the end of the fade but not its
    // rate. With a fadeTime of 0 the step is never used, as the first pass already ends the fade.
    fadeStep = 1.0f / fadeTime;
    fadeTexture = std::make_unique<eng::Texture2D>(1, 1);
    currentColour = fadeFromColor;
    Reset();
}

void FrontendCameraFade::Reset() {
    currentColour = fadeFromColor;
    if (fadeTexture) fadeTexture->set_pixel(0, 0, currentColour);
}

void FrontendCameraFade::OnClick() {
    if (enabled()) StartFade();
}

// Calling this during a fade restarts it from the beginning, since only the start time is
// replaced.
void FrontendCameraFade::StartFade() {
    FadeSetInputAndTimer(true);
    isFading = true;
    fadeStarted = FadeRealNow();
}

// Also reached from on_disable and on_destroy. Clearing isFading first means that a disable
// followed by a destroy ends the fade once.
void FrontendCameraFade::EndFade() {
    isFading = false;
    FadeSetInputAndTimer(false);
    if (resetOnComplete) Reset();
}

// Switched off mid-fade, the pass that would end the fade never comes, so input and the floor
// timer would stay off for good.
void FrontendCameraFade::on_disable() {
    if (isFading) EndFade();
}

void FrontendCameraFade::on_destroy() {
    if (isFading) EndFade();
}

// True in two cases: a fade towards a clear colour has run its full time, or the starting colour
// is clear and no fade has begun. A negative fadeStarted stands for "not begun"; Reset leaves the
// time alone, so a finished fade to clear stays hidden even when the texture is back at its first
// colour.
bool FrontendCameraFade::IsFadeTextureTransparent() const {
    const bool started = fadeStarted >= 0;
    if (FadeColourIsClear(fadeToColor) && started && FadeRealNow() - fadeStarted >= fadeTime) return true;
    return FadeColourIsClear(fadeFromColor) && !started;
}

void FrontendCameraFade::on_gui() {
    if (isFading) {
        const float elapsed = FadeRealNow() - fadeStarted;
        if (elapsed >= fadeTime) {
            EndFade();
        } else {
            // The share of the fade that has passed, from 0 up to 1. For alpha going from 1 to 0
            // with fadeUp set, a quarter of the way gives c = 0.25 and a result of 0.75; from 0 to
            // 1 without fadeUp it gives 0.25.
            const float p = elapsed * fadeStep;
            auto channel = [&](float to, float from) {
                const float c = std::fabs(p * (to - from));
                return fadeUp ? 1 - c : c;
            };
            currentColour =
                eng::Color{channel(fadeToColor.r, fadeFromColor.r), channel(fadeToColor.g, fadeFromColor.g),
                           channel(fadeToColor.b, fadeFromColor.b), channel(fadeToColor.a, fadeFromColor.a)};
            if (fadeTexture) fadeTexture->set_pixel(0, 0, currentColour);
        }
    }
    // Drawing goes on after the fade has ended, so a fade to a visible colour keeps covering the
    // screen.
    if (!fadeTexture || IsFadeTextureTransparent()) return;
    const eng::Input& in = eng::Engine::current().input();
    eng::ui::Gui::draw_texture(eng::Rect{0, 0, float(in.screen_width()), float(in.screen_height())}, fadeTexture.get());
}

void FrontendCameraFade::describe(eng::TypeBuilder<FrontendCameraFade>& b) {
    b.base<eng::ui::GuiBehaviour>()
        .field("fadeUp", &FrontendCameraFade::fadeUp)
        .field("fadeTime", &FrontendCameraFade::fadeTime)
        .field("fadeToColor", &FrontendCameraFade::fadeToColor)
        .field("fadeFromColor", &FrontendCameraFade::fadeFromColor)
        .field("resetOnComplete", &FrontendCameraFade::resetOnComplete)
        .method("OnClick", &FrontendCameraFade::OnClick);
}

// ---- FrontendBillboard ----

void FrontendBillboard::on_start() {
    // Layers are bit positions in the culling mask: layer 5 tests bit 32. If several enabled
    // cameras show this layer, the last one listed wins.
    const int bit = 1 << object().layer();
    for (eng::Camera* camera : eng::Camera::all_enabled())
        if (camera->culling_mask & bit) mCamera = eng::Ref<eng::Camera>(camera);
}

void FrontendBillboard::on_update() {
    // Takes over only the camera's yaw, so the object stays upright however the camera is pitched
    // or rolled.
    if (eng::Camera* camera = mCamera.get()) object().set_euler(eng::Vec3{0, camera->object().euler().y, 0});
}

void FrontendBillboard::describe(eng::TypeBuilder<FrontendBillboard>& b) {
    b.field("mCamera", &FrontendBillboard::mCamera);
}

// ---- FrontendFallthrough ----

void FrontendFallthrough::on_start() { eng::ui::EventCamera::set_fallthrough(&object()); }

void FrontendFallthrough::describe(eng::TypeBuilder<FrontendFallthrough>&) {}

// ---- FrontendAudioToggler ----

bool FrontendAudioToggler::SwitchOn() const {
    const AudioManager* audio = ExistingInstance<AudioManager>();
    // Without an audio manager the switch shows as on.
    if (!audio) return true;
    return type == Which::Music ? audio->Music : audio->SFX;
}

void FrontendAudioToggler::on_start() {
    eng::ui::Toggle* box = object().get<eng::ui::Toggle>();
    if (!box) return;
    cbox = eng::Ref<eng::ui::Toggle>(box);
    // Written before the callback is attached, so showing the switch does not set it again.
    box->set_value(SwitchOn());
    box->changed.add(eng::Event<bool>::Handler::bind(this, &FrontendAudioToggler::Changed));
}

// Picks up a setting changed while the switch was hidden. Before on_start has stored the toggle,
// cbox is empty and nothing happens.
void FrontendAudioToggler::onEnable() {
    if (eng::ui::Toggle* box = cbox.get()) box->set_value(SwitchOn());
}

void FrontendAudioToggler::Changed(bool on) {
    AudioManager* audio = ExistingInstance<AudioManager>();
    if (!audio) return;
    if (type == Which::Music)
        audio->setMusicEnabled(on);
    else
        audio->setSFXEnabled(on);
}

void FrontendAudioToggler::describe(eng::TypeBuilder<FrontendAudioToggler>& b) {
    b.field("type", &FrontendAudioToggler::type).method("onEnable", &FrontendAudioToggler::onEnable);
}

// ---- FrontendUICheckboxToggleSound ----

void FrontendUICheckboxToggleSound::OnClick() {
    const eng::ui::Toggle* box = object().get<eng::ui::Toggle>();
    if (!box) return;
    // Chosen by the value the toggle holds when OnClick runs.
    PlayUISound(box->value() ? toggleOnSound.get() : toggleOffSound.get());
}

void FrontendUICheckboxToggleSound::describe(eng::TypeBuilder<FrontendUICheckboxToggleSound>& b) {
    b.base<eng::ui::ButtonSound>()
        .field("toggleOnSound", &FrontendUICheckboxToggleSound::toggleOnSound)
        .field("toggleOffSound", &FrontendUICheckboxToggleSound::toggleOffSound)
        .method("OnClick", &FrontendUICheckboxToggleSound::OnClick);
}

// ---- FrontendDisableButtonForTutorial ----

void FrontendDisableButtonForTutorial::on_start() {
    // A missing player does not end the check; the floor just played then decides alone.
    if (const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance())
        if (player->HasCompletedFirstTwentyMinutes()) return;
    CurrentLevelData played;  // none just played counts as the very first floor
    if (const LevelManager* levels = LevelManager::InstanceIfExists())
        if (auto just = levels->justPlayedLevel()) played = *just;
    if (played.IsEndless || played.DistrictIndex != 0) return;
    // Covers any floor of the first tower and the first floor of the second, all in district 0.
    // Tower 1 with floor 1 already leaves the button usable.
    const bool early = played.TowerIndex == 0 || (played.TowerIndex == 1 && played.FloorIndex == 0);
    if (!early) return;
    if (eng::ui::Button* button = object().get<eng::ui::Button>()) button->set_is_enabled(false);
}

void FrontendDisableButtonForTutorial::describe(eng::TypeBuilder<FrontendDisableButtonForTutorial>&) {}

// ---- FrontendDestroyObjectInBuild ----

void FrontendDestroyObjectInBuild::on_start() {
    // Removes the whole object, along with its other components.
    if (DestroyInRVGoldMaster) world().destroy(&object());
}

void FrontendDestroyObjectInBuild::describe(eng::TypeBuilder<FrontendDestroyObjectInBuild>& b) {
    b.field("DestroyInRVGoldMaster", &FrontendDestroyObjectInBuild::DestroyInRVGoldMaster)
        .field("DestroyInNonGoldMaster", &FrontendDestroyObjectInBuild::DestroyInNonGoldMaster);
}

}  // namespace qs

/*
 * Supplies the bodies of small scene components, two shared effect and sound helpers, and a few
 * plain records. Control comes in through lifecycle callbacks, per-frame updates or messages sent
 * by name, and the components keep to their own fields instead of calling one another directly.
 * Some callbacks depend on earlier ones: the distance check needs the position stored at creation,
 * and the tiling routine moves a texture whose cell size is set at start. The describe functions
 * tie members to string names, and a method has to be listed there to be offered under its message
 * name.
 */
#include "core/scene_helpers.hpp"

#include <cmath>

#include "combat/combat_animation.hpp"
#include "core/debug_manager.hpp"
#include "core/locale_manager.hpp"
#include "core/localization.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/tween.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"
#include "levels/camera_shake_no_rotate.hpp"

namespace qs {

namespace {

constexpr const char* kMainTex = "_MainTex";

// Seconds the engine clock advanced this frame; multiplying a per-second speed by it keeps motion
// independent of the frame rate.
float FrameTime() { return eng::Engine::current().clock().delta(); }

// The object and every object below it, active again.
void ActivateTree(eng::Object& o) {
    // The parent goes first, then each child in turn. Children whose own flag was off come back
    // too, which setting the root alone would not do.
    o.set_active(true);
    for (eng::Object* child : o.children()) ActivateTree(*child);
}

}  // namespace

void PlayStartEffects(const std::vector<eng::Ref<eng::ParticleSystem>>& effects) {
    for (const eng::Ref<eng::ParticleSystem>& ref : effects) {
        eng::ParticleSystem* effect = ref.get();
        // An empty reference is passed over, so one missing effect does not keep the later ones
        // from starting.
        if (!effect) continue;
        if (!effect->object().active_self()) effect->object().set_active(true);
        // Tested after the activation above, so a system that activation has already set going is
        // not started a second time.
        if (!effect->is_playing()) effect->play();
    }
}

// Both tests are made at the moment of the call, so switching effects on later does not bring back
// a sound that was skipped.
void PlayUISound(eng::AudioClip* clip, float volume, float pitch) {
    if (clip && AudioManager::SFXEnabled()) eng::ui::play_sound(clip, volume, pitch);
}

// ---- AnimateTiledTexture ----

bool AnimateTiledTexture::Usable() {
    if (columns >= 1 && rows >= 1) return true;
    // Both on_start and on_enable come through here, and every later enable does too. warned_ is
    // never set back, so the component logs the problem a single time in its life.
    if (!warned_) {
        warned_ = true;
        eng::Log::warning("AnimateTiledTexture needs at least one column and one row", &object());
    }
    return false;
}

void AnimateTiledTexture::on_start() {
    if (!Usable()) return;
    // Shrinks the visible part of the texture to one cell: 4 columns and 2 rows give a scale of
    // (0.25, 0.5). The scale is written only here; the routine moves the offset alone.
    eng::Renderer* renderer = object().get<eng::Renderer>();
    if (eng::Material* material = renderer ? renderer->shared_material() : nullptr)
        material->set_texture_scale(kMainTex, eng::Vec2{1.0f / float(columns), 1.0f / float(rows)});
}

void AnimateTiledTexture::on_enable() {
    if (!Usable()) return;
    // A routine outlives a disable; the one started at the last enable is replaced, not doubled.
    stop_all_routines();
    start_routine(UpdateTiling());
}

// Runs until it is stopped or the sheet becomes unusable, showing one cell per pass. The index is
// advanced before it is used, so from its initial 0 the first cell shown is 1, and cell 0 follows
// after the wrap.
eng::Routine AnimateTiledTexture::UpdateTiling() {
    for (;;) {
        // Checked on every pass because the fields are public and can change during a wait. It
        // keeps the remainder and divisions below from meeting a zero; once it ends the routine,
        // only another enable starts a new one.
        if (columns < 1 || rows < 1) co_return;
        ++index;
        // With 3 columns and 2 rows the index runs from 0 to 5, and 6 wraps to 0. Comparing with
        // >= also catches an index left beyond the end when the sheet is made smaller.
        if (index >= columns * rows) index = 0;
        // Fetched anew each pass, so no renderer pointer is held across the wait. For 3 columns
        // and 2 rows, index 4 is column 4 % 3 = 1 and row 4 / 3 = 1, an offset of about (0.333,
        // 0.5).
        eng::Renderer* renderer = object().get<eng::Renderer>();
        if (eng::Material* material = renderer ? renderer->shared_material() : nullptr)
            material->set_texture_offset(
                kMainTex, eng::Vec2{float(index % columns) / float(columns), float(index / columns) / float(rows)});
        // The default of 10 waits 0.1 seconds. The rate is read on each pass, so a new value
        // counts from the next wait.
        co_await eng::seconds(1.0f / framesPerSecond);
    }
}

void AnimateTiledTexture::describe(eng::TypeBuilder<AnimateTiledTexture>& b) {
    b.field("columns", &AnimateTiledTexture::columns)
        .field("rows", &AnimateTiledTexture::rows)
        .field("framesPerSecond", &AnimateTiledTexture::framesPerSecond);
}

// ---- UVPulse ----

void UVPulse::on_update() {
    currentPulseTime += FrameTime();
    // The overshoot is dropped, not carried over: with PulseTime 1, a step from 0.98 to 1.01
    // restarts at exactly 0, so each pulse begins from a zero offset.
    if (currentPulseTime > PulseTime) currentPulseTime = 0;
    // Computed from the elapsed time rather than added up, so both axes return to the start
    // together and no rounding error builds up. A speed of 2 at 0.25 seconds gives 0.5.
    currentOffsetU = PulseSpeedU * currentPulseTime;
    currentOffsetV = PulseSpeedV * currentPulseTime;
    eng::Renderer* renderer = object().get<eng::Renderer>();
    if (!renderer) return;
    for (eng::Material* material : renderer->materials())
        if (material) material->set_texture_offset(TexturePropertyName, eng::Vec2{currentOffsetU, currentOffsetV});
}

void UVPulse::describe(eng::TypeBuilder<UVPulse>& b) {
    b.field("TexturePropertyName", &UVPulse::TexturePropertyName)
        .field("PulseSpeedU", &UVPulse::PulseSpeedU)
        .field("PulseSpeedV", &UVPulse::PulseSpeedV)
        .field("PulseTime", &UVPulse::PulseTime);
}

// ---- UI sounds ----

void UIPlaySoundOnAwake::on_create() { PlayUISound(audioClip.get(), volume, pitch); }

void UIPlaySoundOnAwake::describe(eng::TypeBuilder<UIPlaySoundOnAwake>& b) {
    b.field("audioClip", &UIPlaySoundOnAwake::audioClip)
        .field("volume", &UIPlaySoundOnAwake::volume)
        .field("pitch", &UIPlaySoundOnAwake::pitch)
        .field("ignoreListenerVolume", &UIPlaySoundOnAwake::ignoreListenerVolume);
}

// Heard at every enable, whereas the component above plays from on_create.
void UIPlaySoundOnEnable::on_enable() { PlayUISound(audioClip.get(), volume, pitch); }

void UIPlaySoundOnEnable::describe(eng::TypeBuilder<UIPlaySoundOnEnable>& b) {
    b.field("audioClip", &UIPlaySoundOnEnable::audioClip)
        .field("volume", &UIPlaySoundOnEnable::volume)
        .field("pitch", &UIPlaySoundOnEnable::pitch)
        .field("ignoreListenerVolume", &UIPlaySoundOnEnable::ignoreListenerVolume);
}

// ---- transforms ----

void SimpleRotator::on_update() {
    // The step is multiplied on the right, which turns the object about its own axis; on the left
    // it would turn about the parent's. At 10 degrees a second, a 0.02 second frame adds 0.2
    // degrees.
    object().set_local_rotation(object().local_rotation() *
                                eng::Quat::angle_axis(RotationSpeed * FrameTime(), eng::Vec3::up()));
}

void SimpleRotator::describe(eng::TypeBuilder<SimpleRotator>& b) {
    b.field("RotationSpeed", &SimpleRotator::RotationSpeed);
}

// The world rotation is written every frame because a parent's turn would otherwise carry over.
// Any other rotation given to this object is overwritten as well.
void RotationLock::on_update() { object().set_rotation(eng::Quat::identity()); }

void ForceDecalToGround::on_start() {
    eng::Vec3 p = object().position();
    // Only the world height is replaced; x and z stay. This happens once, at start, so later
    // movement is not corrected.
    p.y = kHeight;
    object().set_position(p);
}

void ChangeTransformAfterSpawn::on_start() {
    // The three switches are independent and act on local values, so the object lines up with its
    // parent and not with the world origin.
    if (ResetPosition) object().set_local_position(eng::Vec3{});
    if (ResetRotation) object().set_local_rotation(eng::Quat::identity());
    if (ResetScale) object().set_local_scale(eng::Vec3{1, 1, 1});
}

void ChangeTransformAfterSpawn::describe(eng::TypeBuilder<ChangeTransformAfterSpawn>& b) {
    b.field("ResetPosition", &ChangeTransformAfterSpawn::ResetPosition)
        .field("ResetRotation", &ChangeTransformAfterSpawn::ResetRotation)
        .field("ResetScale", &ChangeTransformAfterSpawn::ResetScale);
}

// ---- destruction ----

void DestroyAfterDistance::on_create() { InitialLocation = object().position(); }

void DestroyAfterDistance::on_update() {
    // An object can still receive updates while its destruction is under way; this keeps it from
    // being destroyed twice.
    if (object().destroying()) return;
    // Either direction counts, while y and z are ignored. Made at x = 2 with Distance 4, the
    // object goes once x is above 6 or below -2; exactly 6 still stays.
    if (std::fabs(object().position().x - InitialLocation.x) > Distance) world().destroy(&object());
}

void DestroyAfterDistance::describe(eng::TypeBuilder<DestroyAfterDistance>& b) {
    b.field("Distance", &DestroyAfterDistance::Distance);
}

void DestroyOnClick::OnClick() { world().destroy(&object()); }

void DestroyOnClick::describe(eng::TypeBuilder<DestroyOnClick>& b) { b.method("OnClick", &DestroyOnClick::OnClick); }

void ResetChildrenOnDisable::on_disable() {
    // Stopping also rewinds a system to time 0; clearing takes its live particles away.
    for (eng::ParticleSystem* p : object().get_all_in_children<eng::ParticleSystem>(true)) {
        // The search has already gathered the systems below this object, so each is stopped and
        // cleared in its own turn.
        p->stop(false);
        p->clear(false);
    }
}

// ---- messages ----

void ExplosionPFX::DoActivateTrigger() {
    // The copy gets no rotation, so the effect keeps its authored orientation however the prop is
    // turned.
    if (PFX) eng::instantiate(world(), *PFX, object().position(), eng::Quat::identity());
}

void ExplosionPFX::describe(eng::TypeBuilder<ExplosionPFX>& b) {
    b.field("PFX", &ExplosionPFX::PFX).method("DoActivateTrigger", &ExplosionPFX::DoActivateTrigger);
}

void Trigger_CamShake::OnTriggerEnter(const eng::Value& other) {
    const auto* collider = other.get_if<eng::Ref<eng::Component>>();
    // A value of another kind, an empty reference and an object without the Player tag all leave
    // by the same return below.
    eng::Component* c = collider ? collider->get() : nullptr;
    if (!c || !c->object().compare_tag("Player")) return;
    eng::Log::info("HELLO", &object());
    if (CameraShakeNoRotate* shake = world().find_first<CameraShakeNoRotate>()) shake->Shake();
}

void Trigger_CamShake::describe(eng::TypeBuilder<Trigger_CamShake>& b) {
    b.method("OnTriggerEnter", [](Trigger_CamShake& t, const eng::Value& v) { t.OnTriggerEnter(v); });
}

void OnClickLoadSomething::OnClick() {
    switch (ResourceTypeToLoad) {
        case ResourceType::Scene:
            // An unknown name is the engine's to report; the current scene stays.
            eng::Engine::current().load_scene(ResourceToLoad);
            break;
        case ResourceType::Web:
            // The address goes to the platform's browser hook as written, never to a shell.
            eng::platform().app.open_url(ResourceToLoad);
            break;
    }
}

void OnClickLoadSomething::describe(eng::TypeBuilder<OnClickLoadSomething>& b) {
    b.field("ResourceTypeToLoad", &OnClickLoadSomething::ResourceTypeToLoad)
        .field("ResourceToLoad", &OnClickLoadSomething::ResourceToLoad)
        .method("OnClick", &OnClickLoadSomething::OnClick);
}

void SceneComponentData::describe(eng::TypeBuilder<SceneComponentData>& b) {
    b.field("SceneName", &SceneComponentData::SceneName)
        .field("ComponentToEnable", &SceneComponentData::ComponentToEnable);
}

void SceneBasedComponentEnabler::on_start() {
    const std::string scene = eng::Engine::current().active_scene();
    for (const SceneComponentData& entry : SceneData) {
        // Entries for other scenes are left as they are, not switched off, so a component meant
        // for one scene has to be placed disabled. Several entries may name the same scene, and
        // each of them is applied.
        if (entry.SceneName != scene) continue;
        if (auto* behaviour = dynamic_cast<eng::Behaviour*>(entry.ComponentToEnable.get()))
            behaviour->set_enabled(true);
    }
}

void SceneBasedComponentEnabler::describe(eng::TypeBuilder<SceneBasedComponentEnabler>& b) {
    b.field("SceneData", &SceneBasedComponentEnabler::SceneData);
}

void NestedPrefabSampleSpawner::on_update() {
    if (!prefabToSpawn) return;
    const eng::Input& input = eng::Engine::current().input();
    // Mouse and touches are folded into one flag, so two fingers lifted in the same frame, or a
    // touch that also counts as a mouse button, make one copy.
    bool released = input.mouse_button_up(0);
    for (const eng::Touch& t : input.touches())
        if (t.phase == eng::TouchPhase::Ended) released = true;
    if (released) eng::instantiate(world(), *prefabToSpawn, object().position(), object().rotation());
}

void NestedPrefabSampleSpawner::describe(eng::TypeBuilder<NestedPrefabSampleSpawner>& b) {
    b.field("prefabToSpawn", &NestedPrefabSampleSpawner::prefabToSpawn);
}

// ---- debug displays ----

void AnimationDebugger::on_start() {
    if (DebugManager* debug = DebugManager::Instance())
        debug->AddDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &AnimationDebugger::DrawDisplay));
}

void AnimationDebugger::DrawDisplay() {
    lines.clear();
    for (eng::SkinnedMeshRenderer* skin : world().find_all<eng::SkinnedMeshRenderer>()) {
        // The walk starts at the skinned meshes and looks upwards for what animates them, so an
        // animation without such a mesh below it is not listed.
        eng::Animation* animation = skin->object().get_in_parent<eng::Animation>();
        if (!animation) continue;
        lines.push_back(animation->object().name());
        for (const auto& state : animation->states()) {
            if (!state->enabled) continue;
            char text[160];
            // The text is cut to fit the buffer, terminator included, so a long state name
            // shortens the line instead of overrunning it. A state "run" at time 0.5 with full
            // weight reads "  run 0.50 1.00".
            std::snprintf(text, sizeof text, "  %s %.2f %.2f", state->name().c_str(), state->time(), state->weight);
            lines.emplace_back(text);
        }
    }
}

void LocalisationDebugger::on_start() {
    if (DebugManager* debug = DebugManager::Instance())
        debug->AddDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &LocalisationDebugger::DrawDisplay));
}

void LocalisationDebugger::DrawDisplay() {
    lines.clear();
    const Localization* localization = Localization::instance();
    // Without a localization instance the toggle is shown as off.
    lines.push_back(std::string("Append '+' to localised text: ") +
                    (localization && localization->LookingForUnlocalisedText() ? "on" : "off"));
    const eng::Culture& culture = LocaleManager::CurrentCulture();
    lines.push_back("Culture: " + culture.name());
    lines.push_back("Currency symbol: " + culture.currency_symbol());
    lines.push_back("Country: " + LocaleManager::CurrentCountryISO());
}

// ---- records ----

void Boundary::describe(eng::TypeBuilder<Boundary>& b) { b.field("min", &Boundary::min).field("max", &Boundary::max); }

void NeededAction::Trigger() {
    if (eng::Object* o = target.get()) {
        switch (action) {
            // Enable and Disable are not mirror images: enabling switches on every object below
            // the target, even those turned off one by one, while disabling clears the target's
            // own flag alone.
            case What::Enable: ActivateTree(*o); break;
            case What::Disable: o->set_active(false); break;
            case What::Tween:
                for (eng::ui::Tween* tween : eng::ui::tweens_of(o, false)) tween->toggle();
                break;
            // Reaches handlers by message name, DestroyOnClick among them. Such a handler may
            // destroy the target, so o is not used after this.
            case What::Trigger: o->world().send_message(o, "OnClick"); break;
        }
    }
    // Stands outside the target test, so the delay is reset even when the target is gone.
    delay.Reset();
}

void NeededAction::describe(eng::TypeBuilder<NeededAction>& b) {
    b.field("target", &NeededAction::target)
        .field("action", &NeededAction::action)
        .field("delay", &NeededAction::delay);
}

// ---- AnimationTimeBetween ----

bool AnimationTimeBetween::IsValid(const CombatAnimation* animation) const {
    // The other two overloads only find the animation and end here, so a missing one throws for
    // all callers instead of reading as a condition not met.
    if (!animation) throw std::runtime_error(kNoAnimation);
    const float t = animation->GetTimeThroughAnimation();
    // Both bounds are inclusive: with 0.25 and 0.5, times of 0.25 and 0.5 pass and 0.51 fails.
    // With 0.25 and -1, everything from 0.25 on passes. Zero is still a bound, not the absence of
    // one.
    if (MinTime >= 0 && t < MinTime) return false;
    if (MaxTime >= 0 && t > MaxTime) return false;
    return true;
}

bool AnimationTimeBetween::IsValid(GameObjectContext context) {
    eng::Object* o = context.get();
    return IsValid(o ? o->get<CombatAnimation>() : nullptr);
}

bool AnimationTimeBetween::IsValid(const RVStateMachine::StateContextPtr& context,
                                   const RVStateMachine::StateEvent&) const {
    // A context that is null or does not provide a combat animation gives a null provider, and so
    // ends in the same exception.
    const auto* provider = dynamic_cast<const CombatAnimationProvider*>(context.get());
    return IsValid(provider ? provider->CombatAnimation() : nullptr);
}

void AnimationTimeBetween::describe(eng::TypeBuilder<AnimationTimeBetween>& b) {
    b.field("MinTime", &AnimationTimeBetween::MinTime).field("MaxTime", &AnimationTimeBetween::MaxTime);
}

}  // namespace qs

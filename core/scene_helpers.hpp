#pragma once
// Small components designers place on scene objects and templates: sprite-sheet and scrolling
// textures, UI sounds, transform helpers, self-destruction rules, click handlers, scene-based
// switches, debug displays, and the delayed UI action record. Each acts at one moment of its
// component's life and keeps no state beyond its own fields.
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/fwd.hpp"
#include "core/action_interfaces.hpp"
#include "core/rv_state_machine.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
class AudioClip;
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

// A sprite sheet of columns × rows frames on the object's shared material, so every object with
// that material animates together. Fewer than one column or row does nothing (logged once).
class AnimateTiledTexture : public eng::Behaviour {
public:
    int columns = 2;
    int rows = 2;
    float framesPerSecond = 10;
    int index = 0;

    void on_start() override;
    void on_enable() override;

    static void describe(eng::TypeBuilder<AnimateTiledTexture>& b);

private:
    eng::Routine UpdateTiling();
    bool Usable();
    bool warned_ = false;
};

// Scrolls a texture's offset along u and v, restarting every PulseTime seconds; written into the
// renderer's own material copies.
class UVPulse : public eng::Behaviour {
public:
    std::string TexturePropertyName = "_MainTex";
    float PulseSpeedU = 1;
    float PulseSpeedV = 1;
    float PulseTime = 1;
    float currentPulseTime = 0;
    float currentOffsetU = 0;
    float currentOffsetV = 0;

    void on_update() override;
    static void describe(eng::TypeBuilder<UVPulse>& b);
};

// An interface sound: played only while sound effects are on, and nothing without a clip.
void PlayUISound(eng::AudioClip* clip, float volume = 1, float pitch = 1);

// Start effects: each one still listed is shown and played, unless it is already playing.
void PlayStartEffects(const std::vector<eng::Ref<eng::ParticleSystem>>& effects);

// UI sounds play only while the sound-effects switch is on.
class UIPlaySoundOnAwake : public eng::Behaviour {
public:
    eng::AssetRef<eng::AudioClip> audioClip;
    float volume = 1;
    float pitch = 1;
    bool ignoreListenerVolume = false;  // kept for content; the UI player has one volume

    void on_create() override;
    static void describe(eng::TypeBuilder<UIPlaySoundOnAwake>& b);
};

class UIPlaySoundOnEnable : public eng::Behaviour {
public:
    eng::AssetRef<eng::AudioClip> audioClip;
    float volume = 1;
    float pitch = 1;
    bool ignoreListenerVolume = false;

    void on_enable() override;
    static void describe(eng::TypeBuilder<UIPlaySoundOnEnable>& b);
};

// Turns about its own up axis, RotationSpeed degrees a second of scaled time.
class SimpleRotator : public eng::Behaviour {
public:
    float RotationSpeed = 10;
    void on_update() override;
    static void describe(eng::TypeBuilder<SimpleRotator>& b);
};

// Never turns with its parent.
class RotationLock : public eng::Behaviour {
public:
    void on_update() override;
};

// Sits a decal just above the ground.
class ForceDecalToGround : public eng::Behaviour {
public:
    static constexpr float kHeight = 0.01f;
    void on_start() override;
};

class ChangeTransformAfterSpawn : public eng::Behaviour {
public:
    bool ResetPosition = false;
    bool ResetRotation = false;
    bool ResetScale = false;
    void on_start() override;
    static void describe(eng::TypeBuilder<ChangeTransformAfterSpawn>& b);
};

// Destroys its object once it has strayed more than Distance along x from where it was made.
class DestroyAfterDistance : public eng::Behaviour {
public:
    float Distance = 4;
    eng::Vec3 InitialLocation{};
    void on_create() override;
    void on_update() override;
    static void describe(eng::TypeBuilder<DestroyAfterDistance>& b);
};

class DestroyOnClick : public eng::Behaviour {
public:
    void OnClick();
    static void describe(eng::TypeBuilder<DestroyOnClick>& b);
};

// Stops, clears and rewinds every particle system of its object and below when disabled.
class ResetChildrenOnDisable : public eng::Behaviour {
public:
    void on_disable() override;
};

// Answers a triggered prop's "DoActivateTrigger" with a copy of PFX at its own position.
class ExplosionPFX : public eng::Behaviour {
public:
    eng::TemplateRef PFX;
    void DoActivateTrigger();
    static void describe(eng::TypeBuilder<ExplosionPFX>& b);
};

// Shakes the camera when the player walks into its trigger volume.
class Trigger_CamShake : public eng::Behaviour {
public:
    void OnTriggerEnter(const eng::Value& other);
    static void describe(eng::TypeBuilder<Trigger_CamShake>& b);
};

// A click loads a scene, or opens an address in the device's browser.
class OnClickLoadSomething : public eng::Behaviour {
public:
    enum class ResourceType : uint8_t { Scene = 0, Web = 1 };
    ResourceType ResourceTypeToLoad = ResourceType::Scene;
    std::string ResourceToLoad;
    void OnClick();
    static void describe(eng::TypeBuilder<OnClickLoadSomething>& b);
};

struct SceneComponentData {
    std::string SceneName;
    eng::Ref<eng::Component> ComponentToEnable;
    static void describe(eng::TypeBuilder<SceneComponentData>& b);
};

// Enables, when it starts, the listed components meant for the scene that is loaded.
class SceneBasedComponentEnabler : public eng::Behaviour {
public:
    std::vector<SceneComponentData> SceneData;
    void on_start() override;
    static void describe(eng::TypeBuilder<SceneBasedComponentEnabler>& b);
};

// The engine holds no cache of unused assets and cameras keep no previous render target to
// restore, so its destruction has nothing to hand back; it stays placeable for content.
class LoadUIUnloadResources : public eng::Behaviour {};

// Makes a copy of prefabToSpawn at its own place each frame the mouse button or a touch is let go.
class NestedPrefabSampleSpawner : public eng::Behaviour {
public:
    eng::TemplateRef prefabToSpawn;
    void on_update() override;
    static void describe(eng::TypeBuilder<NestedPrefabSampleSpawner>& b);
};

// Placeable components without behaviour of their own.
class FX_PlayerEffectTriggers : public eng::Behaviour {};
class IncrementRenderQueue : public eng::Behaviour {};
class Ruler : public eng::Behaviour {};
class TrackMouseMovement : public eng::Behaviour {};
class DeviceResolution : public eng::Behaviour {};

// Debug displays registered with the debug manager when they start; the manager draws nothing,
// so the displays only gather what they would show.
class AnimationDebugger : public eng::Behaviour {
public:
    std::vector<std::string> lines;  // per character, its playing states with time and weight
    void on_start() override;
    void DrawDisplay();
};

class LocalisationDebugger : public eng::Behaviour {
public:
    std::vector<std::string> lines;  // the toggle, culture, currency symbol and country
    void on_start() override;
    void DrawDisplay();
};

// Unread by code: a pair of 2D limits designers note on objects.
struct Boundary {
    eng::Vec2 min{};
    eng::Vec2 max{};
    static void describe(eng::TypeBuilder<Boundary>& b);
};

// A delayed UI action of front-end and HUD buttons: what to do to target once delay runs out.
struct NeededAction {
    enum class What : int { Enable = 0, Disable = 1, Tween = 2, Trigger = 3 };
    eng::Ref<eng::Object> target;
    What action = What::Enable;
    FrontendDelayTriggerIgnoreTimescale delay;

    // Acts on the target when there is one, then resets the delay.
    void Trigger();
    static void describe(eng::TypeBuilder<NeededAction>& b);
};

// Whether the time into the character's current combat animation lies within the bounds; a
// negative bound is no bound. A character without a combat animation throws.
class AnimationTimeBetween : public eng::Asset,
                             public GameObjectConditionInterface,
                             public RVStateMachine::StateTransitionCondition {
public:
    static constexpr const char* kNoAnimation =
        "Animation Time Between only works with things that have a combat animation component.";
    float MinTime = 0;
    float MaxTime = 0;

    bool IsValid(GameObjectContext context) override;
    bool IsValid(const CombatAnimation* animation) const;
    bool IsValid(const RVStateMachine::StateContextPtr& context, const RVStateMachine::StateEvent& evt) const override;
    static void describe(eng::TypeBuilder<AnimationTimeBetween>& b);
};

void register_scene_helper_types();

}  // namespace qs

/*
 * Enters the scene helpers, the infinite ribbon and the enums they use into the engine's type
 * registry, then passes on to the tween actions. The names are string literals independent of the
 * C++ identifiers, so renaming a class leaves its registered name as it was.
 */
#include "core/scene_helpers.hpp"
#include "core/tween_actions.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_scene_helper_types() {
    eng::register_type<AnimateTiledTexture>("core.AnimateTiledTexture");
    eng::register_type<UVPulse>("core.UVPulse");
    eng::register_enum<UIInfiniteRibbon::Arrangement>("core.UIInfiniteRibbon.Arrangement",
                                                      {{"Horizontal", 0}, {"Vertical", 1}});
    eng::register_type<UIInfiniteRibbon>("core.UIInfiniteRibbon");
    eng::register_type<UIPlaySoundOnAwake>("core.UIPlaySoundOnAwake");
    eng::register_type<UIPlaySoundOnEnable>("core.UIPlaySoundOnEnable");
    eng::register_type<SimpleRotator>("core.SimpleRotator");
    eng::register_type<RotationLock>("core.RotationLock");
    eng::register_type<ForceDecalToGround>("core.ForceDecalToGround");
    eng::register_type<ChangeTransformAfterSpawn>("core.ChangeTransformAfterSpawn");
    eng::register_type<DestroyAfterDistance>("core.DestroyAfterDistance");
    eng::register_type<DestroyOnClick>("core.DestroyOnClick");
    eng::register_type<ResetChildrenOnDisable>("core.ResetChildrenOnDisable");
    eng::register_type<ExplosionPFX>("core.ExplosionPFX");
    eng::register_type<Trigger_CamShake>("core.Trigger_CamShake");
    // The pairs repeat the numbers in the enum's declaration, where Web is also 1, and have to be
    // changed together with it.
    eng::register_enum<OnClickLoadSomething::ResourceType>("core.OnClickLoadSomething.ResourceType",
                                                           {{"Scene", 0}, {"Web", 1}});
    eng::register_type<OnClickLoadSomething>("core.OnClickLoadSomething");
    // Registered ahead of the component below, whose SceneData list is made of these records.
    eng::register_type<SceneComponentData>("core.SceneComponentData");
    eng::register_type<SceneBasedComponentEnabler>("core.SceneBasedComponentEnabler");
    eng::register_type<LoadUIUnloadResources>("core.LoadUIUnloadResources");
    eng::register_type<NestedPrefabSampleSpawner>("core.NestedPrefabSampleSpawner");
    // This class and the four after it are empty, yet each needs its own entry to be known by
    // name.
    eng::register_type<FX_PlayerEffectTriggers>("core.FX_PlayerEffectTriggers");
    eng::register_type<IncrementRenderQueue>("core.IncrementRenderQueue");
    eng::register_type<Ruler>("core.Ruler");
    eng::register_type<TrackMouseMovement>("core.TrackMouseMovement");
    eng::register_type<DeviceResolution>("core.DeviceResolution");
    eng::register_type<AnimationDebugger>("core.AnimationDebugger");
    eng::register_type<LocalisationDebugger>("core.LocalisationDebugger");
    eng::register_type<Boundary>("core.Boundary");
    // NeededAction::Trigger switches on these numbers, so a pair that differed from the
    // declaration would make a named action do something else.
    eng::register_enum<NeededAction::What>("core.NeededAction.What",
                                           {{"Enable", 0}, {"Disable", 1}, {"Tween", 2}, {"Trigger", 3}});
    eng::register_type<NeededAction>("core.NeededAction");
    eng::register_type<AnimationTimeBetween>("core.AnimationTimeBetween");
    // Called from here, so one call covers both groups; calling it separately as well would
    // register the tween types twice.
    register_tween_action_types();
}

}  // namespace qs

/*
 * Runs fighter effects and sounds as coroutines that keep their state between frames. The runs
 * work through the CombatEffects component of the acting fighter, created on demand, which spawns,
 * places and plays; the code here then mirrors, moves or destroys the result. Whatever is needed
 * after a yield is held as a Ref and tested again on resuming, since it may have been destroyed in
 * between.
 */
#include "combat/combat_effect_actions.hpp"

#include <memory>

#include "combat/character_body.hpp"
#include "combat/combat_attack.hpp"
#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

bool FacesLeft(const eng::Object& object) {
    if (const CharacterFacing* f = object.get<CharacterFacing>()) return f->CurrentFacing == Facing::Left;
    return FacingFromYaw(object.euler().y) == Facing::Left;
}

ActionRoutine CombatEffectAction::Run(GameObjectContext object) {
    const eng::Template* prefab = PrefabForDevice(QualityLevelPrefabs);
    eng::Object* o = object.get();
    if (!prefab || !o) co_return;
    CombatEffects* effects = RVExtensions::GetOrCreateComponent<CombatEffects>(*o);
    eng::Object* effect = nullptr;
    // InheritSocketRotation matters only for an unattached effect at a socket; the other three
    // calls take no such choice.
    if (UseSocket)
        effect = Attach ? effects->PlayAndAttachEffect(prefab, Socket.get())
                        : effects->PlayEffect(prefab, Socket.get(), InheritSocketRotation);
    else
        effect = Attach ? effects->PlayAndAttachEffect(prefab, ChildName) : effects->PlayEffect(prefab, ChildName);
    // Mirroring comes after placement, because it turns whatever rotation the effect has by then.
    if (effect && MirrorForLeft && FacesLeft(*o)) MirrorEffect(*effect);
    const eng::Ref<eng::Object> shown(effect);
    co_yield std::make_shared<WaitForFinish>();
    if (DestroyOnFinish)
        if (eng::Object* e = shown.get()) e->world().destroy(e);
}

void CombatEffectAction::describe(eng::TypeBuilder<CombatEffectAction>& b) {
    b.field("QualityLevelPrefabs", &CombatEffectAction::QualityLevelPrefabs)
        .field("ChildName", &CombatEffectAction::ChildName)
        .field("UseSocket", &CombatEffectAction::UseSocket)
        .field("Socket", &CombatEffectAction::Socket)
        .field("InheritSocketRotation", &CombatEffectAction::InheritSocketRotation)
        .field("Attach", &CombatEffectAction::Attach)
        .field("MirrorForLeft", &CombatEffectAction::MirrorForLeft)
        .field("DestroyOnFinish", &CombatEffectAction::DestroyOnFinish);
}

namespace {
// An object already marked for destruction counts as gone although its Ref is still alive. alive()
// is tested first because the second test dereferences the Ref.
bool Gone(const eng::Ref<eng::Object>& o) { return !o.alive() || o->destroying(); }
}  // namespace

ActionRoutine CombatEffectAttackerToVictimAction::Run(CombatContext context) {
    const eng::Template* prefab = PrefabForDevice(QualityLevelPrefabs);
    if (!prefab || !context) co_return;
    const CombatAttack* attack = context->Attack();
    eng::Object* attacker = attack ? attack->Attacker.get() : nullptr;
    if (!attacker) co_return;
    CombatEffects* effects = RVExtensions::GetOrCreateComponent<CombatEffects>(*attacker);
    eng::Object* spawned =
        UseSocket ? effects->PlayEffect(prefab, Socket.get(), true) : effects->PlayEffect(prefab, ChildName);
    if (!spawned) co_return;
    if (MirrorForLeft && FacesLeft(*attacker)) MirrorEffect(*spawned);

    const eng::Ref<eng::Object> effect(spawned);
    const eng::Ref<eng::Object> victim = context->Victim();
    if (Gone(victim)) co_return;
    // The heading is fixed once, and no later frame reads the attacker. A victim who moves shifts
    // the finishing point but does not bend the flight.
    eng::Vec3 direction = victim->position() - attacker->position();
    const float length = direction.length();
    // Coinciding positions would divide by zero. The zero vector makes the dot product below 0, so
    // the effect counts as arrived on the first pass.
    direction = length < 0.00001f ? eng::Vec3{} : direction * (1.0f / length);

    for (;;) {
        // A victim or an effect destroyed meanwhile ends the run; nothing is reached then.
        if (Gone(victim) || Gone(effect)) co_return;
        // The sign tells whether the victim is still ahead along the heading, so overshooting ends
        // the flight too. With heading (1,0,0), victim at x = 4 and effect at x = 1 the product is
        // 3; a step of 5 puts the effect at 6, the product becomes -2 and the next pass ends.
        if (eng::dot(victim->position() - effect->position(), direction) > 0) {
            effect->translate(direction * (MoveSpeed * eng::Engine::current().clock().delta()));
            co_yield nullptr;
            continue;
        }
        if (DestroyOnReach) effect->world().destroy(effect.get());
        co_return;
    }
}

void CombatEffectAttackerToVictimAction::describe(eng::TypeBuilder<CombatEffectAttackerToVictimAction>& b) {
    b.field("QualityLevelPrefabs", &CombatEffectAttackerToVictimAction::QualityLevelPrefabs)
        .field("ChildName", &CombatEffectAttackerToVictimAction::ChildName)
        .field("UseSocket", &CombatEffectAttackerToVictimAction::UseSocket)
        .field("Socket", &CombatEffectAttackerToVictimAction::Socket)
        .field("MirrorForLeft", &CombatEffectAttackerToVictimAction::MirrorForLeft)
        .field("DestroyOnReach", &CombatEffectAttackerToVictimAction::DestroyOnReach)
        .field("MoveSpeed", &CombatEffectAttackerToVictimAction::MoveSpeed);
}

// An absent object skips the sound, but the run still takes its one frame.
ActionRoutine CombatAudioCueAction::Run(GameObjectContext object) {
    if (eng::Object* o = object.get()) RVExtensions::GetOrCreateComponent<CombatEffects>(*o)->PlayAudioCue(Cue.get());
    co_yield nullptr;
}

void CombatAudioCueAction::describe(eng::TypeBuilder<CombatAudioCueAction>& b) {
    b.field("Cue", &CombatAudioCueAction::Cue);
}

}  // namespace qs

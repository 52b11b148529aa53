/*
 * Puts pooled particle effects on a fighter and feeds its sounds to audio sources. An effect
 * request passes through SpawnEffect, which supplies the object, and then Present, which runs the
 * caller's placement while the object is inactive. One-shot sounds share the audioSources list
 * through GetIdleSource, while looping sounds get sources of their own outside it. on_create has
 * to run first, as it fills the socket reference and the source list that the other methods read.
 */
#include "combat/combat_effects.hpp"

#include <algorithm>

#include "combat/character_body.hpp"
#include "core/pool_manager.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

namespace {

// Visits an object's own systems before those of its children, at any depth and without regard to
// whether an object is active.
template <class F>
void ForEachParticleSystem(eng::Object& o, F& f) {
    for (eng::Component* c : o.components())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(c)) f(*p);
    for (eng::Object* child : o.children()) ForEachParticleSystem(*child, f);
}

// Walks up the base types, so a type derived from the trail renderer counts as well.
bool IsTrailType(const eng::TypeInfo* type) {
    const eng::TypeInfo* trail = eng::type_of<eng::TrailRenderer>();
    for (const eng::TypeInfo* t = type; t && trail; t = t->base)
        if (t == trail) return true;
    return false;
}

// Reads the template's description rather than a live copy, so the question is settled before
// anything is spawned.
bool LeavesTrail(const eng::Template& prefab) {
    for (const eng::ObjectDesc& o : prefab.graph().objects)
        for (const eng::ComponentDesc& c : o.components)
            if (IsTrailType(c.type)) return true;
    return false;
}

eng::Quat TemplateRotation(const eng::Template& prefab) { return eng::Quat::from_euler(prefab.root().euler); }

}  // namespace

void DevicePrefab::describe(eng::TypeBuilder<DevicePrefab>& b) {
    b.field("quality", &DevicePrefab::quality).field("prefab", &DevicePrefab::prefab);
}

// The first entry whose quality test passes wins, so order matters: if a device passes the tests
// of entries 0 and 1, it gets entry 0. More demanding entries therefore belong first. A passing
// entry with an empty prefab ends the search too.
const eng::Template* PrefabForDevice(const std::vector<DevicePrefab>& entries) {
    for (const DevicePrefab& e : entries)
        if (RVExtensions::AtLeastQualityLevel(e.quality)) return e.prefab.get();
    return nullptr;
}

void CombatEffectData::describe(eng::TypeBuilder<CombatEffectData>& b) {
    b.field("Socket", &CombatEffectData::Socket).field("EffectPrefabs", &CombatEffectData::EffectPrefabs);
}

void CombatEffects::on_create() {
    m_Sockets = eng::Ref<CharacterSockets>(RVExtensions::GetOrCreateComponent<CharacterSockets>(object()));
    originalSource = eng::Ref<eng::AudioSource>(RVExtensions::GetOrCreateComponent<eng::AudioSource>(object()));
    audioSources.clear();
    if (originalSource) audioSources.push_back(originalSource);
}

eng::Object* CombatEffects::PlayEffect(const CombatEffectData* data) {
    if (!data || !data->Socket) return nullptr;
    const eng::Template* prefab = data->GetEffectPrefab();
    return prefab ? PlayEffect(prefab, data->Socket.get(), true) : nullptr;
}

eng::Object* CombatEffects::PlayAndAttachEffect(const CombatEffectData* data) {
    if (!data || !data->Socket) return nullptr;
    const eng::Template* prefab = data->GetEffectPrefab();
    return prefab ? PlayAndAttachEffect(prefab, data->Socket.get()) : nullptr;
}

// A null effect is passed through without calling place, so callers need not check the spawn
// first. Placing while inactive keeps the effect from showing at its previous position. Playing
// starts at the object of the first particle system found and covers everything below it.
template <class Place>
eng::Object* CombatEffects::Present(eng::Object* effect, Place&& place) {
    if (!effect) return nullptr;
    eng::ParticleSystem* particles = effect->get_in_children<eng::ParticleSystem>(true);
    effect->set_active(false);
    place(*effect);
    effect->set_active(true);
    if (particles) {
        auto play = [](eng::ParticleSystem& p) { p.play(false); };
        ForEachParticleSystem(particles->object(), play);
    }
    return effect;
}

eng::Object* CombatEffects::PlayEffect(const eng::Template* prefab, const SocketType* socket, bool inheritRotation) {
    if (!prefab) return nullptr;
    const CharacterSockets* sockets = m_Sockets.get();
    const CharacterSockets::CachedSocket found =
        sockets ? sockets->FindSocketTransform(socket) : CharacterSockets::CachedSocket{};
    eng::Object* effect = nullptr;
    if (const eng::Object* node = found.node.get()) {
        // The offset is added along the world axes and does not turn with the node: a node at
        // (2,1,0) with offset (0,0.5,0) gives (2,1.5,0). found.data is read only once the node has
        // resolved.
        const eng::Vec3 at = node->position() + found.data->LocationOffset;
        effect = SpawnEffect(prefab, at, inheritRotation ? node->rotation() : TemplateRotation(*prefab));
    } else {
        effect = SpawnEffect(prefab);
    }
    return Present(effect, [&](eng::Object& e) {
        if (sockets) sockets->MoveToSocket(socket, &e);
    });
}

eng::Object* CombatEffects::PlayAndAttachEffect(const eng::Template* prefab, const SocketType* socket) {
    const CharacterSockets* sockets = m_Sockets.get();
    return Present(SpawnEffect(prefab), [&](eng::Object& e) {
        if (sockets) sockets->AttachToSocket(socket, &e);
    });
}

eng::Object* CombatEffects::PlayEffect(const eng::Template* prefab, std::string_view childName) {
    eng::Object* effect = SpawnEffect(prefab);
    if (!effect) return nullptr;
    // An empty name skips the search, and a name that is not found falls back to the fighter
    // itself.
    eng::Object* anchor = childName.empty() ? nullptr : RVExtensions::FindRecursively(&object(), childName);
    if (!anchor) anchor = &object();
    return Present(effect, [&](eng::Object& e) { e.set_position(anchor->position()); });
}

eng::Object* CombatEffects::PlayAndAttachEffect(const eng::Template* prefab, std::string_view childName) {
    eng::Object* effect = SpawnEffect(prefab);
    if (!effect) return nullptr;
    eng::Object* anchor = childName.empty() ? nullptr : RVExtensions::FindRecursively(&object(), childName);
    if (!anchor) anchor = &object();
    return Present(effect, [&](eng::Object& e) { RVExtensions::Attach(*anchor, e); });
}

eng::Object* CombatEffects::SpawnEffect(const eng::Template* prefab) {
    if (!prefab) return nullptr;
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return nullptr;
    // A reused trail could draw a streak from its old position to the new one, so such templates
    // bypass reuse.
    if (LeavesTrail(*prefab)) return pools->CreateNew(prefab, eng::Vec3{}, eng::Quat{});
    eng::Object* effect = pools->GetNext(prefab);
    if (effect) {
        // Clearing between stop and play removes particles left over from the copy's previous use.
        auto restart = [](eng::ParticleSystem& p) {
            p.stop(false);
            p.clear(false);
            p.play(false);
        };
        ForEachParticleSystem(*effect, restart);
    }
    return effect;
}

eng::Object* CombatEffects::SpawnEffect(const eng::Template* prefab, eng::Vec3 position, eng::Quat rotation) {
    eng::Object* effect = SpawnEffect(prefab);
    if (effect) {
        effect->set_position(position);
        effect->set_rotation(rotation);
    }
    return effect;
}

void CombatEffects::PlayAudioCue(AudioCue* cue) {
    if (!cue || !AudioManager::SFXEnabled()) return;
    eng::AudioSource* source = GetIdleSource();
    eng::AudioClip* clip = cue->ChooseRandomClip();
    if (!clip || !source) return;
    source->play_on_awake = false;
    source->volume = cue->Volume;
    source->clip = clip;
    source->play();
}

void CombatEffects::PlayUnparentedAudioCue(AudioCue* cue) { UnparentedAudioCueContainer::Create(cue, object()); }

// The new source stays out of audioSources, so one-shot sounds cannot take it over. The caller
// keeps the pointer and hands it to StopLoopingAudioClip when done.
eng::AudioSource* CombatEffects::PlayLoopingAudioClip(eng::AudioClip* clip) {
    if (!clip || !AudioManager::SFXEnabled()) return nullptr;
    eng::AudioSource* source = object().add<eng::AudioSource>();
    if (!source) return nullptr;
    source->play_on_awake = false;
    source->clip = clip;
    source->loop = true;
    source->play();
    return source;
}

eng::AudioSource* CombatEffects::PlayLoopingAudioCue(AudioCue* cue) {
    if (!cue || !AudioManager::SFXEnabled()) return nullptr;
    eng::AudioClip* clip = cue->ChooseRandomClip();
    eng::AudioSource* source = PlayLoopingAudioClip(clip);
    if (source) source->volume = cue->Volume;
    return source;
}

void CombatEffects::StopLoopingAudioClip(eng::AudioSource* source) {
    if (!source) return;
    // Stopping first silences the source even if its destruction is still pending. Only the audio
    // component is destroyed, not the fighter.
    source->stop();
    world().destroy(source);
}

// Dead entries are dropped first because the loop dereferences each remaining one. With two
// sources, the first playing and the second idle, the second is returned; with both playing, a
// third is added and stays in the list for later reuse.
eng::AudioSource* CombatEffects::GetIdleSource() {
    std::erase_if(audioSources, [](const eng::Ref<eng::AudioSource>& s) { return !s.alive() || s->destroying(); });
    for (const auto& s : audioSources)
        if (!s->is_playing()) return s.get();
    return AddSourceLikeOriginal();
}

eng::AudioSource* CombatEffects::AddSourceLikeOriginal() {
    eng::AudioSource* source = object().add<eng::AudioSource>();
    if (!source) return nullptr;
    // Volume and clip are not copied, since PlayAudioCue sets both before each play. If the
    // original is gone, the new source keeps its default settings and is still listed.
    if (const eng::AudioSource* o = originalSource.get()) {
        source->priority = o->priority;
        source->pitch = o->pitch;
        source->rolloff_mode = o->rolloff_mode;
        source->min_distance = o->min_distance;
        source->spatial_blend = o->spatial_blend;
        source->spread = o->spread;
        source->max_distance = o->max_distance;
    }
    audioSources.emplace_back(source);
    return source;
}

// Multiplying on the left turns about the world's axis rather than the effect's own: a yaw of 30
// degrees becomes 210. A second call would turn it back, so call it once per placement.
void MirrorEffect(eng::Object& effect) {
    effect.set_rotation(eng::Quat::angle_axis(180, eng::Vec3::up()) * effect.rotation());
}

// A missing player is skipped here, and a missing cue is ignored by PlayAudioCue.
void CombatDeathEffects::PlayDeathVO(const CombatAttack*) {
    if (CombatEffects* player = EffectsPlayer.get()) player->PlayAudioCue(DeathCue.get());
}

void CombatDeathEffects::describe(eng::TypeBuilder<CombatDeathEffects>& b) {
    b.field("EffectsPlayer", &CombatDeathEffects::EffectsPlayer).field("DeathCue", &CombatDeathEffects::DeathCue);
}

}  // namespace qs

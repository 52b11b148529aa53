#pragma once
// Every fighter's effect and sound player: particle effects taken from the object pools and
// placed at body sockets or named children, one-shot sounds on a set of audio sources that grows
// only when all are busy, and looping sounds. Also the death voice of a fighter.
#include <string_view>
#include <vector>

#include "combat/device_prefab.hpp"
#include "core/socket_data.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Template;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class AudioCue;
class CharacterSockets;
class CombatAttack;

class CombatEffectData : public eng::Asset {
public:
    eng::AssetRef<SocketType> Socket;
    std::vector<DevicePrefab> EffectPrefabs;

    const eng::Template* GetEffectPrefab() const { return PrefabForDevice(EffectPrefabs); }

    static void describe(eng::TypeBuilder<CombatEffectData>& b);
};

class CombatEffects : public eng::Behaviour {
public:
    eng::Ref<CharacterSockets> m_Sockets;
    std::vector<eng::Ref<eng::AudioSource>> audioSources;  // starts with originalSource
    eng::Ref<eng::AudioSource> originalSource;

    // With the data, its socket and a template for this device; else none.
    eng::Object* PlayEffect(const CombatEffectData* data);
    eng::Object* PlayAndAttachEffect(const CombatEffectData* data);

    // At the socket (its node's position plus the socket's offset), not attached; turned like the
    // node when inheritRotation is set, else like the template. A missing socket spawns plainly.
    eng::Object* PlayEffect(const eng::Template* prefab, const SocketType* socket, bool inheritRotation);
    // Made a child of the socket's node.
    eng::Object* PlayAndAttachEffect(const eng::Template* prefab, const SocketType* socket);
    // At the first descendant of that name, else at the fighter; not attached.
    eng::Object* PlayEffect(const eng::Template* prefab, std::string_view childName);
    // Attached to the same anchor.
    eng::Object* PlayAndAttachEffect(const eng::Template* prefab, std::string_view childName);

    // A pooled copy: a brand-new one for templates that leave a trail, otherwise the pool's next
    // copy with its particles restarted. None for an absent template.
    eng::Object* SpawnEffect(const eng::Template* prefab);
    eng::Object* SpawnEffect(const eng::Template* prefab, eng::Vec3 position, eng::Quat rotation);

    // One-shot: the cue's next clip at its volume on an idle source, while sound effects are on.
    void PlayAudioCue(AudioCue* cue);
    // Through a free-standing object at the fighter's position, which outlives the fighter.
    void PlayUnparentedAudioCue(AudioCue* cue);
    // A new looping source for the clip; none without a clip or with sound effects off.
    eng::AudioSource* PlayLoopingAudioClip(eng::AudioClip* clip);
    eng::AudioSource* PlayLoopingAudioCue(AudioCue* cue);
    // Stops and removes a looping source.
    void StopLoopingAudioClip(eng::AudioSource* source);

    // The first source not playing, after dropping destroyed ones; a new source copying
    // originalSource's settings when all are busy.
    eng::AudioSource* GetIdleSource();

    void on_create() override;

private:
    eng::AudioSource* AddSourceLikeOriginal();
    // Deactivates the effect, places it, activates it and plays its particle system.
    template <class Place>
    eng::Object* Present(eng::Object* effect, Place&& place);
};

// Turns an effect 180 degrees about the world's up axis (effects authored for the right side
// shown for a fighter facing left).
void MirrorEffect(eng::Object& effect);

class CombatDeathEffects : public eng::Behaviour {
public:
    eng::Ref<CombatEffects> EffectsPlayer;
    eng::AssetRef<AudioCue> DeathCue;

    // The attack is not used.
    void PlayDeathVO(const CombatAttack* attack);

    static void describe(eng::TypeBuilder<CombatDeathEffects>& b);
};

}  // namespace qs

#pragma once
// Sound cues of levels and fighters, and the free-standing objects that play a cue where
// something was after that something has gone. The audio switches come with this header.
#include <cstddef>
#include <string>
#include <vector>

#include "core/action_interfaces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/audio_manager.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A set of clips played one at a time: each cycle through the clips is a fresh shuffle, so no
// clip repeats before all have played.
class AudioCue : public eng::Asset {
public:
    std::vector<eng::AssetRef<eng::AudioClip>> Clips;
    float Volume = 1;

    // The next clip of the current cycle (a new cycle is shuffled with the engine's random
    // stream); none when the cue has no clips. Missing entries count as clips and give none.
    eng::AudioClip* ChooseRandomClip();
    // Starts a fresh cycle in a new order.
    void ShuffleClips();
    // The length of the longest clip; 0 without clips.
    float LongestClipLength() const;
    // The last part of the asset's identity; empty for a cue made at run time.
    std::string CueName() const;

    static void describe(eng::TypeBuilder<AudioCue>& b);

private:
    std::vector<size_t> order_;  // the current cycle's order
    size_t next_ = 0;            // position in order_
};

// Plays its cue once when it starts, then removes its own object after the cue's longest clip.
class UnparentedAudioCueContainer : public eng::Behaviour {
public:
    eng::AssetRef<AudioCue> Cue;

    // A new object "Unparented audio cue <name>" at the transform's position, playing the cue.
    // Nothing for an absent cue.
    static eng::Object* Create(AudioCue* cue, const eng::Object& transform);

    void on_start() override;

    static void describe(eng::TypeBuilder<UnparentedAudioCueContainer>& b);
};

// Plays its cue on a copy of sourcePrefab left where the object stood, so that the sound
// outlives the object; the copy goes after its first source's clip, at once without one.
class UnparentedCombatAudioCueAction : public eng::Asset, public GameObjectActionInterface {
public:
    eng::AssetRef<AudioCue> Cue;
    eng::TemplateRef sourcePrefab;
    eng::Ref<eng::Object> newObject;  // the last copy made

    // Ends after one frame.
    ActionRoutine Run(GameObjectContext object) override;

    static void describe(eng::TypeBuilder<UnparentedCombatAudioCueAction>& b);
};

}  // namespace qs

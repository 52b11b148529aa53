#pragma once
// Sound cues of levels and fighters, the persistent audio switches, and the free-standing
// object that plays a cue where something was after that something has gone.
#include <cstddef>
#include <string>
#include <vector>

#include "core/singleton.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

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
    // The length of the longest clip; 0 without clips.
    float LongestClipLength() const;
    // The last part of the asset's identity; empty for a cue made at run time.
    std::string CueName() const;

    static void describe(eng::TypeBuilder<AudioCue>& b);

private:
    std::vector<size_t> order_;  // the current cycle's order
    size_t next_ = 0;            // position in order_
};

// The persistent audio settings: whether music and sound effects are on.
class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    bool Music = true;
    bool SFX = true;

    // Sound effects are on; without a manager (after quit) they count as on.
    static bool SFXEnabled();

    // Each false adds an off-request, each true removes one when any is held; the switch is on
    // while none is held. The audio settings are saved after each call.
    void setMusicEnabled(bool enabled);
    void setSFXEnabled(bool enabled);
    int MusicOffRequests() const { return musicOffRequests_; }
    int SFXOffRequests() const { return sfxOffRequests_; }

    // The music of the front end and of play.
    enum class MusicClip : int { FrontEnd = 0, GamePlayNormal = 1, GamePlayEndless = 2 };
    // Until sound is played the request is only recorded.
    void PlayMusic(MusicClip clip) {
        lastMusic_ = clip;
        ++musicRequests_;
    }
    // Fades the mix down while play is paused and back up after.
    void SetAudioPaused(bool paused) { audioPaused_ = paused; }
    bool AudioPaused() const { return audioPaused_; }
    MusicClip LastMusic() const { return lastMusic_; }
    int MusicRequests() const { return musicRequests_; }

    static void describe(eng::TypeBuilder<AudioManager>& b);

private:
    MusicClip lastMusic_ = MusicClip::FrontEnd;
    int musicRequests_ = 0;
    bool audioPaused_ = false;
    int musicOffRequests_ = 0;
    int sfxOffRequests_ = 0;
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

}  // namespace qs

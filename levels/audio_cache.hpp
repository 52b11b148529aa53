#pragma once
// Cues and clips from the game's resources by name, each looked up once.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"

namespace qs {

class AudioCue;

class AudioCache {
public:
    // A name that did not load stays as none, so it is not looked up again.
    std::map<std::string, AudioCue*, std::less<>> loadedAudioCues;
    std::map<std::string, eng::AudioClip*, std::less<>> loadedAudioClips;

    AudioCue* LoadAudioCue(std::string_view name);
    // None for an empty name.
    eng::AudioClip* LoadAudioClip(std::string_view name);
    // Forgets both maps.
    void Destroy();
};

}  // namespace qs

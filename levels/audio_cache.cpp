#include "levels/audio_cache.hpp"

#include "engine/content/content.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

namespace {

template <class T>
T* AudioCacheLookup(std::map<std::string, T*, std::less<>>& loaded, std::string_view name) {
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    T* asset = eng::Resources::load<T>(name);
    loaded.emplace(std::string(name), asset);
    return asset;
}

}  // namespace

AudioCue* AudioCache::LoadAudioCue(std::string_view name) { return AudioCacheLookup(loadedAudioCues, name); }

eng::AudioClip* AudioCache::LoadAudioClip(std::string_view name) {
    if (name.empty()) return nullptr;
    return AudioCacheLookup(loadedAudioClips, name);
}

void AudioCache::Destroy() {
    // Content stays resident for the process, so there are no unused assets to release.
    loadedAudioCues.clear();
    loadedAudioClips.clear();
}

}  // namespace qs

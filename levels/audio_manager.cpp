// The audio switches as counted requests, so that several callers (a movie, a settings screen)
// can each hold one off without releasing another's.
#include "levels/audio_cue.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

namespace {
void request(int& count, bool& on, bool enabled) {
    if (!enabled)
        ++count;
    else if (count > 0)
        --count;
    on = count == 0;
}
}  // namespace

void AudioManager::setMusicEnabled(bool enabled) {
    request(musicOffRequests_, Music, enabled);
    if (SaveData* save = SaveData::Instance()) save->SaveAudioSettings();
}

void AudioManager::setSFXEnabled(bool enabled) {
    request(sfxOffRequests_, SFX, enabled);
    if (SaveData* save = SaveData::Instance()) save->SaveAudioSettings();
}

}  // namespace qs

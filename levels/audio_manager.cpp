// The audio switches as counted requests, so that several callers (a movie, a settings screen)
// can each hold music off without releasing another's; and the music and mix fades, all on real
// time so that slow motion and a stopped game leave them running.
#include "levels/audio_manager.hpp"

#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/world/engine.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

namespace {

float AudioManagerRealTime() { return eng::Engine::current().clock().real_time_since_startup(); }

void SaveAudioSwitches() {
    if (SaveData* save = SaveData::Instance()) save->SaveAudioSettings();
}

}  // namespace

// Returns a reference, so the empty result is a static string that outlives the call.
const std::string& AudioManager::MusicPiece::currentClipName() const {
    static const std::string none;
    if (currentClipIndex < 0 || size_t(currentClipIndex) >= clipNames.size()) return none;
    return clipNames[size_t(currentClipIndex)];
}

void AudioManager::MusicPiece::describe(eng::TypeBuilder<MusicPiece>& b) {
    b.field("fadeInTime", &MusicPiece::fadeInTime)
        .field("fadeOutTime", &MusicPiece::fadeOutTime)
        .field("clipNames", &MusicPiece::clipNames)
        .field("clipType", &MusicPiece::clipType)
        .field("overlapStartDelay", &MusicPiece::overlapStartDelay)
        .field("currentClipIndex", &MusicPiece::currentClipIndex);
}

bool AudioManager::SFXEnabled() {
    const AudioManager* m = Instance();
    return !m || m->SFX;
}

// Two calls with false followed by one with true leave one request held and music off; a second
// true turns it on. A further true is ignored, so the count never drops below zero.
void AudioManager::setMusicEnabled(bool enabled) {
    if (!enabled)
        ++musicDisabled;
    else if (musicDisabled > 0)
        --musicDisabled;
    Music = musicDisabled == 0;
    SaveAudioSwitches();
}

// Unlike music this is a plain switch: the last call wins, whoever made it.
void AudioManager::setSFXEnabled(bool enabled) {
    SFX = enabled;
    eng::ui::set_sound_volume(enabled ? 1.0f : 0.0f);
    SaveAudioSwitches();
}

// The pointer leads into musicPieces itself, so PlayMusic's index change sticks; it is no longer
// valid once the vector reallocates.
AudioManager::MusicPiece* AudioManager::GetAudioClip(MusicClip clip) {
    for (MusicPiece& piece : musicPieces)
        if (piece.clipType == clip) return &piece;
    return nullptr;
}

void AudioManager::PlayMusic(MusicClip clip) {
    MusicPiece* piece = GetAudioClip(clip);
    // A piece without names has no clip to move to; the music playing goes on.
    if (!piece || piece->clipNames.empty() || !playDel) return;
    // The index moves before playing: starting from 0 with three names, the requests play 1, 2, 0.
    // A list of one name wraps back to 0 each time.
    ++piece->currentClipIndex;
    if (piece->currentClipIndex < 0 || size_t(piece->currentClipIndex) >= piece->clipNames.size())
        piece->currentClipIndex = 0;
    playDel(*piece);
}

void AudioManager::SetAudioPaused(bool paused) {
    // Repeating the current state must not restart a running fade.
    if (paused == audioMuted) return;
    audioMuted = paused;
    // With a fade time, on_update does the work from this moment on; otherwise the volume is set
    // at once and a fade still running is stopped.
    if (MuteTime > 0) {
        mutingAudio = true;
        muteChangeStarted = AudioManagerRealTime();
    } else {
        mutingAudio = false;
        eng::AudioListener::set_volume(paused ? MutedAudioVolume : 1.0f);
    }
}

void AudioManager::SetWeaponMode(bool on) {
    // Before a panel registers there is no music to dip.
    if (musicVolDel) musicVolDel(on ? WeaponModeMusicVolume : 1.0f);
}

void AudioManager::on_create() {
    SingletonBehaviour<AudioManager>::on_create();
    eng::AudioSettings::set_output_sample_rate(24000);
    // The callback holds a Ref and not a bare pointer, and checks it, since it is kept by the
    // engine and not by this object.
    eng::Ref<AudioManager> self(this);
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string& scene, eng::LoadMode) {
        if (AudioManager* manager = self.get()) manager->OnSceneLoaded(scene);
    });
}

void AudioManager::on_destroy() {
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void AudioManager::on_start() {
    if (panel) return;
    eng::World& w = world();
    eng::Object* found = w.find_with_tag("AudioPanel");
    // A panel already in the world is preferred; the template is instantiated only when the tag
    // finds none.
    if (!found && musicPanel) found = eng::instantiate(w, *musicPanel);
    panel = found ? found->ref() : eng::Ref<eng::Object>();
    musicDisabled = 0;
    if (!found) return;
    // Must come before the remembered music is played, because PlayMusic does nothing while
    // playDel is empty.
    if (MusicPanel* music = found->get<MusicPanel>())
        music->RegisterDelegates();
    else
        eng::Log::warning("AudioManager: the music panel " + found->name() + " has no MusicPanel", &object());
    if (musicBeforePanel_) PlayMusic(*musicBeforePanel_);
    musicBeforePanel_.reset();
}

void AudioManager::on_update() {
    if (!mutingAudio) return;
    float t = MuteTime > 0 ? (AudioManagerRealTime() - muteChangeStarted) / MuteTime : 1.0f;
    // The last step is held at 1, so the volume lands on the curve's end value before the fade
    // stops.
    if (t > 1) {
        t = 1;
        mutingAudio = false;
    }
    const float curve = (audioMuted ? FadeOutCurve : FadeInCurve).evaluate(t);
    // The curve spans the range from MutedAudioVolume to full. With 0.2 and the default curves,
    // halfway gives 0.2 + 0.8 * 0.5 = 0.6; fading out ends at 0.2 and fading in at 1.
    eng::AudioListener::set_volume(MutedAudioVolume + (1 - MutedAudioVolume) * curve);
}

void AudioManager::OnSceneLoaded(const std::string& scene) {
    std::optional<MusicClip> clip;
    if (scene == "MainMenu")
        clip = MusicClip::MainMenu;
    else if (scene == "MapScreen")
        clip = MusicClip::Map;
    else if (scene == "TitleScreen")
        clip = MusicClip::Title;
    else if (scene == "ArcadeMode")
        clip = MusicClip::ArcadeMenu;
    // Other scenes leave the music as it is.
    if (!clip) return;
    // One slot is kept, so if several scenes load before the panel is there, the latest one's
    // music is played.
    if (!panel && !playDel)
        musicBeforePanel_ = clip;
    else
        PlayMusic(*clip);
}

// Run-time state is left out: the delegates, the pause fade's progress, the count of off-requests
// and the remembered scene music.
void AudioManager::describe(eng::TypeBuilder<AudioManager>& b) {
    b.field("musicPieces", &AudioManager::musicPieces)
        .field("musicPanel", &AudioManager::musicPanel)
        .field("panel", &AudioManager::panel)
        .field("Music", &AudioManager::Music)
        .field("SFX", &AudioManager::SFX)
        .field("MutedAudioVolume", &AudioManager::MutedAudioVolume)
        .field("MuteTime", &AudioManager::MuteTime)
        .field("WeaponModeMusicVolume", &AudioManager::WeaponModeMusicVolume)
        .field("MusicVolumeChangeTime", &AudioManager::MusicVolumeChangeTime)
        .field("FadeInCurve", &AudioManager::FadeInCurve)
        .field("FadeOutCurve", &AudioManager::FadeOutCurve);
}

}  // namespace qs

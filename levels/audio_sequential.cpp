/*
 * Plays a list of clips in order on one source, polling each frame for the end of the current
 * clip. Creation starts the first clip, and each update that finds the source idle puts on the
 * next one. CurrentAudioIndex carries the progress and names the clip to come, not the one on the
 * source. A fade request just records its start, and the update then drives the volume from the
 * curve. Stopping works by disabling the source, a state that the other methods check.
 */
#include "levels/audio_sequential.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_manager.hpp"

namespace qs {

namespace {
float SequentialAudioRealTime() { return eng::Engine::current().clock().real_time_since_startup(); }
}  // namespace

void SequentialAudio::on_create() {
    // The sequence needs a source beside it; one is made when the object lacks it.
    source_ = eng::Ref<eng::AudioSource>(object().get_or_add<eng::AudioSource>());
    CurrentAudioIndex = 0;
    if (eng::AudioSource* source = source_.get()) {
        source->play_on_awake = false;  // the sequence alone decides when its source plays
        source->set_enabled(true);
        source->volume = 1;
    }
    PlayNextClip();
}

// Once the last clip has been taken the index equals the list's size, so further calls return at
// the range check.
void SequentialAudio::PlayNextClip() {
    eng::AudioSource* source = source_.get();
    if (SequentialClips.empty() || !source) return;
    if (CurrentAudioIndex < 0 || size_t(CurrentAudioIndex) >= SequentialClips.size()) return;
    source->clip = SequentialClips[size_t(CurrentAudioIndex)];
    source->loop = false;
    ++CurrentAudioIndex;
    // With three clips, the call that puts on clip 2 raises the index to 3 and lands here. Without
    // looping the source is disabled at this point, which makes the play test below fail.
    if (size_t(CurrentAudioIndex) == SequentialClips.size()) {
        if (LoopFinalClip)
            source->loop = true;
        else
            KillSequentialAudio();
    }
    // A killed (disabled) source stays silent.
    if (AudioManager::SFXEnabled() && source->clip && source->is_active_and_enabled()) source->play();
}

void SequentialAudio::on_update() {
    eng::AudioSource* source = source_.get();
    if (!source) return;
    if (CurrentAudioIndex >= 0 && size_t(CurrentAudioIndex) < SequentialClips.size() && !source->is_playing())
        PlayNextClip();
    // The curve is read past its end too, so its last value holds.
    if (FadingAudio) source->volume = FadeOutCurve.evaluate((SequentialAudioRealTime() - FadeStartTime) / FadeOutTime);
}

// Does nothing on a source already disabled. The check on FadeOutTime comes before FadingAudio is
// set, so the update does not divide by 0 for a fade begun here.
void SequentialAudio::FinishSequentialAudio() {
    eng::AudioSource* source = source_.get();
    if (!source || !source->enabled()) return;
    if (FadeOutTime <= 0) {
        KillSequentialAudio();
        return;
    }
    FadingAudio = true;
    FadeStartTime = SequentialAudioRealTime();
}

// Disabling matters as much as stopping: it keeps PlayNextClip from starting the source and makes
// a later FinishSequentialAudio return early.
void SequentialAudio::KillSequentialAudio() {
    cancel_invoke("PlayNextClip");
    if (eng::AudioSource* source = source_.get()) {
        source->stop();
        source->set_enabled(false);
    }
}

void SequentialAudio::describe(eng::TypeBuilder<SequentialAudio>& b) {
    b.field("SequentialClips", &SequentialAudio::SequentialClips)
        .field("LoopFinalClip", &SequentialAudio::LoopFinalClip)
        .field("FadeOutTime", &SequentialAudio::FadeOutTime)
        .field("FadeOutCurve", &SequentialAudio::FadeOutCurve)
        .method("PlayNextClip", &SequentialAudio::PlayNextClip)
        .method("FinishSequentialAudio", &SequentialAudio::FinishSequentialAudio)
        .method("KillSequentialAudio", &SequentialAudio::KillSequentialAudio);
}

// Starts the fade without waiting for it, so whatever runs next may overlap the fading sound. An
// unset or vanished target is skipped.
ActionRoutine ActionFinishSequentialAudio::Run(GameObjectContext) {
    if (SequentialAudio* audio = AudioToFinish.get()) audio->FinishSequentialAudio();
    co_return;
}

void ActionFinishSequentialAudio::describe(eng::TypeBuilder<ActionFinishSequentialAudio>& b) {
    b.field("AudioToFinish", &ActionFinishSequentialAudio::AudioToFinish);
}

}  // namespace qs

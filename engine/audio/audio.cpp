/*
 * Works out what each source is playing from the clock, with no per-frame update. A source stores
 * when its run began, and position and playing state are computed from that when asked, so a clip
 * that has run out leaves state_ at Playing and is_playing compares the elapsed time with
 * run_length. One-shots sit in a separate list, each with its own end time. The listener's and the
 * output settings are plain shared values that the source timing does not read.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace eng {

namespace {
struct AudioGlobals {
    float listener_volume = 1;
    bool listener_paused = false;
    int sample_rate = 48000;
};
AudioGlobals& globals() { return engine_local<AudioGlobals>(); }
}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("spatial_blend", &AudioSource::spatial_blend)
        .field("spread", &AudioSource::spread)
        .field("doppler_level", &AudioSource::doppler_level)
        .field("rolloff_mode", &AudioSource::rolloff_mode)
        .field("priority", &AudioSource::priority)
        .field("min_distance", &AudioSource::min_distance)
        .field("max_distance", &AudioSource::max_distance)
        .method("Play", [](AudioSource& s) { s.play(); })
        .method("Stop", [](AudioSource& s) { s.stop(); });
}

// Without a current engine the time reads 0, so the other methods need no check of their own.
double AudioSource::now() const {
    Engine* e = Engine::current_or_null();
    return e ? e->clock().unscaled_time_d() : 0.0;
}

// A 3 second clip at pitch 1.5 or -1.5 runs for 2 seconds. Infinity stands for "no end" and also
// avoids dividing by a pitch of 0.
double AudioSource::run_length() const {
    if (!clip || loop) return INFINITY;
    float p = std::fabs(pitch);
    if (p == 0) return INFINITY;
    return double(clip->length) / double(p);
}

double AudioSource::played() const {
    if (state_ == State::Paused) return paused_played_;
    if (state_ == State::Stopped) return 0;
    // During a delay started_at_ lies in the future and the difference is negative, hence the
    // clamp to 0.
    return std::max(0.0, now() - started_at_);
}

void AudioSource::play() { play_delayed(0); }

void AudioSource::play_delayed(float delay) {
    if (!clip) {
        Log::warning("AudioSource: play without a clip", &object());
        return;
    }
    state_ = State::Playing;
    // With now at 10 and a delay of 2, the run begins at 12. A negative delay counts as none.
    // Calling this on a source that is already playing starts it again from the beginning.
    started_at_ = now() + std::max(0.0f, delay);
}

void AudioSource::stop() {
    state_ = State::Stopped;
    paused_played_ = 0;
    // One-shots end with the source here, whereas pause() leaves them running.
    one_shots_.clear();
}

void AudioSource::pause() {
    if (state_ != State::Playing) return;
    // Read played() before changing the state: once Paused, it returns paused_played_ itself.
    paused_played_ = played();
    state_ = State::Paused;
}

void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Shifts the start so that the pause does not count: paused after 3 seconds and resumed at 20,
    // the run appears to have begun at 17.
    started_at_ = now() - paused_played_;
}

void AudioSource::play_once(AudioClip* one_shot, float /*volume_scale*/) {
    if (!one_shot) {
        Log::warning("AudioSource: play_once without a clip", &object());
        return;
    }
    float p = std::fabs(pitch);
    double t = now();
    // Drop finished shots so the list stays as long as what is sounding.
    one_shots_.erase(std::remove_if(one_shots_.begin(), one_shots_.end(), [t](const OneShot& s) { return s.end <= t; }),
                     one_shots_.end());
    // The end is fixed from the pitch at this moment, so later pitch changes do not move it. At
    // pitch 0 the shot stays until stop().
    one_shots_.push_back({p == 0 ? INFINITY : t + double(one_shot->length) / double(p), one_shot});
}

std::vector<AudioClip*> AudioSource::one_shot_clips() const {
    std::vector<AudioClip*> out;
    double t = now();
    for (const OneShot& s : one_shots_)
        if (t < s.end) out.push_back(s.clip);
    return out;
}

bool AudioSource::is_playing() const {
    double t = now();
    for (const OneShot& s : one_shots_)
        if (t < s.end) return true;
    if (state_ != State::Playing) return false;
    // During a delay the difference is negative and so below any run length, which makes a waiting
    // source count as playing.
    return t - started_at_ < run_length();
}

float AudioSource::time() const {
    // A zero length would make fmod below return NaN.
    if (!clip || clip->length <= 0) return 0;
    // Two seconds at pitch 1.5 are 3 seconds of clip. In a 2 second clip that reads 1 when
    // looping, and 2, the end, when not.
    double pos = played() * double(std::fabs(pitch));
    if (loop) return float(std::fmod(pos, double(clip->length)));
    return float(std::min(pos, double(clip->length)));
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

// The position is lost, so enabling again starts from the beginning, or stays silent without
// play_on_awake.
void AudioSource::on_disable() { stop(); }

float AudioListener::volume() { return globals().listener_volume; }
// Negative volumes become 0; there is no upper limit.
void AudioListener::set_volume(float v) { globals().listener_volume = std::max(0.0f, v); }
bool AudioListener::paused() { return globals().listener_paused; }
void AudioListener::set_paused(bool p) { globals().listener_paused = p; }

int AudioSettings::output_sample_rate() { return globals().sample_rate; }
void AudioSettings::set_output_sample_rate(int hz) {
    if (hz < 1) {
        Log::error(fmt::format("AudioSettings: output sample rate {} refused", hz));
        return;
    }
    globals().sample_rate = hz;
}

void register_audio_types() {
    // These numbers must match the values of AudioRolloffMode.
    register_enum<AudioRolloffMode>("eng.AudioRolloffMode", {{"Logarithmic", 0}, {"Linear", 1}, {"Custom", 2}});
    register_type<AudioClip>("eng.AudioClip");
    register_type<AudioSource>("eng.AudioSource");
    register_type<AudioListener>("eng.AudioListener");
}

}  // namespace eng

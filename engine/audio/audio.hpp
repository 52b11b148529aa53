#pragma once
// Audio timekeeping: sources play for their clip's length on unscaled time and make no sound.
#include <string>
#include <vector>

#include "engine/types/types.hpp"

namespace eng {

class AudioClip : public Asset {
public:
    std::string name;
    float length = 0;  // seconds
    int frequency = 44100;
    int channels = 2;

    static void describe(TypeBuilder<AudioClip>& b) {
        b.field("name", &AudioClip::name)
            .field("length", &AudioClip::length)
            .field("frequency", &AudioClip::frequency)
            .field("channels", &AudioClip::channels);
    }
};

// How loudness falls off between a 3D source's minimum and maximum distance. Kept for the
// platform mixer; time-keeping here does not depend on it.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// A source runs for length / |pitch| seconds of unscaled time (whatever the time scale),
// forever when looping; a pitch of 0 holds it where it is.
class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool play_on_awake = true;
    float spatial_blend = 0;  // 0 flat, 1 fully 3D
    float spread = 0;         // degrees of stereo spread of a 3D source
    float doppler_level = 1;  // pitch shift from relative motion; 0 for none
    AudioRolloffMode rolloff_mode = AudioRolloffMode::Logarithmic;
    int priority = 128;
    float min_distance = 1;
    float max_distance = 500;

    void play();
    void play_delayed(float delay);
    void stop();
    void pause();
    void unpause();
    // Plays clip once beside whatever the source plays; volume scales the source's.
    void play_once(AudioClip* one_shot, float volume_scale = 1);

    // Playing, waiting out a delay, or a one-shot still sounding. A paused source is not playing.
    bool is_playing() const;
    // The one-shot clips still sounding, oldest first: what a listener would hear beside the clip.
    std::vector<AudioClip*> one_shot_clips() const;
    bool is_paused() const { return state_ == State::Paused; }
    // Seconds into the clip (wrapped when looping).
    float time() const;

    void on_enable() override;
    void on_disable() override;

    static void describe(TypeBuilder<AudioSource>& b);

private:
    enum class State { Stopped, Playing, Paused };
    double now() const;
    double played() const;  // seconds of clip played in this run
    double run_length() const;

    State state_ = State::Stopped;
    double started_at_ = 0;  // unscaled time playback (after any delay) begins
    double paused_played_ = 0;
    struct OneShot {
        double end;  // unscaled
        AudioClip* clip;
    };
    std::vector<OneShot> one_shots_;
};

class AudioListener : public Behaviour {
public:
    static float volume();
    static void set_volume(float v);
    static bool paused();
    static void set_paused(bool p);
    static void describe(TypeBuilder<AudioListener>& b) { (void)b; }
};

class AudioSettings {
public:
    static int output_sample_rate();             // 48000 until set
    static void set_output_sample_rate(int hz);  // values below 1 are refused with an error line
};

void register_audio_types();

}  // namespace eng

// Audio sources keep time on unscaled seconds; the output rate is a setting.
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace eng;

// A speaker with a clip of known length is stepped in frames of 1/64 s, and each test checks the
// last frame in which it plays and the first in which it is silent. Looping, delay, pause and
// one-shots all go through one source in turn, so each part starts from the state the previous one
// left. The last test covers the output rate and the listener volume, which are set through static
// calls and not on a source.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { register_device_types(); }

    static AudioSource* source(Sim& sim, float length) {
        auto* clip = make_asset<AudioClip>();
        clip->length = length;
        auto* s = sim.world().create_object("Speaker")->add<AudioSource>();
        // Turned off so that playback starts from the play calls in the tests.
        s->play_on_awake = false;
        s->clip = clip;
        return s;
    }
};

TEST_F(AudioTest, ASourceStopsAfterItsClipOnUnscaledTime) {
    struct Case {
        float time_scale, pitch;
        int frames_playing;  // frames of 1/64 s during which it still plays
    };
    // A 1 s clip lasts 64 frames at pitch 1, whatever the time scale, even 0. Pitch 2 halves that
    // to 32, and -2 does the same, as its size sets the duration.
    for (Case c : {Case{1, 1, 63}, Case{0, 1, 63}, Case{0.25f, 1, 63}, Case{1, 2, 31}, Case{1, -2, 31}}) {
        Sim sim;
        AudioSource* s = source(sim, 1);
        s->pitch = c.pitch;
        sim.clock().set_time_scale(c.time_scale);
        s->play();
        sim.steps(c.frames_playing);
        EXPECT_TRUE(s->is_playing()) << c.time_scale << " " << c.pitch;
        sim.step();
        EXPECT_FALSE(s->is_playing()) << c.time_scale << " " << c.pitch;
    }
}

TEST_F(AudioTest, LoopingDelayedPausedAndOneShots) {
    Sim sim;
    AudioSource* s = source(sim, 1);
    s->loop = true;
    s->play();
    // 208 frames are 3.25 s, so after three full loops the source stands at 0.25 s.
    sim.steps(64 * 3 + 16);
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
    s->stop();
    EXPECT_FALSE(s->is_playing());

    s->loop = false;
    s->play_delayed(0.5f);
    EXPECT_TRUE(s->is_playing());  // waiting counts as playing
    // The 0.5 s delay takes 32 frames and the clip 64, so frame 95 still plays and frame 96 ends
    // it.
    sim.steps(64 + 31);
    EXPECT_TRUE(s->is_playing());
    sim.step();
    EXPECT_FALSE(s->is_playing());

    s->play();
    sim.steps(32);
    s->pause();
    EXPECT_FALSE(s->is_playing());
    // Paused frames do not count: the clip resumes at 0.5 s and has 32 frames left.
    sim.steps(200);
    s->unpause();
    EXPECT_NEAR(s->time(), 0.5f, 1e-5f);
    sim.steps(31);
    EXPECT_TRUE(s->is_playing());
    sim.step();
    EXPECT_FALSE(s->is_playing());

    auto* shot = make_asset<AudioClip>();
    shot->length = 0.25f;
    auto* longer = make_asset<AudioClip>();
    longer->length = 0.5f;
    // One-shots overlap and each runs its own length, 16 and 32 frames. The source counts as
    // playing until the last of them ends, though its own clip is over.
    s->play_once(shot);
    s->play_once(longer);
    EXPECT_EQ(s->one_shot_clips(), (std::vector<AudioClip*>{shot, longer}));
    sim.steps(15);
    EXPECT_TRUE(s->is_playing());
    sim.step();
    EXPECT_EQ(s->one_shot_clips(), (std::vector<AudioClip*>{longer}));
    sim.steps(16);
    EXPECT_TRUE(s->one_shot_clips().empty());
    EXPECT_FALSE(s->is_playing());

    // Disabling the source silences it; enabling plays the clip when it plays on awake.
    s->play_on_awake = true;
    s->set_enabled(false);
    EXPECT_FALSE(s->is_playing());
    s->set_enabled(true);
    EXPECT_TRUE(s->is_playing());
}

TEST_F(AudioTest, OutputSampleRate) {
    Sim sim;
    EXPECT_EQ(AudioSettings::output_sample_rate(), 48000);
    AudioSettings::set_output_sample_rate(24000);
    EXPECT_EQ(AudioSettings::output_sample_rate(), 24000);
    sim.expect_error("output sample rate 0 refused");
    // A refused rate leaves the earlier one in force.
    AudioSettings::set_output_sample_rate(0);
    EXPECT_EQ(AudioSettings::output_sample_rate(), 24000);
    AudioListener::set_volume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
}

}  // namespace

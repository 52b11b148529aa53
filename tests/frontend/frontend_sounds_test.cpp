// The front end's sound helpers: where they play, for how long, and when they play nothing.
#include <gtest/gtest.h>

#include <memory>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/audio_manager.hpp"

namespace {

// Checks sounds by looking at the audio sources that the helpers attach to the listener's object.
// SoundSim registers the game's types before creating the simulation, then supplies one listener
// and a half-second clip. Tests call the static helpers, advance frames and count the sources
// left, so both playback and clean-up are visible.
struct SoundSim {
    SoundSim() {
        register_game_types();
        sim = std::make_unique<eng::Sim>();
        ears = sim->world().create_object("Ears");
        ears->add<eng::AudioListener>();
        clip = eng::make_asset<eng::AudioClip>();
        clip->length = 0.5f;
    }
    // Counts components by their dynamic type, so the listener on the same object is left out.
    int Sources() const {
        int n = 0;
        for (eng::Component* c : ears->components()) n += dynamic_cast<eng::AudioSource*>(c) ? 1 : 0;
        return n;
    }
    std::unique_ptr<eng::Sim> sim;
    eng::Object* ears = nullptr;
    eng::AudioClip* clip = nullptr;
};

TEST(FrontendSounds, AOneShotPlaysOnTheListenerAndGoesWhenItsClipHasPlayed) {
    SoundSim s;
    qs::FrontendUtils::PlayAdditionalOneShotSound(s.clip);
    qs::FrontendUtils::PlayAdditionalOneShotSound(s.clip);  // additional: beside the first
    ASSERT_EQ(s.Sources(), 2);
    auto* source = s.ears->get<eng::AudioSource>();
    EXPECT_TRUE(source->is_playing());
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(source->volume, 1);
    // A frame is 1/64 s, so 28 frames fall short of the 0.5 s clip; the 8 below make 36, or 0.5625
    // s, and both sources are gone.
    s.sim->steps(28);  // 0.4375 s
    EXPECT_EQ(s.Sources(), 2);
    s.sim->steps(8);
    EXPECT_EQ(s.Sources(), 0);
}

TEST(FrontendSounds, ALoopPlaysMutedOrNotUntilStopped) {
    SoundSim s;
    eng::AudioSource* loop = qs::FrontendUtils::PlayLoopingSound(s.clip);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(&loop->object(), s.ears);
    EXPECT_TRUE(loop->loop);
    // 200 frames are 3.125 s, over six lengths of the clip, so only a looping source is still
    // playing.
    s.sim->steps(200);
    EXPECT_TRUE(loop->is_playing());
    qs::FrontendUtils::MuteLoopingSound(loop, true);
    EXPECT_EQ(loop->volume, 0);
    EXPECT_TRUE(loop->is_playing()) << "muted, not stopped";
    qs::FrontendUtils::MuteLoopingSound(loop, false);
    EXPECT_EQ(loop->volume, 1);
    // Muting and stopping both accept null, which PlayLoopingSound returns when nothing can play.
    qs::FrontendUtils::MuteLoopingSound(nullptr, true);
    qs::FrontendUtils::StopLoopingSound(loop);
    EXPECT_FALSE(loop->is_playing());
    s.sim->step();
    EXPECT_EQ(s.Sources(), 0);
    qs::FrontendUtils::StopLoopingSound(nullptr);
}

TEST(FrontendSounds, NothingPlaysWithoutAClipAListenerOrSoundEffects) {
    enum class Missing { Clip, Listener, SoundEffects };
    for (Missing missing : {Missing::Clip, Missing::Listener, Missing::SoundEffects}) {
        SCOPED_TRACE(int(missing));
        SoundSim s;
        eng::AudioClip* clip = missing == Missing::Clip ? nullptr : s.clip;
        // Removes only the listener component; its object stays, so Sources can still be counted.
        if (missing == Missing::Listener) s.sim->world().destroy_now(s.ears->get<eng::AudioListener>());
        if (missing == Missing::SoundEffects)
            s.sim->world().create_object("Audio")->add<qs::AudioManager>()->SFX = false;
        qs::FrontendUtils::PlayAdditionalOneShotSound(clip);
        EXPECT_EQ(qs::FrontendUtils::PlayLoopingSound(clip), nullptr);
        EXPECT_EQ(s.Sources(), 0);
    }
}

}  // namespace

// The sound switchboard: the switches and their saving, music by kind of scene on the panel's
// two cross-fading sources, the mix's pause fade, the weapon-mode dip, sequences of clips, the
// free-standing combat cue and the cue cache.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combat_effects.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/input.hpp"
#include "levels/audio_cache.hpp"
#include "levels/audio_cue.hpp"
#include "levels/audio_manager.hpp"
#include "levels/audio_sequential.hpp"
#include "profile/player_save_data.hpp"

namespace {

using qs::AudioManager;
using MusicClip = qs::AudioManager::MusicClip;

// A power of two, so sums of frames are exact in binary: 16 frames are precisely 0.25 s, and the
// tests can name the very frame on which a fade ends.
constexpr double kAudioFrame = 1.0 / 64;

// What varies between the audio tests; the default is a manager with a panel and no music.
struct AudioSetup {
    std::string pieces = "[]";  // the manager's musicPieces
    std::string fields;         // more manager fields, each followed by a comma
    bool panelTemplate = true;
    // Below zero the device's quality level is left as the boot sets it.
    int quality = -1;
};

// `names` is pasted in as it stands and must already be a JSON array. The fade-in comes before the
// fade-out in the parameters, which matters when they differ.
std::string AudioPiece(const std::string& kind, const std::string& names, float fadeIn = 0, float fadeOut = 0,
                       float delay = 0) {
    return R"({"clipType": ")" + kind + R"(", "clipNames": )" + names + R"(, "fadeInTime": )" + std::to_string(fadeIn) +
           R"(, "fadeOutTime": )" + std::to_string(fadeOut) + R"(, "overlapStartDelay": )" + std::to_string(delay) +
           "}";
}

// A started simulation whose singleton host carries the audio manager; the manager is made and
// started (and with it the panel) before this returns.
std::unique_ptr<eng::Sim> AudioSim(const AudioSetup& setup = {}) {
    register_game_types();
    eng::SimOptions o;
    o.quality = setup.quality;
    // The fragment brings its own comma, as `setup.fields` does, so either may be empty;
    // musicPieces closes the object and needs none.
    const std::string panel = setup.panelTemplate ? R"("musicPanel": {"$template": "MusicPanel"},)" : "";
    o.files = {
        {"project.json", R"({"first_scene": "Start", "tags": ["AudioPanel"], "layers": ["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"},
            {"type": "levels.AudioManager", "fields": {)" +
             panel + setup.fields + R"("musicPieces": )" + setup.pieces + "}}]}"},
        {"templates/MusicPanel.json", R"({"name": "MusicPanel", "components": [{"type": "eng.AudioSource"},
            {"type": "eng.AudioSource"}, {"type": "levels.MusicPanel"}]})"},
        {"templates/CueSource.json", R"({"name": "CueSource", "components": [{"type": "eng.AudioSource",
            "fields": {"play_on_awake": false}}]})"},
        {"resources/sfx/hit.json", R"({"type": "levels.AudioCue", "fields": {"Volume": 0.5}})"},
    };
    // Every music name gets a clip of two seconds, longer than any fade tested here.
    for (const char* clip : {"a", "b", "c", "menu", "map", "title", "arcade"})
        o.files[std::string("resources/music/") + clip + ".json"] =
            R"({"type": "eng.AudioClip", "fields": {"length": 2}})";
    for (const char* scene : {"Start", "MainMenu", "MapScreen", "TitleScreen", "ArcadeMode", "Other"})
        o.files[std::string("scenes/") + scene + ".json"] = R"({"roots": []})";
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    // The remaster's boot raises a lowest level; the device's own choice comes after it, as the
    // boot scene's quality chooser makes it.
    if (setup.quality >= 0) sim->platform().quality.set_level(setup.quality);
    EXPECT_NE(AudioManager::Instance(), nullptr);
    // The first frame runs the manager's start, which makes the panel; before it there is none to
    // look up.
    sim->step(kAudioFrame);
    return sim;
}

// Null when the manager has no panel, which tests assert on before they go on.
qs::MusicPanel* PanelOf(AudioManager& audio) {
    eng::Object* panel = audio.panel.get();
    return panel ? panel->get<qs::MusicPanel>() : nullptr;
}

// A missing source and a source without a clip both read as an empty path, so comparisons need no
// null checks.
std::string ClipOn(const eng::AudioSource* source) {
    return source && source->clip ? source->clip->path() : std::string();
}

// Music is off while requests to silence it are outstanding: two offs need two ons, so the first
// on leaves it silent. Effects follow the last call, and one on undoes two offs. The interface's
// volume goes with the effects switch.
TEST(AudioSwitches, MusicCountsOffRequestsEffectsDoNotAndBothKeysAreSavedAfterEachCall) {
    auto sim = AudioSim();
    EXPECT_EQ(eng::AudioSettings::output_sample_rate(), 24000);
    AudioManager& audio = *AudioManager::Instance();

    struct Call {
        bool music;  // which switch
        bool enabled;
        bool musicOn, sfxOn;
        float uiVolume;
    };
    const Call calls[] = {{true, false, false, true, 1},   {true, false, false, true, 1},
                          {true, true, false, true, 1},    {false, false, false, false, 0},
                          {false, false, false, false, 0}, {false, true, false, true, 1},
                          {true, true, true, true, 1}};
    int row = 0;
    for (const Call& c : calls) {
        SCOPED_TRACE(row++);
        // With both keys removed before the call, a key the call did not write would read as -1.
        // So each call must save both switches, not just the one it changed.
        sim->prefs().remove("MusicSoundOn");
        sim->prefs().remove("SFXSoundOn");
        if (c.music)
            audio.setMusicEnabled(c.enabled);
        else
            audio.setSFXEnabled(c.enabled);
        EXPECT_EQ(audio.Music, c.musicOn);
        EXPECT_EQ(audio.SFX, c.sfxOn);
        EXPECT_FLOAT_EQ(eng::ui::sound_volume(), c.uiVolume);
        EXPECT_EQ(sim->prefs().get_int("MusicSoundOn", -1), c.musicOn ? 1 : 0);
        EXPECT_EQ(sim->prefs().get_int("SFXSoundOn", -1), c.sfxOn ? 1 : 0);
    }
    // Two offs and two ons were made in all, which brings the count back to zero.
    EXPECT_EQ(audio.musicDisabled, 0);
}

// Requests made between the manager's creation and its first frame do not outlive its start.
TEST(AudioSwitches, TheOffRequestCountStartsAtZeroWhenTheManagerStarts) {
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Start", "tags": [], "layers": ["Default"]})"},
               {"resources/SingletonBehaviourManager.json",
                R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"},
                   {"type": "levels.AudioManager"}]})"},
               {"scenes/Start.json", R"({"roots": []})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    AudioManager& audio = *AudioManager::Instance();
    qs::SaveData::Instance()->IntroMoviePlayed();  // the stored switches are read before
    // No frame has run yet, so the manager exists but has not started; the step below is what
    // clears this request.
    audio.setMusicEnabled(false);
    ASSERT_EQ(audio.musicDisabled, 1);
    sim.step();
    EXPECT_EQ(audio.musicDisabled, 0);
    EXPECT_EQ(audio.panel.get(), nullptr);  // neither a tagged panel nor a template
    audio.setMusicEnabled(true);
    EXPECT_TRUE(audio.Music);
}

// The index moves on before the clip is chosen, so the first request plays the second name and the
// third wraps round to the first.
TEST(AudioMusic, APieceWalksItsClipsFromTheSecondAndOthersChangeNothing) {
    AudioSetup setup;
    setup.pieces = "[" + AudioPiece("GamePlayNormal", R"(["music/a", "music/b", "music/c"])") + "," +
                   AudioPiece("Title", "[]") + "]";
    auto sim = AudioSim(setup);
    AudioManager& audio = *AudioManager::Instance();
    qs::MusicPanel* panel = PanelOf(audio);
    ASSERT_NE(panel, nullptr);
    for (const char* expected : {"music/b", "music/c", "music/a"}) {
        audio.PlayMusic(MusicClip::GamePlayNormal);
        EXPECT_EQ(ClipOn(panel->CurrentSource()), expected);
        EXPECT_TRUE(panel->CurrentSource()->is_playing()) << expected;
        sim->step(kAudioFrame);
    }

    // No piece of that kind, or a piece without names (which would index an empty list).
    const qs::MusicPanel::Source before = panel->currentSource;
    // Map has no piece at all and Title has one with no names. For both, the source, the swap flag
    // and the clip must be left as they were.
    for (MusicClip kind : {MusicClip::Map, MusicClip::Title}) {
        audio.PlayMusic(kind);
        EXPECT_EQ(panel->currentSource, before);
        EXPECT_FALSE(panel->swapSources);
        EXPECT_EQ(ClipOn(panel->CurrentSource()), "music/a");
    }
    EXPECT_EQ(audio.GetAudioClip(MusicClip::Title)->currentClipIndex, 0);
}

// The order of the rows matters: the last scene has no music of its own and must still have the
// arcade clip from the row before it.
TEST(AudioMusic, FourSceneNamesPickTheirKindsAndOthersLeaveTheMusic) {
    AudioSetup setup;
    setup.pieces = "[" + AudioPiece("MainMenu", R"(["music/menu"])") + "," + AudioPiece("Map", R"(["music/map"])") +
                   "," + AudioPiece("Title", R"(["music/title"])") + "," +
                   AudioPiece("ArcadeMenu", R"(["music/arcade"])") + "]";
    auto sim = AudioSim(setup);
    qs::MusicPanel* panel = PanelOf(*AudioManager::Instance());
    ASSERT_NE(panel, nullptr);
    struct Row {
        const char* scene;
        const char* music;
    };
    for (Row r : {Row{"MainMenu", "music/menu"},
                  {"MapScreen", "music/map"},
                  {"TitleScreen", "music/title"},
                  {"ArcadeMode", "music/arcade"},
                  {"Other", "music/arcade"}}) {
        SCOPED_TRACE(r.scene);
        ASSERT_TRUE(sim->load_scene_now(r.scene));
        // Checked before a frame has run, so the choice is made as the scene loads.
        EXPECT_EQ(ClipOn(panel->CurrentSource()), r.music);
        sim->steps(2, kAudioFrame);
    }
}

// The two sources take turns. The old music fades out at once, the new one waits for the overlap
// delay and then fades in, and the old source is stopped and emptied when the swap is over.
TEST(AudioMusic, TheNextPieceCrossFadesOnTheOtherSourceWhichPlaysOnlyWhileMusicIsOn) {
    AudioSetup setup;
    setup.pieces = "[" + AudioPiece("GamePlayNormal", R"(["music/a", "music/b"])", 0.5f, 0.5f, 0.25f) + "]";
    auto sim = AudioSim(setup);
    AudioManager& audio = *AudioManager::Instance();
    qs::MusicPanel* panel = PanelOf(audio);
    ASSERT_NE(panel, nullptr);
    eng::AudioSource* left = panel->leftSource.get();
    eng::AudioSource* right = panel->rightSource.get();

    // The first music has nothing to fade from.
    audio.PlayMusic(MusicClip::GamePlayNormal);
    // The panel begins on the left source and each new piece goes to the other one, so the first
    // is heard on the right. It is at full volume after a frame in spite of its half-second
    // fade-in.
    ASSERT_EQ(panel->CurrentSource(), right);
    sim->step(kAudioFrame);
    EXPECT_FLOAT_EQ(right->volume, 1);
    EXPECT_FALSE(panel->swapSources);
    EXPECT_TRUE(right->loop);

    audio.PlayMusic(MusicClip::GamePlayNormal);
    ASSERT_EQ(panel->CurrentSource(), left);
    EXPECT_EQ(ClipOn(left), "music/a");
    // The fade-out takes 32 frames, the delay 16, and the fade-in another 32 after it. At frame 8
    // the old music is at 1 − 8/32 = 0.75. At frame 32 it is silent while the new one is at 16/32
    // = 0.5. At 47 the new one is at 31/32, and frame 48 ends the swap.
    struct Moment {
        int frames;  // since the swap
        float out, in;
        bool swapping;
    };
    int at = 0;
    for (Moment m : {Moment{8, 0.75f, 0, true},
                     {16, 0.5f, 0, true},
                     {32, 0, 0.5f, true},
                     {47, 0, 0.96875f, true},
                     {48, 0, 1, false}}) {
        SCOPED_TRACE(m.frames);
        // The moments count from the swap, so just the difference to the last one is stepped.
        sim->steps(m.frames - at, kAudioFrame);
        at = m.frames;
        EXPECT_NEAR(left->volume, m.in, 1e-5);
        EXPECT_EQ(panel->swapSources, m.swapping);
        // Once the swap is over the old source has stopped, and its volume no longer means
        // anything.
        if (m.swapping) {
            EXPECT_NEAR(right->volume, m.out, 1e-5);
            EXPECT_TRUE(right->is_playing());
        }
    }
    EXPECT_FALSE(right->is_playing());
    EXPECT_EQ(right->clip.get(), nullptr);
    EXPECT_TRUE(left->is_playing());

    // The switch is set directly and takes effect on the next frame. It disables both sources, and
    // the current one plays again when it is switched back.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        audio.Music = on;
        sim->step(kAudioFrame);
        EXPECT_EQ(left->enabled(), on);
        EXPECT_EQ(right->enabled(), on);
        EXPECT_EQ(left->is_playing(), on);
    }
}

// A zero fade time must not be divided by: the old music drops out at once, and the new one jumps
// to full volume as soon as the delay is over.
TEST(AudioMusic, ZeroFadeTimesFinishAtOnceAndTheLowestQualityIsSilent) {
    AudioSetup setup;
    setup.pieces = "[" + AudioPiece("GamePlayNormal", R"(["music/a", "music/b"])", 0, 0, 0.25f) + "]";
    auto sim = AudioSim(setup);
    AudioManager& audio = *AudioManager::Instance();
    qs::MusicPanel* panel = PanelOf(audio);
    ASSERT_NE(panel, nullptr);
    audio.PlayMusic(MusicClip::GamePlayNormal);
    sim->step(kAudioFrame);
    audio.PlayMusic(MusicClip::GamePlayNormal);
    // The delay of 0.25 s is 16 frames. After 15 both sources are silent, and after 17 the new one
    // is at full volume.
    sim->steps(15, kAudioFrame);  // inside the overlap delay: not yet heard
    EXPECT_FLOAT_EQ(panel->CurrentSource()->volume, 0);
    EXPECT_FLOAT_EQ(panel->OtherSource()->volume, 0);
    sim->steps(2, kAudioFrame);
    EXPECT_FLOAT_EQ(panel->CurrentSource()->volume, 1);
    EXPECT_FALSE(panel->swapSources);

    AudioSetup low = setup;
    low.quality = 0;
    // The first simulation goes before the second is built, because the manager is found through
    // one static instance.
    sim.reset();
    sim = AudioSim(low);
    AudioManager& quiet = *AudioManager::Instance();
    qs::MusicPanel* lowPanel = PanelOf(quiet);
    ASSERT_NE(lowPanel, nullptr);
    // The second round covers the request that would otherwise start a cross-fade.
    for (int i = 0; i < 2; ++i) {
        quiet.PlayMusic(MusicClip::GamePlayNormal);
        sim->step(kAudioFrame);
        for (eng::AudioSource* s : {lowPanel->leftSource.get(), lowPanel->rightSource.get()}) {
            EXPECT_FALSE(s->is_playing());
            EXPECT_EQ(s->clip.get(), nullptr);
        }
        EXPECT_FALSE(lowPanel->swapSources);
    }
}

// The music glides between full volume and 0.3 in a tenth of a second, and the same time brings it
// back.
TEST(AudioMusic, WeaponModeGlidesTheMusicDownAndBackAndWithoutAPanelNothingHappens) {
    AudioSetup setup;
    setup.pieces = "[" + AudioPiece("GamePlayNormal", R"(["music/a"])") + "]";
    auto sim = AudioSim(setup);
    AudioManager& audio = *AudioManager::Instance();
    qs::MusicPanel* panel = PanelOf(audio);
    ASSERT_NE(panel, nullptr);
    audio.PlayMusic(MusicClip::GamePlayNormal);
    sim->step(kAudioFrame);
    eng::AudioSource* music = panel->CurrentSource();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        audio.SetWeaponMode(on);
        for (int k = 1; k <= 8; ++k) {
            sim->step(kAudioFrame);
            // Six frames are 0.9375 of the glide, so going down the volume is 0.3 + 0.7 × 0.0625,
            // about 0.344. The seventh passes 0.1 s and is held at the end value, and the eighth
            // shows that it stays.
            const float t = std::min(1.0f, float(k * kAudioFrame / 0.1));
            EXPECT_NEAR(music->volume, on ? 0.3f + 0.7f * (1 - t) : 0.3f + 0.7f * t, 1e-4) << k;
        }
        EXPECT_FALSE(panel->changingMusicVolume);
    }

    AudioSetup none;
    none.panelTemplate = false;
    none.pieces = setup.pieces;
    sim.reset();
    sim = AudioSim(none);
    AudioManager& bare = *AudioManager::Instance();
    // Cleared after the boot, so the empty log below speaks for the two calls and the frames after
    // them alone.
    sim->clear_log();
    bare.PlayMusic(MusicClip::GamePlayNormal);
    bare.SetWeaponMode(true);
    sim->steps(10, kAudioFrame);
    EXPECT_EQ(bare.panel.get(), nullptr);
    EXPECT_EQ(bare.GetAudioClip(MusicClip::GamePlayNormal)->currentClipIndex, 0);
    EXPECT_TRUE(sim->log().empty());
}

// The panel is given one source and must make the second itself as it is added, before any frame,
// so that left and right are never the same source.
TEST(AudioMusic, APanelWithFewerThanTwoSourcesGetsThemWithOneWarning) {
    auto sim = AudioSim();
    eng::Object* o = sim->world().create_object("Lone");
    o->add<eng::AudioSource>();
    auto* panel = o->add<qs::MusicPanel>();
    ASSERT_NE(panel->leftSource.get(), nullptr);
    ASSERT_NE(panel->rightSource.get(), nullptr);
    EXPECT_NE(panel->leftSource.get(), panel->rightSource.get());
    int warnings = 0;
    // Each matching record adds one, so a warning given once for each source would be noticed.
    for (const eng::LogRecord& r : sim->log())
        warnings += r.text.find("fewer than two audio sources") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The panel's object outlives scene changes, so that music can carry on across them.
    EXPECT_TRUE(o->persistent());
}

// Game time stands still throughout, since a pause stops it and the fade must run all the same.
// The mix moves between 1 and 0.2 and the fade takes 0.2 s.
TEST(AudioPause, TheMixFadesOnRealTimeRestartsOnAChangeAndIgnoresTheSameState) {
    auto sim = AudioSim();
    AudioManager& audio = *AudioManager::Instance();
    sim->clock().set_time_scale(0);
    auto volume_after = [&](int frames) {
        sim->steps(frames, kAudioFrame);
        return eng::AudioListener::volume();
    };
    audio.SetAudioPaused(true);
    // Eight frames are 0.125 s, and 1 − 0.8 × 0.625 = 0.5.
    EXPECT_NEAR(volume_after(8), 0.5f, 1e-5);  // t = 0.625 on the fade-out curve
    audio.SetAudioPaused(true);                // the same state: the fade goes on
    EXPECT_NEAR(volume_after(4), 0.25f, 1e-5);
    // The thirteenth frame passes 0.2 s. Had the repeated request restarted the fade, the volume
    // would still be far above 0.2 here.
    EXPECT_NEAR(volume_after(1), 0.2f, 1e-5);
    EXPECT_FALSE(audio.mutingAudio);

    // Un-pausing mid-fade starts the fade-in from its curve's start.
    audio.SetAudioPaused(false);
    volume_after(4);
    // After four frames the mix has reached 0.45. The new fade does not go on from there: it
    // begins again at the top of its own curve, so one frame later the volume is 0.9375.
    audio.SetAudioPaused(true);
    EXPECT_NEAR(volume_after(1), 0.2f + 0.8f * (1 - 0.078125f), 1e-5);
    audio.SetAudioPaused(false);
    EXPECT_NEAR(volume_after(1), 0.2f + 0.8f * 0.078125f, 1e-5);
    EXPECT_NEAR(volume_after(13), 1, 1e-5);

    // With no mute time there is no fade to step through, and the volume must be right when the
    // call returns.
    audio.MuteTime = 0;
    audio.SetAudioPaused(true);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.2f);
    audio.SetAudioPaused(false);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1);
}

// A sequence on a fresh object, woken once its fields are set.
qs::SequentialAudio* WokenSequence(eng::Sim& sim, std::initializer_list<float> lengths, bool loop, float fadeOut = 0) {
    eng::Object* o = sim.world().create_object("Sequence");
    // The object sleeps while it is filled. Added to an active object, the sequence would wake
    // with no clips and with its default settings.
    o->set_active(false);
    o->add<eng::AudioSource>();
    auto* sequence = o->add<qs::SequentialAudio>();
    for (float length : lengths) {
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = length;
        sequence->SequentialClips.emplace_back(clip);
    }
    sequence->LoopFinalClip = loop;
    sequence->FadeOutTime = fadeOut;
    // Waking starts the first clip at once, so callers may look at the source before stepping a
    // frame.
    o->set_active(true);
    return sequence;
}

// CurrentAudioIndex names the next clip, so it is one ahead of what is heard. A sequence that does
// not loop ends when it reaches its last clip, and a single clip is therefore never heard.
TEST(SequentialAudioTest, ALastClipIsHeardOnlyWhenItLoopsUntilFadedOrKilled) {
    auto sim = AudioSim();
    qs::SequentialAudio* once = WokenSequence(*sim, {0.5f}, false);
    sim->step(kAudioFrame);
    EXPECT_FALSE(once->Source()->is_playing());
    EXPECT_FALSE(once->Source()->enabled());

    qs::SequentialAudio* looped = WokenSequence(*sim, {0.25f, 0.5f}, true, 0.5f);
    // The curve ends at 0.25 and not at silence, so the test can tell a finished fade from a
    // stopped source.
    looped->FadeOutCurve = eng::AnimationCurve::linear(0, 1, 1, 0.25f);
    eng::AudioSource* source = looped->Source();
    ASSERT_TRUE(source->is_playing());
    EXPECT_FALSE(source->loop);
    // The first clip lasts 16 frames; on the seventeenth the second has taken over.
    sim->steps(17, kAudioFrame);  // past the first clip: the last one loops
    EXPECT_EQ(looped->CurrentAudioIndex, 2);
    EXPECT_TRUE(source->loop);
    // A full second is twice the last clip's length, so it is still playing only because it loops.
    sim->steps(64, kAudioFrame);
    EXPECT_TRUE(source->is_playing());

    looped->FinishSequentialAudio();
    sim->steps(16, kAudioFrame);
    // Sixteen frames are half of the fade time, and halfway from 1 to 0.25 is 0.625.
    EXPECT_NEAR(source->volume, 0.625f, 1e-5);
    sim->steps(64, kAudioFrame);
    EXPECT_NEAR(source->volume, 0.25f, 1e-5);  // the curve's last value holds
    EXPECT_TRUE(source->is_playing());

    qs::SequentialAudio* killed = WokenSequence(*sim, {0.5f}, true);
    // A call is left waiting on purpose, to show that killing the sequence also cancels it;
    // otherwise it would start a clip on a stopped sequence.
    killed->invoke("PlayNextClip", 1);
    killed->KillSequentialAudio();
    EXPECT_FALSE(killed->is_invoking("PlayNextClip"));
    EXPECT_FALSE(killed->Source()->is_playing());
    EXPECT_FALSE(killed->Source()->enabled());
    killed->FinishSequentialAudio();  // a disabled source: nothing to fade
    EXPECT_FALSE(killed->FadingAudio);

    // Without a fade time, finishing is killing; the action does the same.
    qs::SequentialAudio* abrupt = WokenSequence(*sim, {0.5f}, true);
    auto* finish = eng::make_asset<qs::ActionFinishSequentialAudio>();
    finish->AudioToFinish = eng::Ref<qs::SequentialAudio>(abrupt);
    qs::ActionRoutine run = finish->Run({});
    // False means the routine is done, so the action finishes in its first step and does not wait
    // for the sound.
    EXPECT_FALSE(run.Step());
    EXPECT_FALSE(abrupt->Source()->is_playing());
    EXPECT_FALSE(abrupt->Source()->enabled());
}

// The order of the clips is kept even when nothing is heard. Waking takes the first, and each
// frame takes the next without waiting for its one second, until the index stops at 3.
TEST(SequentialAudioTest, WithEffectsOffItStepsOneClipPerFrameInSilence) {
    auto sim = AudioSim();
    // Switched off before the sequence wakes, because waking already starts the first clip.
    AudioManager::Instance()->SFX = false;
    qs::SequentialAudio* sequence = WokenSequence(*sim, {1, 1, 1}, true);
    EXPECT_EQ(sequence->CurrentAudioIndex, 1);
    for (int index = 2; index <= 3; ++index) {
        sim->step(kAudioFrame);
        EXPECT_EQ(sequence->CurrentAudioIndex, index);
        EXPECT_FALSE(sequence->Source()->is_playing());
    }
    sim->steps(3, kAudioFrame);
    EXPECT_EQ(sequence->CurrentAudioIndex, 3);
    EXPECT_FALSE(sequence->Source()->is_playing());
}

// The sound gets an object of its own, so that it does not depend on the fighter that caused it.
// The copy takes the fighter's place and turn but not its parentage.
TEST(UnparentedCombatCue, TheCopyStandsWhereTheObjectWasAndGoesAfterItsSourcesClip) {
    auto sim = AudioSim();
    auto* action = eng::make_asset<qs::UnparentedCombatAudioCueAction>();
    action->sourcePrefab = eng::TemplateRef(sim->content()->find_template("CueSource"));
    auto* cue = eng::make_asset<qs::AudioCue>();
    auto* clip = eng::make_asset<eng::AudioClip>();
    clip->length = 0.25f;
    cue->Clips.emplace_back(clip);
    eng::Object* fighter = sim->world().create_object("Fighter");
    fighter->set_position({3, 0, 1});
    fighter->set_euler({0, 90, 0});

    // The clip's 0.25 s are 16 frames: the copy is still there after 15 and gone after 17. Without
    // a cue there is no length to wait for, and it goes within two frames.
    struct Row {
        const char* name;
        bool withCue;
        int framesAlive;  // after the run, at 1/64 s
    };
    for (Row r : {Row{"after the cue's clip", true, 15}, {"at once without a clip", false, 0}}) {
        SCOPED_TRACE(r.name);
        action->Cue = r.withCue ? cue : nullptr;
        qs::ActionRoutine run = action->Run(fighter->ref());
        // True means the routine wants another frame. The copy already exists at this point, so it
        // can be looked at before the simulation moves.
        EXPECT_TRUE(run.Step());  // one frame
        eng::Object* copy = action->newObject.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, fighter);
        EXPECT_EQ(copy->parent(), nullptr);
        EXPECT_FLOAT_EQ(copy->position().x, 3);
        EXPECT_NEAR(copy->euler().y, 90, 1e-3);
        // The template does not play by itself, so any sound here was started from the cue.
        EXPECT_EQ(copy->get<eng::AudioSource>()->is_playing(), r.withCue);
        sim->steps(r.framesAlive, kAudioFrame);
        EXPECT_TRUE(action->newObject.alive());
        sim->steps(2, kAudioFrame);
        EXPECT_FALSE(action->newObject.alive());
        // The routine still held from before ends at its second step, whether or not there was a
        // clip.
        EXPECT_FALSE(run.Step());
    }
}

// A name is asked of the resources once and the answer is kept, even when it is null, so a missing
// cue does not cost a search each time it is wanted.
TEST(AudioCacheTest, EachNameLoadsOnceAndFailuresStayNone) {
    auto sim = AudioSim();
    qs::AudioCache cache;
    qs::AudioCue* cue = cache.LoadAudioCue("sfx/hit");
    eng::AudioClip* clip = cache.LoadAudioClip("music/a");
    ASSERT_NE(cue, nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(cache.LoadAudioCue("sfx/missing"), nullptr);
    EXPECT_EQ(cache.LoadAudioCue("music/a"), nullptr);  // a clip is no cue
    EXPECT_EQ(cache.LoadAudioClip(""), nullptr);

    // Later requests never reach the resources.
    const eng::Content* content = eng::Resources::bound();
    // With no content bound a lookup could not find anything, so the same pointers can come only
    // from the cache.
    eng::Resources::bind(nullptr);
    EXPECT_EQ(cache.LoadAudioCue("sfx/hit"), cue);
    EXPECT_EQ(cache.LoadAudioClip("music/a"), clip);
    eng::Resources::bind(content);
    // The failed name has an entry of its own holding null, which is what tells "tried and
    // missing" from "never asked".
    ASSERT_EQ(cache.loadedAudioCues.count("sfx/missing"), 1u);
    EXPECT_EQ(cache.loadedAudioCues.at("sfx/missing"), nullptr);
    EXPECT_EQ(cache.LoadAudioCue("sfx/missing"), nullptr);
    // Only the clip that was found is counted: the empty name was answered with null and left no
    // entry.
    EXPECT_EQ(cache.loadedAudioClips.size(), 1u);

    cache.Destroy();
    EXPECT_TRUE(cache.loadedAudioCues.empty());
    EXPECT_TRUE(cache.loadedAudioClips.empty());
    // After clearing, the cache asks the resources again and gets the same cue object, so emptying
    // it did not destroy the asset.
    EXPECT_EQ(cache.LoadAudioCue("sfx/hit"), cue);
}

}  // namespace

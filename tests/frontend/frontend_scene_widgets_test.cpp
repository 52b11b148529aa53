// The small scene widgets: the full-screen fade, the billboard, the audio checkboxes with their
// click sound, the tutorial-gated button and the object dropped from gold-master builds.
#include "frontend/frontend_scene_widgets.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/input_facade.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_records.hpp"
#include "profile/customisation_player.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::FrontendCameraFade;

// Starts the campaign fixture first and fetches the shared instances afterwards, since they come
// from the running sim. The fade tests build on this struct.
struct WidgetSim {
    WidgetSim() {
        sim = progress_test::start();
        levels = qs::LevelManager::Instance();
        input = qs::InputFacade::Instance();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
    }
    eng::World& world() { return sim->world(); }
    float Now() { return sim->clock().real_time_since_startup(); }

    std::unique_ptr<eng::Sim> sim;
    qs::LevelManager* levels = nullptr;
    qs::InputFacade* input = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
};

// Whether the latest GUI pass drew the fade's texture.
bool FadeDrawn(const FrontendCameraFade* fade) {
    // The GUI calls are searched for the fade's own texture. Calls without a texture are passed
    // over, so they can't match a fade whose texture is null.
    const auto& calls = eng::ui::Gui::calls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const eng::ui::GuiCall& c) { return c.texture && c.texture == fade->fadeTexture.get(); });
}

// Leaves the fade just pressed at real time 10, so a test can count its frames from there. With a
// fade time of 0.5 s it ends at 10.5.
struct FadeSim : WidgetSim {
    explicit FadeSim(bool fadeUp = false) {
        fade = world().create_object("Fade")->add<FrontendCameraFade>();
        fade->fadeTime = 0.5f;
        fade->fadeUp = fadeUp;
        // Ten seconds are 640 frames of 1/64 s, well under the limit of 2000. The fade is created
        // before the wait, so it has started long before the press.
        sim->step_until([&] { return Now() >= 10; }, 2000);
        // The level timer is set running, so a pause seen later must come from the fade.
        levels->SetPauseTimeinLevel(false);
        EXPECT_FLOAT_EQ(Now(), 10);
        fade->OnClick();
    }
    FrontendCameraFade* fade = nullptr;
};

TEST(FrontendCameraFade, DarkensOverItsTimeWithInputAndTimerHeldThenClears) {
    FadeSim s;
    EXPECT_FALSE(FadeDrawn(s.fade));  // transparent before it starts
    s.sim->steps(16);                 // real time 10.25
    // After 16 frames 0.25 s of the 0.5 s have passed, so the alpha is half way.
    EXPECT_NEAR(s.fade->currentColour.a, 0.5f, 1e-4f);
    EXPECT_NEAR(s.fade->fadeTexture->get_pixel(0, 0).a, 0.5f, 0.01f);
    EXPECT_TRUE(FadeDrawn(s.fade));
    // Input and the level timer are held during the fade and must both be released when it ends; a
    // hold left behind would leave the game without input.
    EXPECT_TRUE(s.input->InputDisabled());
    EXPECT_TRUE(s.levels->PauseTimeinLevel());

    s.sim->steps(16);  // real time 10.5
    EXPECT_FALSE(s.fade->isFading);
    EXPECT_FALSE(s.input->InputDisabled());
    EXPECT_FALSE(s.levels->PauseTimeinLevel());
    // Still drawn (the target colour is not clear), but its pixel is back to transparent.
    EXPECT_EQ(s.fade->currentColour.a, 0);
    EXPECT_EQ(s.fade->fadeTexture->get_pixel(0, 0).a, 0);
}

TEST(FrontendCameraFade, FadeUpStartsOpaque) {
    FadeSim s(true);
    s.sim->step();
    // One frame of 1/64 s is 1/32 of the fade time, so the alpha has dropped by just that from 1.
    EXPECT_NEAR(s.fade->currentColour.a, 1 - 1.0f / 32, 1e-4f);
    EXPECT_TRUE(FadeDrawn(s.fade));
}

// Both ways of stopping the fade are tried in the middle of it. No step runs between the stop and
// the checks, so the release must happen within the call itself.
TEST(FrontendCameraFade, SwitchedOffOrDestroyedMidFadeGivesInputAndTimerBackAtOnce) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        FadeSim s;
        s.sim->steps(13);  // real time 10.2
        ASSERT_TRUE(s.input->InputDisabled());
        if (destroy)
            s.world().destroy_now(&s.fade->object());
        else
            s.fade->set_enabled(false);
        EXPECT_FALSE(s.input->InputDisabled());
        EXPECT_FALSE(s.levels->PauseTimeinLevel());
        if (!destroy) {
            EXPECT_FALSE(s.fade->isFading);
            EXPECT_EQ(s.fade->currentColour.a, 0);
            // If this press were accepted, input would be held by a fade that no longer updates to
            // release it.
            s.fade->OnClick();  // a disabled fade ignores presses
            EXPECT_FALSE(s.input->InputDisabled());
        }
    }
}

// The board is on layer 5. "Near" and "Far" both include bit 5 in their mask, and "Far" wins with
// the greater depth of 1. "Other" has the greatest depth, but its mask of 1 covers layer 0 only.
TEST(FrontendBillboard, FollowsOnlyTheYawOfTheLastCameraThatDrawsItsLayer) {
    WidgetSim s;
    auto camera = [&](const char* name, float depth, int32_t mask, eng::Vec3 euler) {
        eng::Object* o = s.world().create_object(name);
        o->set_euler(euler);
        auto* c = o->add<eng::Camera>();
        c->depth = depth;
        c->culling_mask = mask;
        return c;
    };
    camera("Near", 0, 1 << 5, {0, 10, 0});
    // The pitch of 20 and the roll of 30 are there to be ignored; only the yaw of 45 may reach the
    // board.
    eng::Camera* drawing = camera("Far", 1, (1 << 5) | 1, {20, 45, 30});
    camera("Other", 2, 1, {0, 80, 0});
    eng::Object* board = s.world().create_object("Board");
    board->set_layer(5);
    // The board starts tilted, so the zero pitch and roll checked below must have been written by
    // the billboard.
    board->set_euler({5, 5, 5});
    auto* billboard = board->add<qs::FrontendBillboard>();
    s.sim->step();
    EXPECT_EQ(billboard->mCamera.get(), drawing);
    const eng::Vec3 e = board->euler();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 45, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

// First the saved switch is shown on the checkbox, which must not count as a change by the player.
// Then a real click turns the music off, saves that and plays the sound for off.
TEST(FrontendAudioToggler, ShowsTheSwitchWithoutEchoAndAClickSavesItOffWithItsSound) {
    WidgetSim s;
    auto* audio = s.world().create_object("Audio")->add<qs::AudioManager>();
    s.world().create_object("Ears")->add<eng::AudioListener>();
    s.sim->step();
    ASSERT_TRUE(audio->Music);
    // With the key removed, any save made while the box is only being set to match would bring it
    // back and be noticed.
    s.sim->prefs().remove("MusicSoundOn");

    eng::Object* o = s.world().create_object("Toggle_Music");
    auto* box = o->add<eng::ui::Toggle>();  // starts unchecked
    auto* toggler = o->add<qs::FrontendAudioToggler>();
    auto* sound = o->add<qs::FrontendUICheckboxToggleSound>();
    sound->toggleOnSound = eng::make_asset<eng::AudioClip>();
    sound->toggleOffSound = eng::make_asset<eng::AudioClip>();
    // Both clips get the same length, so only their identity tells which one was played.
    sound->toggleOnSound->length = sound->toggleOffSound->length = 0.5f;
    s.sim->step();
    EXPECT_EQ(toggler->cbox.get(), box);
    EXPECT_TRUE(box->value());
    EXPECT_EQ(audio->musicDisabled, 0);
    EXPECT_FALSE(s.sim->prefs().has("MusicSoundOn"));  // showing it saved nothing

    // The message goes to the object, where the checkbox, the toggler and the sound sit together.
    s.world().send_message(o, "OnClick");
    EXPECT_FALSE(box->value());
    EXPECT_FALSE(audio->Music);
    // The fallback of -1 tells a missing key from a saved 0.
    EXPECT_EQ(s.sim->prefs().get_int("MusicSoundOn", -1), 0);
    // The test put only a listener on "Ears", so the audio source found here was added while the
    // sim ran.
    const eng::AudioSource* ears = s.world().find("Ears")->get<eng::AudioSource>();
    ASSERT_NE(ears, nullptr);
    const auto clips = ears->one_shot_clips();
    // The list must hold exactly one clip, so a sound played when the box was first set to match
    // would fail here as well.
    EXPECT_EQ(clips, std::vector<eng::AudioClip*>{sound->toggleOffSound.get()});
}

// The button is disabled only while the first twenty minutes are not done and the level just
// played is early: floor 2 of tower 0 and floor 0 of tower 1 still count, floor 1 of tower 1 no
// longer does. Endless levels and the next district leave it enabled.
TEST(FrontendDisableButtonForTutorial, DisablesEarlyInTheCampaignOnly) {
    struct Row {
        bool twentyDone;
        qs::CurrentLevelData played;
        bool enabled;
    };
    const Row rows[] = {
        {false, {0, 0, 2}, false},      {false, {0, 1, 0}, false}, {false, {0, 1, 1}, true},
        {false, {0, 0, 0, true}, true}, {false, {1, 0, 0}, true},  {true, {0, 0, 0}, true},
    };
    WidgetSim s;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "done " << row.twentyDone << " played " << row.played.DistrictIndex << ","
                                        << row.played.TowerIndex << "," << row.played.FloorIndex
                                        << (row.played.IsEndless ? " endless" : ""));
        // The flag and the last level are set before the button is created, because the component
        // decides on them when it starts.
        s.profile->hasCompletedFirstTwentyMinutes = row.twentyDone;
        s.levels->HistoricalContainer()->justPlayedLevel = row.played;
        eng::Object* o = s.world().create_object("Button");
        o->add<eng::BoxCollider>();
        auto* button = o->add<eng::ui::Button>();
        o->add<qs::FrontendDisableButtonForTutorial>();
        s.sim->step();
        EXPECT_EQ(button->is_enabled(), row.enabled);
        // Each row builds its own button, as the decision is made for a new object.
        s.world().destroy_now(o);
    }
}

TEST(FrontendFallthrough, ItsObjectBecomesTheReceiverOfUnhandledTouches) {
    WidgetSim s;
    eng::Object* o = s.world().create_object("Fallthrough");
    o->add<qs::FrontendFallthrough>();
    s.sim->step();
    EXPECT_EQ(eng::ui::EventCamera::fallthrough(), o);
}

// The object is looked up by name after two frames and must be gone exactly when the flag is set.
TEST(FrontendDestroyObjectInBuild, TheGoldMasterFlagDestroysItsObject) {
    WidgetSim s;
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        eng::Object* o = s.world().create_object("DebugOnly");
        o->add<qs::FrontendDestroyObjectInBuild>()->DestroyInRVGoldMaster = flag;
        s.sim->steps(2);
        EXPECT_EQ(s.world().find("DebugOnly") != nullptr, !flag);
        // The object that was kept is removed by hand. Otherwise the next turn's lookup would find
        // it under the same name and the check would fail.
        if (!flag) s.world().destroy_now(o);
    }
}

}  // namespace

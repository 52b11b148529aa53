// The story panel's intro movie: offered once per install on a release over the panel, with the
// music held off while it plays and given back exactly once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/play_fullscreen_movie.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/render/camera.hpp"
#include "levels/audio_manager.hpp"
#include "remaster/quellstar_intro_movie.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

using qs::QuellstarIntroMovie;
using remaster_test::LinesWith;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The UI camera shows 360 units above and below its centre on 720 pixels, so one unit is one
// pixel, and the panel at (-160, -240) lands at 640 - 160 = 480 and 360 - 240 = 120.
constexpr float kPanelX = 480, kPanelY = 120;  // the panel's centre on the 1280x720 screen

// Sets up a UI root with its camera and two panels, of which only the story panel should answer,
// and an audio manager whose musicDisabled counts the requests for silence. The movie player is a
// fake, so Plays lists what was asked of it. Several tests call SetUp again to begin as on a fresh
// install.
class RemasterIntroMovie : public ::testing::Test {
protected:
    void SetUp() override {
        sim.reset();  // one engine at a time
        sim = remaster_test::RemasterSim();
        sim->start();
        eng::World& world = sim->world();
        eng::Object* uiRoot = world.create_object("UI Root");
        MakeUiCamera(uiRoot);
        // The panel's own collider, and the button's below it.
        eng::Object* panel = world.create_object("Panel_1_StoryMode", uiRoot);
        panel->set_position({-160, -240, 0});
        panel->add<eng::BoxCollider>()->size = {240, 80, 1};
        other = world.create_object("Panel_2_ArcadeMode", uiRoot);
        other->set_position({160, -240, 0});
        other->add<eng::BoxCollider>()->size = {240, 80, 1};
        audio = world.create_object("Audio")->add<qs::AudioManager>();
        // The audio manager's start clears its requests, so it has to run before a test holds the
        // music off.
        sim->steps(2);
    }
    eng::Camera* MakeUiCamera(eng::Object* parent) {
        eng::Object* o = sim->world().create_object("Camera_2D_UI", parent);
        o->set_position({0, 0, -100});
        auto* cam = o->add<eng::Camera>();
        cam->orthographic = true;
        cam->orthographic_size = 360;
        return cam;
    }
    // Down and up each get a step of their own, so the press and the release fall in separate
    // frames.
    void Release(float x = kPanelX, float y = kPanelY) {
        sim->touch_down(0, x, y);
        sim->step();
        sim->touch_up(0);
        sim->step();
    }
    const std::vector<eng::FakeMoviePlayer::Play>& Plays() { return sim->fakes().movie.plays(); }
    std::vector<std::string> Restores() { return LinesWith(*sim, "[QS-MV] music restored"); }

    std::unique_ptr<eng::Sim> sim;
    eng::Object* other = nullptr;
    qs::AudioManager* audio = nullptr;
};

TEST_F(RemasterIntroMovie, AReleaseOverTheStoryPanelPlaysTheMovieOnceWithMusicHeldOff) {
    Release();
    EXPECT_EQ(sim->prefs().get_int(QuellstarIntroMovie::Key), 1);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].path, "Movies/QuellstarIngame_01.mp4") << "no movie component in the scene";
    EXPECT_TRUE(Plays()[0].skippable);
    EXPECT_EQ(audio->musicDisabled, 1);
    EXPECT_THAT(LinesWith(*sim, "story tapped"),
                ElementsAre("[QS-MV] story tapped, PlayFullScreenMovie(Movies/QuellstarIngame_01.mp4) result=True"));
    Release();
    EXPECT_EQ(Plays().size(), 1u) << "once per install";
}

TEST_F(RemasterIntroMovie, TheMovieIsTheFirstNamedOneOfTheLoadedScenesInactiveOnesIncluded) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        bool hiddenNamed;
        bool inactiveNamed;
        const char* path;
    };
    // A name of None or an empty one is passed over, and the default path is used if no name is
    // left. A component on a hidden object does not count, one on an inactive object does. The
    // chosen name gets Movies/ in front: None, first.mp4, second.mp4 gives Movies/first.mp4.
    for (const Case& c :
         {Case{"None and empty", {"None", ""}, false, false, "Movies/QuellstarIngame_01.mp4"},
          Case{"hidden only", {}, true, false, "Movies/QuellstarIngame_01.mp4"},
          Case{"an inactive one", {"None"}, false, true, "Movies/intro.mp4"},
          Case{"the first named", {"None", "first.mp4", "second.mp4"}, false, false, "Movies/first.mp4"}}) {
        SCOPED_TRACE(c.name);
        // Without a new sim, the key set by the previous case would stop this one from playing.
        SetUp();
        for (const std::string& n : c.names)
            sim->world().create_object("Movie")->add<qs::PlayFullscreenMovie>()->movieFileName = n;
        if (c.hiddenNamed)
            sim->world().create_hidden_object("Hidden")->add<qs::PlayFullscreenMovie>()->movieFileName = "h.mp4";
        if (c.inactiveNamed) {
            eng::Object* off = sim->world().create_object("Off");
            off->add<qs::PlayFullscreenMovie>()->movieFileName = "intro.mp4";
            off->set_active(false);
        }
        Release();
        ASSERT_EQ(Plays().size(), 1u);
        EXPECT_EQ(Plays()[0].path, c.path);
    }
}

TEST_F(RemasterIntroMovie, AMissAPressWithoutReleaseOrTheKeyAtOnePlaysNothing) {
    // Over neither panel: the two boxes reach no higher than y 160 and no further right than x
    // 920.
    Release(1100, 600);
    Release(800, 120);  // over the arcade panel
    sim->touch_down(0, kPanelX, kPanelY);
    sim->steps(8);
    EXPECT_THAT(Plays(), IsEmpty());
    sim->touch_up(0);
    sim->step();
    EXPECT_EQ(Plays().size(), 1u) << "the release itself counts";

    SetUp();
    sim->prefs().set_int(QuellstarIntroMovie::Key, 1);
    Release();
    EXPECT_THAT(Plays(), IsEmpty());
    EXPECT_EQ(audio->musicDisabled, 0);
}

TEST_F(RemasterIntroMovie, WithoutTheUiCameraNothingPlaysAndTheCameraIsLookedForAtMostOnceASecond) {
    sim->world().destroy_now(sim->world().find("UI Root/Camera_2D_UI"));
    sim->step();
    // With no camera the release plays nothing, and it must also leave the key unset, or the last
    // release below could not play either.
    Release();
    EXPECT_THAT(Plays(), IsEmpty());
    MakeUiCamera(sim->world().find("UI Root"));
    Release();
    EXPECT_THAT(Plays(), IsEmpty()) << "searched less than a second ago";
    // 64 steps are one second, enough for the next search to be due.
    sim->steps(64);
    Release();
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(RemasterIntroMovie, MusicComesBackOnFocusAfterTwoSecondsOrAfterAMinuteOfRealTime) {
    Release();
    sim->steps(64);
    sim->focus(false);
    sim->focus(true);
    EXPECT_THAT(Restores(), IsEmpty()) << "focus at 1 s is the movie's own";
    EXPECT_EQ(audio->musicDisabled, 1);
    // Now about 5 s since the movie started, past the two seconds in which a returning focus is
    // ignored.
    sim->steps(4 * 64);
    sim->focus(false);
    sim->focus(true);
    EXPECT_THAT(Restores(), ElementsAre("[QS-MV] music restored (focus back)"));
    EXPECT_EQ(audio->musicDisabled, 0);
    // This takes the run past the one-minute timeout, which must not give the music back a second
    // time.
    sim->steps(60 * 64);
    EXPECT_EQ(Restores().size(), 1u) << "given back once";

    SetUp();
    Release();
    // 58 s is short of the minute; the 3 s added below go past it.
    sim->steps(58 * 64);
    EXPECT_THAT(Restores(), IsEmpty());
    sim->steps(3 * 64);
    EXPECT_THAT(Restores(), ElementsAre("[QS-MV] music restored (timeout)"));
    EXPECT_EQ(audio->musicDisabled, 0);

    SetUp();
    // The movie alone lasts longer than the minute, so the timeout has already passed when it
    // ends.
    sim->fakes().movie.length = 70;
    Release();
    EXPECT_THAT(Restores(), IsEmpty());
    sim->step();
    EXPECT_THAT(Restores(), ElementsAre("[QS-MV] music restored (timeout)")) << "the first frame after the movie";
}

// Throws where the fake would return false; the text codec has to turn up in the log.
class ThrowingPlayer : public eng::MoviePlayer {
public:
    bool play(const std::string&, bool) override { throw std::runtime_error("codec"); }
};

// A throw, a refusal and a null player each have to leave musicDisabled at 0 by the end of the
// release. Key is still 1 after the throw and the refusal, so a movie that failed is not offered
// again.
TEST_F(RemasterIntroMovie, APlayerThatFailsOrRefusesGivesMusicBackAtOnceAndKeepsTheKey) {
    ThrowingPlayer thrower;
    sim->platform().movie = &thrower;
    // The check below wants the exact list, so lines logged before this release have to go.
    sim->clear_log();
    Release();
    EXPECT_THAT(LinesWith(*sim, "[QS-MV]"),
                ElementsAre("[QS-MV] movie failed: codec", "[QS-MV] music restored (exception)",
                            "[QS-MV] story tapped, PlayFullScreenMovie(Movies/QuellstarIngame_01.mp4) result=False"));
    EXPECT_EQ(audio->musicDisabled, 0);
    EXPECT_EQ(sim->prefs().get_int(QuellstarIntroMovie::Key), 1);
    // The platform holds a plain pointer to the local player, so the fake is put back before this
    // sim is torn down.
    sim->platform().movie = &sim->fakes().movie;

    SetUp();
    sim->fakes().movie.accept = false;
    Release();
    EXPECT_THAT(Restores(), ElementsAre("[QS-MV] music restored (not started)"));
    EXPECT_THAT(LinesWith(*sim, "story tapped"), ElementsAre(::testing::EndsWith("result=False")));
    EXPECT_EQ(audio->musicDisabled, 0);
    EXPECT_EQ(sim->prefs().get_int(QuellstarIntroMovie::Key), 1);

    SetUp();
    sim->platform().movie = nullptr;
    Release();
    EXPECT_THAT(LinesWith(*sim, "movie failed"), ElementsAre("[QS-MV] movie failed: no movie player"));
    EXPECT_EQ(audio->musicDisabled, 0);
}

TEST_F(RemasterIntroMovie, OnlyTheRequestTheMovieTookIsGivenBack) {
    audio->setMusicEnabled(false);  // the title movie's
    Release();
    // The title movie and this one each hold a request, making 2; the timeout takes off only this
    // movie's own and leaves 1.
    EXPECT_EQ(audio->musicDisabled, 2);
    sim->steps(61 * 64);
    EXPECT_EQ(audio->musicDisabled, 1) << "the title movie's request still holds";

    // No manager when the movie starts: nothing is given back to one made later.
    SetUp();
    sim->world().destroy_now(&audio->object());
    sim->step();
    Release();
    ASSERT_EQ(Plays().size(), 1u);
    auto* later = sim->world().create_object("LaterAudio")->add<qs::AudioManager>();
    sim->step();  // its start clears the requests
    // This request belongs to someone else. Had the timeout given back to whichever manager it
    // found, the count would be 0 at the end.
    later->setMusicEnabled(false);
    sim->steps(61 * 64);
    EXPECT_THAT(Restores(), ElementsAre("[QS-MV] music restored (timeout)"));
    EXPECT_EQ(later->musicDisabled, 1);
}

}  // namespace

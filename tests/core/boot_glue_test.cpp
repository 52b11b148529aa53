// Start-up glue beyond the shipped chain: a movie's scene and click triggers and a player that
// throws, the back key reaching every machine, and review prompts that throw or answer late.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/register_types.hpp"
#include "core/app_rating.hpp"
#include "core/keycode_detectors.hpp"
#include "core/play_fullscreen_movie.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/platform/platform.hpp"
#include "levels/audio_cue.hpp"
#include "profile/customisation_player.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using qs::PlayFullscreenMovie;

std::unique_ptr<eng::Sim> glue_sim(std::map<std::string, std::string> extra = {}) {
    register_game_types();
    eng::SimOptions o;
    o.files = core_test::base_files();
    // Extra files are laid over the base set, so an extra file with the same path replaces the
    // base one.
    for (auto& [k, v] : extra) o.files[k] = v;
    return std::make_unique<eng::Sim>(std::move(o));
}

// A machine that moves to a state named like each event it is told about.
eng::fsm::Fsm* listening_machine(eng::Object& owner, std::initializer_list<std::string> events) {
    auto* fsm = owner.add<eng::fsm::Fsm>();
    fsm->add_state("Idle");
    for (const std::string& e : events) {
        fsm->add_state(e);
        // The event name is also the name of the target state, so current_state() tells which
        // event arrived; a machine that heard nothing stays in Idle.
        fsm->add_global(e, e);
    }
    return fsm;
}

// ---------------------------------------------------------------------------------------------

struct MovieScene {
    // Owns the world that the two pointers below point into, so they are valid only as long as it
    // is.
    std::unique_ptr<eng::Sim> sim;
    PlayFullscreenMovie* movie = nullptr;
    eng::Object* callback = nullptr;
};

MovieScene movie_scene(std::string file, std::map<std::string, std::string> extra = {}) {
    MovieScene m;
    m.sim = glue_sim(std::move(extra));
    eng::World& world = m.sim->world();
    m.movie = world.create_object("Movie")->add<PlayFullscreenMovie>();
    m.movie->movieFileName = std::move(file);
    m.callback = world.create_object("Next");
    // The finish step clicks the callback object, and this component then destroys it. Whether
    // "Next" can still be found therefore tells whether the finish step ran.
    m.callback->add_component("core.DestroyOnClick");
    m.movie->MovieFinishedCallbackObject = {m.callback->ref()};
    return m;
}

TEST(PlayFullscreenMovie, AFailingPlayerIsLoggedAndTheFinishStillRuns) {
    // Declared before the scene, so the player outlives the simulation that may still refer to it.
    struct BrokenPlayer : eng::MoviePlayer {
        bool play(const std::string&, bool) override { throw std::runtime_error("codec missing"); }
    } broken;
    MovieScene m = movie_scene("Intro.mp4");
    m.sim->step();
    eng::platform().movie = &broken;
    m.movie->PlayMovie();
    EXPECT_TRUE(m.sim->logged("[QS-MV] movie failed: codec missing"));
    // A result line belongs to a player that returned; one that threw must leave only the failure
    // line.
    EXPECT_FALSE(m.sim->logged("result="));
    // The finish comes in a later frame, not inside PlayMovie, so the test steps until the flag is
    // set.
    ASSERT_TRUE(m.sim->step_until([&] { return m.movie->movieTriggered; }));
    // The hold on the music taken for the movie must be released on the failure path too, or the
    // music would stay off.
    EXPECT_EQ(qs::AudioManager::Instance()->musicDisabled, 0);
}

TEST(PlayFullscreenMovie, AMovieCutShortByItsComponentsEndGivesTheMusicBack) {
    MovieScene m = movie_scene("Intro.mp4");
    m.sim->step();
    m.movie->PlayMovie();
    // The count rises inside PlayMovie, before a frame has passed, so there is a hold to give back
    // when the object is destroyed next.
    ASSERT_EQ(qs::AudioManager::Instance()->musicDisabled, 1);
    m.sim->world().destroy(&m.movie->object());
    m.sim->steps(20);
    EXPECT_EQ(qs::AudioManager::Instance()->musicDisabled, 0);
    EXPECT_TRUE(qs::AudioManager::Instance()->Music);
    EXPECT_NE(m.sim->world().find("Next"), nullptr);  // the finish step never ran
}

TEST(PlayFullscreenMovie, PlaysAfterItsSceneLoadsOrOnAClick) {
    // The movie starts by itself because loadedLevelName matches the name of the scene being
    // loaded.
    const std::string title = R"({"roots":[{"name":"Movie","components":[{"type":"core.PlayFullscreenMovie","fields":{
        "movieFileName":"Intro.mp4","playWhenLevelLoaded":true,"loadedLevelName":"Title","videoDelay":0.5,
        "skippableWithTouch":true}}]}]})";
    auto sim = glue_sim({{"scenes/Title.json", title}, {"scenes/Other.json", R"({"roots":[]})"}});
    ASSERT_TRUE(sim->load_scene_now("Title"));
    sim->steps(16);
    EXPECT_TRUE(sim->fakes().movie.plays().empty());  // waits videoDelay
    // The first 16 frames are still within the 0.5 s delay; with these 20 the total of 36 is past
    // it.
    sim->steps(20);
    ASSERT_EQ(sim->fakes().movie.plays().size(), 1u);
    EXPECT_TRUE(sim->fakes().movie.plays()[0].skippable);

    // A click plays only when asked to.
    auto* clicked = sim->world().create_object("Button")->add<PlayFullscreenMovie>();
    clicked->movieFileName = "Other.mp4";
    // Turned off so that the movie already played cannot be what holds this one back; playOnClick
    // alone then decides.
    clicked->playOncePerGame = false;
    clicked->OnClick();
    sim->steps(5);
    EXPECT_EQ(sim->fakes().movie.plays().size(), 1u);
    clicked->playOnClick = true;
    clicked->OnClick();
    sim->steps(5);
    EXPECT_EQ(sim->fakes().movie.plays().size(), 2u);
}

// ---------------------------------------------------------------------------------------------

TEST(SmartBackKeycodeDetector, BackIsBroadcastToEveryMachine) {
    auto sim = glue_sim();
    eng::Object* back = sim->world().create_object("Back");
    eng::fsm::Fsm* own = listening_machine(*back, {"Android_Back_Pressed"});
    back->add<qs::SmartBackKeycodeDetector>();
    // This machine's object has no detector, so only a broadcast can move it.
    eng::fsm::Fsm* other = listening_machine(*sim->world().create_object("Other"), {"Android_Back_Pressed"});
    eng::Object* lone = sim->world().create_object("Lone");
    lone->add<qs::SmartBackKeycodeDetector>();  // no machine of its own: sends nothing
    sim->step();

    // A different key goes first, to show that the detectors react to the back key and not to just
    // any key.
    sim->key("menu");
    sim->step();
    EXPECT_EQ(other->current_state(), "Idle");
    sim->key("escape");
    sim->step();
    EXPECT_EQ(own->current_state(), "Android_Back_Pressed");
    EXPECT_EQ(other->current_state(), "Android_Back_Pressed");
    // A second broadcast would lead to the same state and current_state() would look no different,
    // so the entries in the history are counted instead.
    int entries = 0;
    for (const std::string& h : other->history())
        if (h == "enter:Android_Back_Pressed") ++entries;
    EXPECT_EQ(entries, 1);  // one broadcast, not one per detector
}

// ---------------------------------------------------------------------------------------------

using Status = qs::CustomisationPlayer::RateMyAppStatus;

struct ReviewScene {
    std::unique_ptr<eng::Sim> sim;
    qs::CustomisationPlayer* profile = nullptr;
};

// Puts the profile on an object with the name the class itself gives, then steps one frame so that
// the component has started before a test uses it.
ReviewScene review_scene() {
    ReviewScene r;
    r.sim = glue_sim();
    eng::Object* o = r.sim->world().create_object(std::string(qs::CustomisationPlayer::ObjectName));
    r.profile = o->add<qs::CustomisationPlayer>();
    r.sim->step();
    return r;
}

TEST(AppRatingProxy, AFailureStopsEveryLaterTry) {
    struct Throwing : eng::ReviewPrompt {
        int calls = 0;
        void show(const std::string&, const std::string&, std::function<void(eng::ReviewOutcome)>) override {
            ++calls;
            throw std::runtime_error("plugin gone");
        }
    } throwing;
    {
        // The inner scope ends this simulation before the second scene is made.
        ReviewScene r = review_scene();
        eng::platform().review = &throwing;
        qs::AppRatingProxy* proxy = qs::AppRatingProxy::Instance();
        proxy->AskForReview("T", "M");
        EXPECT_TRUE(proxy->broken);
        // A working prompt is put back, yet the proxy stays broken after the first throw. The
        // second request reaches neither prompt: the throwing one still counts 1 call and the fake
        // has shown nothing.
        eng::platform().review = &r.sim->fakes().review;
        proxy->AskForReview("T", "M");
        EXPECT_EQ(throwing.calls, 1);
        EXPECT_TRUE(r.sim->fakes().review.shown().empty());
    }

    // No prompt at all is a failure too.
    ReviewScene none = review_scene();
    eng::platform().review = nullptr;
    qs::AppRatingProxy::Instance()->AskForReview("T", "M");
    EXPECT_TRUE(qs::AppRatingProxy::Instance()->broken);
}

TEST(AppRatingProxy, AnAnswerAfterDisposeChangesNothing) {
    ReviewScene r = review_scene();
    r.sim->fakes().review.outcome = eng::ReviewOutcome::GoToStore;
    qs::AppRatingProxy* proxy = qs::AppRatingProxy::Instance();
    proxy->AskForReview("T", "M");
    // Dispose falls between the request and the next frame, so the GoToStore answer finds the
    // proxy already disposed and the stored state stays NeverAsked.
    proxy->Dispose();
    r.sim->step();
    EXPECT_EQ(r.profile->GetPlayerAppRateState(), Status::NeverAsked);
}

}  // namespace

// Start-up as shipped: the boot chain through the terms scene to the title screen, the intro movie,
// the phone keys and the review prompt.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "core/app_rating.hpp"
#include "core/keycode_detectors.hpp"
#include "core/play_fullscreen_movie.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/audio_cue.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

// The caller's options go through unchanged except for content, which is overwritten with the
// folder in the source tree. The Sim is returned unstarted: a test either calls start() to run the
// boot chain or loads the scene it needs.
std::unique_ptr<eng::Sim> shipped(eng::SimOptions o = {}) {
    register_game_types();
    o.content = std::string(QS_SOURCE_DIR) + "/content";
    return std::make_unique<eng::Sim>(std::move(o));
}

// An empty first scene with the singleton host and the game's types.
std::unique_ptr<eng::Sim> bare() {
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene":"Empty","tags":[],"layers":["Default"]})"},
               {"resources/SingletonBehaviourManager.json",
                R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
               {"scenes/Empty.json", R"({"roots":[{"name":"Nothing"}]})"}};
    // Unlike shipped(), this hands back a Sim that has already started, so callers can create
    // objects and step at once.
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    return sim;
}

// Counts the "OnClick" messages it receives.
class ClickCounter : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    // The message reaches the method by its registered name, so this string has to match the one
    // that is sent.
    static void describe(eng::TypeBuilder<ClickCounter>& b) { b.method("OnClick", &ClickCounter::OnClick); }
};

TEST(BootTest, TheShippedChainReachesTheTitleScreen) {
    auto sim = shipped();
    sim->start();
    ASSERT_TRUE(sim->step_until([&] { return sim->engine().active_scene() == "TitleScreen"; }, 20));
    std::vector<std::string> loads;
    // Keeping just the scene lines lets the exact comparison below check the order of the loads,
    // and also that no scene was loaded twice or in between.
    for (const auto& r : sim->log())
        if (r.text.starts_with("scene \"")) loads.push_back(r.text);
    EXPECT_EQ(loads, (std::vector<std::string>{"scene \"Boot\" loaded (single)",
                                               "scene \"TermsAndConditions\" loaded (single)",
                                               "scene \"TitleScreen\" loaded (single)"}));
    EXPECT_NE(qs::CustomisationPlayer::GetPersistentInstance(), nullptr);
    // Sim device: 2048 MB gives quality 3, shader detail 400, 60 frames a second.
    EXPECT_EQ(sim->platform().quality.level(), 3);
    EXPECT_EQ(sim->platform().quality.max_shader_lod(), 400);
    EXPECT_EQ(sim->platform().app.target_frame_rate(), 60);
    // At 1/64 s a frame this is one second on the title screen, time for the intro movie to be
    // called and its flag to be saved.
    sim->steps(64);
    EXPECT_TRUE(sim->logged("[QS-MV] PlayMovie called file=intro.mp4 played=False"));
    EXPECT_EQ(sim->prefs().get_string("IntroMoviePlayed"), "1|1");
    // The scene that brings the catalogue brings the map economy, built from it.
    qs::CustomisationMapData* map = qs::CustomisationMapData::GetPersistentInstance();
    // An assertion, not an expectation, because the lines after it dereference the pointer.
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->mapDistricts.has_value());
    EXPECT_FALSE(map->reviveCosts.empty());
}

// A movie component wired to a click counter, with analytics recorded. The order of the members
// matters: session is built from *sim, so sim has to be declared first, and it is then also
// destroyed last.
struct MovieScene {
    std::unique_ptr<eng::Sim> sim = bare();
    qs_analytics_test::AnalyticsSession session{*sim};
    qs::PlayFullscreenMovie* movie = nullptr;
    ClickCounter* callback = nullptr;
    MovieScene() {
        eng::register_type<ClickCounter>("test.ClickCounter");
        eng::Object* target = sim->world().create_object("Callback");
        callback = target->add<ClickCounter>();
        movie = sim->world().create_object("Movie")->add<qs::PlayFullscreenMovie>();
        movie->movieFileName = "intro.mp4";
        movie->MovieFinishedCallbackObject = {eng::Ref<eng::Object>(target)};
    }
    // Filters by name, so that other events the session recorded do not disturb the count.
    int intro_events() const {
        const std::vector<qs::RecordedAnalyticsEvent> named = session.Named();
        return int(std::count_if(named.begin(), named.end(),
                                 [](const qs::RecordedAnalyticsEvent& e) { return e.name == "Tutorial.Intro_Movie"; }));
    }
};

TEST(MovieTest, NoneLogsOnlyTheCallLine) {
    MovieScene s;
    s.movie->movieFileName = "None";
    s.movie->PlayMovie();
    s.sim->steps(20);
    int lines = 0;
    // The movie's own lines: the remaster's movie fix logs under the same tag at start-up.
    for (const auto& r : s.sim->log()) lines += r.text.starts_with("[QS-MV] PlayMovie");
    // The result line of a real play starts with the same prefix, so a count of one also shows
    // that no play was attempted.
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(s.sim->logged("[QS-MV] PlayMovie called file=None played=False"));
    EXPECT_TRUE(s.sim->fakes().movie.plays().empty());
    EXPECT_EQ(s.callback->clicks, 0);
}

TEST(MovieTest, APlayHoldsTheMusicThenCallsBackAndSavesTheFlag) {
    MovieScene s;
    // Three seconds is under the one-minute limit, so with the tutorial active this view is
    // reported once.
    s.sim->fakes().movie.length = 3;
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    s.movie->PlayMovie();
    ASSERT_EQ(s.sim->fakes().movie.plays().size(), 1u);
    EXPECT_EQ(s.sim->fakes().movie.plays()[0].path, "Movies/intro.mp4");
    EXPECT_TRUE(s.sim->logged("[QS-MV] PlayMovie Movies/intro.mp4 result=True"));
    qs::AudioManager& audio = *qs::AudioManager::Instance();
    // Checked before any frame is stepped: the music is held by the PlayMovie call itself, while
    // the callback and the release of the music come in later frames.
    EXPECT_EQ(audio.musicDisabled, 1);
    EXPECT_FALSE(audio.Music);
    // Twenty frames are about 0.31 s, enough to pass the 0.1 s after which the end is handled. The
    // three seconds of the movie need no frames, since the fake play has used them up when the
    // call returns.
    s.sim->steps(20);
    EXPECT_EQ(s.callback->clicks, 1);
    EXPECT_TRUE(audio.Music);
    EXPECT_EQ(s.sim->prefs().get_string("IntroMoviePlayed"), "1|1");
    EXPECT_EQ(s.intro_events(), 1);
    // Once per play: a second call does nothing more.
    s.movie->PlayMovie();
    s.sim->steps(20);
    EXPECT_EQ(s.callback->clicks, 1);
}

TEST(MovieTest, ATutorialViewUnderAMinuteReportsTheTimeViewed) {
    // The movie's end is handled 0.1 s of frames (seven at 1/64 s) after the play returns.
    const double handled = 7.0 / 64;
    const struct {
        double viewed;
        const char* text;  // nullptr: nothing is sent
    } rows[] = {{59.9, "59.9"}, {60, nullptr}};
    // The delay counts towards the time viewed, so it is taken off the length. For 59.9 the movie
    // lasts 59.790625 s and the seven frames add 0.109375 s. The second row lands on exactly 60,
    // which shows that the limit itself is no longer reported.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.viewed);
        MovieScene s;
        qs_analytics_test::AnalyticsSession session(*s.sim);
        s.sim->fakes().movie.length = row.viewed - handled;
        qs::AnalyticsSubmitter::StartTutorialActive() = true;
        s.movie->PlayMovie();
        s.sim->steps(20);
        const std::vector<qs::RecordedAnalyticsEvent> sent = session.Named();
        if (!row.text) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        // Stops the test before sent[0] is read from an empty list; the size also rules out a
        // second named event.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, "Tutorial.Intro_Movie");
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"session_id", *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue()}, {"time_viewed", row.text}};
        EXPECT_EQ(sent[0].attributes, expected);
    }
}

// First a view of 61 s, which is over the limit, then a play with no movie player. Neither sends
// an event, yet both must call back, and the music must be on again at the end.
TEST(MovieTest, LongViewsAndFailuresAreReportedAsSuch) {
    MovieScene s;
    s.sim->fakes().movie.length = 61;
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    // With this off, the finished play leaves no saved flag, which the check on the prefs below
    // relies on.
    s.movie->playOncePerGame = false;
    s.movie->PlayMovie();
    s.sim->steps(20);
    EXPECT_EQ(s.intro_events(), 0);
    EXPECT_FALSE(s.sim->prefs().has("IntroMoviePlayed"));

    // A short view is not reported unless the tutorial has started.
    qs::AnalyticsSubmitter::StartTutorialActive() = false;
    s.sim->platform().movie = nullptr;
    // The movie has already played once on this component, so with this left on the second call
    // would do nothing and the failure path would not be reached.
    s.movie->playOncePerPlay = false;
    s.movie->PlayMovie();
    EXPECT_TRUE(s.sim->logged("[QS-MV] movie failed: no movie player"));
    s.sim->steps(20);
    // One click from the long view and one from the failed play: a caller waiting for the movie is
    // released even when it cannot be shown.
    EXPECT_EQ(s.callback->clicks, 2);
    EXPECT_EQ(s.intro_events(), 0);
    EXPECT_TRUE(qs::AudioManager::Instance()->Music);
}

TEST(KeysTest, BackAndMenuKeysPauseResumeAndBroadcast) {
    auto sim = bare();
    eng::Object* menu = sim->world().create_object("Menu");
    auto* fsm = menu->add<eng::fsm::Fsm>();
    fsm->add_state("Idle");
    // Global transitions are taken from whichever state is current, so these events are accepted
    // throughout the test and show up in the history.
    for (const char* e : {"Paused", "Resume", "Android_Back_Pressed"}) fsm->add_global(e, "Idle");
    menu->add<qs::PauseMenuKeycodeDetector>();
    menu->add<qs::SmartBackKeycodeDetector>();
    sim->step();
    // Counts over the whole history, so the numbers below are running totals: "Paused" staying at
    // 1 means that the latest key added none.
    auto events = [&](std::string_view name) {
        return std::count(fsm->history().begin(), fsm->history().end(), "event:" + std::string(name));
    };

    sim->key("menu");
    sim->step();
    EXPECT_EQ(events("Paused"), 1);
    EXPECT_EQ(events("Android_Back_Pressed"), 0);

    // With the level marked as paused, the back key sends "Resume" in place of "Paused". Cinematic
    // mode is on as well and holds back neither the resume nor the back broadcast.
    qs::LevelManager::Instance()->SetPauseTimeinLevel(true);
    qs::CinematicMode::Instance().SetCinematicMode(true, fsm);
    sim->key("escape");
    sim->step();
    EXPECT_EQ(events("Resume"), 1);
    EXPECT_EQ(events("Android_Back_Pressed"), 1);

    qs::LevelManager::Instance()->SetPauseTimeinLevel(false);
    sim->key("escape");
    sim->step();
    EXPECT_EQ(events("Paused"), 1);  // cinematic: no pause
    qs::CinematicMode::Instance().SetCinematicMode(false, fsm);
    // Cinematic mode is off again, so here it is the stopped clock alone that keeps the key from
    // pausing.
    sim->clock().set_time_scale(0);
    sim->key("escape");
    sim->step();
    EXPECT_EQ(events("Paused"), 1);
    sim->clock().set_time_scale(1);
    sim->pause(true);
    sim->pause(false);
    EXPECT_EQ(events("Paused"), 2);  // back from the background
}

TEST(ReviewTest, OutcomesSetTheProfileAndFailuresStopTrying) {
    auto sim = shipped();
    // Loading the title screen directly skips the boot chain but still provides the persistent
    // player that is dereferenced below.
    sim->load_scene_now("TitleScreen");
    sim->step();
    qs::CustomisationPlayer& p = *qs::CustomisationPlayer::GetPersistentInstance();
    using Status = qs::CustomisationPlayer::RateMyAppStatus;
    qs::AppRatingProxy* proxy = qs::AppRatingProxy::Instance();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->object().name(), "_singleton_AppRatingProxy");
    // A second call must return the existing proxy, not make another.
    EXPECT_EQ(qs::AppRatingProxy::Instance(), proxy);

    eng::FakeReviewPrompt& prompt = sim->fakes().review;
    prompt.outcome = eng::ReviewOutcome::RemindLater;
    proxy->AskForReview("Rate", "Please");
    sim->step();
    EXPECT_EQ(p.GetPlayerAppRateState(), Status::RemindLater);
    for (auto outcome : {eng::ReviewOutcome::GoToStore, eng::ReviewOutcome::Never}) {
        // Put back on each pass, because a profile that has reviewed is not prompted again and the
        // second outcome would never be tried.
        p.SetPlayerAppRateState(Status::NeverAsked);
        prompt.outcome = outcome;
        proxy->AskForReview("Rate", "Please");
        sim->step();
        EXPECT_EQ(p.GetPlayerAppRateState(), Status::HasReviewed);
    }
    const size_t shown = prompt.shown().size();
    proxy->AskForReview("Rate", "Please");  // reviewed: not shown again
    EXPECT_EQ(prompt.shown().size(), shown);

    p.SetPlayerAppRateState(Status::NeverAsked);
    // Without a prompt the request marks the proxy as broken. That mark outlasts the cause: after
    // the prompt is given back, another request still leaves the shown count unchanged.
    sim->platform().review = nullptr;
    proxy->AskForReview("Rate", "Please");
    EXPECT_TRUE(proxy->broken);
    sim->platform().review = &prompt;
    proxy->AskForReview("Rate", "Please");
    EXPECT_EQ(prompt.shown().size(), shown);
}

}  // namespace

// The shipped objective panels, each template instantiated on its own beside a score manager,
// an objective manager and the input facade, and fired directly with lists: the score bar over
// its authored cut-offs, the intro objective panel freezing play until its close button, and the
// score screen counting its stars up, all on real time while the time scale stands at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/combo.hpp"
#include "combat/input_facade.hpp"
#include "core/gameplay_event.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/challenge.hpp"
#include "goals/objective_manager.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_combo_readouts.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "hud/hud_star_panels.hpp"
#include "hud/hud_trigger_tween.hpp"
#include "levels/level_manager.hpp"
#include "shipped_floor.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using ObjectiveList = std::vector<std::shared_ptr<qs::Challenge>>;

// Instantiates panel templates from the shipped content, drives them with score gains, firings and
// button messages, and reads labels, sprites, active flags and event counts back. The helper here
// builds a challenge whose remaining successes agree with its completed flag. One fixture creates
// the managers and input facade before a panel exists, since the displays register with the
// objective manager as they wake; a second adds an analytics session, a score and two objectives
// and sets the time scale to 0. Time is counted in frames, 64 to the second. The last test starts
// the game instead, as it needs the map's data.
std::shared_ptr<qs::Challenge> ShippedPanelObjective(const std::string& key, int successes, int reward,
                                                     bool completed) {
    auto c = std::make_shared<qs::Challenge>();
    c->DescriptionLocalisationKey = key;
    c->type = qs::ChallengeType::EventDriven;
    c->SuccessesRequired = successes;
    c->SuccessesLeft = completed ? 0 : successes;
    c->Completed = completed;
    c->reward.rewardValue = reward;
    return c;
}

struct ShippedObjectivePanels : ::testing::Test {
    void SetUp() override {
        eng::World& w = sim.world();
        scores = w.create_object("Scores")->add<qs::ScoreManager>();
        objectives = w.create_object("Objectives")->add<qs::ObjectiveManager>();
        // The shipped singleton host may have brought its own already.
        input = qs::InputFacade::Instance();
        if (!input) input = w.create_object("Input")->add<qs::InputFacade>();
        // The call returns a reference to state that outlives a single test, and one test below
        // sets it to true, so it is cleared for each.
        qs::AnalyticsSubmitter::StartTutorialActive() = false;
    }
    // Steps one frame so that the new object is running when it is returned; a test that must set
    // a field before the first frame has to instantiate the template itself. A missing template
    // throws, because a fatal gtest assertion cannot be used in a function that returns a value.
    eng::Object* Instantiate(const std::string& name) {
        const eng::Template* t = sim.content()->find_template("hud/" + name);
        if (!t) throw std::runtime_error("no template hud/" + name);
        eng::Object* o = eng::instantiate(sim.world(), *t);
        sim.step();
        return o;
    }
    // Throws with the path and the root's name when nothing is found, so callers can use the
    // result without a null check.
    static eng::Object* Child(eng::Object* root, const std::string& path) {
        eng::Object* o = root->find_child(path);
        if (!o) throw std::runtime_error("no " + path + " under " + root->name());
        return o;
    }
    static std::string Text(eng::Object* root, const std::string& path) {
        return Child(root, path)->get<eng::ui::Label>()->visible_text();
    }
    static bool Shown(eng::Object* root, const std::string& path) { return Child(root, path)->active_self(); }
    // The intro panel test sends OnClick itself instead of calling this, because it has to look at
    // the panel while the button's delay is still running.
    void Click(eng::Object* root, const std::string& button) {
        sim.world().send_message(Child(root, button), "OnClick");
        sim.step();  // the close button's delay runs out on the next frame
    }
    float TimeScale() { return sim.engine().clock().time_scale(); }

    // Declared in the base fixture, so it outlives the members of a derived one, among them the
    // analytics session built on it.
    eng::Sim sim{hud_test::ShippedContent()};
    qs::ScoreManager* scores = nullptr;
    qs::ObjectiveManager* objectives = nullptr;
    qs::InputFacade* input = nullptr;
};

// ---- score bar ------------------------------------------------------------------------------

TEST_F(ShippedObjectivePanels, TheScoreBarLightsEachMarkerStrictlyAboveItsCutOffAndTellsItsMachineOnce) {
    eng::Object* root = Instantiate("ScoreBar");
    auto* bar = root->get<qs::HUDObjectiveScoreBar>();
    ASSERT_NE(bar, nullptr);
    // Without map data, the authored cut-offs.
    EXPECT_EQ(bar->lowScoreThreshold, 3000);
    EXPECT_EQ(bar->averageScoreThreshold, 6000);
    EXPECT_EQ(bar->greatScoreThreshold, 10000);
    const eng::fsm::Fsm* machine = root->get<eng::fsm::Fsm>();
    // Counts the matching entries in the machine's history. The history is never cleared here, so
    // the counts in the rows are totals since the bar started, not events per step.
    auto sent = [&](const std::string& event) {
        return int(std::count(machine->history().begin(), machine->history().end(), "event:" + event));
    };
    struct Row {
        float total;  // the score after the gain
        bool low, medium, great;
        int mediumSent, filledSent;
    };
    const Row rows[] = {
        {6000, true, false, false, 0, 0},  // equal to the medium cut-off: not yet
        {6001, true, true, false, 1, 0},   // one point more
        {9000, true, true, false, 1, 0},   // no second "MediumStarReached"
        {10000, true, true, false, 1, 1},  // exactly full: filled, the great marker waits
        {10400, true, true, true, 1, 1},   // strictly above: lit, no second "ScoreBarFilled"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.total);
        // AddScore takes a gain, so the row's total is reached by adding the difference: 6000 from
        // 0, then 1, then 2999, 1000 and 400.
        scores->AddScore(row.total - scores->CurrentScore());
        sim.step();
        EXPECT_EQ(Shown(root, "Star_Low"), row.low);
        EXPECT_EQ(Shown(root, "Star_Medium"), row.medium);
        EXPECT_EQ(Shown(root, "Star_Great"), row.great);
        EXPECT_EQ(sent("MediumStarReached"), row.mediumSent);
        EXPECT_EQ(sent("ScoreBarFilled"), row.filledSent);
        // The bar measures against the great cut-off of 10000 and stops at full: 6000 gives 0.6
        // and 10400 gives 1, not 1.04. For 0.6 the tracker stands at -200 + 240 = 40.
        const float fill = std::min(row.total / 10000, 1.0f);
        EXPECT_FLOAT_EQ(Child(root, "FilledSprite_Bar")->get<eng::ui::Sprite>()->fill_amount(), fill);
        // Home -200 plus the fill along the guide's 400.
        EXPECT_FLOAT_EQ(Child(root, "Tracker")->local_position().x, -200 + fill * 400);
    }
    // Both were passed within the rows, the low cut-off of 3000 by the very first total and the
    // great one by 10400, and each was told once.
    EXPECT_EQ(sent("LowStarReached"), 1);
    EXPECT_EQ(sent("HighStarReached"), 1);
}

TEST_F(ShippedObjectivePanels, AStaticScoreBarIsFullWithEveryMarkerWhateverTheScore) {
    // The template is instantiated by hand because the fixture's Instantiate steps a frame, which
    // would be too late for isStatic.
    const eng::Template* t = sim.content()->find_template("hud/ScoreBar");
    ASSERT_NE(t, nullptr);
    eng::Object* root = eng::instantiate(sim.world(), *t);
    root->get<qs::HUDObjectiveScoreBar>()->isStatic = true;  // set before it starts
    sim.step();
    // Ten points would fill an ordinary bar to 0.001 and light no marker, so a full bar with three
    // markers can come only from isStatic.
    scores->AddScore(10);
    sim.step();
    EXPECT_FLOAT_EQ(Child(root, "FilledSprite_Bar")->get<eng::ui::Sprite>()->fill_amount(), 1);
    for (const char* marker : {"Star_Low", "Star_Medium", "Star_Great"}) {
        SCOPED_TRACE(marker);
        EXPECT_TRUE(Shown(root, marker));
    }
}

// ---- intro objective panel ------------------------------------------------------------------

TEST_F(ShippedObjectivePanels, TheIntroPanelFreezesPlayOnItsRowsUntilItsCloseButton) {
    eng::Object* root = Instantiate("IntroObjectives");
    auto* intro = root->get<qs::HUDIntroObjectiveDisplay>();
    ASSERT_NE(intro, nullptr);
    // Instantiating the template was enough to set this reference; the test never assigns it.
    EXPECT_EQ(objectives->introDisplay.get(), intro) << "registered when it woke";
    EXPECT_FALSE(intro->IsPanelActive()) << "inactive until fired";
    int closed = 0;
    intro->OnPanelDeactivate.add([&] { ++closed; });

    // The combo needs no attacks, since the guide button is checked for holding this same pointer
    // and not for what the combo contains.
    auto combo = std::make_shared<qs::Combo>(nullptr, std::vector<qs::InputAttack>{}, nullptr);
    ObjectiveList list{ShippedPanelObjective("CH_PUNCHES_10_DESC", 10, 250, false),
                       ShippedPanelObjective("OBJ_KILLS_3_DESC", 3, 100, false)};
    // The two rows differ in AcceptTypes while sharing the combo, which shows that the guide
    // button depends on the accepted type and not on AllowedCombos being filled.
    list[0]->AcceptTypes = {qs::GameplayEvent::Type::Combo};
    list[0]->AllowedCombos = {combo};
    list[1]->AcceptTypes = {qs::GameplayEvent::Type::Kill};
    list[1]->AllowedCombos = {combo};  // not a combo objective: no guide all the same
    // A click left over from an earlier pause; the panel's pause is not counted as one.
    qs::AnalyticsSubmitter::ResetPauseCounters();
    // Without a count left here, the 0 expected of InfoCount(1) below would hold even if opening
    // the panel reset nothing.
    qs::AnalyticsSubmitter::TriggerPauseEvent(qs::FrontendSendAnalyticsEvent::PauseEventType::ObjInfo1, true);
    intro->FirePanel(&list, 0, 1, 0);
    sim.step();

    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(input->InputDisabled());
    EXPECT_TRUE(Shown(root, "Collider_Blocker"));
    const std::string rows = "Panel_IntroObjectives/Row_";
    // The text comes from the challenge's description key with its required count put in, here 10
    // successes; the reward label puts a plus sign before the reward value.
    EXPECT_EQ(Text(root, rows + "1/Label_Name"), "LAND 10 PUNCHES");
    EXPECT_EQ(Text(root, rows + "1/Label_Reward"), "+ 250");
    EXPECT_EQ(Text(root, rows + "2/Label_Name"), "TAKE DOWN 3 ENEMIES");
    EXPECT_EQ(Text(root, rows + "2/Label_Reward"), "+ 100");
    // The list has two objectives, so the parts of the third authored row have to be hidden.
    for (const char* part : {"Label_Name", "Label_Reward", "Sprite_Box"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(Shown(root, rows + "1/" + part));
        EXPECT_TRUE(Shown(root, rows + "2/" + part));
        EXPECT_FALSE(Shown(root, rows + "3/" + part));
    }
    EXPECT_TRUE(Shown(root, rows + "1/Button_ComboGuide"));
    EXPECT_EQ(Child(root, rows + "1/Button_ComboGuide")->get<qs::HUDComboGuide>()->combo, combo);
    EXPECT_FALSE(Shown(root, rows + "2/Button_ComboGuide"));
    EXPECT_FALSE(Shown(root, rows + "3/Button_ComboGuide"));
    EXPECT_EQ(qs::AnalyticsSubmitter::InfoCount(1), 0) << "the panel's opening starts a pause";
    EXPECT_EQ(qs::AnalyticsSubmitter::PauseCount(), 0) << "as the objectives panel's";

    // The close button waits out its 0.1 s on real time, with play still frozen.
    sim.world().send_message(Child(root, "Panel_IntroObjectives/Button_Close"), "OnClick");
    // Three frames are about 0.047 s, short of the 0.1 s delay, so the panel is still up. Six more
    // make nine, about 0.14 s, and it has closed.
    sim.steps(3);
    EXPECT_TRUE(intro->IsPanelActive());
    sim.steps(6);
    EXPECT_FALSE(intro->IsPanelActive());
    EXPECT_FALSE(Shown(root, "Collider_Blocker"));
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(input->InputDisabled());
    EXPECT_EQ(closed, 1);
    // Ten more frames show that the finished delay does not close the panel, or tell its
    // listeners, a second time.
    sim.steps(10);
    EXPECT_EQ(closed, 1);
}

// ---- score screen ---------------------------------------------------------------------------

struct ShippedScoreScreen : ShippedObjectivePanels {
    // The base SetUp goes first because the score and objective managers it creates are used
    // below. If the assertion on screen fails, gtest skips the test body, so the tests can use the
    // pointer unchecked.
    void SetUp() override {
        ShippedObjectivePanels::SetUp();
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(sim);
        qs::AnalyticsSubmitter::StartTutorialActive() = false;  // the tutorial tests turn it on
        root = Instantiate("ScoreScreen");
        screen = root->get<qs::HUDObjectiveDisplay>();
        ASSERT_NE(screen, nullptr);
        // One objective is completed and one is not, so a single firing shows both kinds of row.
        list = {ShippedPanelObjective("CH_PUNCHES_10_DESC", 10, 250, true),
                ShippedPanelObjective("OBJ_KILLS_3_DESC", 3, 100, false)};
        auto set = std::make_shared<qs::ObjectiveSet>(0, 1, 0);
        for (const auto& c : list) set->AddObjective(c);
        objectives->thisLevelsObjectives = set;
        // The fraction is deliberate input for the labels: 1200.6 is shown as 1200, cut off and
        // not rounded up, and with the completed objective's 250 the final score of 1450.6 is
        // shown as 1450.
        scores->AddScore(1200.6f);
        // From here on, anything that moves has to run on real time, since scaled time stands
        // still.
        sim.engine().clock().set_time_scale(0);
    }
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    // The list goes in by address and belongs to the fixture, so it lasts as long as the screen
    // under test.
    void Fire(int starCount, bool newRecord = false) {
        qs::FrontendReportCard card;
        card.starCount = starCount;
        card.isNewHighScore = newRecord;
        screen->FirePanel(&list, 0, 1, 0, card);
    }
    // The index counts from 0 while the authored names count from 1, so StarFill(0) reads Star_1.
    float StarFill(int i) {
        return Child(root, "Panel_ScoreScreen/Stars/Star_" + std::to_string(i + 1) + "/FilledSprite_Star")
            ->get<eng::ui::Sprite>()
            ->fill_amount();
    }
    // Steps until the three-link chain (0.4 + 0.3 + 0.3 real s) has run.
    void RunChain() {
        // The limit of 128 frames is two seconds, twice the chain's length. A failure here returns
        // from this helper only; the calling test runs on with the failure recorded.
        ASSERT_TRUE(sim.step_until([&] { return screen->AreTweenersFinished(); }, 2 * 64));
    }

    eng::Object* root = nullptr;
    qs::HUDObjectiveDisplay* screen = nullptr;
    ObjectiveList list;
};

TEST_F(ShippedScoreScreen, ItShowsBothScoresAndTicksTheCompletedRowOnly) {
    EXPECT_EQ(objectives->outroDisplay.get(), screen) << "registered when it woke";
    Fire(2);
    sim.step();
    const std::string panel = "Panel_ScoreScreen/";
    EXPECT_TRUE(Shown(root, panel + "Score_Initial"));
    EXPECT_EQ(Text(root, panel + "Score_Initial/Label_SCORE"), "1200");
    EXPECT_EQ(Text(root, panel + "Score_Final/Label_SCORE"), "1450");
    const std::string rows = panel + "Tween_Rows/Row_";
    EXPECT_EQ(Text(root, rows + "1/Label_Name"), "LAND 10 PUNCHES");
    EXPECT_EQ(Text(root, rows + "1/Label_Reward"), "+ 250");
    EXPECT_TRUE(Shown(root, rows + "1/Sprite_Tick"));
    // An objective that is not completed shows a reward of 0 and not its 100, and it adds nothing
    // to the final score.
    EXPECT_EQ(Text(root, rows + "2/Label_Reward"), "0");
    EXPECT_FALSE(Shown(root, rows + "2/Sprite_Tick"));
    for (const char* part : {"Label_Name", "Label_Reward", "Sprite_Tick"}) {
        SCOPED_TRACE(part);
        EXPECT_FALSE(Shown(root, rows + "3/" + part));
    }
    // The rows follow their objectives while the screen shows.
    list[1]->Completed = true;
    sim.step();
    EXPECT_EQ(Text(root, rows + "2/Label_Reward"), "+ 100");
    EXPECT_TRUE(Shown(root, rows + "2/Sprite_Tick"));
}

TEST_F(ShippedScoreScreen, AfterItsChainTheEarnedStarsFillOneByOneOnRealTime) {
    Fire(2);
    sim.step();
    EXPECT_FALSE(screen->AreTweenersFinished());
    RunChain();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StarFill(i), 0) << "star " << i << " before the chain ended";
    // Sixteen frames are 0.25 s, half of the 0.5 s fill, so about 0.5 is expected, with 0.2 of
    // room (some six frames) on either side.
    sim.steps(16);  // a quarter of star 0's 0.5 s, give or take a frame
    EXPECT_GT(StarFill(0), 0.3f);
    EXPECT_LT(StarFill(0), 0.7f);
    EXPECT_EQ(StarFill(1), 0);
    // That makes 36 frames, about 0.56 s: enough to finish star 0, but star 1 has not begun to
    // move.
    sim.steps(20);
    EXPECT_EQ(StarFill(0), 1);
    EXPECT_EQ(StarFill(1), 0) << "star 1 waits for star 0's tween";
    ASSERT_TRUE(sim.step_until([&] { return StarFill(1) > 0; }, 64));
    // Read at the moment star 1 first shows a fill, so the finished flag of star 0 must have been
    // set by then.
    auto* star0 = Child(root, "Panel_ScoreScreen/Stars/Star_1")->get<qs::HUDObjectiveStar>();
    EXPECT_TRUE(star0->isTweenerFinished);
    sim.steps(2 * 64);
    EXPECT_EQ(StarFill(1), 1);
    // Two stars were earned, so the remaining three stay empty even after two more seconds.
    for (int i = 2; i < 5; ++i) EXPECT_EQ(StarFill(i), 0) << "star " << i;
    EXPECT_EQ(TimeScale(), 0);
}

TEST_F(ShippedScoreScreen, ANewBestPlaysTheRecordBannerOnceTheChainIsDone) {
    eng::ui::Tween* banner = Child(root, "Panel_ScoreScreen/Banner_NewRecord")->get<eng::ui::Tween>();
    for (bool newRecord : {false, true}) {
        SCOPED_TRACE(newRecord ? "a new best" : "no new best");
        // Both rounds share one banner, so it is rewound first; a factor of 1 left from an earlier
        // round would hide a banner that did not play.
        banner->reset_to_beginning();
        Fire(0, newRecord);
        sim.step();
        EXPECT_FALSE(banner->enabled());
        RunChain();
        // Forty frames, about 0.6 s, leave the banner time to reach its end, where the factor is
        // 1.
        sim.steps(40);
        EXPECT_EQ(banner->factor(), newRecord ? 1 : 0);
        screen->DeactivatePanel();
        // The finished flags outlast closing the panel. Left set, they would make the next round's
        // RunChain return at once, without a chain having run.
        for (auto* link : root->get_all_in_children<qs::HUDTriggerTween>(true)) link->finished = false;
    }
}

TEST_F(ShippedScoreScreen, CloseSkipsFirstThenClosesAndTheSkipButtonIsIdleOnceTheChainEnded) {
    int closed = 0;
    screen->OnPanelDeactivate.add([&] { ++closed; });
    const std::string close = "Panel_ScoreScreen/Button_Close";
    Fire(3);
    // Three frames are far short of the chain's 1.0 s, so the first close click meets a running
    // chain and turns into a skip.
    sim.steps(3);
    Click(root, close);
    EXPECT_TRUE(screen->IsSkipping);
    EXPECT_TRUE(screen->IsPanelActive());
    sim.step();
    for (auto* link : root->get_all_in_children<qs::HUDTriggerTween>(true)) {
        SCOPED_TRACE(link->object().name());
        EXPECT_TRUE(link->finished);
        EXPECT_EQ(link->myTween->factor(), 1);
    }
    // The links are at their ends one frame after the click's own; the earned stars are checked
    // after one more. Skipping fills the three earned stars and leaves the fourth empty.
    sim.step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StarFill(i), 1) << "star " << i;
    EXPECT_EQ(StarFill(3), 0);
    EXPECT_EQ(closed, 0);
    // With the chain over, the same button now closes the panel, and the listener hears of it for
    // the first time.
    Click(root, close);
    EXPECT_FALSE(screen->IsPanelActive());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(session->Named().empty()) << "outside the tutorial nothing is submitted";

    // Fired again: the skip button does nothing once the chain has run.
    screen->IsSkipping = false;
    for (auto* link : root->get_all_in_children<qs::HUDTriggerTween>(true)) link->finished = false;
    Fire(0);
    RunChain();
    Click(root, "Panel_ScoreScreen/Button_Skip");
    EXPECT_FALSE(screen->IsSkipping);
}

TEST_F(ShippedScoreScreen, InTheTutorialClosingReportsWhetherItWasSkippedAndHowLongItShowed) {
    // Set after SetUp, which clears the flag, and before the firing. The session id is an
    // arbitrary number to recognise in the submitted attributes.
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    qs::AnalyticsSubmitter::SessionID() = 31;
    Fire(1);
    sim.step();
    Click(root, "Panel_ScoreScreen/Button_Skip");
    EXPECT_TRUE(screen->IsSkipping);
    // The frames add up to 65: one after the firing, one in the skip click, these 62 and one in
    // the close click. 65/64 s is 1.015625 s, submitted as 1.016.
    sim.steps(62);  // a second after the firing, give or take
    Click(root, "Panel_ScoreScreen/Button_Close");
    EXPECT_FALSE(screen->IsPanelActive());
    const std::vector<qs::RecordedAnalyticsEvent> submitted = session->Named();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].name, "Tutorial.Skip_Score_Screen");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"session_id", "31"}, {"skipped", "True"}, {"time_viewed", "1.016"}};  // 65 frames, in whole milliseconds
    // Comparing whole vectors fixes the order of the attributes as well as their names and values.
    EXPECT_EQ(submitted[0].attributes, expected);
}

TEST(ShippedObjectiveScoreBar, OnAFloorOfTheMapTheBarTakesThatFloorsCutOffs) {
    eng::Sim sim(hud_test::ShippedContent());
    sim.start();
    // The level manager is looked up only once the title scene is active, with 20 frames allowed
    // for getting there.
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(2);
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    // District 0, tower 1 and floor 0 are made current before the bar is instantiated, and the
    // rating below is asked for with the same three numbers.
    level->CurrentContainer()->SetLatestLevelData(level->FindDistrictParameters(0), level->FindTowerParameters(0, 1), 0,
                                                  *level->HistoricalContainer());
    const auto rating = qs::StarPanelFloorRating(0, 1, 0);
    ASSERT_NE(rating, nullptr);
    // 4000 differs from the 10000 authored in the template, so finding it in the bar shows that
    // the floor's value replaced the authored one.
    ASSERT_EQ(rating->greatScoreCutoff, 4000);
    const eng::Template* t = sim.content()->find_template("hud/ScoreBar");
    ASSERT_NE(t, nullptr);
    auto* bar = eng::instantiate(sim.world(), *t)->get<qs::HUDObjectiveScoreBar>();
    sim.step();
    EXPECT_EQ(bar->tower, 1);
    EXPECT_EQ(bar->greatScoreThreshold, 4000);
    EXPECT_EQ(bar->averageScoreThreshold, float(rating->mediumScoreCutoff));
    EXPECT_EQ(bar->lowScoreThreshold, float(rating->lowScoreCutoff));
}

}  // namespace

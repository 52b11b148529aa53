// The end of a floor: the success sequence, completion over towers and districts, failure, quit,
// the time-out, revive, pause, the floor timer and the debug overlay's presses.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "catalogue/records.hpp"
#include "combat/input_facade.hpp"
#include "core/debug_manager.hpp"
#include "core/rv_chronomatic.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/score_manager.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/audio_cue.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "profile/customisation_player.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::CurrentLevelData;
using qs::LevelManager;
using Status = qs::LevelManager::EProgressionStatus;
using Journal = std::vector<std::string>;

// What the manager hands its policy, written into the test's journal (the policy itself may be
// replaced by a load while the test still reads).
struct OutcomeReport {
    // The indices start at -1 because 0 is a real district, tower and floor here; a report that
    // was not filled in cannot pass for floor (0, 0, 0).
    bool success = false, districtComplete = false, towerComplete = false;
    int district = -1, tower = -1, floor = -1;
    bool outOfTime = false;
    // Neither pointer owns anything. Both hold the address of what the policy was handed, so they
    // are good for comparing addresses while that engine is alive, not after it is reset.
    qs::FrontendMenuBridge* bridge = nullptr;
    const qs::LevelTimeComponent* timer = nullptr;
};

// Stands in for the game's policy. The journal and the report list are borrowed from the fixture,
// so what was recorded stays readable after the manager has dropped this object.
struct OutcomeRecordingPolicy : qs::LevelPolicy {
    Journal* journal;
    std::vector<OutcomeReport>* reports;
    // Decides whether ApplyRevive passes the seconds on to the timer, so one policy can play both
    // a mode that extends time and one that does not.
    bool reviveGivesTime = true;
    OutcomeRecordingPolicy(Journal* j, std::vector<OutcomeReport>* r) : journal(j), reports(r) {}

    // Reads the manager's status at the moment of the callback. A status inside a journal line
    // therefore shows that it was set before the policy was called, which a check after the call
    // could not tell.
    static std::string StatusText() { return std::to_string(int(LevelManager::Instance()->ProgressionStatus())); }
    void InitLevel(qs::HistoricalLevelDataContainer&, qs::CurrentLevelDataContainer&, qs::LevelAnalytics&,
                   qs::LevelTimeComponent&) override {}
    void LevelFailed(qs::HistoricalLevelDataContainer&, qs::CurrentLevelDataContainer&, qs::LevelAnalytics&,
                     qs::LevelTimeComponent&, bool timeRanOut) override {
        journal->push_back(fmt::format("policy failed {} status {}", timeRanOut, StatusText()));
    }
    void LevelExited(qs::HistoricalLevelDataContainer&, qs::CurrentLevelDataContainer&,
                     qs::LevelTimeComponent&) override {
        journal->push_back("policy exited status " + StatusText());
    }
    // Agrees to whatever index is asked for, while LoadLevelByIndex below returns false and leaves
    // both containers untouched.
    bool IsLoadLevelByIndexPossible(std::string_view, int) override { return true; }
    bool LoadLevelByIndex(std::string_view, int, qs::CurrentLevelDataContainer&,
                          qs::HistoricalLevelDataContainer&) override {
        return false;
    }
    void SetupLevelSides(qs::HistoricalLevelDataContainer&, qs::CurrentLevelDataContainer&) override {}
    void ApplyRevive(qs::LevelTimeComponent& timer, float seconds) override {
        if (reviveGivesTime) timer.TimeUp(seconds);
    }
    // Records the call and loads no scene, so the scene loads that tests see after a reward screen
    // are started elsewhere.
    void LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district, int tower, int floor,
                          bool outOfTime, qs::FrontendMenuBridge* bridge, qs::LevelTimeComponent& timer) override {
        reports->push_back(
            {success, districtComplete, towerComplete, district, tower, floor, outOfTime, bridge, &timer});
        // Success is tested first, so outOfTime changes the text of a failed floor alone: (success
        // false, outOfTime true) gives "screen FailureTimeout".
        journal->push_back(success ? "screen Reward" : outOfTime ? "screen FailureTimeout" : "screen Failure");
    }
    std::string GetMainMenuName() const override { return "MainMenu"; }
};

// A step of the floor's flow list that counts what happens to it.
struct OutcomeStep : qs::LevelFlow {
    // Static because the steps are made by the floor's flow list, where the test holds no pointer
    // to them, and because the counts must outlive a cancelled step. They also outlive a test:
    // PlayLoaded zeroes the two counters, but completeInUpdate has to be put back by whoever sets
    // it.
    static inline int updates = 0, cancels = 0;
    static inline bool completeInUpdate = false;
    void Start() override {}
    void Update(float) override {
        ++updates;
        // Runs the Completed handlers while this Update is still on the stack. They may end the
        // floor and release the level that holds this step, so nothing here touches the step
        // afterwards.
        if (completeInUpdate) InvokeCompleted();
    }
    void Cancel() override { ++cancels; }
};
// The factory that the floor's JSON names as "test.OutcomeFlowKind"; it turns the entry of the
// flow list into an OutcomeStep.
class OutcomeFlowKind : public qs::FlowParameters {
public:
    std::shared_ptr<qs::LevelFlow> CreateFlow(CompletedCallback done) override {
        auto step = std::make_shared<OutcomeStep>();
        // The callback is attached before the step is handed out, so a completion in its very
        // first update is already heard.
        step->Completed.add(std::move(done));
        return step;
    }
    // Declares the base and no fields, which is why the JSON entry consists of a $type alone.
    static void describe(eng::TypeBuilder<OutcomeFlowKind>& b) { b.base<qs::FlowParameters>(); }
};

// A star-panel container whose outro panel the test shows and closes.
struct OutcomePanels : eng::Behaviour, qs::IPanelContainer {
    // Both queries answer from this one flag, so setting it to false makes the panel look closed
    // and also as if it had not been fired.
    bool active = false;
    bool HasFiredOutroPanel() const override { return active; }
    bool IsOutroPanelActive() const override { return active; }
};

// District 0: "TowerA" of three floors, the hidden "TowerB", "TowerC"; district 1: "TowerD".
std::string ThreeTowerParams() {
    // One group with a single floor, shared by TowerB, TowerC and TowerD. In those towers floor 0
    // is also the last, so completing it completes the tower.
    const std::string one = "[" + level_test::group("Small", R"(["FloorA1"])") + "]";
    // Written out in full because it carries IsHidden. Its index 1 lies between TowerA and TowerC,
    // so a walk through the district has to pass it.
    const std::string hidden =
        R"({"$type": "levels.TowerParameters", "fields": {"TowerName": "TowerB", "TowerIndex": 1, "IsHidden": true,
            "FloorData": )" +
        one + "}}";
    // TowerA's floors are spread over two groups, two in the first and one in the second. Floor
    // index 2 is thus the first entry of the second group, and counting has to run across groups
    // to find it.
    return R"({"type": "levels.GameParameters", "fields": {"Districts": [
        {"$type": "levels.DistrictParameters", "fields": {"Index": 0, "TowerWithinDistrict": [)" +
           level_test::tower("TowerA", 0,
                             "[" + level_test::group("Medium", R"(["FloorA1", "FloorA2"])") + "," +
                                 level_test::group("Small", R"(["FloorA3"])") + "]") +
           "," + hidden + "," + level_test::tower("TowerC", 2, one) + R"(]}},
        {"$type": "levels.DistrictParameters", "fields": {"Index": 1, "TowerWithinDistrict": [)" +
           level_test::tower("TowerD", 0, one) + "]}}]}}";
}

// What a test may change before the engine starts. An entry in files wins over the fixture's
// default for the same path, except for GameParams.json when threeTowers is set.
struct FloorEndOptions {
    bool bridge = true;
    bool threeTowers = false;
    std::map<std::string, std::string> files;
};

// Each test calls Start, then either Play, which marks a floor as played without scenes, or
// PlayLoaded, which goes through the real load. The test then ends the floor and compares the
// journal, the reports and the loaded scenes with what it expects.
struct FloorEnd : ::testing::Test {
    // Owns the engine. The raw pointers m and policy lead into it, so after sim.reset() they are
    // stale until Start has run again.
    std::unique_ptr<eng::Sim> sim;
    LevelManager* m = nullptr;
    Journal heard;
    std::vector<OutcomeReport> reports;
    std::vector<std::string> loaded;
    OutcomeRecordingPolicy* policy = nullptr;

    // The order matters: types are registered before the content that names them is loaded, and
    // the manager has taken its first step before the test subscribes to it and replaces its
    // policy.
    void Start(FloorEndOptions o = {}) {
        register_game_types();
        eng::register_type<OutcomeFlowKind>("test.OutcomeFlowKind");
        eng::register_type<OutcomePanels>("test.OutcomePanels");
        level_test::LevelSetup s;
        s.files = o.files;
        // try_emplace leaves a file alone that the test has supplied under the same path, so these
        // are defaults and not overrides.
        s.files.try_emplace("project.json", R"({"first_scene": "MainMenu", "layers": ["Default"],
            "tags": ["MainCamera", "Player", "PersistentParent", "OutroCinematic"]})");
        s.files.try_emplace("assets/levels/FloorA2Flows.json", R"({"type": "levels.LevelParameters", "fields": {
            "Flows": [{"$type": "test.OutcomeFlowKind"}]}})");
        s.files.try_emplace("scenes/FloorA2.json", level_test::floor_scene(R"({"$asset": "levels/FloorA2Flows"})"));
        // Plain assignment, unlike the defaults above: the three-tower content replaces a
        // GameParams.json that the test passed in files.
        if (o.threeTowers) s.files["resources/GameParams.json"] = ThreeTowerParams();
        sim = level_test::start(s);
        m = LevelManager::Instance();
        sim->step();  // the manager starts
        if (o.bridge) {
            eng::Object* bridge = sim->world().create_object("MenuBridge");
            bridge->add<qs::FrontendMenuBridge>();
            // Without this mark the bridge would go with the scene it was made in, and tests that
            // load a floor first would meet the case without a bridge.
            sim->world().mark_persistent(bridge);
        }
        sim->engine().add_scene_loaded([this](const std::string& name, eng::LoadMode) { loaded.push_back(name); });
        // Each handler writes one word into the same journal as the policy. Tests compare the
        // whole list, so a missing, repeated or reordered event fails them.
        m->LevelCleared.add([this] { heard.push_back("cleared"); });
        m->LevelPaused.add([this] { heard.push_back("paused"); });
        m->OnSectionEnded.add([this] { heard.push_back("section ended"); });
        m->OutroCinematicStarted.add([this] { heard.push_back("outro started"); });
        m->LevelFail.add([this] { heard.push_back("fail"); });
        m->LevelQuit.add([this] { heard.push_back("quit"); });
        m->LevelExit.add([this] { heard.push_back("exit"); });
        SwapInPolicy();
    }
    void SwapInPolicy() {
        auto p = std::make_unique<OutcomeRecordingPolicy>(&heard, &reports);
        // The raw pointer is taken before the move gives the policy to the manager. It holds until
        // the next replacement, after which SwapInPolicy must run again.
        policy = p.get();
        m->AssignLevelPolicy(std::move(p));
    }
    // A floor in play without its scenes.
    void Play(int d, int t, int f) {
        // Writes the floor straight into the manager's container. No level object or flow list
        // comes with it, so OutcomeStep plays no part in tests that use Play alone.
        m->CurrentContainer()->SetLatestLevelData(m->FindDistrictParameters(d), m->FindTowerParameters(d, t), f,
                                                  *m->HistoricalContainer());
        ASSERT_NE(m->CurrentContainer()->currentTowerParams, nullptr);
    }
    // Floor (0,0,1) loaded, its flow list on its own step.
    void PlayLoaded() {
        // Floor index 1 of TowerA is FloorA2, the scene whose flow list holds the counting step.
        m->LoadLevel(0, 0, 1, false);
        ASSERT_TRUE(sim->step_until([&] { return sim->engine().active_scene() == "FloorA2"; }, 30));
        sim->steps(2);  // past the intro step
        // The load may have put another policy in place, so the recording one is assigned again.
        // The counters and lists are cleared last, so that they hold what the test itself causes
        // and not the load.
        SwapInPolicy();
        OutcomeStep::updates = OutcomeStep::cancels = 0;
        heard.clear();
        loaded.clear();
    }
    // Counts log records that contain the text, a record once however often the text occurs in it.
    // The log belongs to the engine, so a count starts again after sim.reset() and Start.
    int Logged(std::string_view text) const {
        int n = 0;
        for (const eng::LogRecord& r : sim->log()) n += r.text.find(text) != std::string::npos;
        return n;
    }
    // Counts calls and not finished floors. LevelComplete logs this line even when no floor is in
    // play, so Completions can reach 2 while reports still holds one entry.
    int Completions() const { return Logged("[QS-DIAG] LevelComplete called from: "); }
};

TEST_F(FloorEnd, TheLastFlowSlowsTimeForThreeRealSecondsThenCompletes) {
    Start();
    Play(0, 0, 0);
    qs::InputFacade* input = sim->world().create_object("Input")->add<qs::InputFacade>();
    // A fresh counter is paused already. Without this the PauseTimeinLevel check below would pass
    // even if clearing the floor did not stop the timer.
    m->LevelTime().ActiveTimer()->Unpause();

    m->AllEnemyWaveCleared();
    EXPECT_EQ(heard, (Journal{"paused", "cleared"}));
    EXPECT_TRUE(input->InputDisabled());
    EXPECT_TRUE(m->PauseTimeinLevel());
    sim->step();
    EXPECT_FLOAT_EQ(sim->engine().clock().time_scale(), 0.1f);

    // 0.3 s of game time at a tenth of the speed: three seconds of real time.
    const double gameStart = sim->engine().clock().time();
    const double realStart = sim->engine().clock().real_time_since_startup();
    ASSERT_TRUE(sim->step_until([&] { return Completions() > 0; }, 400));
    // The tolerances follow the same tenth: 1/64 s of real time is 0.1/64 s of game time.
    EXPECT_NEAR(sim->engine().clock().time() - gameStart, 0.3, 0.1 / 64);
    EXPECT_NEAR(sim->engine().clock().real_time_since_startup() - realStart, 3.0, 1.0 / 64);
    // The second "paused" belongs to the completion, which pauses again by itself. Listeners to
    // LevelPaused therefore hear it twice for one finished floor.
    EXPECT_EQ(heard, (Journal{"paused", "cleared", "section ended", "paused", "screen Reward", "exit"}));
    // The normal speed is checked one step after the completion, not inside it.
    sim->step();
    EXPECT_FLOAT_EQ(sim->engine().clock().time_scale(), 1.0f);
}

TEST_F(FloorEnd, TheOutroCinematicPlaysAndTheFloorWaitsForItsScriptedEnd) {
    Start();
    Play(0, 0, 0);
    eng::Object* outro = sim->world().create_object("FloorOutro");
    // The tag is how the manager finds the floor's outro; it must also be listed in project.json.
    outro->set_tag("OutroCinematic");
    auto* shot = outro->add<qs::PlayCinematicShot>();
    // Starts disabled, so that its becoming enabled is the sign that the manager has started the
    // cinematic.
    shot->set_enabled(false);
    m->AllEnemyWaveCleared();
    ASSERT_TRUE(sim->step_until([&] { return shot->enabled(); }, 400));
    EXPECT_EQ(heard, (Journal{"paused", "cleared", "section ended", "outro started"}));
    // No scripted end is sent in this test. The floor has to stay open for the whole wait, with no
    // completion logged and the outcome still None.
    sim->steps(200);
    EXPECT_EQ(Completions(), 0);
    EXPECT_EQ(m->LevelOutcome(), LevelManager::Outcome::None);
}

TEST_F(FloorEnd, AnOutroWithoutItsCinematicCompletesAtOnce) {
    Start();
    Play(0, 0, 0);
    eng::Object* outro = sim->world().create_object("FloorOutro");
    outro->set_tag("OutroCinematic");
    // The tag is found but the component is not. The manager logs that and completes the floor,
    // since no cinematic exists whose end could do it later.
    m->TriggerOutroCinematic();
    EXPECT_EQ(Logged("carries no PlayCinematicShot"), 1);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(FloorEnd, WithoutSlowMotionTheOutroStepFollowsAtOnce) {
    Start();
    Play(0, 0, 0);
    // With the slow-motion component gone there is no delay to wait for. No step is taken before
    // the checks, so the whole chain up to "exit" must have run inside AllEnemyWaveCleared.
    sim->world().destroy_now(m->object().get<qs::RVChronomaticComponent>());
    m->AllEnemyWaveCleared();
    EXPECT_EQ(heard, (Journal{"paused", "cleared", "section ended", "paused", "screen Reward", "exit"}));
    EXPECT_EQ(Completions(), 1);

    // The same when the floor's last step ends inside the level's own update, which the floor's
    // end takes away with the level.
    PlayLoaded();
    ASSERT_NE(m->InternalLevel(), nullptr);
    // The step now finishes from within its own Update, so the level is taken away while its
    // update is still running. The test needs that to end in one further completion and no level.
    OutcomeStep::completeInUpdate = true;
    sim->steps(3);
    OutcomeStep::completeInUpdate = false;
    EXPECT_EQ(m->InternalLevel(), nullptr);
    EXPECT_EQ(Completions(), 2);
}

TEST_F(FloorEnd, AfterATimeOutTheLastFlowChangesNothing) {
    Start();
    Play(0, 0, 0);
    // Set by hand to put the manager in the state after a time-out without running a timer.
    m->timesUp = true;
    m->AllEnemyWaveCleared();
    // As many steps as the slow-motion test allows for its completion, so a delayed sequence would
    // show up here too.
    sim->steps(400);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Completions(), 0);
    EXPECT_FLOAT_EQ(sim->engine().clock().time_scale(), 1.0f);
}

TEST_F(FloorEnd, CompletionWalksFloorsTowersAndDistricts) {
    struct Row {
        int d, t, f;
        CurrentLevelData latest;
        Status status;
        bool towerComplete, districtComplete;
    };
    // Columns: the floor finished, the latest level expected afterwards, the status, and the two
    // completion flags. In the second row floor 2 is the last of TowerA, so the tower is complete
    // but the district is not, and the latest level becomes floor 0 of tower 1. Completing a
    // district also reports the tower as complete.
    const Row rows[] = {
        {0, 0, 0, {0, 0, 1}, Status::CompletedFloor, false, false},
        {0, 0, 2, {0, 1, 0}, Status::CompletedTower, true, false},  // the hidden tower comes next
        {0, 2, 0, {1, 0, 0}, Status::CompletedDistrict, true, true},
        {1, 0, 0, {1, 0, 0}, Status::CompletedDistrict, true, true},  // nowhere further
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("floor ({}, {}, {})", r.d, r.t, r.f));
        // Each row gets a new engine and manager. The fixture's own lists outlive them and have to
        // be emptied by hand.
        sim.reset();
        heard.clear();
        reports.clear();
        loaded.clear();
        Start({.threeTowers = true});
        Play(r.d, r.t, r.f);
        std::vector<CurrentLevelData> changes;
        m->LevelChanged.add([&](int d, int t, int f) { changes.emplace_back(d, t, f); });
        qs::TimeCounter* timer = m->LevelTime().ActiveTimer();

        m->LevelComplete();
        EXPECT_EQ(Completions(), 1);
        EXPECT_EQ(m->ProgressionStatus(), r.status);
        EXPECT_EQ(m->LatestLevel(), r.latest);
        EXPECT_TRUE(
            qs::LevelProgressionData::IsUnlock(0, r.latest.DistrictIndex, r.latest.TowerIndex, r.latest.FloorIndex));
        // The last floor of district 1 has no successor. The latest level stays (1, 0, 0), and
        // LevelChanged is not raised for a value that did not change.
        EXPECT_EQ(changes.size(), r.d == 1 ? 0u : 1u);
        EXPECT_EQ(m->LatestCompletedLevel(), CurrentLevelData(r.d, r.t, r.f));
        EXPECT_EQ(m->LastCompletedLevel(), CurrentLevelData(r.d, r.t, r.f));
        // If the next floor lies in the same tower, that floor counts as the last visited,
        // otherwise the one just finished. After (0, 0, 0) the answer is 1; after (0, 0, 2) the
        // next floor is in tower 1, so tower 0 keeps 2.
        EXPECT_EQ(m->GetLastVisitedFloorForTower(r.d, r.t), r.t == r.latest.TowerIndex ? r.latest.FloorIndex : r.f);
        // A null tower is what marks that no floor is in play; the second LevelComplete below
        // meets this state.
        EXPECT_EQ(m->CurrentContainer()->currentTowerParams, nullptr);
        ASSERT_EQ(reports.size(), 1u);
        const OutcomeReport& report = reports[0];
        EXPECT_TRUE(report.success);
        EXPECT_EQ(report.towerComplete, r.towerComplete);
        EXPECT_EQ(report.districtComplete, r.districtComplete);
        // The report names the floor that was finished, not the next one: the second row reports
        // (0, 0, 2) although the latest level is already (0, 1, 0).
        EXPECT_EQ(std::tie(report.district, report.tower, report.floor), std::tie(r.d, r.t, r.f));
        EXPECT_FALSE(report.outOfTime);
        EXPECT_EQ(report.bridge, qs::FrontendMenuBridge::GetPersistentMenuBridge());
        // Completion replaces the counter, so a pointer from ActiveTimer must not be kept across
        // the end of a floor.
        EXPECT_NE(m->LevelTime().ActiveTimer(), timer);
    }

    // Again without a floor: logged, the timer renewed, nothing recorded or loaded.
    const CurrentLevelData latest = *m->LatestLevel();
    qs::TimeCounter* timer = m->LevelTime().ActiveTimer();
    m->LevelComplete();
    EXPECT_EQ(Completions(), 2);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(m->LatestLevel(), latest);
    EXPECT_NE(m->LevelTime().ActiveTimer(), timer);
    // These two loads come from the completion in the last row. The ten further steps show that
    // the second call did not add another.
    ASSERT_TRUE(sim->step_until([&] { return loaded.size() == 2; }, 30));
    sim->steps(10);
    EXPECT_EQ(loaded, (Journal{"LoadingMap", "MainMenu"}));
}

TEST_F(FloorEnd, TheLatestCompletedFloorOnlyMovesForward) {
    Start();
    struct Row {
        CurrentLevelData floor;
        bool moves;
    };
    // All rows are compared with (0, 1, 2), district first, then tower, then floor. (0, 0, 5) does
    // not move it, because its tower is lower whatever its floor; (0, 2, 0) does, because its
    // tower is higher; the equal floor does not count as forward.
    const Row rows[] = {{{0, 1, 1}, false}, {{0, 0, 5}, false}, {{0, 1, 2}, false},
                        {{0, 1, 3}, true},  {{0, 2, 0}, true},  {{1, 0, 0}, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("({}, {}, {})", r.floor.DistrictIndex, r.floor.TowerIndex, r.floor.FloorIndex));
        // Written directly to the container, without the ordering check, so that each row starts
        // from the same place after an earlier one has moved it.
        m->HistoricalContainer()->SetLatestCompletedLevel(0, 1, 2);
        EXPECT_EQ(m->SetLatestCompletedLevelData(r.floor.DistrictIndex, r.floor.TowerIndex, r.floor.FloorIndex),
                  r.moves);
        EXPECT_EQ(m->LatestCompletedLevel(), r.moves ? r.floor : CurrentLevelData(0, 1, 2));
    }
    // -1 sorts below each real index, so even the very first floor counts as a step forward.
    m->HistoricalContainer()->SetLatestCompletedLevel(-1, -1, -1);  // as the manager wakes
    EXPECT_TRUE(m->SetLatestCompletedLevelData(0, 0, 0));
    m->SetLastCompletedLevelData(2, 0, 4);
    m->SetLastCompletedLevelData(1, 1, 1);  // no order: the last one played
    EXPECT_EQ(m->LastCompletedLevel(), CurrentLevelData(1, 1, 1));
}

TEST_F(FloorEnd, WithoutTheBridgeTheLatestLevelIsLoadedInstead) {
    Start({.bridge = false});
    Play(0, 0, 1);
    // Without a bridge the policy is not asked for a screen and no "exit" is raised, so both lists
    // stay empty. The load then passes through the loading map and the tower's scene to the floor.
    m->LoadRewardScreen(true, false, false, 0, 0, 1, false);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(sim->step_until([&] { return sim->engine().active_scene() == "FloorA2"; }, 30));
    EXPECT_EQ(loaded, (Journal{"LoadingMap", "TowerA", "FloorA2"}));
}

TEST_F(FloorEnd, TheRewardScreenLeavesTheFloorOnceTheOutroPanelCloses) {
    const char* host = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"}, {"type": "levels.LevelManager"},
        {"type": "core.RVChronomaticComponent"}, {"type": "assets.CustomCharacterManager"},
        {"type": "assets.CustomWeaponManager"}]})";
    FloorEndOptions options{
        .files = {{"resources/SingletonBehaviourManager.json", host},
                  {"scenes/MainMenu.json", R"({"roots": [{"name": "CustomisationPlayerState", "components": [
                         {"type": "profile.CustomisationPlayer"}]}]})"}}};
    element_db_test::ElementDatabase({}, {{"GUN_ingame", "BaseMesh", "gun_red"}}).AddTo(options.files);
    Start(options);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    auto gun = std::make_shared<qs::catalogue::WeaponType>();
    // The prefab name is the key that ties the parts together: the element database,
    // ConfigureElementFor and LoadedFor all use the same "GUN_ingame".
    gun->ingameWeaponPrefab = "GUN_ingame";
    profile->equippedWeapon().weaponTag = "GUN";
    profile->equippedWeapon().weaponType = gun;
    qs::CustomWeaponManager& weapons = *qs::CustomWeaponManager::Instance();
    weapons.ConfigureElementFor("GUN_ingame", "BaseMesh", "gun_red");
    PlayLoaded();
    // Makes sure that the element really is loaded on the floor; otherwise the empty result at the
    // end would prove nothing.
    ASSERT_EQ(weapons.LoadedFor("GUN_ingame").at("BaseMesh"), "gun_red");
    // Taken after the floor has loaded, so that the handlers it brought are part of the count that
    // must fall.
    const auto spawned = qs::EnemyController::EnemySpawned().count();
    const auto destroyed = qs::EnemyController::EnemyDestroyed().count();
    eng::Object* hud = sim->world().create_object("Hud");
    // The locator keeps a plain pointer to the panels, so the object that carries them has to
    // survive the scene change.
    sim->world().mark_persistent(hud);
    OutcomePanels* panels = hud->add<OutcomePanels>();
    qs::HUDServiceLocator::SetStarPanelContainer(panels);
    panels->active = true;

    m->LoadRewardScreen(true, false, true, 0, 0, 1, false);
    EXPECT_EQ(heard, (Journal{"screen Reward", "exit"}));
    // The flow list is cancelled and the level dropped within the call itself. Waiting for the
    // panel holds back the scene change, not the end of play.
    EXPECT_EQ(OutcomeStep::cancels, 1);
    EXPECT_EQ(m->InternalLevel(), nullptr);
    // The level manager leaves both, and the score manager its two on EnemySpawned and one on
    // EnemyDestroyed.
    EXPECT_EQ(qs::EnemyController::EnemySpawned().count(), spawned - 3);
    EXPECT_EQ(qs::EnemyController::EnemyDestroyed().count(), destroyed - 2);
    sim->steps(20);
    EXPECT_TRUE(loaded.empty());  // the floor stays behind the panel
    // No step was taken between PlayLoaded, which zeroed the counter, and the reward screen. A
    // single update would mean that the flow list still runs behind the panel.
    EXPECT_EQ(OutcomeStep::updates, 0);
    panels->active = false;
    ASSERT_TRUE(sim->step_until([&] { return sim->engine().active_scene() == "MainMenu"; }, 30));
    sim->step();
    EXPECT_EQ(loaded, (Journal{"LoadingMap", "MainMenu"}));
    EXPECT_TRUE(weapons.LoadedFor("GUN_ingame").empty());
    // The locator is static and outlives this test's engine; without this it would keep a pointer
    // to the destroyed panels.
    qs::HUDServiceLocator::SetStarPanelContainer(nullptr);
}

TEST_F(FloorEnd, DeathAndTimeOutFailTheFloorOnce) {
    for (bool timeRanOut : {false, true}) {
        SCOPED_TRACE(timeRanOut ? "time-out" : "death");
        sim.reset();
        heard.clear();
        reports.clear();
        Start();
        Play(0, 0, 2);
        qs::ChallengeMgr* challenges = qs::ChallengeMgr::Instance();
        // Switched on so that the test can see the failure switch it off.
        challenges->IsChallengeMode = true;
        m->LevelFailed(timeRanOut);
        const std::string status = std::to_string(int(Status::JustFailed));
        // "exit" occurs twice: once with the screen, as for a finished floor, and once more after
        // "fail". A LevelExit handler must therefore cope with running twice for one failed floor.
        EXPECT_EQ(heard, (Journal{"paused", fmt::format("policy failed {} status {}", timeRanOut, status),
                                  timeRanOut ? "screen FailureTimeout" : "screen Failure", "exit", "fail", "exit"}));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(std::tie(reports[0].district, reports[0].tower, reports[0].floor), std::make_tuple(0, 0, 2));
        EXPECT_EQ(reports[0].outOfTime, timeRanOut);
        EXPECT_FALSE(reports[0].success || reports[0].towerComplete || reports[0].districtComplete);
        EXPECT_FALSE(challenges->IsChallengeMode);
        EXPECT_EQ(m->LevelOutcome(), LevelManager::Outcome::Failed);

        // The other cause in the same frame: no floor any more.
        heard.clear();
        challenges->IsChallengeMode = true;
        qs::TimeCounter* timer = m->LevelTime().ActiveTimer();
        // The first failure has cleared the floor, so this call raises no event and asks for no
        // screen. It still ends challenge mode, renews the timer and records its own cause, which
        // is why FailedByTimeOut then answers with the second call's value.
        m->LevelFailed(!timeRanOut);
        EXPECT_EQ(Logged("LevelFailed without a floor in play"), 1);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_FALSE(challenges->IsChallengeMode);
        EXPECT_NE(m->LevelTime().ActiveTimer(), timer);
        EXPECT_EQ(m->FailedByTimeOut(), !timeRanOut);
    }
}

TEST_F(FloorEnd, AQuitIsRecordedAndLoadsNothing) {
    Start();
    PlayLoaded();
    // Lets the floor run with its timer going before the quit, so that it is left in the middle of
    // play.
    m->LevelTime().ActiveTimer()->Unpause();
    sim->steps(64);
    qs::TimeCounter* timer = m->LevelTime().ActiveTimer();
    m->LevelExited();
    // The policy sees JustFailed although the outcome is Exited: the status does not tell a quit
    // from a failure, LevelOutcome does. Neither "fail" nor a screen appears.
    EXPECT_EQ(heard,
              (Journal{"paused", "policy exited status " + std::to_string(int(Status::JustFailed)), "quit", "exit"}));
    EXPECT_EQ(m->CurrentContainer()->currentTowerParams, nullptr);
    EXPECT_EQ(OutcomeStep::cancels, 1);
    EXPECT_EQ(m->InternalLevel(), nullptr);
    EXPECT_NE(m->LevelTime().ActiveTimer(), timer);
    EXPECT_EQ(m->LevelOutcome(), LevelManager::Outcome::Exited);
    sim->steps(20);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(reports.empty());

    heard.clear();
    m->LevelExited();
    EXPECT_EQ(Logged("LevelExited without a floor in play"), 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(FloorEnd, TheTimeOutStopsTheFloorBeforeTheHudFailsIt) {
    Start();
    PlayLoaded();
    qs::AICoordinator* ai = qs::AICoordinator::Instance();  // the floor's, made by its set-up
    sim->step();
    m->LevelTime().StartTimer(2);
    m->LevelTime().ActiveTimer()->Unpause();
    // The HUD hub's handler comes later and fails the floor.
    m->LevelTime().RegisterTimeUpDel(qs::TimeCounter::TimeUpDel([&] {
        // Written before LevelFailed is called, so timesUp=true and cancels=1 are the work of the
        // manager's own time-out handler and not of the failure.
        heard.push_back(fmt::format("hud timesUp={} cancels={}", m->timesUp, OutcomeStep::cancels));
        m->LevelFailed(true);
    }));
    ASSERT_TRUE(sim->step_until([&] { return m->timesUp; }, 200));
    EXPECT_TRUE(ai->GlobalAIDisabled());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "hud timesUp=true cancels=1");
    // Entry 1 is the "paused" of the failure, so the policy's line is at index 2.
    EXPECT_EQ(heard[2], "policy failed true status " + std::to_string(int(Status::JustFailed)));
    EXPECT_EQ(reports.size(), 1u);
    const int updates = OutcomeStep::updates;
    // Clearing the last wave after the time-out must not turn the failed floor into a finished
    // one.
    m->AllEnemyWaveCleared();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "cleared"), 0);

    ASSERT_TRUE(sim->step_until([&] { return sim->engine().active_scene() == "MainMenu"; }, 30));
    // The return to the menu clears the flag. The one-second timer that follows checks that the
    // manager still listens on the counter now in use.
    EXPECT_FALSE(m->timesUp);
    EXPECT_EQ(OutcomeStep::updates, updates);
    m->LevelTime().StartTimer(1);
    m->LevelTime().ActiveTimer()->Unpause();
    EXPECT_TRUE(sim->step_until([&] { return m->timesUp; }, 70));
}

TEST_F(FloorEnd, ARevivePassesTheFloorTimerToThePolicyAndCounts) {
    Start();
    // Starting from 50 s, the first revive gives 60 and the second, whose policy ignores the
    // seconds, leaves 60. Both are counted, since the count does not depend on whether time was
    // given.
    m->LevelTime().StartTimer(50);
    for (bool givesTime : {true, false}) {
        SCOPED_TRACE(givesTime ? "campaign-like" : "endless-like");
        policy->reviveGivesTime = givesTime;
        const int before = m->LevelTime().TimeRemaining();
        m->ApplyRevive();
        EXPECT_EQ(m->LevelTime().TimeRemaining(), before + (givesTime ? 10 : 0));
    }
    EXPECT_EQ(m->LevelTime().TimeRemaining(), 60);
    EXPECT_EQ(m->NumRevivesApplied, 2);
}

TEST_F(FloorEnd, PauseAndResume) {
    Start();
    qs::InputFacade* input = sim->world().create_object("Input")->add<qs::InputFacade>();
    qs::TutorialManager* tutorial = qs::TutorialManager::Instance();  // the one the manager bound
    auto* stage = eng::make_asset<qs::TutorialStage>();
    stage->successEvents = {eng::make_asset<qs::TutorialSuccessEvent>()};
    stage->StartTutorialStage();
    // The stage has to be the active one for the pause to reach it through the tutorial manager.
    tutorial->activeTutorialStage = stage;
    qs::AudioManager* audio = qs::AudioManager::Instance();
    qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();
    // A value other than 1 tells a resume that restores the saved speed from one that simply sets
    // normal speed.
    m->originalTimeScale = 0.5f;
    qs::TimeCounter* timer = m->LevelTime().ActiveTimer();
    // The counter starts paused, so it must be running for the pause below to show an effect.
    timer->Unpause();

    m->SetPaused(true);
    EXPECT_TRUE(audio->audioMuted);
    EXPECT_EQ(heard, (Journal{"paused"}));
    EXPECT_TRUE(timer->IsPaused());
    EXPECT_TRUE(stage->bPaused);
    EXPECT_TRUE(input->InputDisabled());
    EXPECT_EQ(sim->engine().clock().time_scale(), 0.0f);

    m->SetPaused(false);
    EXPECT_FALSE(audio->audioMuted);
    EXPECT_EQ(heard, (Journal{"paused"}));  // resuming raises nothing
    EXPECT_FALSE(timer->IsPaused());
    EXPECT_FALSE(stage->bPaused);
    EXPECT_FALSE(input->InputDisabled());
    EXPECT_EQ(sim->engine().clock().time_scale(), 0.5f);

    // Under cinematic mode the timer runs again but input stays held until the mode's release.
    m->SetPaused(true);
    // Its address serves as the identity of whoever asked for the mode; the same address is passed
    // again to release it.
    int requester = 0;
    cinematic.SetCinematicMode(true, &requester);
    m->SetPaused(false);
    EXPECT_EQ(sim->engine().clock().time_scale(), 0.5f);
    EXPECT_TRUE(input->InputDisabled());
    EXPECT_FALSE(timer->IsPaused());
    cinematic.SetCinematicMode(false, &requester);
    EXPECT_FALSE(input->InputDisabled());
}

TEST_F(FloorEnd, TheFloorTimerCountsWholeSecondsFromWhenPlayResumes) {
    Start();
    qs::LevelTimeComponent& time = m->LevelTime();
    time.StartTimer(100);
    time.Update(5);
    EXPECT_EQ(time.ElapsedFloatTime(), 0.0f);  // a fresh counter waits for play
    EXPECT_EQ(time.TimeRemaining(), 100);
    int requester = 0;
    qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();
    // Leaving cinematic mode is what starts the waiting counter here; the timer is not unpaused
    // directly.
    cinematic.SetCinematicMode(true, &requester);
    cinematic.SetCinematicMode(false, &requester);
    EXPECT_FALSE(time.PauseTimeinLevel());
    time.Update(59.9f);
    // Both whole numbers are cut down from the exact time: 59.9 s elapsed gives 59, and 100 - 59.9
    // = 40.1 gives 40. They need not add up to the limit.
    EXPECT_EQ(time.ElapsedTime(), 59);
    EXPECT_FLOAT_EQ(time.ElapsedFloatTime(), 59.9f);
    EXPECT_EQ(time.TimeRemaining(), 40);
    // Disabling stops the count on a counter that is not paused, so the ten seconds are lost and
    // not made up later.
    time.SetTimeDisabled(true);
    time.Update(10);
    EXPECT_FLOAT_EQ(time.ElapsedFloatTime(), 59.9f);
    time.SetTimeDisabled(false);
    // 59.9 + 50 = 109.9 s, past the limit of 100.
    time.Update(50);
    EXPECT_EQ(time.TimeRemaining(), 0);  // overrun, not negative

    // Untimed: nothing remains however long it runs; a revive's extra time makes it timed.
    time.StartTimer();
    time.Update(30);
    EXPECT_EQ(time.ElapsedTime(), 30);
    EXPECT_EQ(time.TimeRemaining(), 0);
    // The added time counts from the start of the timer: a limit of 40 less the 30 s already run
    // leaves 10.
    time.TimeUp(40);
    EXPECT_EQ(time.TimeRemaining(), 10);

    // A reset gives a new paused counter, the old handlers left behind.
    int expired = 0;
    // Kept in a named object because unregistering has to be given the same delegate that was
    // registered.
    const qs::TimeCounter::TimeUpDel count([&] { ++expired; });
    time.RegisterTimeUpDel(count);
    time.UnregisterTimeUpDel(count);
    // Brings the elapsed time to 50 s, past the limit of 40, so a handler that was still
    // registered would have run.
    time.Update(20);
    EXPECT_EQ(expired, 0);
    time.RegisterTimeUpDel(count);
    // The handler is registered at this point and goes with the old counter. The new one overruns
    // its one-second limit below without calling it, so handlers have to be registered again after
    // a reset.
    time.ResetTimer();
    EXPECT_TRUE(time.PauseTimeinLevel());
    EXPECT_EQ(time.ElapsedFloatTime(), 0.0f);
    time.StartTimer(1);
    time.SetPauseTimeinLevel(false);
    time.Update(2);
    EXPECT_EQ(expired, 0);
}

TEST_F(FloorEnd, TheDebugOverlaysPresses) {
    struct Row {
        const char* name;
        void (LevelManager::*press)();
        LevelManager::Outcome outcome;
        float score;
    };
    // The overlay's quit ends in Failed, not Exited: it takes the failure path and shows a screen,
    // unlike LevelExited. The last column is the score expected when the floor is left.
    const Row rows[] = {{"Quit", &LevelManager::DebugPressQuit, LevelManager::Outcome::Failed, 0},
                        {"NextLevel", &LevelManager::DebugPressNextLevel, LevelManager::Outcome::Complete, 0},
                        {"NextLevelThreeStars", &LevelManager::DebugPressNextLevelThreeStars,
                         LevelManager::Outcome::Complete, 1000000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sim.reset();
        reports.clear();
        Start();
        Play(0, 0, 0);
        qs::ScoreManager* score = qs::ScoreManager::Instance();
        // -1 is not an expected score, so a LevelExit that was not raised cannot pass for a score
        // of 0.
        float scoreAtReport = -1;
        // Reads the score while the press is still running. Looking after the press could not tell
        // whether the points came before or after the completion.
        m->LevelExit.add([&] { scoreAtReport = score->CurrentScore(); });
        (m->*r.press)();
        EXPECT_EQ(m->LevelOutcome(), r.outcome);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].success, r.outcome == LevelManager::Outcome::Complete);
        EXPECT_EQ(scoreAtReport, r.score);  // added before the floor completes
    }
}

}  // namespace

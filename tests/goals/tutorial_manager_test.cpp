// The tutorial manager: its save text, the reading of stored texts (older versions, damaged
// ones), the dispatch of gameplay events among its stages, a scene load under a running stage,
// and the resets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/world/world.hpp"
#include "levels/cinematic_mode.hpp"
#include "tests/goals/tutorial_fixture.hpp"

namespace {

using namespace tutorial_test;
using Phase = qs::TutorialStage::Phase;

// A bare simulation at the given UTC moment whose stored "TutorialState" is `stored` (none when
// empty), with a manager over `count` stages in memory, made once the stages are set.
struct SaveBench {
    // The order matters: the stored text, the stages and their phases are all in place before the
    // manager's object is activated, because the manager reads the saved state as it wakes.
    explicit SaveBench(int count, std::string stored = "", std::vector<Phase> before = {}) {
        register_game_types();
        // The clock is fixed so that the Timestamp in the saved text can be compared exactly; the
        // expected texts below hold the same moment and have to change with it.
        sim = std::make_unique<eng::Sim>(eng::SimOptions{
            .files =
                {{"project.json", R"({"first_scene":"Empty"})"},
                 {"scenes/Empty.json", R"({"roots":[]})"},
                 {"resources/SingletonBehaviourManager.json",
                  R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"}},
            .utc = eng::DateTime::from_ymdhms(2026, 12, 19, 11, 20, 48)});
        sim->start();
        // With an empty `stored` the key is not written at all, which is the case where the
        // manager saves a text of its own on waking.
        if (!stored.empty()) sim->prefs().set_string("TutorialState", stored);
        for (int i = 0; i < count; ++i) {
            stages.push_back(MakeStage(EventType::Spawned, {{}}));
            // Stages beyond the end of `before` are left as they were made, so a short or empty
            // list is fine.
            if (size_t(i) < before.size() && before[size_t(i)] == Phase::Done) stages.back()->Complete();
        }
        eng::Object* o = sim->world().create_object("Tutorial");
        o->set_active(false);
        manager = o->add<qs::TutorialManager>();
        for (Stage* s : stages) manager->tutorialStages.push_back(s);
        o->set_active(true);
    }
    std::vector<Phase> States() const {
        std::vector<Phase> out;
        for (const Stage* s : stages) out.push_back(s->State);
        return out;
    }
    std::string Saved() const { return sim->prefs().get_string("TutorialState"); }

    std::unique_ptr<eng::Sim> sim;
    std::vector<Stage*> stages;
    qs::TutorialManager* manager = nullptr;
};

// Keys and values alternate between the separators. A stage's name is empty here because it was
// made in memory, so Index tells the stages apart. `tutorialEffectFired` is stored as
// PickupTutorialFired and `weaponButtonTutorialFired` as WeaponTutorialFired.
constexpr const char* kTutorialExample =
    "Version|4|Timestamp|12/19/2026 11:20:48|Stage||Completed|True|Index|0|Stage||Completed|False|Index|1|"
    "WeaponTutorialFired|False|PickupTutorialFired|True|TutorialProgress|0|WeaponModeTutorialFired|False";

TEST(TutorialSave, TheExampleRoundTripsByteForByte) {
    {
        // Lives in its own block, so the first simulation is gone before the second is built and
        // the state can pass between them through the text alone.
        SaveBench written(2);
        written.stages[0]->Complete();
        written.manager->tutorialEffectFired = true;
        written.manager->Save();
        EXPECT_EQ(written.Saved(), kTutorialExample);
    }
    SaveBench read(2, kTutorialExample);
    EXPECT_EQ(read.States(), (std::vector<Phase>{Phase::Done, Phase::Inactive}));
    EXPECT_TRUE(read.manager->tutorialEffectFired);
    EXPECT_FALSE(read.manager->weaponButtonTutorialFired);
    read.manager->Save();
    EXPECT_EQ(read.Saved(), kTutorialExample);
}

TEST(TutorialSave, LoadReadsWhatItCanAndKeepsWhatItCannot) {
    const std::string v = "Version|4|Timestamp|12/19/2026 11:20:48|";
    struct Row {
        const char* name;
        std::string text;
        std::vector<Phase> before, after;
        // These stand for `tutorialEffectFired`, `weaponButtonTutorialFired` and
        // `weaponModeTutorialFired`, in that order. `unreadable` says that the whole text must be
        // kept under a second key.
        bool pickup = false, weaponButton = false, weaponMode = false;
        bool unreadable = false;
    };
    const Phase I = Phase::Inactive, D = Phase::Done;
    // In version 4 Index decides and names are ignored: True at 2 and False at 0 turn {D, I, I}
    // into {I, I, D}. Version 3 has no Index, so the position counts. An index of 7 in a list of
    // three is passed over, as is an unknown key with its value. A bad boolean or a missing value
    // stops the reading: what came before it stays applied, and what follows, such as
    // WeaponModeTutorialFired, is not.
    const Row rows[] = {
        {"version 4 by index",
         v + "Stage|b|Completed|True|Index|2|Stage|a|Completed|False|Index|0",
         {D, I, I},
         {I, I, D}},
        {"version 3 by order",
         "Version|3|Stage|a|Completed|True|Stage|b|Completed|False|Stage|c|Completed|true",
         {I, D, I},
         {D, I, D}},
        {"an index past the list",
         v + "Stage||Completed|True|Index|7|Stage||Completed|True|Index|1",
         {I, I, I},
         {I, D, I}},
        {"an unknown key and its value",
         "Version|4|Foo|1|Stage||Completed|True|Index|0|PunchTutorialFired|True",
         {I, I, I},
         {D, I, I}},
        {"a value that is no boolean",
         v + "PickupTutorialFired|True|Stage||Completed|True|Index|0|Stage||Completed|maybe|Index|1|"
             "WeaponModeTutorialFired|True",
         {I, I, I},
         {D, I, I},
         true,
         false,
         false,
         true},
        {"a key without its value",
         v + "Stage||Completed|True|Index|1|WeaponTutorialFired",
         {I, I, I},
         {I, D, I},
         false,
         false,
         false,
         true},
        {"upper case",
         v + "WeaponTutorialFired|TRUE|WeaponModeTutorialFired|tRuE|Stage||Completed|TRUE|Index|2",
         {I, I, I},
         {I, I, D},
         false,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The earlier phases are set before the load, so a row can show that a stored False takes
        // a Done stage back to Inactive and does not merely leave it alone.
        auto bench = std::make_unique<SaveBench>(3, row.text, row.before);
        EXPECT_EQ(bench->States(), row.after);
        EXPECT_EQ(bench->manager->tutorialEffectFired, row.pickup);
        EXPECT_EQ(bench->manager->weaponButtonTutorialFired, row.weaponButton);
        EXPECT_EQ(bench->manager->weaponModeTutorialFired, row.weaponMode);
        // Readable texts must leave the second key empty; otherwise it holds the text as it was
        // stored, including the part that could be read.
        EXPECT_EQ(bench->sim->prefs().get_string("TutorialState.unreadable"), row.unreadable ? row.text : "");
        if (row.unreadable) {
            EXPECT_TRUE(bench->sim->logged("saved tutorial state unreadable"));
            bench->sim->expect_error("saved tutorial state unreadable");
        }
    }
}

TEST(TutorialSave, NothingStoredSavesTheDefaultAtOnce) {
    {
        // Both stages are Done before the manager wakes, and the text it saves says True for both:
        // with nothing stored, the stages keep their phases and are written as they stand.
        SaveBench bench(2, "", {Phase::Done, Phase::Done});
        EXPECT_EQ(bench.Saved(),
                  "Version|4|Timestamp|12/19/2026 11:20:48|Stage||Completed|True|Index|0|Stage||"
                  "Completed|True|Index|1|WeaponTutorialFired|False|PickupTutorialFired|False|"
                  "TutorialProgress|0|WeaponModeTutorialFired|False");
    }
    SaveBench fresh(2);
    EXPECT_NE(fresh.Saved().find("|Stage||Completed|False|Index|0|Stage||Completed|False|Index|1|"), std::string::npos);
}

TEST(TutorialSave, ResetsAndTheSavePoints) {
    // The stored text makes stage 0 Done and the lines below complete stage 1, so the reset has
    // two stages to bring back.
    SaveBench bench(2, kTutorialExample);
    qs::TutorialManager& m = *bench.manager;
    m.weaponButtonTutorialFired = m.weaponModeTutorialFired = true;
    bench.stages[1]->Complete();
    // A marker that no save would produce: if it is still there afterwards, nothing was written.
    bench.sim->prefs().set_string("TutorialState", "untouched");
    // Despite its singular name it takes both stages back to Inactive.
    m.nextTutorial();
    EXPECT_EQ(bench.States(), (std::vector<Phase>{Phase::Inactive, Phase::Inactive}));
    EXPECT_EQ(bench.Saved(), "untouched") << "nextTutorial does not save";

    // Each save point writes the current state.
    bench.stages[0]->Complete();
    // Puts the marker back before each action, so a text found afterwards was written by that
    // action and not by the one before. The True at index 0 shows that it is the current state,
    // with stage 0 completed just above.
    const auto saves = [&](const char* what, auto&& act) {
        SCOPED_TRACE(what);
        bench.sim->prefs().set_string("TutorialState", "untouched");
        act();
        EXPECT_NE(bench.Saved().find("Stage||Completed|True|Index|0"), std::string::npos) << bench.Saved();
    };
    // The test just raises the event; the manager listens to it itself and saves.
    saves("OnTutorialFinish", [&] { m.OnTutorialFinish.raise(); });
    saves("pause", [&] {
        bench.sim->pause(true);
        // The frame lets the pause reach the manager before it is lifted again.
        bench.sim->step();
        bench.sim->pause(false);
    });
    saves("quit", [&] { m.on_quit(); });

    // Unlike nextTutorial, this also clears the three flags and saves by itself: no save is asked
    // for before the text is compared.
    m.Clear();
    EXPECT_EQ(bench.States(), (std::vector<Phase>{Phase::Inactive, Phase::Inactive}));
    EXPECT_FALSE(m.tutorialEffectFired || m.weaponButtonTutorialFired || m.weaponModeTutorialFired);
    EXPECT_EQ(bench.Saved(),
              "Version|4|Timestamp|12/19/2026 11:20:48|Stage||Completed|False|Index|0|Stage||Completed|False|Index|1|"
              "WeaponTutorialFired|False|PickupTutorialFired|False|TutorialProgress|0|WeaponModeTutorialFired|False");
}

TEST(TutorialSave, ANameHoldingTheSeparatorIsSavedWithoutIt) {
    register_game_types();
    // The stage has to come from a content file here, because stages made in memory have an empty
    // name and could not hold the separator.
    eng::Sim sim(eng::SimOptions{
        .files = {
            {"project.json", R"({"first_scene":"Empty"})"},
            {"scenes/Empty.json", R"({"roots":[]})"},
            {"assets/tutorial/Odd|Name.json",
             R"({"type":"goals.TutorialStage","fields":{"successEvents":[{"$type":"goals.TutorialSuccessEvent"}]}})"},
            {"resources/SingletonBehaviourManager.json",
             R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"}}});
    sim.start();
    // Content hands out assets as const, while Complete changes the stage, hence the cast.
    auto* stage = const_cast<Stage*>(sim.content()->asset<Stage>("tutorial/Odd|Name"));
    ASSERT_NE(stage, nullptr);
    eng::Object* o = sim.world().create_object("Tutorial");
    o->set_active(false);
    auto* m = o->add<qs::TutorialManager>();
    // The same stage is listed twice, so one completion shows up as True in both entries, and the
    // two differ in Index alone.
    m->tutorialStages = {stage, stage};
    o->set_active(true);
    stage->Complete();
    m->Save();
    const std::string saved = sim.prefs().get_string("TutorialState");
    // The separator is taken out of the name: written as it is, "Odd|Name" would split into two
    // fields and shift the keys and values after it.
    EXPECT_NE(saved.find("|Stage|OddName|Completed|True|Index|0|Stage|OddName|Completed|True|Index|1|"),
              std::string::npos)
        << saved;
    EXPECT_TRUE(sim.logged("saved without it"));
}

// ---------------------------------------------------------------------------------------------
// Dispatch

TEST(TutorialDispatch, TheFirstStageNotDoneStartsAndTheOthersWait) {
    TutorialArena t;
    Stage* done = MakeStage(EventType::Spawned, {{EventType::Tap}});
    // Completed before Make, because the list for the scene is built there: of the four stages,
    // three are listed.
    done->Complete();
    Stage* first = MakeStage(EventType::Spawned, {{EventType::Tap}});
    Stage* second = MakeStage(EventType::Spawned, {{EventType::Tap}});
    Stage* other = MakeStage(EventType::Pickup, {{EventType::Tap}});
    qs::TutorialManager* m = t.Make({done, first, second, other});
    ASSERT_EQ(m->tutorialForThisLevel.size(), 3u) << "a Done stage is not listed";

    t.Send(EventType::Spawned);
    EXPECT_EQ(m->activeTutorialStage, first);
    EXPECT_EQ(second->State, Phase::Inactive);
    EXPECT_EQ(t.FsmHeard("OnTutorialStarted"), 1);
    // The second stage waits for the same event, but while one is running the event neither starts
    // another nor restarts the first.
    t.Send(EventType::Spawned);
    t.Send(EventType::Pickup);
    EXPECT_EQ(m->activeTutorialStage, first);
    EXPECT_EQ(other->State, Phase::Inactive) << "another stage's start event is ignored";
    EXPECT_EQ(t.FsmHeard("OnTutorialStarted"), 1);

    t.Step(8);
    // The payload matches the side the step asks for, which is Right by default.
    t.Send(EventType::Tap, qs::Facing::Right);
    EXPECT_EQ(first->State, Phase::Done);
    EXPECT_EQ(m->activeTutorialStage, nullptr);
    EXPECT_EQ(t.FsmHeard("OnTutorialFinished"), 1);
    // Finishing the first stage left no stage active; the second needs a start event of its own.
    t.Send(EventType::Spawned);
    EXPECT_EQ(m->activeTutorialStage, second);
}

TEST(TutorialDispatch, AStageCompletedUnseenPassesTheEventOn) {
    TutorialArena t;
    Stage* first = MakeStage(EventType::Spawned, {{EventType::Tap}});
    Stage* second = MakeStage(EventType::Spawned, {{EventType::Tap}});
    qs::TutorialManager* m = t.Make({first, second});
    int token = 0;
    qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();
    // The token names the holder of the mode, so the call at the end has to pass the same address
    // to let it go.
    cinematic.SetCinematicMode(true, &token);
    // In cinematic mode a stage is completed at its start without being shown. The first is then
    // out of the way within the same dispatch, so the one event finishes both.
    t.Send(EventType::Spawned);
    EXPECT_EQ(first->State, Phase::Done);
    EXPECT_EQ(second->State, Phase::Done) << "offered the same event in the same dispatch";
    EXPECT_EQ(m->activeTutorialStage, nullptr);
    EXPECT_TRUE(t.heard.empty()) << "nothing shown";
    m->Save();
    EXPECT_NE(t.Saved().find("Stage||Completed|True|Index|0|Stage||Completed|True|Index|1"), std::string::npos);
    cinematic.SetCinematicMode(false, &token);
}

TEST(TutorialDispatch, EventsAreIgnoredWithoutTheModeOrAStageForTheScene) {
    for (bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "a stage of another scene" : "tutorial mode off");
        TutorialArena t;
        // Each run has a single reason to ignore the event: either the stage fits the scene and
        // the mode is off, or the mode is on and the stage belongs to another scene.
        Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap}}, mode ? "Elsewhere" : "Empty");
        qs::TutorialManager* m = t.Make({stage});
        if (!mode) m->IsTutorialMode = false;
        t.Send(EventType::Spawned);
        EXPECT_EQ(stage->State, Phase::Inactive);
        EXPECT_EQ(m->activeTutorialStage, nullptr);
    }
}

TEST(TutorialDispatch, ASceneLoadStopsTheRunningStage) {
    TutorialArena t;
    // No Tap is sent in this test, so the stage is still running when the scene is loaded.
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Right, 3}});
    Stage* elsewhere = MakeStage(EventType::Spawned, {{EventType::Tap}}, "Elsewhere");
    qs::TutorialManager* m = t.Make({stage, elsewhere});
    EXPECT_TRUE(m->IsTutorialLevel("Empty"));
    EXPECT_FALSE(m->IsTutorialLevel("empty")) << "names are matched exactly";
    EXPECT_FALSE(m->IsTutorialLevel("Nowhere"));
    t.Send(EventType::Spawned);
    t.RunFor(0.1);
    // Makes sure the stage has really slowed time before the load; otherwise the check for 1.0
    // below would pass without showing that the load restores it.
    ASSERT_FLOAT_EQ(t.Scale(), 0.05f);

    // The manager's object is marked persistent by Make, so `m` stays valid across the load.
    ASSERT_TRUE(t.sim.load_scene_now("Empty"));
    t.Step(2);
    EXPECT_EQ(stage->State, Phase::Inactive);
    EXPECT_EQ(m->activeTutorialStage, nullptr);
    EXPECT_FLOAT_EQ(t.Scale(), 1.0f);
    // The list is built again for the loaded scene: `stage` is back, as it was stopped and not
    // completed, and `elsewhere` is still left out.
    EXPECT_EQ(m->tutorialForThisLevel, (std::vector<Stage*>{stage}));
    t.Send(EventType::Spawned);
    EXPECT_EQ(m->activeTutorialStage, stage) << "it can start again";

    // The answer depends on the phases and not just on the scene's name: the same question was
    // answered true above.
    stage->Complete();
    EXPECT_FALSE(m->IsTutorialLevel("Empty")) << "every stage of the scene is Done";
}

}  // namespace

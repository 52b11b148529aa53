// The floor objectives: building the table once the catalogue and the combo recogniser are
// ready, selecting a floor's set, its events, ticks and rewards, the intro and outro panels, and
// the level's start and report driving them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "combat/input_recognition_manager.hpp"
#include "core/event_distributor.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "goals/objective_manager.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/level_manager.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using namespace goal_test;
using qs::ObjectiveManager;

// Objectives A (one kill, 100 points), B (two kills, 50), C (five kills, 25) and S (30 s without
// a hit, 10). Floors from 1: (1,1,1) A B C; (1,1,2) A twice, an empty and an unknown reference;
// (1,2,1) S; (2,1,1) only an unknown reference.
constexpr const char* kObjectiveRows = R"({"type": "catalogue.ObjectiveItemTable", "fields": {"rows": [
    {"reference": "OBJ_A", "descriptionKey": "KILL_TIMED", "category": "Combat", "acceptTypes": "Kill",
     "successesRequired": 1, "points": 100},
    {"reference": "OBJ_B", "descriptionKey": "KILL_TIMED", "category": "Combat", "acceptTypes": "Kill",
     "successesRequired": 2, "points": 50},
    {"reference": "OBJ_C", "descriptionKey": "KILL_TIMED", "category": "Combat", "acceptTypes": "Kill",
     "successesRequired": 5, "points": 25},
    {"reference": "OBJ_S", "descriptionKey": "KILL_TIMED", "category": "Combat", "acceptTypes": "No hits",
     "timeLimit": 30, "points": 10}]}})";
// Rows count districts, towers and floors from 1, while the manager is asked with indices from 0,
// so row (1,1,2) is the one that SetObjectiveByLevel(0, 0, 1) selects. The row for (2,1,1) still
// yields a set, an empty one, which differs from a floor that has no row.
constexpr const char* kFloorRows = R"({"type": "catalogue.LevelObjectiveTable", "fields": {"rows": [
    {"district": 1, "tower": 1, "floor": 1, "objectiveReferences": ["OBJ_A", "OBJ_B", "OBJ_C"]},
    {"district": 1, "tower": 1, "floor": 2, "objectiveReferences": ["OBJ_A", "", "OBJ_GONE", "OBJ_A"]},
    {"district": 1, "tower": 2, "floor": 1, "objectiveReferences": ["OBJ_S"]},
    {"district": 2, "tower": 1, "floor": 1, "objectiveReferences": ["OBJ_GONE"]}]}})";

// A null list gives an empty vector, so a floor without a set and a set without objectives look
// alike here. Tests that must tell them apart also check ObjectivesActive or GetSubobjectives.
std::vector<std::string> ObjectiveRefs(const ObjectiveManager::ObjectiveList* list) {
    std::vector<std::string> refs;
    if (list)
        for (const auto& c : *list) refs.push_back(c->Reference);
    return refs;
}

class Objectives : public GoalTest {
protected:
    // The template leads to the source asset and that to the two tables, so the catalogue gets its
    // rows by reference. AddCatalogue looks the template up by CustomisationMgr::ObjectName, so it
    // has to be found under that name.
    std::map<std::string, std::string> extra_files() const override {
        return {
            {"templates/CustomisationCentralStandalone.json", R"({"name": "CustomisationCentralStandalone",
              "components": [{"type": "catalogue.CustomisationMgr", "fields": {"source": {"$asset": "catalogue/t/source"}}}]})"},
            {"assets/catalogue/t/source.json", R"({"type": "catalogue.CatalogueSource", "fields": {
              "objectives": {"$asset": "catalogue/t/objectives"}, "levelObjectives": {"$asset": "catalogue/t/floors"}}})"},
            {"assets/catalogue/t/objectives.json", kObjectiveRows},
            {"assets/catalogue/t/floors.json", kFloorRows},
        };
    }

    // Throws where a test would assert, because ASSERT macros return without a value and this
    // helper must return a reference.
    ObjectiveManager& Manager() {
        ObjectiveManager* m = ObjectiveManager::Instance();
        if (!m) throw std::runtime_error("no objective manager");
        // A factory that is already set is kept. Otherwise the test factory goes in before any
        // frame that could build the table, since the objectives are built through it.
        if (!m->factory) m->factory = &factory();
        return *m;
    }
    // The component has not started when it is returned; that takes a frame. The table test relies
    // on this when it disables the catalogue before stepping.
    qs::CustomisationMgr* AddCatalogue() {
        const eng::Template* t = sim->content()->find_template(qs::CustomisationMgr::ObjectName);
        if (!t) throw std::runtime_error("no catalogue template");
        eng::Object* o = eng::instantiate(sim->world(), *t);
        o->set_name(std::string(qs::CustomisationMgr::ObjectName));
        return o->get<qs::CustomisationMgr>();
    }
    // A recogniser that reports itself initialised or not; the test catalogue has no combos, so
    // its own build never changes that.
    qs::InputRecognitionManager& Recogniser() {
        // Created on the first call and shared by later ones, so a test can switch inited on and
        // off on the same component.
        if (!recogniser_) recogniser_ = sim->world().create_object("Recogniser")->add<qs::InputRecognitionManager>();
        return *recogniser_;
    }
    // The manager with its table built.
    ObjectiveManager& Ready() {
        // The manager gets its factory first, then both conditions for the build are put in place,
        // and only then do frames run.
        ObjectiveManager& m = Manager();
        AddCatalogue();
        Recogniser().inited = true;
        sim->steps(2);
        // EXPECT rather than ASSERT, as the helper returns a reference; a failed build is reported
        // here and the test goes on.
        EXPECT_TRUE(m.initialised);
        return m;
    }
    void SendKills(int n) {
        qs::EventDistributor* bus = qs::EventDistributor::Instance();
        ASSERT_NE(bus, nullptr);
        // All n kills go to the bus before the one step below, so they are delivered in order
        // within a single frame.
        for (int i = 0; i < n; ++i) bus->RecieveEvent(std::make_shared<const qs::GameplayEvent>(kill()));
        sim->step();  // the bus delivers at the end of the frame
    }
    // The level manager's floor in play: campaign (d, t, f) or an endless run.
    void PlayFloor(int d, int t, int f, bool endless = false) {
        // Takes indices from 0, like SetObjectiveByLevel. A failed ASSERT leaves this helper only,
        // not the test that called it.
        qs::LevelManager* level = qs::LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        auto* district = eng::make_asset<qs::DistrictParameters>();
        auto* tower = eng::make_asset<qs::TowerParameters>();
        district->Index = d;
        tower->TowerIndex = t;
        qs::CurrentLevelDataContainer& current = *level->CurrentContainer();
        current.currentDistrictParams = district;
        current.currentTowerParams = tower;
        current.currentFloorIdx = f;
        // The container and the policy must be in place before LevelStarted is raised: the manager
        // reacts inside the raise, and callers check the result without stepping.
        level->AssignLevelPolicy(endless ? qs::LevelType::Endless : qs::LevelType::Normal);
        level->LevelStarted.raise();
    }

private:
    qs::InputRecognitionManager* recogniser_ = nullptr;
};

// Withholds one condition at a time: first both, then the catalogue, then its start, then the
// recogniser. Each stage gets three frames, so a build that ignores the missing condition has time
// to show.
TEST_F(Objectives, TheTableIsBuiltOnceTheStartedCatalogueAndTheInitialisedRecogniserAreThere) {
    ObjectiveManager& m = Manager();
    sim->steps(3);
    EXPECT_FALSE(m.initialised) << "waking builds nothing";

    Recogniser().inited = true;
    sim->steps(3);
    EXPECT_FALSE(m.initialised) << "no catalogue yet";

    // Its objective dictionary is filled when it starts.
    qs::CustomisationMgr* catalogue = AddCatalogue();
    // Disabled before its first frame, the catalogue exists but cannot start, which separates
    // being present from being ready.
    catalogue->set_enabled(false);
    sim->steps(3);
    EXPECT_FALSE(m.initialised) << "the catalogue has not started";

    // The recogniser is switched off before the catalogue is enabled; in the other order the table
    // would be built during these frames and the last condition would go untested.
    Recogniser().inited = false;
    catalogue->set_enabled(true);
    sim->steps(3);
    ASSERT_TRUE(catalogue->started());
    EXPECT_FALSE(m.initialised) << "the recogniser is not initialised";
    EXPECT_TRUE(m.allObjectives.empty());

    Recogniser().inited = true;
    sim->step();
    ASSERT_TRUE(m.initialised);
    struct Row {
        int district, tower, floor;
        std::vector<std::string> refs;
    };
    // Floor (1,1,2) lists four references but keeps two, because the empty and the unknown one are
    // dropped. Floor (2,1,1) loses its only reference and still stays in the table as an empty
    // set.
    const std::vector<Row> rows = {
        {1, 1, 1, {"OBJ_A", "OBJ_B", "OBJ_C"}}, {1, 1, 2, {"OBJ_A", "OBJ_A"}}, {1, 2, 1, {"OBJ_S"}}, {2, 1, 1, {}}};
    // ASSERT, because the loop indexes the table by the expected rows.
    ASSERT_EQ(m.allObjectives.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const qs::ObjectiveSet& set = *m.allObjectives[i];
        EXPECT_EQ(set.District(), rows[i].district);
        EXPECT_EQ(set.Tower(), rows[i].tower);
        EXPECT_EQ(set.Floor(), rows[i].floor);
        EXPECT_EQ(ObjectiveRefs(&set.objectives), rows[i].refs);
    }
    // Both conditions still hold in these frames, so a build without a guard would append the four
    // sets again.
    sim->steps(3);
    EXPECT_EQ(m.allObjectives.size(), rows.size()) << "built once";
}

TEST_F(Objectives, AFloorSelectsTheSetAuthoredOneHigherAndEachSelectionHardResetsIt) {
    ObjectiveManager& m = Ready();
    std::vector<std::vector<std::string>> announced;
    // Stores the references at the moment of the announcement, so later selections cannot change
    // what was recorded.
    m.OnObjectiveChange.add(
        [&](const ObjectiveManager::ObjectiveList& list) { announced.push_back(ObjectiveRefs(&list)); });

    struct Case {
        int d, t, f;
        // An empty vector means a set without objectives, as for (1,0,0); nullopt means that the
        // table has no row for the floor.
        std::optional<std::vector<std::string>> refs;  // none: no set
    };
    const Case cases[] = {
        {0, 0, 0, std::vector<std::string>{"OBJ_A", "OBJ_B", "OBJ_C"}},
        {0, 0, 1, std::vector<std::string>{"OBJ_A", "OBJ_A"}},
        {0, 1, 0, std::vector<std::string>{"OBJ_S"}},
        {1, 0, 0, std::vector<std::string>{}},
        {0, 0, 2, std::nullopt},
        {1, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "," << c.t << "," << c.f);
        // Cleared for each case, so a size of 1 below means exactly one announcement per
        // selection.
        announced.clear();
        m.SetObjectiveByLevel(c.d, c.t, c.f);
        // The requested indices are stored even when no set matches; the announcement is made only
        // when one does.
        EXPECT_EQ(m.ObjectivesActive(), c.refs.has_value());
        EXPECT_EQ(m.district, c.d);
        EXPECT_EQ(m.tower, c.t);
        EXPECT_EQ(m.floor, c.f);
        if (!c.refs) {
            EXPECT_EQ(m.GetSubobjectives(), nullptr);
            EXPECT_TRUE(announced.empty());
            continue;
        }
        EXPECT_EQ(ObjectiveRefs(m.GetSubobjectives()), *c.refs);
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0], *c.refs);
    }

    m.SetObjectiveByLevel(0, 0, 1);
    // A copy of the list, whose two entries share the reference OBJ_A. Comparing the pointers
    // shows that they are separate challenges with progress of their own.
    const ObjectiveManager::ObjectiveList twice = *m.GetSubobjectives();
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NE(twice[0], twice[1]) << "each reference builds its own challenge";

    m.SetObjectiveByLevel(0, 0, 0);
    SendKills(1);
    const std::shared_ptr<qs::Challenge> a = m.GetSubobjectives()->front();
    ASSERT_TRUE(a->Completed);
    // Selecting the floor that is already selected keeps the challenge object but clears its
    // progress: A goes from completed back to needing its one kill.
    m.SetObjectiveByLevel(0, 0, 0);
    EXPECT_EQ(m.GetSubobjectives()->front(), a) << "the same set again";
    EXPECT_FALSE(a->Completed);
    EXPECT_EQ(a->SuccessesLeft, 1);
}

TEST_F(Objectives, TheRewardAddsUpTheCompletedOnesAndWithoutASetNothingCounts) {
    ObjectiveManager& m = Ready();
    std::vector<std::pair<std::string, bool>> progress;
    // Records Completed as it stands during the callback, which shows at which kill an objective
    // was finished.
    m.OnObjectiveProgress.add(
        [&](std::shared_ptr<qs::Challenge> c) { progress.emplace_back(c->Reference, c->Completed); });

    m.SetObjectiveByLevel(0, 0, 0);
    EXPECT_EQ(m.GetThisLevelsRewards(), 0);
    EXPECT_EQ(m.GetCompletedSubobjectivesString(), std::vector<std::string>{});
    // Two kills finish A, which needs one, and B, which needs two: 100 + 50 = 150. C needs five
    // and adds nothing yet.
    SendKills(2);
    EXPECT_EQ(m.GetThisLevelsRewards(), 150) << "A and B done, C open";
    EXPECT_EQ(m.GetCompletedSubobjectivesString(), (std::vector<std::string>{"OBJ_A", "OBJ_B"}));
    // The first kill is reported for A, B and C, and completes A. The second is reported only for
    // B and C, because a completed objective makes no further progress, so two kills give five
    // entries.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"OBJ_A", true}, {"OBJ_B", false}, {"OBJ_C", false}, {"OBJ_B", true}, {"OBJ_C", false}};
    EXPECT_EQ(progress, expected);

    // The copied list keeps the challenges reachable after the manager lets go of the set. C has 5
    // - 2 = 3 successes left, so the three kills below would finish it if they reached it.
    const ObjectiveManager::ObjectiveList held = *m.GetSubobjectives();
    m.UnsetObjectives();
    progress.clear();
    SendKills(3);
    EXPECT_EQ(held[2]->SuccessesLeft, 3) << "an event without a set reaches no objective";
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(m.GetThisLevelsRewards(), 0);
    EXPECT_EQ(m.GetSubobjectives(), nullptr);
    // Without a set the result is nullopt; with a set in which nothing is completed it is an empty
    // vector, as checked above.
    EXPECT_EQ(m.GetCompletedSubobjectivesString(), std::nullopt);
}

TEST_F(Objectives, ASurviveObjectiveSelectedLateCountsFromItsSelection) {
    ObjectiveManager& m = Ready();
    // At 64 frames a second this is 100 s, well over the 30 s limit, so an objective that counted
    // from the level's or the simulation's start would complete at once.
    sim->steps(100 * 64);
    m.SetObjectiveByLevel(0, 1, 0);
    const std::shared_ptr<qs::Challenge> survive = m.GetSubobjectives()->front();
    sim->step();
    EXPECT_FALSE(survive->Completed) << "the time before selection does not count";
    EXPECT_LT(survive->TimeTaken, 0.1f);
    // With the single frame above this makes 29 x 64 + 1 frames, about 29.02 s and still short of
    // 30. The 64 frames after it bring the time to about 30.02 s.
    sim->steps(29 * 64);
    EXPECT_FALSE(survive->Completed);
    sim->steps(64);
    EXPECT_TRUE(survive->Completed);
    EXPECT_EQ(m.GetThisLevelsRewards(), 10);
}

// Follows both panels through one level: a start without panels, registration, the intro, the
// outro with its wait, and the flags after each kind of scene load.
TEST_F(Objectives, ThePanelsFireShowAndCloseAsTheManagerTracksThem) {
    ObjectiveManager& m = Ready();
    EXPECT_FALSE(m.IsIntroPanelActive()) << "no panel registered";
    m.StartObjectives();
    EXPECT_FALSE(m.IntroPanelFired) << "no panel to fire";
    // A single scene load sets the waiting flag although no intro panel is registered; the panel
    // that registers below finds it set.
    ASSERT_TRUE(sim->load_scene_now("Start"));
    EXPECT_TRUE(m.waitingToFireIntroPanel);

    // Panels register when they wake.
    eng::World& w = sim->world();
    // The panel objects begin inactive, so a later active state can only come from a display
    // firing.
    auto panel = [&](const char* name) {
        eng::Object* o = w.create_object(name);
        o->set_active(false);
        return o;
    };
    eng::Object* introPanel = panel("IntroPanel");
    eng::Object* outroPanel = panel("OutroPanel");
    // Adding the component to an active object wakes it at once, so it is registered before its
    // panel reference is set. That is enough here, as the panel is fired later by StartObjectives.
    auto* intro = w.create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
    auto* outro = w.create_object("Outro")->add<qs::HUDObjectiveDisplay>();
    intro->objectiveDisplayPanel = introPanel->ref();
    outro->objectiveDisplayPanel = outroPanel->ref();
    EXPECT_EQ(m.introDisplay.get(), intro);
    EXPECT_EQ(m.outroDisplay.get(), outro);
    EXPECT_TRUE(m.IsIntroPanelActive()) << "waiting since the load";

    m.SetObjectiveByLevel(0, 0, 1);
    m.StartObjectives();
    EXPECT_TRUE(introPanel->active_self());
    EXPECT_TRUE(m.IntroPanelFired);
    EXPECT_EQ(intro->firedTower, 0);
    EXPECT_EQ(intro->firedFloor, 1);
    // ASSERT, because the optional is dereferenced on the next line.
    ASSERT_TRUE(intro->mySubObjectives.has_value()) << "the rows are filled from the selected set";
    EXPECT_EQ(ObjectiveRefs(&*intro->mySubObjectives), (std::vector<std::string>{"OBJ_A", "OBJ_A"}));
    intro->DeactivatePanel();
    EXPECT_FALSE(introPanel->active_self());
    EXPECT_FALSE(m.waitingToFireIntroPanel);
    EXPECT_FALSE(m.IsIntroPanelActive());

    EXPECT_FALSE(m.HasFiredOutroPanel());
    // Clearing the level already marks the outro as fired, before EndObjectives has run.
    qs::LevelManager::Instance()->LevelCleared.raise();
    EXPECT_TRUE(m.HasFiredOutroPanel());
    qs::FrontendReportCard card;
    card.score = 4321;
    // The routine runs up to its wait inside start_routine, so the outro is open and filled on
    // return. It then holds the set until the panel closes.
    m.start_routine(m.EndObjectives(card));
    EXPECT_TRUE(m.IsOutroPanelActive());
    EXPECT_EQ(outro->eolData.score, 4321);
    EXPECT_EQ(outro->firedFloor, 1);
    ASSERT_TRUE(outro->mySubobjectives.has_value());
    EXPECT_EQ(ObjectiveRefs(&*outro->mySubobjectives), (std::vector<std::string>{"OBJ_A", "OBJ_A"}));
    sim->steps(5);
    EXPECT_TRUE(m.ObjectivesActive()) << "held while the outro shows";
    EXPECT_TRUE(m.IntroPanelFired);
    int closed = 0;
    outro->OnPanelDeactivate.add([&] { ++closed; });
    outro->DeactivatePanel();
    EXPECT_EQ(closed, 1);
    // Closing the panel does not end the routine by itself; it resumes on the next frame, and only
    // then are the set and the intro flag released.
    sim->step();
    EXPECT_FALSE(m.ObjectivesActive());
    EXPECT_FALSE(m.IntroPanelFired);
    EXPECT_TRUE(m.HasFiredOutroPanel()) << "closing leaves it fired";

    // An additive load is no scene load for the flags; a single one is.
    w.mark_persistent(&outro->object());
    ASSERT_TRUE(sim->engine().load_scene_now("Start", eng::LoadMode::Additive));
    EXPECT_TRUE(m.HasFiredOutroPanel());
    ASSERT_TRUE(sim->load_scene_now("Start"));
    // The outro's object was marked persistent, so it stays registered through the single load.
    // The flag below is therefore seen to be cleared while a panel is still there.
    ASSERT_TRUE(m.outroDisplay);
    EXPECT_FALSE(m.HasFiredOutroPanel());
}

TEST_F(Objectives, WithoutAnOutroPanelTheEndDeselectsAtOnce) {
    ObjectiveManager& m = Ready();
    m.SetObjectiveByLevel(0, 0, 0);
    // Set by hand, since no intro panel exists here, to show that the end of the level clears it.
    m.IntroPanelFired = true;
    // With no outro to wait for, the routine finishes inside start_routine, which is why no frame
    // is stepped before the checks.
    m.start_routine(m.EndObjectives(qs::FrontendReportCard{}));
    EXPECT_FALSE(m.ObjectivesActive());
    EXPECT_FALSE(m.IntroPanelFired);
}

TEST_F(Objectives, TheScoreBarIsHandedTheSelectedFloor) {
    ObjectiveManager& m = Ready();
    // The floor is selected before the bar exists, so the bar has to receive the stored indices
    // when it is registered and not from a later selection.
    m.SetObjectiveByLevel(1, 0, 0);
    auto* bar = sim->world().create_object("Bar")->add<qs::HUDObjectiveScoreBar>();
    m.RegisterScoreBar(bar);
    EXPECT_EQ(bar->district, 1);
    EXPECT_EQ(bar->tower, 0);
    EXPECT_EQ(bar->floor, 0);
}

TEST_F(Objectives, ALevelsStartSelectsItsFloorAndFiresTheIntroOnlyWhenItHasASet) {
    ObjectiveManager& m = Ready();
    eng::Object* introPanel = sim->world().create_object("IntroPanel");
    introPanel->set_active(false);
    auto* intro = sim->world().create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
    intro->objectiveDisplayPanel = introPanel->ref();

    struct Case {
        const char* name;
        int d, t, f;
        bool endless;
        bool selected;
    };
    // The endless case uses (0,0,0), a floor that has a set in the campaign, so the level type
    // alone keeps it from being selected. District index 3 has no row at all.
    const Case cases[] = {
        {"campaign floor with a set", 0, 1, 0, false, true},
        {"campaign floor without a set", 3, 0, 0, false, false},
        {"endless run", 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This set holds A, B and C while the expected one holds S, so a set that was not replaced
        // or dropped shows in the references below.
        m.SetObjectiveByLevel(0, 0, 0);  // a set left over from an earlier floor
        m.IntroPanelFired = false;
        introPanel->set_active(false);
        PlayFloor(c.d, c.t, c.f, c.endless);
        EXPECT_EQ(m.ObjectivesActive(), c.selected);
        EXPECT_EQ(m.IntroPanelFired, c.selected);
        EXPECT_EQ(introPanel->active_self(), c.selected);
        EXPECT_EQ(ObjectiveRefs(m.GetSubobjectives()),
                  c.selected ? std::vector<std::string>{"OBJ_S"} : std::vector<std::string>{});
    }
}

TEST_F(Objectives, AnIntroPanelWakingAfterItsFloorStartedIsFiredThenWhenTheFloorHasASet) {
    ObjectiveManager& m = Ready();
    struct Case {
        const char* name;
        int d, t, f;
        bool fired;
    };
    const Case cases[] = {
        {"campaign floor with a set", 0, 1, 0, true},
        {"campaign floor without a set", 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The load removes the panel objects of the previous case, so the floor starts again with
        // no intro registered.
        ASSERT_TRUE(sim->load_scene_now("Start"));
        m.IntroPanelFired = false;
        PlayFloor(c.d, c.t, c.f);
        EXPECT_FALSE(m.IntroPanelFired) << "no panel yet";
        // The HUD wakes a frame after the floor's start.
        sim->step();
        eng::Object* introPanel = sim->world().create_object("IntroPanel");
        introPanel->set_active(false);
        // Its fields are in place when it wakes, as a template's are.
        eng::Object* holder = sim->world().create_object("Intro");
        // An inactive holder delays waking until the panel reference is set. Added to an active
        // object, the display would register and fire with no panel to show.
        holder->set_active(false);
        auto* intro = holder->add<qs::HUDIntroObjectiveDisplay>();
        intro->objectiveDisplayPanel = introPanel->ref();
        // Activation wakes the display, which registers, and the manager fires it within this call
        // for the floor already in play; no frame is needed.
        holder->set_active(true);
        EXPECT_EQ(m.IntroPanelFired, c.fired);
        EXPECT_EQ(introPanel->active_self(), c.fired);
        // The rows stay unset when the panel was not fired, which is passed on as a null list and
        // reads as empty.
        EXPECT_EQ(ObjectiveRefs(intro->mySubObjectives ? &*intro->mySubObjectives : nullptr),
                  c.fired ? std::vector<std::string>{"OBJ_S"} : std::vector<std::string>{});
        intro->DeactivatePanel();
    }
}

}  // namespace

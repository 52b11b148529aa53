/*
 * Runs the message graph's nodes and buttons inside a real state machine and judges them by the
 * events in its history, the visits saved and the analytics sent. Scripted conditions and actions
 * give fixed answers and count their calls. The simulations build on one another: the base makes
 * an object with a machine starting in state "Node", and the others add a node, a reporter or
 * buttons to it. A test finishes setting up its nodes before the first step, because that is when
 * the machine begins to run them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "messaging/nodes/igm_analytics.hpp"
#include "messaging/nodes/igm_entry_points.hpp"
#include "messaging/nodes/igm_nodes.hpp"
#include "messaging/nodes/igm_save_data.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace igm_nodes_test {

using eng::fsm::Fsm;

// A condition that answers what the test says and remembers the owner it was handed.
struct ScriptedCondition : qs::IGMConditionEvent {
    bool answer = true;
    // Evaluate is const, as its base demands, so what it records has to be mutable.
    mutable int calls = 0;
    mutable eng::Object* seen = nullptr;
    bool Evaluate(eng::Object* owner) const override {
        ++calls;
        seen = owner;
        return answer;
    }
    static void describe(eng::TypeBuilder<ScriptedCondition>& b) { b.base<qs::IGMConditionEvent>(); }
};

struct ScriptedAction : qs::IGMActionEvent {
    bool answer = true;
    mutable int calls = 0;
    bool Execute() const override {
        ++calls;
        return answer;
    }
    static void describe(eng::TypeBuilder<ScriptedAction>& b) { b.base<qs::IGMActionEvent>(); }
};

struct NodesSim {
    NodesSim() {
        // Types are registered before the simulation is built and before any scripted asset is
        // made from them.
        register_game_types();
        eng::register_type<ScriptedCondition>("test.igm_nodes.ScriptedCondition");
        eng::register_type<ScriptedAction>("test.igm_nodes.ScriptedAction");
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        // Marks the legacy upgrade as done before any node state is created, so counts come only
        // from the visits made here.
        sim->prefs().set_string(qs::IGMSaveData::UpgradedSaveDataKey, "True");
        graph = sim->world().create_object("IGM_Graph");
        machine = graph->add<Fsm>();
        machine->name = "Messages";
        machine->start = "Node";
    }
    // The events the machine heard, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        // History lines carry a prefix of six characters, which is cut off. The machine's Finished
        // event is left out, so the list shows just the events that nodes and buttons send.
        for (const std::string& line : machine->history())
            if (line.starts_with("event:") && line != "event:Finished") out.push_back(line.substr(6));
        return out;
    }
    bool NodeFinished() const {
        const auto& actions = machine->current_actions();
        // Looks at the first action of the current state only; a state without actions counts as
        // not finished.
        return !actions.empty() && actions.front()->finished();
    }
    std::unique_ptr<eng::Sim> sim;
    // The world inside the simulation owns both objects, so these pointers are valid only as long
    // as it lives.
    eng::Object* graph = nullptr;
    Fsm* machine = nullptr;
};

TEST(IGMConditionNode, SendsOneEventByTheAnswer) {
    struct Case {
        bool hasAsset;
        bool answer;
        const char* isTrue;
        const char* isFalse;
        std::vector<std::string> events;
    };
    // A node without a condition answers false, whatever the scripted answer is. An empty event
    // name sends nothing, even when the other name is filled in.
    const Case cases[] = {
        {true, true, "Yes", "No", {"Yes"}}, {true, false, "Yes", "No", {"No"}}, {false, true, "Yes", "No", {"No"}},
        {true, true, "", "No", {}},         {true, false, "Yes", "", {}},       {false, true, "Yes", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasAsset << c.answer << c.isTrue << "/" << c.isFalse);
        NodesSim s;
        auto* condition = eng::make_asset<ScriptedCondition>();
        condition->answer = c.answer;
        auto& node = s.machine->add_action<qs::IGMConditionNode>("Node");
        if (c.hasAsset) node.condition = eng::AssetRef<qs::IGMConditionEvent>(condition);
        node.isTrue = c.isTrue;
        node.isFalse = c.isFalse;
        // Both answers lead on from wherever the machine is, so a second event would show.
        for (const char* from : {"Node", "Yes", "No"}) {
            s.machine->add_transition(from, "Yes", "Yes");
            s.machine->add_transition(from, "No", "No");
        }
        // One step more than an answer needs leaves room for a second evaluation or a second event
        // to show up.
        s.sim->steps(3);
        EXPECT_EQ(s.Events(), c.events);
        EXPECT_EQ(condition->calls, c.hasAsset ? 1 : 0);
        // With no event to lead it away the machine stays in this state, so the node has to finish
        // by itself.
        if (c.events.empty()) {
            EXPECT_TRUE(s.NodeFinished());
        }
        if (c.hasAsset) {
            EXPECT_EQ(condition->seen, s.graph) << "the default owner is the machine's own object";
        }
    }
}

TEST(IGMConditionNode, EveryFrameEvaluatesAgainAndAMissingOwnerIsNone) {
    NodesSim s;
    auto* condition = eng::make_asset<ScriptedCondition>();
    condition->answer = false;
    auto& node = s.machine->add_action<qs::IGMConditionNode>("Node");
    node.condition = eng::AssetRef<qs::IGMConditionEvent>(condition);
    node.everyFrame = true;
    // No object has this name, so the owner cannot be found; the condition must still be asked,
    // with null.
    node.owner = eng::fsm::Target::at("NoSuchObject");
    // Filled with a real object first, so the null found later can only have been written by a
    // call.
    condition->seen = s.graph;
    s.sim->step();
    // The count after the first step is the starting point, so the test does not depend on how
    // often that step evaluates; after it, four steps mean four calls.
    const int first = condition->calls;
    s.sim->steps(4);
    EXPECT_EQ(condition->calls, first + 4);
    EXPECT_EQ(condition->seen, nullptr);
    EXPECT_FALSE(s.NodeFinished());
}

// An action node in state "Node" whose events lead to "Succeeded" and "Failed".
struct ActionNodeSim : NodesSim {
    explicit ActionNodeSim(bool hasAsset, bool answer, bool reporter = true) {
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(*sim);
        // This flag is static state behind a reference, not part of the simulation, so it is set
        // here each time. Popups are sent only while it is true.
        qs::AnalyticsSubmitter::StartTutorialActive() = true;
        if (reporter) analytics = graph->add<qs::IGMAnalytics>();
        action = eng::make_asset<ScriptedAction>();
        action->answer = answer;
        auto& node = machine->add_action<qs::IGMActionNode>("Node");
        if (hasAsset) node.action = eng::AssetRef<qs::IGMActionEvent>(action);
        node.onSuccess = "Success";
        node.onFail = "Fail";
        node.identifier = "Story001";
        // Points at the machine's own object. When no reporter was added there, the node finds the
        // object but nothing to report to.
        node.analyticsObject = qs::IGMOptionalTarget::self();
        machine->add_transition("Node", "Success", "Succeeded");
        machine->add_transition("Node", "Fail", "Failed");
        // Both end states are empty, so the machine rests where the result sent it and its current
        // state can be read later.
        machine->add_state("Succeeded");
        machine->add_state("Failed");
    }
    std::vector<std::string> Popups() const {
        std::vector<std::string> out;
        for (const auto& e : session->Named()) out.push_back(e.name);
        return out;
    }
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    qs::IGMAnalytics* analytics = nullptr;
    ScriptedAction* action = nullptr;
};

TEST(IGMActionNode, SendsTheResultThenReportsThePopup) {
    struct Case {
        bool hasAsset;
        bool answer;
        bool reporter;
        const char* state;
        std::vector<std::string> popups;
    };
    // A failed action is reported as well as a successful one, but a missing action only sends the
    // failure event. Without a reporter the event is still sent.
    const Case cases[] = {
        {true, true, true, "Succeeded", {"Tutorial.IGM_Panel7"}},
        {true, false, true, "Failed", {"Tutorial.IGM_Panel7"}},
        {false, true, true, "Failed", {}},
        {true, true, false, "Succeeded", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasAsset << c.answer << c.reporter);
        ActionNodeSim s(c.hasAsset, c.answer, c.reporter);
        // Started by hand under a name other than the node's identifier, Story001, so the popup
        // shows which of the two is used.
        if (s.analytics) s.analytics->StartIGMPanel("Panel7");
        s.sim->steps(2);
        EXPECT_EQ(s.machine->current_state(), c.state);
        EXPECT_EQ(s.action->calls, c.hasAsset ? 1 : 0);
        EXPECT_EQ(s.Popups(), c.popups) << "the popup names the panel last started, not the node";
    }
}

TEST(IGMAnalytics, PopupsAreTimedFromTheLastPanelAndOnlyInTheTutorialPhase) {
    NodesSim s;
    qs_analytics_test::AnalyticsSession session(*s.sim);
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    auto* analytics = s.graph->add<qs::IGMAnalytics>();
    s.machine->add_state("Node");
    // A step is 1/64 of a second, so the later waits of 160 and 32 steps are 2.5 and 0.5 seconds.
    s.sim->steps(64);  // 1 s before anything
    // Before any panel: no name, and the whole real time since start-up.
    const float startup = s.sim->clock().real_time_since_startup();
    ASSERT_GE(startup, 1.0f);
    // No panel has started, so the name ends after the prefix and the time counts from zero. No
    // step lies between reading the clock and this call.
    analytics->SubmitAnalyticsEvent("ignored");
    analytics->StartIGMPanel("First");
    // Both panels start at the same moment and the later one replaces the first, which is never
    // reported.
    analytics->StartIGMPanel("Second");
    s.sim->steps(160);  // 2.5 s
    analytics->SubmitAnalyticsEvent("Other");
    s.sim->steps(32);
    analytics->SubmitAnalyticsEvent("Other");
    auto named = session.Named();
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].name, "Tutorial.IGM_");
    EXPECT_NEAR(std::stod(qs_analytics_test::AttributeValue(named[0], "time_viewed")), startup, 0.05);
    EXPECT_EQ(named[1].name, "Tutorial.IGM_Second");
    // The time is compared as text, so its format matters too: no trailing zeros, and "3" for a
    // whole number. The second report gives 3 and not 0.5, because submitting does not restart the
    // timing.
    EXPECT_EQ(qs_analytics_test::AttributeValue(named[1], "time_viewed"), "2.5");
    EXPECT_EQ(named[2].name, "Tutorial.IGM_Second") << "submitting does not forget the panel";
    EXPECT_EQ(qs_analytics_test::AttributeValue(named[2], "time_viewed"), "3");
    // The size is asserted before index 4 is read. The first and last names fix the order of the
    // attributes.
    ASSERT_EQ(named[2].attributes.size(), 5u);
    EXPECT_EQ(named[2].attributes[0].first, "session_id");
    EXPECT_EQ(named[2].attributes[4].first, "cumulative_endlessmode_time");

    qs::AnalyticsSubmitter::StartTutorialActive() = false;
    analytics->SubmitAnalyticsEvent("Second");
    // The count stays at the three sent earlier: with the phase off, the call sends nothing.
    EXPECT_EQ(session.Named().size(), 3u);
}

TEST(IGMActionNode, ThePopupChecksWhetherTheTutorialPhaseIsOver) {
    ActionNodeSim s(true, true);
    auto* levels = s.sim->world().create_object("Levels")->add<qs::LevelManager>();
    // The completed level and the 600 seconds of mission time are in place before the popup,
    // because submitting it is what looks at them.
    levels->SetLatestCompletedLevelData(0, 1, 0);
    qs::AnalyticsSubmitter::TotalMissionTimeSec() = 600;
    s.analytics->StartIGMPanel("Story001");
    // Called directly with the machine never stepped, so the single event comes from here. It is
    // still sent, and the phase is over once the call returns.
    s.analytics->SubmitAnalyticsEvent("Story001");
    EXPECT_EQ(s.session->Named().size(), 1u);
    EXPECT_FALSE(qs::AnalyticsSubmitter::StartTutorialActive());
}

// A save node in state "Node" with the node state and the reporter on the graph's object.
struct SaveNodeSim : NodesSim {
    SaveNodeSim() {
        saveData = graph->add<qs::IGMSaveData>();
        analytics = graph->add<qs::IGMAnalytics>();
        node = &machine->add_action<qs::IGMDoSave>("Node");
        node->identifier = "Story001";
        // Both targets point at the graph's object, where the two components were just added; the
        // cases below unset them one at a time.
        node->saveDataObject = qs::IGMOptionalTarget::self();
        node->analyticsObject = qs::IGMOptionalTarget::self();
    }
    qs::IGMSaveData* saveData = nullptr;
    qs::IGMAnalytics* analytics = nullptr;
    qs::IGMDoSave* node = nullptr;
};

TEST(IGMDoSave, RecordsTheVisitThenStartsThePanel) {
    struct Case {
        const char* name;
        bool saveObject;
        bool analyticsObject;
        int skip;  // -1 unset, 0 false, 1 true, 2 true through a variable
        int visits;
        bool timed;
    };
    // The two halves of the node are independent. Skipping, or a missing analytics object, stops
    // only the panel timing, and a missing save object stops only the visit.
    const Case cases[] = {
        {"both", true, true, -1, 1, true},
        {"skip true", true, true, 1, 1, false},
        {"skip false", true, true, 0, 1, true},
        {"skip variable", true, true, 2, 1, false},
        {"no save object", false, true, -1, 0, true},
        {"no analytics object", true, false, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveNodeSim s;
        // An empty target means unset, which is different from one that points at the machine's
        // own object.
        if (!c.saveObject) s.node->saveDataObject = {};
        if (!c.analyticsObject) s.node->analyticsObject = {};
        // With -1 the field is left untouched, so the first case also shows that the default is
        // not to skip.
        if (c.skip == 0 || c.skip == 1) {
            s.node->skipAnalyticsEvent.type = eng::fsm::VarType::Bool;
            s.node->skipAnalyticsEvent.bool_value = c.skip == 1;
        }
        // Only the variable's name is set on the node; the true value has to be fetched from the
        // machine.
        if (c.skip == 2) {
            s.machine->add_variable("skipIt", eng::Value(true));
            s.node->skipAnalyticsEvent.var = "skipIt";
        }
        // Far more steps than needed: the visit count must still be 1, because the node runs once
        // unless it is told to run every frame.
        s.sim->steps(10);
        // The time is 0 until a panel starts, so a value above 0 shows that one did.
        const float entered = s.analytics->timePanelStarted;
        EXPECT_EQ(s.saveData->GetNumberOfNodeVisits("Story001"), c.visits);
        EXPECT_EQ(s.analytics->lastNodeId, c.timed ? "Story001" : "");
        EXPECT_EQ(entered > 0, c.timed);
        EXPECT_TRUE(s.NodeFinished());
        // The node sends no event of its own; it simply finishes.
        EXPECT_TRUE(s.Events().empty());
    }
}

TEST(IGMDoSave, EveryFrameCountsOneVisitAFrame) {
    SaveNodeSim s;
    s.node->everyFrame = true;
    s.sim->step();
    // The starting point is read after the first step and not assumed; the next five steps must
    // add exactly five.
    const int first = s.saveData->GetNumberOfNodeVisits("Story001");
    ASSERT_GE(first, 1);
    s.sim->steps(5);
    EXPECT_EQ(s.saveData->GetNumberOfNodeVisits("Story001"), first + 5);
    // The stored text keeps up with the count in memory, since each visit is saved as it happens.
    EXPECT_EQ(s.sim->prefs().get_string(qs::IGMSaveData::SaveDataKey),
              "{\"Story001\":" + std::to_string(first + 5) + "}");
    EXPECT_FALSE(s.NodeFinished());
}

TEST(IGMNodesContent, ReadsTheFieldsAsDesignersWriteThem) {
    register_game_types();
    eng::SimOptions o;
    // The three save nodes share one state. The first has both targets, the second names neither,
    // and the third has both but skips the analytics, so a missing key, an empty object and a path
    // are each covered.
    o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
               {"scenes/Menu.json", R"({"roots": [
                  {"name": "Store", "components": [{"type": "messaging.IGMSaveData"}]},
                  {"name": "Graph", "components": [{"type": "messaging.IGMAnalytics"},
                    {"type": "fsm.Fsm", "fields": {"name": "Story", "start": "Show", "states": [
                      {"name": "Show", "actions": [
                        {"$type": "messaging.IGMDoSave", "fields": {"identifier": "Story001",
                          "saveDataObject": {"path": "Store"}, "analyticsObject": {}}},
                        {"$type": "messaging.IGMDoSave", "fields": {"identifier": "Unsaved"}},
                        {"$type": "messaging.IGMDoSave", "fields": {"identifier": "Skipped",
                          "saveDataObject": {"path": "Store"}, "analyticsObject": {}, "skipAnalyticsEvent": true}}
                      ]}]}}]}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    sim.steps(2);
    auto* store = sim.world().find("Store")->get<qs::IGMSaveData>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetNumberOfNodeVisits("Story001"), 1);
    // The skip affects only the analytics, so this visit is saved although the node runs after the
    // one whose name stays in the reporter.
    EXPECT_EQ(store->GetNumberOfNodeVisits("Skipped"), 1);
    EXPECT_FALSE(store->HasIGMNodeBeenVisitedBefore("Unsaved")) << "an absent save object is unset";
    EXPECT_EQ(sim.world().find("Graph")->get<qs::IGMAnalytics>()->lastNodeId, "Story001")
        << "{} is the machine's own object; a true skip starts no timing";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

// ---------------------------------------------------------------------------------------------
// Two machines on the graph's object record what they hear.
struct ButtonSim : NodesSim {
    ButtonSim() {
        // A second machine on the same object shows whether an event goes to every machine or just
        // to the first.
        second = graph->add<Fsm>();
        second->name = "Other";
        // Each event re-enters the state, so the history shows every one heard.
        for (Fsm* m : {machine, second})
            for (const char* event : {"MainMenuEntry", "DoAction", "DoYesAction", "DoNoAction"})
                m->add_transition("Node", event, "Node");
        // The buttons sit on an object of their own, so they can reach the machines only through
        // the reference that Add fills in.
        button = sim->world().create_object("Button");
    }
    template <class B>
    B* Add(float delay) {
        B* b = button->add<B>();
        b->igmFsmObject = eng::Ref<eng::Object>(graph);
        b->delay.time = delay;
        return b;
    }
    int Heard(Fsm* m, const std::string& event) const {
        // Whole lines are compared, so DoAction is not mixed up with DoYesAction.
        return int(std::count(m->history().begin(), m->history().end(), "event:" + event));
    }
    Fsm* second = nullptr;
    eng::Object* button = nullptr;
};

TEST(IGMEntryPoints, AClickSendsTheEventOnceAfterTheRealTimeDelay) {
    ButtonSim s;
    auto* entry = s.Add<qs::IGMEntryPoint>(0.5f);
    entry->entryPointEventName = "MainMenuEntry";
    s.sim->step();
    // Game time stands still from here; a countdown on scaled time would never end.
    s.sim->clock().set_time_scale(0);  // the countdown runs on real time
    entry->OnClick();
    s.sim->steps(16);  // 0.25 s
    entry->OnClick();  // ignored: the countdown keeps running from the first click
    EXPECT_EQ(s.Heard(s.machine, "MainMenuEntry"), 0);
    // With the 16 steps before, this makes 33/64 or about 0.52 seconds since the first click, just
    // past the 0.5 delay. Had the second click restarted the countdown, only 0.27 seconds would
    // have passed and nothing would be heard.
    s.sim->steps(17);
    EXPECT_EQ(s.Heard(s.machine, "MainMenuEntry"), 1);
    EXPECT_EQ(s.Heard(s.second, "MainMenuEntry"), 1);
    // The machines are listed in the order in which they were added to the object.
    EXPECT_EQ(entry->fsms, (std::vector<Fsm*>{s.machine, s.second}));
    s.sim->steps(64);
    EXPECT_EQ(s.Heard(s.machine, "MainMenuEntry"), 1) << "the graph gets the event once";

    entry->SetIgmFsmObject(nullptr);
    entry->OnClick();
    s.sim->steps(64);
    EXPECT_EQ(s.Heard(s.machine, "MainMenuEntry"), 1) << "no graph object, nothing sent";
    // The countdown must not stay armed after running out with nowhere to send, or it could fire
    // later.
    EXPECT_FALSE(entry->delay.IsSet());
}

TEST(IGMEntryPoints, EachPanelButtonSendsItsEventToEveryMachine) {
    ButtonSim s;
    auto* plain = s.Add<qs::IGMDisplayButton>(0);
    auto* yes = s.Add<qs::IGMDisplayYesButton>(0.2f);
    auto* no = s.Add<qs::IGMDisplayNoButton>(0);
    // Lets the new components start before they receive a click.
    s.sim->step();
    // The message goes to the object, so one click reaches all three button components on it.
    s.sim->world().send_message(s.button, "OnClick");
    s.sim->step();
    EXPECT_EQ(s.Heard(s.machine, "DoAction"), 1);
    EXPECT_EQ(s.Heard(s.second, "DoAction"), 1);
    EXPECT_EQ(s.Heard(s.machine, "DoNoAction"), 1);
    EXPECT_EQ(s.Heard(s.machine, "DoYesAction"), 0) << "the Yes button waits 0.2 s";
    // Together with the step before, 14/64 or about 0.22 seconds have passed, just over the Yes
    // button's delay.
    s.sim->steps(13);
    EXPECT_EQ(s.Heard(s.machine, "DoYesAction"), 1);
    EXPECT_EQ(s.Heard(s.second, "DoYesAction"), 1);
    EXPECT_EQ(s.Heard(s.second, "DoNoAction"), 1);
    EXPECT_EQ(plain->fsms.size(), 2u);
    EXPECT_EQ(yes->fsms.size(), 2u);
    EXPECT_EQ(no->fsms.size(), 2u);
}

}  // namespace igm_nodes_test

// Built-in state actions, machines authored in content, graph checks and the schema.
#include <gtest/gtest.h>

#include "engine/content/content.hpp"
#include "engine/fsm/actions.hpp"
#include "engine/fsm/event_on_click.hpp"
#include "engine/fsm/register_fsm.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"

namespace {

using namespace eng;
using namespace eng::fsm;

// A screen component with the property conventions screen machines use.
class Shop : public Behaviour {
public:
    std::string request_buy;
    int reference_price = 250;
    std::vector<std::string> calls;

    static void describe(TypeBuilder<Shop>& b) {
        // Offers three ways for a machine to reach the component: a plain field, a property with
        // getter and setter, and a method.
        b.field("reference_price", &Shop::reference_price)
            .property(
                "request_buy", [](const Shop& s) { return s.request_buy; },
                [](Shop& s, std::string v) { s.request_buy = std::move(v); })
            .method("Add", [](Shop& s, const Value& v) {
                // Keeps integers and strings as text in one list, so 7 is stored as "7". The
                // returned count is what CallMethod puts in its result variable.
                s.calls.push_back(v.is<int64_t>() ? std::to_string(v.as_int()) : v.as_string());
                return int64_t(s.calls.size());
            });
    }
};

// A game action: counts its entries in a variable.
class Tally : public Action {
public:
    std::string variable;
    void on_enter() override {
        // Reads through the machine and not from a kept copy, so each entry adds one to whatever
        // the variable holds then. The count shows how often a state was entered.
        fsm().set(variable, Value(fsm().get(variable).as_int() + 1));
        // Done at once, so the action doesn't hold up the state's Finished event.
        finish();
    }
    static void describe(TypeBuilder<Tally>& b) { b.base<Action>().field("variable", &Tally::variable); }
};

// A screen component with a picture to show.
class Gallery : public Behaviour {
public:
    AssetRef<Texture2D> picture;
    static void describe(TypeBuilder<Gallery>& b) {
        b.property("picture", [](const Gallery& g) { return g.picture; });
    }
};

const char* kProject = R"({"first_scene":"Menu"})";

// Puts fsm_fields, a whole JSON object, into the second component of the first root, which is why
// the error pointers in the tests begin with /roots/0/components/1/fields. extra_roots must start
// with a comma when it isn't empty, as it's appended straight after the Door object.
std::string scene_with_machine(const std::string& fsm_fields, const std::string& extra_roots = "") {
    return R"({"roots":[{"name":"Screen","components":[{"type":"fsmtest.Shop"},{"type":"fsm.Fsm","fields":)" +
           fsm_fields + "}]},{\"name\":\"Door\"}" + extra_roots + "]}";
}

class FsmActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scenes name their types as text, so the registration has to come before a Sim or Content
        // reads one. It runs again before each test.
        register_engine_types();
        register_fsm_types();
        register_type<Shop>("fsmtest.Shop");
        register_type<Tally>("fsmtest.Tally");
        register_type<Gallery>("fsmtest.Gallery");
    }
    static Fsm* fsm_of(Sim& sim) { return sim.world().find("Screen")->get<Fsm>(); }
};

TEST_F(FsmActionsTest, ScreenMachineLoadsFromContentWithGameActionsAndVariables) {
    Sim sim({.files = {{"project.json", kProject}, {"scenes/Menu.json", scene_with_machine(R"({
          "name":"Screen","start":"Idle",
          "variables":[{"name":"count","type":"Int","int":0},
                       {"name":"door","type":"Object","object":{"$obj":"Door"}},
                       {"name":"wait","type":"Float","float":0.25}],
          "global":[{"event":"Android_Back_Pressed","to":"Idle"}],
          "states":[
            {"name":"Idle","actions":[{"$type":"fsmtest.Tally","fields":{"variable":"count"}}],
             "transitions":[{"event":"Open","to":"Shut"}]},
            {"name":"Shut","actions":[
               {"$type":"fsm.SetActive","fields":{"target":{"$var":"door"},"active":{"value":false},
                                                  "reset_on_exit":true}},
               {"$type":"fsm.Wait","fields":{"seconds":{"$var":"wait"}}}],
             "transitions":[{"event":"Finished","to":"Idle"}]}]})")}}});
    sim.start();
    Fsm* m = fsm_of(sim);
    ASSERT_NE(m, nullptr);
    Object* door = sim.world().find("Door");
    // The first step enters the start state, whose Tally takes count from 0 to 1.
    sim.step();
    EXPECT_EQ(m->current_state(), "Idle");
    EXPECT_EQ(m->get("count").as_int(), 1);

    // The event is handled inside the call: Shut is entered and the door is off before another
    // step runs.
    m->send_event("Open");
    EXPECT_FALSE(door->active_self());
    m->set("wait", Value(0.5));  // a $var reads the variable when it is used
    // A second is 64 steps here, as WaitFinishesAtItsTime shows, so 0.5 seconds takes 32. After 31
    // the machine is still in Shut, where the old 0.25 would have let it go after 16; two more
    // steps pass the limit.
    sim.steps(31);
    EXPECT_EQ(m->current_state(), "Shut");
    sim.steps(2);
    EXPECT_EQ(m->current_state(), "Idle");
    EXPECT_TRUE(door->active_self()) << "reset on exit";
    EXPECT_EQ(m->get("count").as_int(), 2);

    // A copy starts from the variables as they stood and owns its own actions.
    Object* copy = instantiate(sim.world(), *sim.world().find("Screen"));
    sim.step();
    Fsm* mc = copy->get<Fsm>();
    // The copy took over count at 2 and entered Idle itself, which makes 3; the original stays at
    // 2 because the variables aren't shared.
    EXPECT_EQ(mc->get("count").as_int(), 3);
    EXPECT_NE(mc->current_actions().front(), m->current_actions().front());
    EXPECT_EQ(m->get("count").as_int(), 2);
}

TEST_F(FsmActionsTest, DelayedRealTimeSendFiresAtTimeScaleZeroAndDiesWithItsMachine) {
    Sim sim;
    Object* o = sim.world().create_object("M");
    Fsm* m = o->add<Fsm>();
    // add_action() makes the state when the name is new, so "A" needs no add_state(); as the first
    // state and with no start given, it's also where the machine begins. The action comes back by
    // reference and is filled in before the first step runs it.
    auto& send = m->add_action<SendEvent>("A");
    send.event = "Go";
    send.delay = Param<float>(0.5f);
    send.real_time = true;
    m->add_state("B");
    m->add_transition("A", "Go", "B");
    // Stops scaled time for the rest of the test, so only sends with real_time set can come due.
    sim.clock().set_time_scale(0);
    sim.step();
    sim.steps(30);
    EXPECT_EQ(m->current_state(), "A");
    sim.steps(2);
    EXPECT_EQ(m->current_state(), "B");

    Fsm* other = sim.world().create_object("N")->add<Fsm>();
    auto& later = other->add_action<SendEvent>("A");
    later.event = "Go";
    later.delay = Param<float>(0.25f);
    later.real_time = true;
    other->add_state("B");
    other->add_transition("A", "Go", "B");
    sim.step();
    // Disabling drops the pending send, and enabling starts the machine afresh with a new wait of
    // 0.25 seconds, or 16 steps: after 10 it's still in A, after 20 it has moved.
    other->set_enabled(false);
    other->set_enabled(true);
    sim.steps(10);
    EXPECT_EQ(other->current_state(), "A") << "the first send died with the disabling";
    sim.steps(10);
    EXPECT_EQ(other->current_state(), "B") << "the restart's own send came through";

    // Scaled delays wait for scaled time.
    Fsm* scaled = sim.world().create_object("S")->add<Fsm>();
    auto& s = scaled->add_action<SendEvent>("A");
    s.event = "Go";
    s.delay = Param<float>(0.25f);
    scaled->add_state("B");
    scaled->add_transition("A", "Go", "B");
    // A full second of steps, four times the delay, but scaled time stands still.
    sim.steps(64);
    EXPECT_EQ(scaled->current_state(), "A");
}

TEST_F(FsmActionsTest, SendEventReachesAnObjectsMachinesOrEveryMachine) {
    Sim sim;
    Object* target = sim.world().create_object("Target");
    std::vector<Fsm*> listeners;
    for (int i = 0; i < 2; ++i) {
        Fsm* f = target->add<Fsm>();
        f->add_state("Idle");
        f->add_state("Hit");
        f->add_transition("Idle", "Hit", "Hit");
        listeners.push_back(f);
    }
    Fsm* far = sim.world().create_object("Far")->add<Fsm>();
    far->add_state("Idle");
    far->add_state("All");
    far->add_transition("Idle", "All", "All");

    Fsm* m = sim.world().create_object("Sender")->add<Fsm>();
    // Both sends sit in one state and run on entering it. The first must reach both machines on
    // Target; the second needs no target and must reach Far, which the first leaves alone.
    auto& to_obj = m->add_action<SendEvent>("A");
    to_obj.event = "Hit";
    to_obj.to = SendTo::Object;
    to_obj.target = Target::at("Target");
    auto& to_all = m->add_action<SendEvent>("A");
    to_all.event = "All";
    to_all.to = SendTo::Broadcast;
    sim.step();
    EXPECT_EQ(listeners[0]->current_state(), "Hit");
    EXPECT_EQ(listeners[1]->current_state(), "Hit");
    EXPECT_EQ(far->current_state(), "All");
}

TEST_F(FsmActionsTest, WaitFinishesAtItsTime) {
    Sim sim;
    Fsm* m = sim.world().create_object("M")->add<Fsm>();
    auto& w = m->add_action<Wait>("A");
    w.seconds = Param<float>(1.0f);
    // A has a transition for this event and one for Finished, to different states, so the state
    // reached tells which was handled first.
    w.finish_event = "Done";
    m->add_state("B");
    m->add_state("C");
    m->add_transition("A", "Done", "B");
    m->add_transition("A", "Finished", "C");
    sim.step();
    // The step above entered A; the second is up on the 64th step after it, not the 63rd.
    sim.steps(63);
    EXPECT_EQ(m->current_state(), "A");
    sim.step();
    EXPECT_EQ(m->current_state(), "B") << "its event is handled before the state's Finished";
    EXPECT_EQ(m->history(), (std::vector<std::string>{"enter:A", "event:Done", "enter:B"}));
}

// Clicks arrive as messages, which reach disabled components too.
TEST_F(FsmActionsTest, EventOnClickSendsItsEventToItsTargetsMachinesOnlyWhileEnabled) {
    // No start is given, so the machine begins in its first state, Idle. Each event leads to a
    // state of its own, so the state tells which click got through.
    const std::string machine = R"({"type":"fsm.Fsm","fields":{"states":[
        {"name":"Idle","transitions":{"Open":"Opened","Press":"Pressed","Lost":"Lost"}},
        {"name":"Opened"},{"name":"Pressed"},{"name":"Lost"}]}})";
    // Three click cases: Self has no target, Off is disabled and aims at Screen, and Orphan aims
    // at an object that is destroyed later on. Orphan has a machine that knows Lost, so a wrong
    // fall-back to its own object would show.
    const std::string scene = R"({"roots":[{"name":"Screen","components":[)" + machine + R"(]},
        {"name":"Self","components":[)" +
                              machine + R"(,{"type":"fsm.EventOnClick","fields":{"event":"Press"}}]},
        {"name":"Off","components":[{"type":"fsm.EventOnClick","enabled":false,
                                     "fields":{"event":"Open","target":{"$obj":"Screen"}}}]},
        {"name":"Orphan","components":[)" +
                              machine + R"(,{"type":"fsm.EventOnClick",
                                     "fields":{"event":"Lost","target":{"$obj":"Gone"}}}]},
        {"name":"Gone"}]})";
    Sim sim({.files = {{"project.json", kProject}, {"scenes/Menu.json", scene}}});
    sim.start();
    sim.step();
    auto state_of = [&](const char* name) { return sim.world().find(name)->get<Fsm>()->current_state(); };
    auto click = [&](const char* name) { sim.world().send_message(sim.world().find(name), "OnClick"); };

    click("Off");
    EXPECT_EQ(state_of("Screen"), "Idle") << "a disabled one sent its event";
    sim.world().find("Off")->get<EventOnClick>()->set_enabled(true);
    click("Off");
    EXPECT_EQ(state_of("Screen"), "Opened");

    click("Self");
    EXPECT_EQ(state_of("Self"), "Pressed") << "without a target its own machine gets the event";

    // Destroyed only after the scene has loaded, so the reference was good once. A target that has
    // gone isn't the same as none given: the click is dropped.
    sim.world().destroy_now(sim.world().find("Gone"));
    click("Orphan");
    EXPECT_EQ(state_of("Orphan"), "Idle") << "a gone target must not fall back on its own object";
}

TEST_F(FsmActionsTest, PropertyMethodVariableAndTestActions) {
    Sim sim;
    Object* o = sim.world().create_object("Screen");
    Shop* shop = o->add<Shop>();
    Fsm* m = o->add<Fsm>();
    m->add_variable("price", Value(0));
    m->add_variable("item", Value("sword"));
    m->add_variable("calls", Value(0));
    m->add_variable("rich", Value(true));

    // The five actions of Go run in the order they were added, in one step. Only the short type
    // name is given; fsmtest.Shop is found by it.
    auto& read = m->add_action<ReadProperty>("Go");
    read.component_type = "Shop";
    read.property = "reference_price";
    read.variable = "price";
    auto& write = m->add_action<WriteProperty>("Go");
    write.component_type = "Shop";
    write.property = "request_buy";
    // Names a variable to read when the action runs. SetVariable changes item to "axe" further
    // down, but the write has run by then, so the property gets "sword".
    write.value.var = "item";
    auto& call = m->add_action<CallMethod>("Go");
    call.component_type = "Shop";
    call.method = "Add";
    call.argument.type = VarType::String;
    call.argument.string_value = "shield";
    call.result = "calls";
    auto& set = m->add_action<SetVariable>("Go");
    set.variable = "item";
    set.value.type = VarType::String;
    set.value.string_value = "axe";
    auto& cmp = m->add_action<CompareInt>("Go");
    // ReadProperty has put 250 into price by now, so 250 against 100 raises Pricey. With the 0 it
    // was declared with, the comparison would go the other way.
    cmp.a = Param<int>::variable("price");
    cmp.b = Param<int>(100);
    cmp.greater = "Pricey";
    m->add_state("Pricey");
    auto& test = m->add_action<TestBool>("Pricey");
    test.value = Param<bool>::variable("rich");
    test.is_true = "Buy";
    m->add_state("Bought");
    m->add_transition("Go", "Pricey", "Pricey");
    m->add_transition("Pricey", "Buy", "Bought");
    sim.step();

    EXPECT_EQ(m->get("price").as_int(), 250);
    EXPECT_EQ(shop->request_buy, "sword");
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"shield"}));
    EXPECT_EQ(m->get("calls").as_int(), 1);
    EXPECT_EQ(m->get("item").as_string(), "axe");
    EXPECT_EQ(m->current_state(), "Bought");
}

TEST_F(FsmActionsTest, MissingPropertyOrMethodLogsWhereAndFinishes) {
    Sim sim;
    Object* o = sim.world().create_object("Screen");
    o->add<Shop>();
    Fsm* m = o->add<Fsm>();
    m->name = "Menu";
    auto& read = m->add_action<ReadProperty>("Look");
    read.component_type = "Shop";
    read.property = "reference_nothing";
    // Though set to repeat each frame, the read must still finish once it has failed; otherwise
    // the state's Finished wouldn't come and After wouldn't be reached.
    read.every_frame = true;
    auto& call = m->add_action<CallMethod>("Look");
    call.component_type = "Shop";
    call.method = "Vanish";
    m->add_state("After");
    m->add_transition("Look", "Finished", "After");
    // The number after '#' is the action's place in its state, from zero. The machine's name, set
    // above, and the state are part of the text.
    sim.expect_error("machine \"Menu\" state \"Look\" action ReadProperty#0: fsmtest.Shop has no property");
    sim.expect_error("machine \"Menu\" state \"Look\" action CallMethod#1: fsmtest.Shop has no method \"Vanish\"");
    sim.step();
    EXPECT_EQ(m->current_state(), "After");
}

TEST_F(FsmActionsTest, SendMessageAndLoadScene) {
    Sim sim({.files = {{"project.json", kProject},
                       {"scenes/Menu.json", R"({"roots":[{"name":"Screen","components":[{"type":"fsmtest.Shop"}]}]})"},
                       {"scenes/Arena.json", R"({"roots":[{"name":"Ring"}]})"}}});
    sim.start();
    Object* screen = sim.world().find("Screen");
    Fsm* m = screen->add<Fsm>();
    // Without a target the message goes to the machine's own object, where Shop takes it and
    // stores "7". It's added before the load, so it's sent first.
    auto& msg = m->add_action<SendMessage>("A");
    msg.method = "Add";
    msg.argument.type = VarType::Int;
    msg.argument.int_value = 7;
    auto& load = m->add_action<LoadScene>("A");
    load.scene = Param<std::string>("Arena");
    Shop* shop = screen->get<Shop>();
    sim.world().mark_persistent(screen);  // the machine's own scene load must not take the shop with it
    sim.step();
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"7"}));
    EXPECT_EQ(sim.engine().active_scene(), "Arena");
    EXPECT_NE(sim.world().find("Ring"), nullptr);
}

TEST_F(FsmActionsTest, GraphChecksNameEveryBadReference) {
    Sim sim;
    Fsm* m = sim.world().create_object("M")->add<Fsm>();
    m->name = "Bad";
    m->start = "Nowhere";
    m->add_variable("flag", Value(true));
    auto& wait = m->add_action<Wait>("A");
    // flag exists but is Bool, where Wait wants a Float; the target below names a variable that
    // doesn't exist. The two must be told apart in the messages.
    wait.seconds = Param<float>::variable("flag");
    auto& set = m->add_action<SetActive>("A");
    set.target = Target::variable("ghost");
    m->add_transition("A", "Go", "Missing");
    m->add_global("Back", "Gone");
    // Checks the graph without running it and gathers all five problems rather than stopping at
    // the first. Each pointer is a path into the machine's fields, with states and actions counted
    // from zero.
    std::vector<GraphProblem> p = m->check();
    std::vector<std::string> lines;
    for (const GraphProblem& g : p) lines.push_back(g.pointer + ": " + g.message);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "/start: unknown state \"Nowhere\"",
                         "/global/0/to: unknown state \"Gone\"",
                         "/states/0/transitions/0/to: unknown state \"Missing\"",
                         "/states/0/actions/0/fields/seconds/$var: variable \"flag\" is Bool, not Float",
                         "/states/0/actions/1/fields/target/$var: unknown variable \"ghost\"",
                     }));
    // Running the machine logs the same messages. The pointer is cut off at the first ": ", which
    // it doesn't contain itself, so "/start: unknown state" leaves "unknown state".
    for (const std::string& l : lines) sim.expect_error(l.substr(l.find(": ") + 2));
    sim.step();
    EXPECT_FALSE(m->running()) << "no start state to enter";
}

TEST_F(FsmActionsTest, UnknownActionTypeIsALoadErrorAndActionsAppearInTheSchema) {
    std::vector<ContentError> errors;
    auto content = Content::from_files(
        {{"project.json", kProject},
         {"scenes/Menu.json",
          scene_with_machine(R"({"start":"A","states":[{"name":"A","actions":[{"$type":"fsm.Teleport"}]}]})")}},
        errors);
    EXPECT_EQ(content, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "scenes/Menu.json");
    // Component 1 is the machine, as the Shop is component 0; the pointer ends at the key with the
    // unknown type.
    EXPECT_EQ(errors[0].pointer, "/roots/0/components/1/fields/states/0/actions/0/$type");

    std::string schema = schema_json();
    // Tally belongs to this test alone, so finding it shows that the schema takes in registered
    // game types as well as built-in ones.
    for (const char* name :
         {"\"fsm.Fsm\"", "\"fsm.SendEvent\"", "\"fsm.Wait\"", "\"fsmtest.Tally\"", "\"fsm.LoadScene\""})
        EXPECT_NE(schema.find(name), std::string::npos) << name;
}

TEST_F(FsmActionsTest, BadGraphReferencesAreLoadErrorsWithPointers) {
    std::vector<ContentError> errors;
    auto content = Content::from_files(
        {{"project.json", kProject},
         {"scenes/Menu.json",
          scene_with_machine(
              R"({"start":"Idle","states":[{"name":"Idle","transitions":[{"event":"Go","to":"Missing"}]}]})")}},
        errors);
    EXPECT_EQ(content, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "scenes/Menu.json");
    // The same path that check() gives for a transition, set behind the path of the component in
    // its scene file.
    EXPECT_EQ(errors[0].pointer, "/roots/0/components/1/fields/states/0/transitions/0/to");
    EXPECT_NE(errors[0].message.find("unknown state \"Missing\""), std::string::npos) << errors[0].message;
}

// A count read from a component reaches a text property only as text.
TEST_F(FsmActionsTest, ConvertIntToStringTurnsACountIntoTextForATextProperty) {
    Sim sim;
    Object* o = sim.world().create_object("Screen");
    Shop* shop = o->add<Shop>();
    // Negative, so the sign must come through, and over a thousand, so a digit separator would
    // show.
    shop->reference_price = -1250;
    Fsm* m = o->add<Fsm>();
    m->add_variable("price", Value(0));
    m->add_variable("priceText", Value("unset"));
    auto& read = m->add_action<ReadProperty>("Show");
    read.component_type = "Shop";
    read.property = "reference_price";
    read.variable = "price";
    // Has to stand between the read and the write: it takes the number the read left in price and
    // leaves text for the write.
    auto& convert = m->add_action<ConvertIntToString>("Show");
    convert.value = Param<int>::variable("price");
    convert.variable = "priceText";
    auto& write = m->add_action<WriteProperty>("Show");
    write.component_type = "Shop";
    write.property = "request_buy";
    write.value.var = "priceText";
    sim.step();
    EXPECT_EQ(shop->request_buy, "-1250");
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

TEST_F(FsmActionsTest, ActionFieldsTakeBareLiterals) {
    Sim sim({.files = {{"project.json", kProject}, {"scenes/Menu.json", scene_with_machine(R"({
          "name":"Screen","start":"Idle",
          "variables":[{"name":"n","type":"Int","int":0},{"name":"f","type":"Float","float":0},
                       {"name":"b","type":"Bool","bool":false}],
          "states":[
            {"name":"Idle","actions":[
               {"$type":"fsm.WriteProperty","fields":{"component_type":"fsmtest.Shop","property":"request_buy",
                                                      "value":"sword"}},
               {"$type":"fsm.SetVariable","fields":{"variable":"n","value":7}},
               {"$type":"fsm.SetVariable","fields":{"variable":"f","value":0.5}},
               {"$type":"fsm.SetVariable","fields":{"variable":"b","value":true}},
               {"$type":"fsm.Wait","fields":{"seconds":0.5,"finish_event":"Go"}}],
             "transitions":[{"event":"Go","to":"Done"}]},
            {"name":"Done"}]})")}}});
    sim.start();
    // The property write and the three variable settings finish on entering Idle, so their results
    // are there after one step; only the Wait keeps the state going.
    sim.step();
    Fsm* m = fsm_of(sim);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(sim.world().find("Screen")->get<Shop>()->request_buy, "sword");
    EXPECT_EQ(m->get("n").as_int(), 7);
    EXPECT_DOUBLE_EQ(m->get("f").as_float(), 0.5);
    EXPECT_TRUE(m->get("b").as_bool());
    // 30 steps are short of the 32 that 0.5 seconds takes, 33 are past them.
    sim.steps(30);
    EXPECT_EQ(m->current_state(), "Idle");
    sim.steps(3);
    EXPECT_EQ(m->current_state(), "Done");

    // A bare value that doesn't fit is a load error at the field.
    struct Case {
        const char* action;
        const char* pointer;
    };
    // Text for a number, a list for a single value, and an object that isn't the long form
    // {"value":...} either.
    for (const Case& c : std::initializer_list<Case>{
             {R"({"$type":"fsm.Wait","fields":{"seconds":"soon"}})", "/fields/seconds"},
             {R"({"$type":"fsm.SetVariable","fields":{"variable":"n","value":[1,2]}})", "/fields/value"},
             {R"({"$type":"fsm.SetActive","fields":{"active":{"on":true}}})", "/fields/active"},
         }) {
        std::vector<ContentError> errors;
        auto content = Content::from_files(
            {{"project.json", kProject},
             {"scenes/Menu.json", scene_with_machine(std::string(R"({"variables":[{"name":"n","type":"Int","int":0}],
                 "states":[{"name":"Idle","actions":[)") +
                                                     c.action + "]}]}")}},
            errors);
        EXPECT_EQ(content, nullptr) << c.action;
        ASSERT_EQ(errors.size(), 1u) << c.action;
        EXPECT_EQ(errors[0].pointer, std::string("/roots/0/components/1/fields/states/0/actions/0") + c.pointer)
            << c.action << ": " << errors[0].message;
    }
}

TEST_F(FsmActionsTest, CompactFormKeysVariablesAndTransitionsAndErrorsPointAtTheKeys) {
    // Variables, global and transitions are keyed by name here instead of being lists. A variable
    // without a type takes it from the key that holds its value: "int" makes Int, "object" Object.
    Sim sim({.files = {{"project.json", kProject}, {"scenes/Menu.json", scene_with_machine(R"({
          "name":"Screen","start":"Idle",
          "variables":{"count":{"int":0},"door":{"object":{"$obj":"Door"}},"label":{"string":"hi"}},
          "global":{"Android_Back_Pressed":"Back"},
          "states":[
            {"name":"Idle","actions":[{"$type":"fsmtest.Tally","fields":{"variable":"count"}}],
             "transitions":{"Open":"Shut"}},
            {"name":"Shut","actions":[{"$type":"fsm.SetActive","fields":{"target":{"$var":"door"},"active":false}}]},
            {"name":"Back"}]})")}}});
    sim.start();
    sim.step();
    Fsm* m = fsm_of(sim);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->get("count").as_int(), 1);
    EXPECT_EQ(m->variable("count")->type, VarType::Int);
    EXPECT_EQ(m->get("label").as_string(), "hi");
    Object* door = sim.world().find("Door");
    EXPECT_EQ(m->get("door").as_object(), door);
    m->send_event("Open");
    EXPECT_EQ(m->current_state(), "Shut");
    EXPECT_FALSE(door->active_self());
    // A global transition works whichever state the machine is in, here Shut, which has no
    // transitions of its own.
    m->send_event("Android_Back_Pressed");
    EXPECT_EQ(m->current_state(), "Back");

    struct Case {
        const char* fields;
        const char* pointer;
        const char* message;
    };
    // Pointers use the entry's key where the list form uses an index, as in /transitions/Stop/to.
    // With both int and float a variable's type can't be told, so the error is at type. A
    // transition that isn't a string stops at the key itself, with no /to.
    for (const Case& c : std::initializer_list<Case>{
             {R"({"states":[{"name":"Idle","transitions":{"Go":"Idle","Stop":"Missing"}}]})",
              "/states/0/transitions/Stop/to", "unknown state \"Missing\""},
             {R"({"global":{"Back":"Nowhere"},"states":[{"name":"Idle"}]})", "/global/Back/to",
              "unknown state \"Nowhere\""},
             {R"({"variables":{"n":{"int":1,"float":2}},"states":[{"name":"Idle"}]})", "/variables/n/type",
              "a variable needs a type"},
             {R"({"variables":{"flag":{"bool":true}},"states":[{"name":"Idle","actions":[
                  {"$type":"fsm.Wait","fields":{"seconds":{"$var":"flag"}}}]}]})",
              "/states/0/actions/0/fields/seconds/$var", "variable \"flag\" is Bool, not Float"},
             {R"({"states":[{"name":"Idle","transitions":{"Go":3}}]})", "/states/0/transitions/Go", "expected string"},
         }) {
        std::vector<ContentError> errors;
        auto content = Content::from_files(
            {{"project.json", kProject}, {"scenes/Menu.json", scene_with_machine(c.fields)}}, errors);
        EXPECT_EQ(content, nullptr) << c.fields;
        ASSERT_EQ(errors.size(), 1u) << c.fields;
        EXPECT_EQ(errors[0].pointer, std::string("/roots/0/components/1/fields") + c.pointer) << c.fields;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(FsmActionsTest, AnAssetVariableCarriesATextureFromAPropertyToAWidget) {
    Sim sim({.files = {{"project.json", kProject}, {"scenes/Menu.json", R"({"roots":[
          {"name":"Screen","components":[{"type":"fsmtest.Gallery"},{"type":"fsm.Fsm","fields":{
            "name":"Screen","start":"Show",
            "variables":{"picture":{"asset":null},"spare":{"type":"Asset"}},
            "states":[{"name":"Show","actions":[
              {"$type":"fsm.ReadProperty","fields":{"component_type":"fsmtest.Gallery","property":"picture",
                                                    "variable":"picture"}},
              {"$type":"fsm.WriteProperty","fields":{"target":{"path":"Frame"},"component_type":"ui.Image",
                                                     "property":"mainTexture","value":{"$var":"picture"}}}]}]}}]},
          {"name":"Frame","components":[{"type":"ui.Image"}]}]})"}}});
    sim.start();
    Texture2D* texture = make_asset<Texture2D>(4, 4);
    // Set after loading but before the first step, because Show reads the property as soon as it's
    // entered.
    sim.world().find("Screen")->get<Gallery>()->picture = texture;
    sim.step();
    Fsm* m = fsm_of(sim);
    ASSERT_NE(m, nullptr);
    // A null asset value is enough to give the type; spare gets it by name and has no value at
    // all.
    EXPECT_EQ(m->variable("picture")->type, VarType::Asset);
    EXPECT_EQ(m->variable("spare")->type, VarType::Asset);
    // The same texture object, not a copy, has gone from Gallery through the variable to a widget
    // on another root.
    EXPECT_EQ(sim.world().find("Frame")->get<ui::Image>()->texture(), texture);
    ASSERT_TRUE(m->get("picture").is<AssetHandle>());
    EXPECT_EQ(m->get("picture").get_if<AssetHandle>()->ptr, texture);

    sim.expect_error("variable \"picture\" is Asset");
    // A variable keeps its type: text is refused with false and a logged error.
    EXPECT_FALSE(m->set("picture", Value("a name")));
    EXPECT_EQ(m->get("picture").get_if<AssetHandle>()->ptr, texture) << "a refused value changes nothing";
    // An empty Value isn't a type mismatch: it's accepted and leaves an asset handle that points
    // to nothing.
    EXPECT_TRUE(m->set("picture", Value()));
    EXPECT_EQ(m->get("picture").get_if<AssetHandle>()->ptr, nullptr) << "none empties it";
}

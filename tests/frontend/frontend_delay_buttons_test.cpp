// The delay buttons: when a press acts, what switching a button off mid-countdown does, and the
// failure panels and yes/no dialog built beside them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/fsm/actions.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_dialog.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"

namespace {

using namespace qs;

// Counts the presses an object receives.
class DelayClickCounter : public eng::Behaviour {
public:
    // Counting presses rather than setting a flag lets the tests tell one press from two, as when
    // a target is listed twice or a second press must be ignored.
    int clicks = 0;
    void OnClick() { ++clicks; }
    // Registering the method under the name "OnClick" is what lets a message sent by that string
    // reach it.
    static void describe(eng::TypeBuilder<DelayClickCounter>& b) { b.method("OnClick", &DelayClickCounter::OnClick); }
};

// Logs the order of its hooks.
class LoggingDelayBehaviour : public FrontendBehaviourWithDelay {
public:
    // Not owned, and the hooks write through it without a null check, so a test has to point it at
    // its own vector before the first step runs InnerStart.
    std::vector<std::string>* calls = nullptr;
    void InnerStart() override { calls->push_back("start"); }
    void InnerUpdate() override { calls->push_back(delay.IsSet() ? "update(set)" : "update"); }
    // Recording whether the countdown is still set inside Trigger shows the order: "trigger(set)"
    // means the base class resets the delay after this hook, not before it.
    void Trigger() override { calls->push_back(delay.IsSet() ? "trigger(set)" : "trigger"); }
    static void describe(eng::TypeBuilder<LoggingDelayBehaviour>& b) { b.base<FrontendBehaviourWithDelay>(); }
};

// A fresh simulation with one button object and one target that counts presses. Each test adds the
// button components it needs to `button` itself. The raw pointers belong to the world inside `sim`
// and are valid no longer than it is.
struct DelaySim {
    DelaySim() {
        // Types are registered before the world creates objects and components, including the two
        // test behaviours, which the game's own registration does not know.
        register_game_types();
        eng::register_type<DelayClickCounter>("test.DelayClickCounter");
        eng::register_type<LoggingDelayBehaviour>("test.LoggingDelayBehaviour");
        sim = std::make_unique<eng::Sim>();
        target = sim->world().create_object("Target");
        counter = target->add<DelayClickCounter>();
        button = sim->world().create_object("Button");
    }
    // The message goes to the object and not to one component, so a button carrying two delay
    // components has both of them pressed by a single call.
    void Press() { sim->world().send_message(button, "OnClick"); }
    std::unique_ptr<eng::Sim> sim;
    eng::Object* target = nullptr;
    DelayClickCounter* counter = nullptr;
    eng::Object* button = nullptr;
};

// The delay is left at its default here. The redirect runs its check within OnClick, so the target
// has counted the press when Press returns; the panel component waits for the update of the
// following step.
TEST(FrontendDelayButtons, AZeroDelayActsInsideThePressWithTheInstantCheckElseOnTheNextFrame) {
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "redirect (instant check)" : "panel enabling (none)");
        DelaySim s;
        if (instant) {
            s.button->add<FrontendArbitaryButtonRedirect>()->redirectTarget = s.target->ref();
        } else {
            auto* p = s.button->add<FrontendPanelEnabling>();
            p->panel = s.target->ref();
            p->action = FrontendPanelEnabling::Action::Disable;
        }
        s.sim->step();
        s.Press();
        const bool acted = instant ? s.counter->clicks == 1 : !s.target->active_self();
        // Checked before any step, so this tells the two behaviours apart: true for the redirect,
        // false for the panel.
        EXPECT_EQ(acted, instant);
        s.sim->step();
        // One step later both have acted, and the redirect's count is still exactly 1, so its
        // update did not repeat the action already done inside the press.
        EXPECT_TRUE(instant ? s.counter->clicks == 1 : !s.target->active_self());
    }
}

// Both components sit on one button and share the same presses. The toggle is used because it
// exposes a repeated action: a second run would switch the panel back on.
TEST(FrontendDelayButtons, TwoPressesStartOneCountdownOfRealTimeThatRunsAtTimeScaleZero) {
    DelaySim s;
    auto* redirect = s.button->add<FrontendArbitaryButtonRedirect>();
    redirect->redirectTarget = s.target->ref();
    redirect->delay.time = 0.3f;
    eng::Object* panel = s.sim->world().create_object("Panel");
    auto* toggle = s.button->add<FrontendPanelEnabling>();
    toggle->panel = panel->ref();
    toggle->action = FrontendPanelEnabling::Action::Toggle;
    toggle->delay.time = 0.3f;
    s.sim->step();
    // With scaled time frozen, a countdown that used it would not end, so the click expected below
    // can come from unscaled time alone.
    s.sim->clock().set_time_scale(0);
    s.Press();
    s.sim->steps(6);  // 0.09375 s
    // The first countdown must go on untouched. If this press restarted it, the action would be
    // due at 0.09375 + 0.3 = 0.39375 s, well after the step that is checked below.
    s.Press();
    s.sim->steps(13);  // 0.296875 s since the first press
    EXPECT_EQ(s.counter->clicks, 0);
    EXPECT_TRUE(panel->active_self());
    // A step is 1/64 s, so this is the twentieth since the first press: 20/64 = 0.3125 s, the
    // first frame past 0.3 s.
    s.sim->step();
    EXPECT_EQ(s.counter->clicks, 1);
    EXPECT_FALSE(panel->active_self()) << "toggled once for two presses";
    // Another 0.625 s covers two full delays, so an action queued by the second press would show
    // up here as a second click or as the panel switched back on.
    s.sim->steps(40);
    EXPECT_EQ(s.counter->clicks, 1);
    EXPECT_FALSE(panel->active_self());
}

// Each row presses a button, switches it off after about a third of its delay, and checks two
// things: whether the action happens at that moment, and whether the countdown survives. The
// answer depends both on the component and on whether the object or just the component goes off.
TEST(FrontendDelayButtons, SwitchedOffMidCountdownEachFormDoesWhatItsRuleSays) {
    enum class Form { Redirect, Enabler, Sequence, PanelEnabling, DeviceCheck, WithDelay };
    struct Row {
        const char* name;
        Form form;
        bool deactivateObject;  // else the component is switched off
        // True when switching off brings the action forward. False covers two different results:
        // the enabler and the sequence drop the press, while the packaged pattern holds it until
        // it is enabled again.
        bool actsAtOnce;
    };
    const Row rows[] = {
        {"redirect, component off", Form::Redirect, false, true},
        {"enabler, object off", Form::Enabler, true, true},
        {"enabler, component off", Form::Enabler, false, false},
        {"sequence, object off", Form::Sequence, true, true},
        {"sequence, component off", Form::Sequence, false, false},
        {"panel enabling, object off", Form::PanelEnabling, true, true},
        {"device check cancels, object off", Form::DeviceCheck, true, true},
        {"with delay, object off", Form::WithDelay, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DelaySim s;
        std::vector<std::string> calls;
        // The forms are reached through these two common handles after the switch, so the timing
        // and the switching off are written once for all rows.
        eng::Behaviour* component = nullptr;
        FrontendDelayTrigger* delay = nullptr;
        switch (row.form) {
            case Form::Redirect: {
                auto* c = s.button->add<FrontendArbitaryButtonRedirect>();
                c->redirectTarget = s.target->ref();
                component = c, delay = &c->delay;
                break;
            }
            case Form::Enabler: {
                auto* c = s.button->add<FrontendArbitaryEnabler>();
                // The empty second entry checks that a state changer without an object does no
                // harm when the list is run.
                c->stateChangers = {{s.target->ref(), FrontendArbitaryEnabler::Action::Disable}, {}};
                component = c, delay = &c->delay;
                break;
            }
            case Form::Sequence: {
                auto* c = s.button->add<FrontendArbitaryRedirectSequence>();
                // The missing target comes first, so the press is seen to arrive only if the
                // sequence skips the gap and goes on to the next entry.
                c->redirectTargets = {{}, s.target->ref()};
                component = c, delay = &c->delay;
                break;
            }
            case Form::PanelEnabling: {
                auto* c = s.button->add<FrontendPanelEnabling>();
                c->panel = s.target->ref();
                c->action = FrontendPanelEnabling::Action::Disable;
                component = c, delay = &c->delay;
                break;
            }
            case Form::DeviceCheck: {
                // This form gets no target, so the rows can observe it solely through its
                // countdown being cleared.
                auto* c = s.button->add<FrontendDeviceCheck>();
                component = c, delay = &c->delay;
                break;
            }
            case Form::WithDelay: {
                auto* c = s.button->add<LoggingDelayBehaviour>();
                c->calls = &calls;
                component = c, delay = &c->delay;
                break;
            }
        }
        delay->time = 0.3f;
        s.sim->step();
        s.Press();
        // 6/64 = 0.09375 s, far short of 0.3 s, so anything seen right after switching off is
        // caused by that and not by the delay running out.
        s.sim->steps(6);
        // Captures by reference and is called twice, so it reads the state as it stands at each
        // check. What counts as having acted differs by form: a click, a hidden target, a cleared
        // countdown or a logged trigger.
        const auto acted = [&] {
            switch (row.form) {
                case Form::Redirect:
                case Form::Sequence: return s.counter->clicks == 1;
                case Form::Enabler:
                case Form::PanelEnabling: return !s.target->active_self();
                case Form::DeviceCheck: return !delay->IsSet();
                case Form::WithDelay: return std::find(calls.begin(), calls.end(), "trigger(set)") != calls.end();
            }
            return false;
        };
        // Switching off the object also takes its components out of action, but the enabler and
        // the sequence treat the two cases differently: they act when the object goes and stay
        // silent when just the component does.
        if (row.deactivateObject)
            s.button->set_active(false);
        else
            component->set_enabled(false);
        EXPECT_EQ(acted(), row.actsAtOnce);
        // The countdown is cleared even in the rows where nothing happens, such as the enabler
        // with its component off, so those presses are lost and cannot fire later.
        EXPECT_EQ(delay->IsSet(), row.form == Form::WithDelay) << "only the packaged pattern keeps counting";
        // This brings the time since the press to 36/64 = 0.5625 s, past the delay, so a countdown
        // still able to act while off would do so here.
        s.sim->steps(30);
        EXPECT_EQ(acted(), row.actsAtOnce) << "nothing more while off";
        if (row.form == Form::WithDelay) {
            s.button->set_active(true);
            // The delay has run out during the time off, so the first update after enabling is
            // enough to fire the trigger and reset the countdown.
            s.sim->step();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "trigger(set)"), 1) << "fires once enabled again";
            EXPECT_FALSE(delay->IsSet());
        }
    }
}

// Two components on one button, both with the default delay, so the results can be checked
// straight after the press without another step.
TEST(FrontendDelayButtons, TheEnablerSwitchesEachListedObjectAndTheSequencePressesEachTarget) {
    DelaySim s;
    eng::World& w = s.sim->world();
    eng::Object* shown = w.create_object("Shown");
    shown->set_active(false);
    eng::Object* hidden = w.create_object("Hidden");
    eng::Object* parent = w.create_object("Parent");
    eng::Object* under = w.create_object("Under", parent);
    parent->set_active(false);  // under stays on by itself but is off in the hierarchy
    eng::Object* flipped = w.create_object("Flipped");
    using A = FrontendArbitaryEnabler::Action;
    // The empty entry stands in the middle, so the two toggles after it also prove that the list
    // is not abandoned at a gap.
    s.button->add<FrontendArbitaryEnabler>()->stateChangers = {{shown->ref(), A::Enable},
                                                               {hidden->ref(), A::Disable},
                                                               {},
                                                               {under->ref(), A::Toggle},
                                                               {flipped->ref(), A::Toggle}};
    eng::Object* first = w.create_object("First");
    eng::Object* second = w.create_object("Second");
    DelayClickCounter* firstClicks = first->add<DelayClickCounter>();
    DelayClickCounter* secondClicks = second->add<DelayClickCounter>();
    s.button->add<FrontendArbitaryRedirectSequence>()->redirectTargets = {
        // Listing the first target twice gives it two presses, as entries are neither merged nor
        // checked for repeats, and the gap between them is passed over.
        first->ref(), {}, second->ref(), first->ref()};
    s.sim->step();
    s.Press();
    EXPECT_TRUE(shown->active_self());
    EXPECT_FALSE(hidden->active_self());
    // Toggle decides by the state in the hierarchy. Had it read the object's own flag, which is
    // on, it would have switched the object off.
    EXPECT_TRUE(under->active_self()) << "off in the hierarchy, so switched on";
    EXPECT_FALSE(flipped->active_self());
    EXPECT_EQ(firstClicks->clicks, 2);
    EXPECT_EQ(secondClicks->clicks, 1);
}

// Enabling the component clears a countdown that was started while it was off, so the press has no
// later effect.
TEST(FrontendDelayButtons, PanelEnablingPressedWhileOffThenSwitchedOnIsCancelled) {
    DelaySim s;
    auto* p = s.button->add<FrontendPanelEnabling>();
    p->panel = s.target->ref();
    p->action = FrontendPanelEnabling::Action::Toggle;
    p->delay.time = 0.3f;
    s.sim->step();
    p->set_enabled(false);
    s.Press();
    EXPECT_TRUE(p->delay.IsSet()) << "a press reaches a switched-off button";
    p->set_enabled(true);
    EXPECT_FALSE(p->delay.IsSet());
    // 40/64 = 0.625 s is more than twice the delay, enough for a surviving countdown to have
    // toggled the target off.
    s.sim->steps(40);
    EXPECT_TRUE(s.target->active_self());
}

// The log gives the exact hook order over several frames, with the state of the countdown at each
// call.
TEST(FrontendDelayButtons, BehaviourWithDelayStartsOnceUpdatesBeforeItsCheckAndResetsAfterTrigger) {
    DelaySim s;
    std::vector<std::string> calls;
    auto* b = s.button->add<LoggingDelayBehaviour>();
    b->calls = &calls;
    // Exactly two steps of 1/64 s, a value that binary floating point holds without rounding, so
    // the frame on which the trigger falls is predictable.
    b->delay.time = 1.0f / 32;
    s.sim->step();
    // InnerStart comes before the first InnerUpdate, and without a press the countdown is unset
    // and nothing triggers.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update"}));
    calls.clear();
    s.Press();
    s.sim->steps(3);
    // After two steps exactly 1/32 s has passed and nothing has fired yet; the third step passes
    // the limit. Within that step the update hook comes first and the trigger second.
    EXPECT_EQ(calls, (std::vector<std::string>{"update(set)", "update(set)", "update(set)", "trigger(set)"}));
    EXPECT_FALSE(b->delay.IsSet());
    calls.clear();
    b->delay.time = 0;
    s.Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"trigger(set)"})) << "delay 0 triggers inside the press";
    EXPECT_FALSE(b->delay.IsSet());
}

// ---- failure panels

// A panel as shipped: a machine that calls the panel's Trigger on its event, over an inactive
// first child.
template <class Panel>
eng::Object* MakeFailurePanel(eng::Sim& sim, const char* name, const char* event, const char* type) {
    eng::Object* panel = sim.world().create_object(name);
    // The window starts off, so finding it on later proves that the event went through the machine
    // and on to the panel's Trigger.
    sim.world().create_object("Window", panel)->set_active(false);
    auto* machine = panel->add<eng::fsm::Fsm>();
    machine->add_state("Hidden");
    // The action looks for its component by type name, so the string passed in has to be the
    // registered name of the same Panel type that is added below.
    auto& call = machine->add_action<eng::fsm::CallMethod>("Shown");
    call.component_type = type;
    call.method = "Trigger";
    // A global transition is taken whatever the current state, so the event name alone decides
    // whether this panel responds.
    machine->add_global(event, "Shown");
    machine->start = "Hidden";
    panel->add<Panel>();
    return panel;
}

// Display is static and takes no object, so each panel type has to remember which instance to
// address. The steps here follow that registration as panels start and are destroyed.
TEST(FrontendFailurePanels, DisplayReachesTheLastPanelsMachineWhichShowsItsFirstChild) {
    DelaySim s;
    FrontendGoldFailurePanel::Display();  // no gold panel: nothing
    eng::Object* coin = MakeFailurePanel<FrontendCoinFailurePanel>(
        *s.sim, "Panel_CoinFailure", "TriggerCoinFailurePanel", "frontend.FrontendCoinFailurePanel");
    eng::Object* older = MakeFailurePanel<FrontendGoldFailurePanel>(*s.sim, "GoldA", "TriggerGoldFailurePanel",
                                                                    "frontend.FrontendGoldFailurePanel");
    eng::Object* newer = MakeFailurePanel<FrontendGoldFailurePanel>(*s.sim, "GoldB", "TriggerGoldFailurePanel",
                                                                    "frontend.FrontendGoldFailurePanel");
    // The panels register themselves when they start. Both gold panels start in this step, and the
    // later one replaces the earlier.
    s.sim->step();
    FrontendCoinFailurePanel::Display();
    EXPECT_TRUE(coin->find_child("Window")->active_self());
    EXPECT_FALSE(newer->find_child("Window")->active_self()) << "the coin event reaches the coin panel only";
    FrontendGoldFailurePanel::Display();
    EXPECT_TRUE(newer->find_child("Window")->active_self());
    EXPECT_FALSE(older->find_child("Window")->active_self()) << "the panel started last answers";
    // Destroying the registered panel empties the slot rather than handing it back, so the next
    // Display has no panel to reach although the older one is still in the world.
    s.sim->world().destroy_now(newer);
    EXPECT_EQ(FrontendGoldFailurePanel::staticCurrentActive(), nullptr);
    FrontendGoldFailurePanel::Display();
    EXPECT_FALSE(older->find_child("Window")->active_self()) << "an older panel is not registered again";
}

// ---- yes/no dialog

TEST(FrontendDialog, TheDialogWritesItsMessagePlaysItsTweenAndAnswersThroughItsButtons) {
    // The rounds that leave out a child check that the modal copes without it: the remaining parts
    // of the dialog must work as usual.
    for (const char* missing : {"", "Button_NO", "Label_UPGRADE_TO_OVERWRITE"}) {
        SCOPED_TRACE(std::string("missing: ") + missing);
        DelaySim s;
        eng::Object* dialog = s.sim->world().create_object("YesNoDialog");
        auto* tween = dialog->add<eng::ui::ScaleTween>();
        // The tween is switched off beforehand so that finding it enabled later can be credited to
        // raising the dialog.
        tween->set_enabled(false);
        auto* modal = dialog->add<FrontendOverrideWarningModal>();
        eng::ui::Label* label = nullptr;
        for (const char* name : {"Button_YES", "Button_NO", "Label_UPGRADE_TO_OVERWRITE"}) {
            if (std::string(name) == missing) continue;
            // The buttons get no component here, so whatever answers their OnClick has to be
            // attached by the modal itself.
            eng::Object* child = s.sim->world().create_object(name, dialog);
            if (std::string(name).starts_with("Label")) label = child->add<eng::ui::Label>();
        }
        s.sim->step();
        modal->SendResult(true);  // nothing raised yet: nobody to answer
        std::vector<bool> answers;
        // The callback writes to a vector local to this round, so it must not be called once the
        // round is over.
        modal->TriggerModalDialogue("Overwrite?", [&](bool r) { answers.push_back(r); });
        if (label) {
            EXPECT_EQ(label->text(), "Overwrite?");
        }
        EXPECT_TRUE(tween->enabled());
        EXPECT_GT(tween->amount_per_step(), 0);
        // Pressing Yes and then No gives {true, false}: the first answer does not use up the
        // callback. Without the No button, the single true remains.
        for (const char* name : {"Button_YES", "Button_NO"})
            if (eng::Object* button = dialog->find_child(name)) s.sim->world().send_message(button, "OnClick");
        const std::vector<bool> expected =
            std::string(missing) == "Button_NO" ? std::vector<bool>{true} : std::vector<bool>{true, false};
        EXPECT_EQ(answers, expected);
    }
}

}  // namespace

// The touch dispatcher and the in-level facade: priorities, dead zones, phases, switching off,
// and listener lists changed from inside their own callbacks.
#include <gtest/gtest.h>

#include "combat/hold_detector.hpp"
#include "combat/player_controller.hpp"
#include "combat/swipe_detector.hpp"
#include "combat/tap_detector.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

using namespace input_test;
using qs::InputFacade;
using qs::RVInput;
using Strings = std::vector<std::string>;

// Builds a touch for direct calls to the facade, which skip the dispatcher and need no frame to be
// stepped.
eng::Touch touch(eng::TouchPhase phase, float x, float y) {
    eng::Touch t;
    t.phase = phase;
    t.position = {x, y};
    return t;
}

TEST(InputDispatch, OffersByPriorityThenRegistrationOrder) {
    auto sim = make_sim();
    Recorder* a = make_recorder(*sim, "A");
    Recorder* b = make_recorder(*sim, "B");
    Recorder* c = make_recorder(*sim, "C");
    c->priority = 5;
    Strings order;
    // Notes who was called in one shared list, since each recorder's own heard cannot show the
    // order between recorders.
    for (Recorder* r : {a, b, c}) r->on_hear = [&](Recorder& me) { order.push_back(me.object().name()); };
    RVInput::Instance();
    RVInput::Register(a);
    // Null is ignored both here and in Unregister, as the count of three below confirms.
    RVInput::Register(nullptr);
    RVInput::Register(b);
    RVInput::Register(c);
    RVInput::Unregister(nullptr);
    Recorder* stranger = make_recorder(*sim, "Stranger");
    RVInput::Unregister(stranger);  // never registered: nothing happens
    ASSERT_EQ(RVInput::listeners()->count(), 3u);

    sim->touch_down(0, 10, 10);
    sim->step();
    // C was registered last but has priority 5, so it comes first; A and B share priority 0 and
    // keep their registration order.
    EXPECT_EQ(order, (Strings{"C", "A", "B"}));

    // The first that takes a touch ends the walk.
    order.clear();
    // C still declines and is offered the move first. A then takes it, so B hears nothing.
    a->take = true;
    sim->touch_move(0, 20, 20);
    sim->step();
    EXPECT_EQ(order, (Strings{"C", "A"}));
}

TEST(InputDispatch, ATakenTouchNeverReachesTheFacadeAndTheMouseIsNeverOffered) {
    auto sim = make_sim();
    qs::SwipeDetector::Instance();
    qs::TapDetector::Instance();
    qs::HoldDetector::Instance();
    // Listens to the gestures and also to the facade's raw touches, so a single touch that slipped
    // through would show up as "began".
    Recorder* gestures = make_recorder(*sim, "Gestures");
    qs::SwipeDetector::RegisterListener(gestures);
    qs::TapDetector::RegisterListener(gestures);
    qs::HoldDetector::RegisterListener(gestures);
    InputFacade::RegisterListener(gestures);
    sim->step();  // the facade starts and joins the dispatcher

    Recorder* pickup = make_recorder(*sim, "Pickup");
    // Pickup joins after the facade, and equal priorities go by registration order, so it needs
    // the higher one to be asked first.
    pickup->priority = 2;
    pickup->take = true;
    RVInput::Register(pickup);

    sim->touch_down(0, 100, 100);
    sim->step();
    // A 300 px move, then 40 frames held down and a full second after the release: enough distance
    // and time for gestures to appear if the touch had reached the detectors.
    sim->touch_move(0, 100, 400);
    sim->steps(40);
    sim->touch_up(0);
    sim->steps(64);
    // The message is evaluated only when the check fails, that is when heard has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(gestures->heard.empty()) << gestures->heard.front();
    ASSERT_FALSE(pickup->heard.empty());
    EXPECT_EQ(pickup->heard.front().rfind("touch 0", 0), 0u);  // it was offered from the touch-down on

    // Mouse presses alone give no gesture, and the dispatcher never offers them.
    RVInput::Unregister(pickup);
    pickup->clear();
    sim->input().inject_mouse_move(100, 100);
    sim->input().inject_mouse_button(0, true);
    sim->step();
    sim->input().inject_mouse_move(100, 500);
    sim->step();
    // The mouse state is still tracked and can be polled, although no listener is offered it.
    EXPECT_TRUE(RVInput::mouse().GetMouseButton(0));
    EXPECT_EQ(RVInput::mouse().mousePosition.y, 500);
    sim->input().inject_mouse_button(0, false);
    sim->step();
    EXPECT_TRUE(RVInput::mouse().GetMouseButtonUp(0));
    sim->steps(64);
    EXPECT_TRUE(gestures->heard.empty());
}

TEST(InputFacade, DropsTouchesInDeadZonesButStillTakesThem) {
    auto sim = make_sim({.w = 2048, .h = 1536});
    InputFacade* f = InputFacade::Instance();
    // Zones are given in a 1024 by 768 space and the screen is twice that size, so touch positions
    // are halved before they are compared.
    f->deadZoneResolution = {1024, 768};
    f->deadZones = {{0, 0, 200, 100}};  // top-left corner, measured from the top
    Recorder* r = make_recorder(*sim);
    InputFacade::RegisterListener(r);

    // (100,1500) halves to (50,750). Touch y counts from the bottom, so that is 768 - 750 = 18
    // from the top and inside the zone. The answer is still true: the touch is used up, but no
    // listener hears it.
    EXPECT_TRUE(f->HandleTouch(touch(eng::TouchPhase::Began, 100, 1500)));
    EXPECT_TRUE(r->heard.empty());
    // (100,100) halves to (50,50), which is 718 from the top and far below the zone, so it is
    // passed on.
    EXPECT_TRUE(f->HandleTouch(touch(eng::TouchPhase::Began, 100, 100)));
    EXPECT_EQ(r->names(), (Strings{"began"}));

    // Switched off by a resolution component <= 0; a zone of negative size holds nothing.
    r->clear();
    f->deadZoneResolution = {0, 768};
    f->HandleTouch(touch(eng::TouchPhase::Began, 100, 1500));
    f->deadZoneResolution = {1024, 768};
    // Read backwards this would cover the same corner as before; it must not be normalised into a
    // working zone.
    f->deadZones = {{200, 100, -200, -100}};
    f->HandleTouch(touch(eng::TouchPhase::Began, 100, 1500));
    EXPECT_EQ(r->names(), (Strings{"began", "began"}));

    // Without any touch listener the facade takes nothing.
    InputFacade::UnRegisterListener(r);
    // Declining lets the dispatcher go on to the next listener instead of losing the touch here.
    EXPECT_FALSE(f->HandleTouch(touch(eng::TouchPhase::Began, 5, 5)));
}

TEST(InputFacade, MapsPhasesOfTouchesAndOfTheMouse) {
    auto sim = make_sim();
    InputFacade* f = InputFacade::Instance();
    Recorder* r = make_recorder(*sim);
    InputFacade::RegisterListener(r);
    using P = eng::TouchPhase;
    // Five phases become three callbacks: a resting finger counts as moved and a cancelled touch
    // as ended, so listeners see an end in both cases.
    for (P p : {P::Began, P::Moved, P::Stationary, P::Ended, P::Canceled}) f->HandleTouch(touch(p, 1, 2));
    EXPECT_EQ(r->names(), (Strings{"began", "moved", "moved", "ended", "ended"}));

    r->clear();
    // The facade is called directly because the dispatcher does not offer it the mouse. Button 0
    // pressed, released and held map to began, ended and moved.
    qs::MouseInput m;
    m.mousePosition = {7, 8};
    m.buttonDown[0] = true;
    EXPECT_TRUE(f->HandleMouse(m));
    m.buttonDown[0] = false;
    m.buttonUp[0] = true;
    f->HandleMouse(m);
    m.buttonUp[0] = false;
    m.button[0] = true;
    f->HandleMouse(m);
    m.button = {false, true, true};  // other buttons do nothing
    // Still answers true although no callback follows; the size of three below proves nothing was
    // added.
    EXPECT_TRUE(f->HandleMouse(m));
    EXPECT_EQ(r->heard.size(), 3u);
    EXPECT_EQ(r->names(), (Strings{"began", "ended", "moved"}));
    EXPECT_NE(r->heard[0].find("(7,8)"), std::string::npos);
}

TEST(InputFacade, DisabledDeclinesEverythingButPendingTimersRun) {
    auto sim = make_sim();
    qs::TapDetector::Instance();
    Recorder* taps = make_recorder(*sim, "Taps");
    qs::TapDetector::RegisterListener(taps);
    Recorder* raw = make_recorder(*sim, "Raw");
    InputFacade::RegisterListener(raw);
    sim->step();

    sim->touch_down(0, 300, 300);
    sim->step();
    ASSERT_EQ(raw->names(), (Strings{"began"}));
    InputFacade* f = InputFacade::Instance();
    // Switched off in the middle of a touch: the tap detector has seen the touch-down and will not
    // be told of the release.
    f->SetInputDisabled(true);
    EXPECT_TRUE(f->InputDisabled());
    EXPECT_FALSE(f->HandleTouch(touch(eng::TouchPhase::Moved, 300, 300)));
    qs::MouseInput m;
    m.buttonDown[0] = true;
    EXPECT_FALSE(f->HandleMouse(m));
    sim->touch_up(0);
    // 0.2 s is 12.8 frames, so the timer fires on the 13th. Timers run on their own and do not
    // depend on the facade passing touches.
    sim->steps(13);  // 0.203 s after touch-down: the hold timer finished the tap
    EXPECT_EQ(raw->names(), (Strings{"began"}));
    EXPECT_EQ(taps->names(), (Strings{"tap"}));
    // The detector was not reset: it sits between taps, then reports the single tap.
    EXPECT_EQ(qs::TapDetector::Instance()->State(), qs::TapState::BetweenTaps);
    // Past the half-second wait. A release heard after a timed tap would leave it without a
    // single; here none was delivered, so the single follows.
    sim->steps(40);
    EXPECT_EQ(taps->names(), (Strings{"tap", "single"}));
}

// Registration order decides what each listener sees: quitter, victim, killer, ghost, last. The
// killer in the middle changes the list on both sides of the current position.
TEST(InputFacade, ListenersChangedInsideAFanOut) {
    auto sim = make_sim();
    InputFacade* f = InputFacade::Instance();
    Recorder* quitter = make_recorder(*sim, "Quitter");
    Recorder* victim = make_recorder(*sim, "Victim");
    Recorder* killer = make_recorder(*sim, "Killer");
    Recorder* late = make_recorder(*sim, "Late");
    Recorder* last = make_recorder(*sim, "Last");
    Recorder* ghost = make_recorder(*sim, "Ghost");
    bool killed = false;
    quitter->on_hear = [](Recorder& me) { InputFacade::UnRegisterListener(&me); };
    killer->on_hear = [&](Recorder&) {
        // The killer hears the second event too; without this guard it would use the two destroyed
        // recorders again.
        if (killed) return;
        killed = true;
        sim->world().destroy_now(&victim->object());  // already called in this walk
        sim->world().destroy_now(&ghost->object());   // not reached yet: skipped
        InputFacade::RegisterListener(late);
    };
    for (Recorder* r : {quitter, victim, killer, ghost, last}) InputFacade::RegisterListener(r);

    f->HandleTouch(touch(eng::TouchPhase::Began, 1, 1));
    EXPECT_EQ(quitter->heard.size(), 1u);
    EXPECT_EQ(killer->heard.size(), 1u);
    EXPECT_TRUE(late->heard.empty());  // joins for the next event
    // Reached exactly once, although entries before it were removed and the one just ahead of it
    // was destroyed during the walk.
    EXPECT_EQ(last->heard.size(), 1u);

    f->HandleTouch(touch(eng::TouchPhase::Moved, 2, 2));
    EXPECT_EQ(quitter->heard.size(), 1u);
    EXPECT_EQ(killer->heard.size(), 2u);
    EXPECT_EQ(late->heard.size(), 1u);
    EXPECT_EQ(last->heard.size(), 2u);
    // The late joiner was appended, and the quitter and both destroyed recorders no longer count.
    EXPECT_EQ(f->Listeners().count(), 3u);  // killer, last, late
}

TEST(InputState, NothingCarriesIntoASecondSim) {
    {
        // The inner scope destroys this sim before the next is made. It first fills the static
        // state, and the assertion makes sure there is something to carry over.
        auto sim = make_sim();
        RVInput::Register(make_recorder(*sim));
        qs::SwipeDetector::Instance();
        sim->world().create_object("Player")->add<qs::PlayerController>();
        ASSERT_NE(qs::PlayerController::LocalPlayer(), nullptr);
    }
    auto sim = make_sim();
    // Null rather than an empty list: no dispatcher exists until something in the new sim asks for
    // it.
    EXPECT_EQ(RVInput::listeners(), nullptr);
    EXPECT_EQ(qs::PlayerController::LocalPlayer(), nullptr);
    EXPECT_EQ(sim->world().find_first<qs::SwipeDetector>(true), nullptr);
    EXPECT_EQ(sim->world().find_first<InputFacade>(true), nullptr);
}

}  // namespace

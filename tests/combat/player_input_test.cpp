// Gestures to the player's requests: sides, mirrored controls, the tutorial's veto, windups,
// attack choice and the target switch timer.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "combat/player_input.hpp"
#include "engine/render/camera.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "tests/combat/player_fixture.hpp"

namespace {

using namespace player_test;
using combat_test::EventLog;
using combat_test::Fighter;
using combat_test::make_attack;
using Tut = qs::TutorialManager;

// The player at x 0 is at screen x 640 of a 1280 x 720 screen.
eng::Camera* make_camera(eng::World& world) {
    eng::Object* o = world.create_object("Camera");
    o->set_tag("MainCamera");
    // The camera shares x 0 with the player, so the player falls on the middle column, 1280 / 2 =
    // 640. The tap positions below are read against that: 1000 is to the player's right, 100 to
    // the left.
    o->set_position({0, 0, -10});
    auto* cam = o->add<eng::Camera>();
    cam->orthographic = true;
    return cam;
}

// Gestures go straight into the PlayerInput; what comes out is read in two places, the listener on
// the player for attack and windup requests and the event log for announced gestures. The sim is
// declared first because the camera's initializer already needs its world.
struct Gestures : ::testing::Test {
    std::unique_ptr<eng::Sim> sim = make_sim();
    eng::Camera* camera = make_camera(sim->world());
    std::shared_ptr<qs::Challenge> reversed = std::make_shared<qs::Challenge>();
    Player p;
    qs::PlayerInput* input = nullptr;
    combat_test::TestListener* listener = nullptr;
    qs::AttackList* taps = eng::make_asset<qs::AttackList>();
    qs::AttackList* swipes = eng::make_asset<qs::AttackList>();
    qs::AttackParameters* forward = make_attack({0.1f});
    EventLog events;

    void SetUp() override {
        reversed->additionalRules = qs::SpecialRulesType::ControlsReversed;
        // The challenge is only listed here, not started, so controls stay normal until a test
        // calls Start() on it.
        qs::ChallengeMgr::Instance()->challengeList.push_back(reversed);
        p = make_player(sim->world());
        input = p.object->add<qs::PlayerInput>();
        listener = p.object->add<combat_test::TestListener>();
        forward->Direction = qs::AttackDirection::Forward;
        taps->Attacks.push_back(forward);
        qs::AttackParameters* anySwipe = make_attack({0.1f});
        anySwipe->Direction = qs::AttackDirection::Unknown;  // fits every swipe
        swipes->Attacks.push_back(anySwipe);
        p.normal->TapAttacks = taps;
        p.normal->SwipeAttacks = swipes;
        events.listen();
        sim->step();
    }
    // Returns the extra info of the logged events of one type, after running a frame. The whole
    // log is then cleared, other types included, so a test has to ask for each gesture's events
    // before making the next gesture, and cannot ask about two types for the same one.
    std::vector<std::any> sent(qs::GameplayEvent::Type type) {
        sim->step();
        std::vector<std::any> out;
        for (const auto& e : events.events)
            if (e->type == type) out.push_back(e->additionalInfo);
        events.events.clear();
        return out;
    }
    // The manager with an active stage whose one step is this success event.
    Tut* tutorial(qs::GameplayEvent::Type type, std::vector<qs::TutorialStage::TutorialSwipeType> swipes,
                  qs::TutorialStage::TutorialTapFacing facing = qs::TutorialStage::TutorialTapFacing::Right) {
        // The stage is started before it becomes the manager's active one, and is also kept in the
        // fixture so that a test can read its counters of bad taps and swipes.
        auto* step = eng::make_asset<qs::TutorialSuccessEvent>();
        step->eventType = type;
        step->swipeTypes = std::move(swipes);
        step->facing = facing;
        stage = eng::make_asset<qs::TutorialStage>();
        stage->successEvents = {step};
        stage->StartTutorialStage();
        Tut* t = Tut::Instance();
        t->activeTutorialStage = stage;
        return t;
    }
    // Null until tutorial() is called.
    qs::TutorialStage* stage = nullptr;
};

// The player faces Right at 640. A touch at 590 is 50 pixels to the left, inside the 64, so the
// facing stays Right; 570 is 70 to the left and turns it Left; 710 is 70 to the right.
TEST_F(Gestures, TheDeadZoneKeepsTheFacing) {
    EXPECT_EQ(input->DeadZonePixels, 64);
    EXPECT_EQ(input->SelectFacing({590, 100}), qs::Facing::Right);
    EXPECT_EQ(input->SelectFacing({570, 100}), qs::Facing::Left);
    EXPECT_EQ(input->SelectFacing({710, 100}), qs::Facing::Right);
}

// Mirroring happens before anyone is told: the UpRight swipe reaches the tutorial, the attack
// request and the announced event as UpLeft. The stage accepts UpLeft alone, so an unmirrored
// swipe would have raised its bad swipe count.
TEST_F(Gestures, ReversedControlsMirrorWhatEveryoneSees) {
    reversed->Start();
    ASSERT_TRUE(input->ControlsReversed());
    Tut* t = tutorial(qs::GameplayEvent::Type::Swipe, {qs::TutorialStage::TutorialSwipeType::UpLeft});
    input->OnSwipeBegin(qs::SwipeType::UpRight);
    EXPECT_EQ(stage->BadSwipesSum, 0) << "the tutorial saw UpLeft";
    ASSERT_EQ(listener->by_me.size(), 1u);
    EXPECT_EQ(listener->by_me[0]->AttackDirection, qs::Facing::Left);
    auto swiped = sent(qs::GameplayEvent::Type::Swipe);
    ASSERT_EQ(swiped.size(), 1u);
    EXPECT_EQ(std::any_cast<qs::SwipeType>(swiped[0]), qs::SwipeType::UpLeft);

    // The stage expects a swipe, so it is taken away before the tap is tried.
    t->activeTutorialStage = nullptr;
    input->OnTapDetected({1000, 100});
    auto tapped = sent(qs::GameplayEvent::Type::Tap);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(std::any_cast<qs::Facing>(tapped[0]), qs::Facing::Left);
    // Down has no left or right to exchange, and the value 9 also comes back unchanged.
    EXPECT_EQ(qs::PlayerInput::ReverseSwipe(qs::SwipeType::Down), qs::SwipeType::Down);
    EXPECT_EQ(qs::PlayerInput::ReverseSwipe(qs::SwipeType(9)), qs::SwipeType(9));
    reversed->Stop();
    EXPECT_FALSE(input->ControlsReversed());
}

// A tap on the side the stage did not ask for is counted against that side and goes no further: no
// attack is requested and no Tap is announced. The later tap on the right side passes, and with
// the weapon mode tutorial active it also raises OnWeaponTutorialTap.
TEST_F(Gestures, TheTutorialSwallowsAWrongTap) {
    Tut* t = tutorial(qs::GameplayEvent::Type::Tap, {}, qs::TutorialStage::TutorialTapFacing::Right);
    input->OnTapDetected({100, 100});
    EXPECT_EQ(stage->BadTapsDirection[size_t(qs::Facing::Left)], 1);
    EXPECT_TRUE(listener->by_me.empty());
    EXPECT_TRUE(sent(qs::GameplayEvent::Type::Tap).empty());

    std::vector<qs::Facing> weaponTaps;
    t->weaponModeTutorialActive = true;
    t->OnWeaponTutorialTap.add([&](qs::Facing f) { weaponTaps.push_back(f); });
    input->OnTapDetected({1000, 100});
    EXPECT_EQ(weaponTaps, std::vector<qs::Facing>{qs::Facing::Right});
    EXPECT_EQ(listener->by_me.size(), 1u);
    EXPECT_EQ(sent(qs::GameplayEvent::Type::Tap).size(), 1u);
}

// A touch asks for the windup of the tap attack it would lead to. Touches at 1000 and 1100 are
// both on the right, so the second adds nothing; the one at 100 changes side and asks again, now
// facing Left.
TEST_F(Gestures, AWindupIsRequestedOncePerSide) {
    auto* windup = eng::make_asset<qs::AttackWithWindupParameters>();
    windup->WindupAnimation = combat_test::make_clip(0.3f);
    windup->Direction = qs::AttackDirection::Unknown;
    taps->Attacks = {windup};
    input->OnTouchBegan({1000, 100});
    ASSERT_EQ(listener->windups.size(), 1u);
    EXPECT_EQ(p.controller->m_CurrentWindupFacing, qs::Facing::Right);
    input->OnTouchBegan({1100, 100});
    EXPECT_EQ(listener->windups.size(), 1u) << "the side the windup began on";
    input->OnTouchBegan({100, 100});
    EXPECT_EQ(listener->windups.size(), 2u);
    EXPECT_EQ(listener->windups[1]->AttackDirection, qs::Facing::Left);

    // No windup clip: nothing to wind up.
    windup->WindupAnimation = nullptr;
    // The windup in progress is forgotten as well, so the count staying at 2 is due to the missing
    // clip and not to a windup left from the touches above.
    p.controller->m_CurrentWindupAttack.reset();
    input->OnTouchBegan({1000, 100});
    EXPECT_EQ(listener->windups.size(), 2u);
}

// The previous attack is still given when it is the only one that fits, since avoiding it would
// leave the player with none.
TEST_F(Gestures, ThePreviousAttackIsAvoidedWhileAnotherIsOffered) {
    auto* list = eng::make_asset<qs::AttackList>();
    list->Attacks = {forward};
    p.controller->m_PreviousAttackParameters = forward;
    EXPECT_EQ(p.controller->FindAttack(list, qs::AttackHeight::Unknown, qs::AttackDirection::Forward, {}), forward);
    qs::AttackParameters* other = make_attack({0.1f});
    other->Direction = qs::AttackDirection::Forward;
    list->Attacks.push_back(other);
    // A random pick between the two would pass once by luck, but twenty times only about once in a
    // million. FindAttack must also leave m_PreviousAttackParameters alone: if it recorded its
    // answer, the second call would avoid `other`.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(p.controller->FindAttack(list, qs::AttackHeight::Unknown, qs::AttackDirection::Forward, {}), other);
    // A missing list is answered with null.
    EXPECT_EQ(p.controller->FindAttack(nullptr, qs::AttackHeight::Unknown, qs::AttackDirection::Forward, {}), nullptr);
}

// Each tap restarts the half second. The second tap comes at 0.297 s, which moves the switch from
// 0.5 s to about 0.797 s: at 0.766 s the lock is still on A, the nearer enemy, and at 0.828 s it
// has moved to B.
TEST_F(Gestures, TargetsSwitchHalfASecondAfterTheLastTap) {
    Fighter a = make_enemy(sim->world(), "A", 1);
    Fighter b = make_enemy(sim->world(), "B", 3);
    auto& s = p.selector();
    input->OnTapDetected({1000, 100});
    ASSERT_EQ(s.MostRecentLockedTarget.get(), a.object);
    sim->steps(19);  // 0.297 s
    input->OnTapDetected({1000, 100});
    sim->steps(30);  // 0.766 s: past the first tap's half second
    EXPECT_EQ(s.MostRecentLockedTarget.get(), a.object);
    sim->steps(4);  // 0.828 s
    EXPECT_EQ(s.MostRecentLockedTarget.get(), b.object);

    // A search that yields nothing restarts nothing, but the tap is still announced.
    taps->Attacks.clear();
    taps->Attacks.push_back(eng::make_asset<qs::AttackParameters>());
    // The tap is on the side the player faces, so an attack meant for Backward does not fit and
    // the search comes back empty.
    taps->Attacks[0]->Direction = qs::AttackDirection::Backward;
    // Called only to empty the log, so that the count below covers the next tap alone.
    sent(qs::GameplayEvent::Type::Tap);
    input->OnTapDetected({1000, 100});
    EXPECT_FALSE(p.controller->is_invoking("SwitchTargets"));
    EXPECT_EQ(sent(qs::GameplayEvent::Type::Tap).size(), 1u);

    // A refused attack still restarts it.
    p.health->Kill();
    // Forward fits the tap again, so the search succeeds and it is the player's death that stops
    // the attack.
    taps->Attacks[0]->Direction = qs::AttackDirection::Forward;
    const size_t before = listener->by_me.size();
    input->OnTapDetected({1000, 100});
    EXPECT_EQ(listener->by_me.size(), before);
    EXPECT_TRUE(p.controller->is_invoking("SwitchTargets"));
}

// Up names no side, so the request carries Undecided and not the Right the player is facing.
TEST_F(Gestures, ASwipeStraightUpSearchesBothSides) {
    input->OnSwipeBegin(qs::SwipeType::Up);
    ASSERT_EQ(listener->by_me.size(), 1u);
    EXPECT_EQ(listener->by_me[0]->AttackDirection, qs::Facing::Undecided);
}

}  // namespace

// Slow motion: the slowest-request arbiter, windows on the component's own timeline, cancels,
// the debug button's logic, and what destruction leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/actions_register.hpp"
#include "core/debug_manager.hpp"
#include "core/rv_chronomatic.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using namespace core_test;
using qs::RVChronomatic_Slowest;
using qs::RVChronomaticComponent;
using qs::RVTimeDilationRequest;

class Chronomatic : public ::testing::Test {
protected:
    Chronomatic() {
        qs::register_core_types();
        qs::register_action_types();
        sim = make_sim(base_files());
        sim->start();
    }
    float scale() { return sim->clock().time_scale(); }
    RVChronomaticComponent* make_component() {
        return sim->world().create_object("Chrono")->add<RVChronomaticComponent>();
    }
    // Steps frames 1, 2, ... counting into `frame`, until pred holds after one (or max frames).
    template <class F>
    void step_until(F pred, int max = 2000) {
        for (int i = 0; i < max && !pred(); ++i) {
            ++frame;
            sim->step(1.0 / 64);
        }
    }

    std::unique_ptr<eng::Sim> sim;
    int frame = 0;
};

TEST_F(Chronomatic, TheSlowestRequestSetsTheScaleNeverAboveOne) {
    RVChronomatic_Slowest arbiter;
    EXPECT_EQ(arbiter.CalculateTimeScale(), 1.0f);
    auto half = std::make_shared<RVTimeDilationRequest>(0.5f);
    auto tenth = std::make_shared<RVTimeDilationRequest>(0.1f);
    auto fast = std::make_shared<RVTimeDilationRequest>(2.0f);

    arbiter.AddRequest(fast);
    EXPECT_EQ(scale(), 1.0f);
    arbiter.RemoveRequest(fast);

    arbiter.AddRequest(half);
    arbiter.AddRequest(tenth);
    EXPECT_FLOAT_EQ(scale(), 0.1f);
    arbiter.RemoveRequest(tenth);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    arbiter.RemoveRequest(half);
    EXPECT_EQ(scale(), 1.0f);

    // Added twice, removed twice.
    arbiter.AddRequest(tenth);
    arbiter.AddRequest(tenth);
    arbiter.RemoveRequest(tenth);
    EXPECT_FLOAT_EQ(scale(), 0.1f);
    arbiter.RemoveRequest(tenth);
    EXPECT_EQ(scale(), 1.0f);

    // A request it never held still rewrites the scale, over one another part set directly.
    arbiter.AddRequest(half);
    sim->clock().set_time_scale(0.75);
    arbiter.RemoveRequest(std::make_shared<RVTimeDilationRequest>(0.2f));
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(Chronomatic, AWindowStartsAtTheFirstAdvanceAndCallsBackWhileStillSlowed) {
    RVChronomaticComponent* chrono = make_component();
    sim->step(1.0 / 64);  // started and idle

    int called_in = 0;
    float scale_in_callback = 0;
    chrono->SloMoAsWindow(0.25f, 1.0f, [&] {
        called_in = frame;
        scale_in_callback = scale();
    });
    EXPECT_EQ(scale(), 1.0f);  // nothing before the first advance
    step_until([&] { return frame == 1; });
    EXPECT_FLOAT_EQ(scale(), 0.25f);

    step_until([&] { return called_in != 0; });
    EXPECT_EQ(called_in, 258);  // about 4 s of real time at 1/64 s frames
    EXPECT_FLOAT_EQ(scale_in_callback, 0.25f);
    EXPECT_FLOAT_EQ(scale(), 0.25f);
    step_until([&] { return frame == 259; });
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(chrono->Chronomatic->Requests.empty());
}

TEST_F(Chronomatic, ACancelInTheSameFrameTakesEffectAtTheNextAdvance) {
    RVChronomaticComponent* chrono = make_component();
    sim->step(1.0 / 64);
    chrono->SloMoAsWindow(0.5f, 100.0f);
    sim->step(1.0 / 64);
    ASSERT_FLOAT_EQ(scale(), 0.5f);

    auto slow = chrono->ScheduleSloMoDuration(0.1f, 0.5f);
    chrono->CancelSloMoRequest(slow);
    EXPECT_FLOAT_EQ(scale(), 0.5f);  // not at once
    sim->step(1.0 / 64);
    EXPECT_FLOAT_EQ(scale(), 0.5f);  // added and removed in one advance
    ASSERT_EQ(chrono->Chronomatic->Requests.size(), 1u);

    // The window's own stop comes later and finds nothing to remove.
    for (int i = 0; i < 200; ++i) {
        sim->step(1.0 / 64);
        ASSERT_FLOAT_EQ(scale(), 0.5f) << "frame " << i;
    }
    EXPECT_EQ(chrono->Chronomatic->Requests.size(), 1u);
}

TEST_F(Chronomatic, ATimeScaleOfZeroSetElsewhereHoldsWindowsWhereTheyAre) {
    RVChronomaticComponent* chrono = make_component();
    sim->step(1.0 / 64);
    sim->clock().set_time_scale(0);
    chrono->SloMoAsWindow(0.25f, 0.5f);
    sim->steps(500);
    EXPECT_TRUE(chrono->Chronomatic->Requests.empty());  // never started
    EXPECT_EQ(scale(), 0.0f);

    sim->clock().set_time_scale(1);
    sim->step(1.0 / 64);
    ASSERT_EQ(chrono->Chronomatic->Requests.size(), 1u);
    sim->clock().set_time_scale(0);  // another part pauses mid-window
    sim->steps(500);
    EXPECT_EQ(chrono->Chronomatic->Requests.size(), 1u);  // never ends
}

TEST_F(Chronomatic, TheDebugButtonArmsAndReArmsUntilTheGameAsksForSlowMotion) {
    RVChronomaticComponent* chrono = make_component();
    sim->step(1.0 / 64);
    qs::DebugManager* dm = qs::DebugManager::Instance();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->DebugDisplays().size(), 1u);  // registered at start, never drawn

    EXPECT_STREQ(chrono->DebugButtonLabel(), "Slowmo");
    chrono->DebugButtonPressed();
    EXPECT_TRUE(chrono->debugSlowmoOn);
    EXPECT_STREQ(chrono->DebugButtonLabel(), "Cancel Slowmo");
    auto first = chrono->debugSlowmoRequest;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scale(), 1.0f);
    sim->step(1.0 / 64);
    EXPECT_FLOAT_EQ(scale(), 0.1f);

    // While on, the expiry handler starts a new debug window.
    chrono->DebugSlowmoExpired();
    EXPECT_TRUE(chrono->debugSlowmoOn);
    EXPECT_NE(chrono->debugSlowmoRequest, first);
    sim->step(1.0 / 64);
    EXPECT_EQ(chrono->Chronomatic->Requests.size(), 2u);

    // The game's own request ends the re-arming.
    chrono->ScheduleSloMoDuration(0.5f, 1.0f);
    EXPECT_FALSE(chrono->debugSlowmoOn);
    auto last = chrono->debugSlowmoRequest;
    chrono->DebugSlowmoExpired();
    EXPECT_EQ(chrono->debugSlowmoRequest, last);
    sim->step(1.0 / 64);
    EXPECT_EQ(chrono->Chronomatic->Requests.size(), 3u);  // two debug windows and the game's

    // Cancel: the running debug request goes at the next advance.
    chrono->DebugPressSlowmo();
    sim->step(1.0 / 64);
    ASSERT_EQ(chrono->Chronomatic->Requests.size(), 4u);
    chrono->DebugButtonPressed();
    EXPECT_FALSE(chrono->debugSlowmoOn);
    EXPECT_EQ(chrono->Chronomatic->Requests.size(), 4u);
    sim->step(1.0 / 64);
    EXPECT_EQ(chrono->Chronomatic->Requests.size(), 3u);
    EXPECT_EQ(std::count(chrono->Chronomatic->Requests.begin(), chrono->Chronomatic->Requests.end(),
                         chrono->debugSlowmoRequest),
              0);
}

TEST_F(Chronomatic, DestructionMidWindowPutsTheScaleBackOnlyWhenItHeldRequests) {
    RVChronomaticComponent* chrono = make_component();
    sim->step(1.0 / 64);
    chrono->SloMoAsWindow(0.25f, 1.0f);
    sim->step(1.0 / 64);
    ASSERT_FLOAT_EQ(scale(), 0.25f);
    sim->world().destroy(&chrono->object());
    sim->step(1.0 / 64);
    EXPECT_EQ(scale(), 1.0f);

    RVChronomaticComponent* idle = make_component();
    sim->step(1.0 / 64);
    sim->clock().set_time_scale(0.5);
    sim->world().destroy(&idle->object());
    sim->step(1.0 / 64);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(Chronomatic, FindOrCreateTakesTheSceneOneElseMakesOne) {
    RVChronomaticComponent* made = RVChronomaticComponent::FindOrCreate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "_RVChrono");
    EXPECT_EQ(RVChronomaticComponent::FindOrCreate(), made);
    sim->world().destroy_now(&made->object());

    RVChronomaticComponent* placed = make_component();
    EXPECT_EQ(RVChronomaticComponent::FindOrCreate(), placed);
}

}  // namespace

/*
 * Checks that the debugging aids stay silent in a running game. Displays handed to the debug
 * manager are stored in two separate lists, plain and gizmo, and are not drawn when frames pass.
 * Exception reports and both loggers must add nothing to the simulation's log or to the exception
 * queue.
 */
#include <gtest/gtest.h>

#include "core/debug_manager.hpp"
#include "core/exceptionator.hpp"
#include "core/loggers.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using namespace core_test;
using qs::DebugManager;

TEST(Diagnostics, DebugDisplaysAreKeptButNeverCalled) {
    auto sim = make_sim(base_files());
    sim->start();
    DebugManager* dm = DebugManager::Instance();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(dm->ShowDebugDisplay);

    int drawn = 0;
    DebugManager::DebugDisplayDelegate display = [&] { ++drawn; };
    DebugManager::DebugDisplayDelegate other = [&] { ++drawn; };
    dm->AddDebugDisplay(display);
    dm->AddDebugDisplay(display);
    // Added twice and removed once leaves one entry, so duplicates are kept and a removal takes a
    // single one.
    dm->RemoveDebugDisplay(display);
    EXPECT_EQ(dm->DebugDisplays().size(), 1u);
    dm->RemoveDebugDisplay(other);  // not registered
    dm->RemoveDebugDisplay({});     // absent
    dm->AddDebugDisplay({});
    EXPECT_EQ(dm->DebugDisplays().size(), 1u);
    // Both lambdas have the same body, so this shows that delegates are told apart by identity.
    EXPECT_TRUE(dm->DebugDisplays()[0] == display);

    dm->AddGizmoDebugDisplay(other);
    dm->AddGizmoDebugDisplay(display);
    dm->RemoveGizmoDebugDisplay(other);
    ASSERT_EQ(dm->GizmoDebugDisplays().size(), 1u);
    EXPECT_TRUE(dm->GizmoDebugDisplays()[0] == display);
    EXPECT_EQ(dm->DebugDisplays().size(), 1u);

    sim->steps(4);
    EXPECT_EQ(drawn, 0);
}

TEST(Diagnostics, ReportsAndLoggersLeaveNoTrace) {
    auto sim = make_sim(base_files());
    sim->start();
    auto* ex = sim->world().create_object("Player")->add<qs::Exceptionator>();
    ASSERT_NE(ex, nullptr);
    // Taken after the set-up, so that start-up lines do not count.
    size_t lines = sim->log().size();

    ex->AddException("strike failed");
    qs::Exceptionator::StaticException("strike failed");
    qs::ConsoleLogger console;
    qs::SilentLogger silent;
    for (qs::Logger* logger : {static_cast<qs::Logger*>(&console), static_cast<qs::Logger*>(&silent)}) {
        logger->Log("wave 3 started");
        logger->Warning(42);
        logger->Error("no spawn point");
    }
    sim->steps(2);
    EXPECT_EQ(sim->log().size(), lines);
    EXPECT_TRUE(qs::Exceptionator::Queue().empty());
}

}  // namespace

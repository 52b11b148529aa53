#include "levels/cinematic_mode.hpp"

#include <gtest/gtest.h>

#include "engine/testkit/sim.hpp"

namespace {

using qs::CinematicMode;
using qs::Singleton;

TEST(CinematicMode, OffOnlyWhenTheLastRequesterReleases) {
    eng::Sim sim;
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    int started = 0, stopped = 0;
    mode.StartCinematicMode().add([&] { ++started; });
    mode.StopCinematicMode().add([&] { ++stopped; });
    int cinematic = 0, level_manager = 0;

    mode.SetCinematicMode(true, &level_manager);
    mode.SetCinematicMode(true, &cinematic);
    mode.SetCinematicMode(true, &level_manager);
    EXPECT_TRUE(mode.IsActive());
    EXPECT_EQ(started, 1);

    mode.SetCinematicMode(false, &level_manager);  // both of its tokens
    EXPECT_TRUE(mode.IsActive());
    EXPECT_EQ(stopped, 0);
    mode.SetCinematicMode(false, &cinematic);
    EXPECT_FALSE(mode.IsActive());
    EXPECT_EQ(stopped, 1);
    mode.SetCinematicMode(false, &cinematic);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(started, 1);
}

TEST(CinematicMode, OneInstancePerEngine) {
    int requester = 0;
    CinematicMode* first = nullptr;
    {
        eng::Sim sim;
        first = &Singleton<CinematicMode>::Instance();
        EXPECT_EQ(&Singleton<CinematicMode>::Instance(), first);
        first->SetCinematicMode(true, &requester);
    }
    eng::Sim sim;
    // A fresh engine builds a fresh switch: the token taken above is not held in it.
    EXPECT_FALSE(Singleton<CinematicMode>::Instance().IsActive());
    EXPECT_TRUE(Singleton<CinematicMode>::Instance().tokenManager.Tokens.empty());
}

}  // namespace

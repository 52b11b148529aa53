// The login history in memory: the first login stamps both dates in local time, later ones only
// the most recent, and a cleared history counts the next login as the first again.
#include "social/facebook_history.hpp"

#include <gtest/gtest.h>

#include "engine/testkit/sim.hpp"

namespace {

TEST(PlayerFacebookStateContainer, TheFirstLoginStampsBothDatesAndLaterOnesTheLatest) {
    eng::Sim sim({.utc_offset = 2 * 3600});
    qs::PlayerFacebookStateContainer* history = qs::FacebookHistoryServiceLocator::GetFacebookStateContainer();
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->HasLoggedIntoFacebook());

    const eng::DateTime first = sim.engine().wall().local_now();
    history->LoggedIntoFacebook();
    EXPECT_TRUE(history->HasLoggedIntoFacebook());
    EXPECT_EQ(history->firstLoginTime, first);
    EXPECT_EQ(history->mostRecentLoginTime, first);
    EXPECT_EQ(first.seconds_since(sim.engine().wall().utc_now()), 2 * 3600);

    sim.steps(60);
    const eng::DateTime later = sim.engine().wall().local_now();
    ASSERT_GT(later, first);
    history->LoggedIntoFacebook();
    EXPECT_EQ(history->firstLoginTime, first);
    EXPECT_EQ(history->mostRecentLoginTime, later);

    history->AwardedFacebookLoginIncentive();
    history->ClearFacebookLoginHistory();
    EXPECT_FALSE(history->HasBeenAwardedFacebookIncentive());
    history->LoggedIntoFacebook();
    EXPECT_EQ(history->firstLoginTime, later);
}

}  // namespace

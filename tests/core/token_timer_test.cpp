/*
 * Checks two small helpers apart from any scene: a set of holders that counts as on while it has
 * at least one entry, and a countdown that calls back when its time is up. The token cases count
 * on and off notices through handlers added before each test. The countdown cases feed fixed steps
 * to Update and compare remaining and elapsed time after them.
 */
#include <gtest/gtest.h>

#include "core/time_counter.hpp"
#include "core/token_manager.hpp"

namespace {

using qs::TimeCounter;
using qs::TokenManager;

struct Fired {
    int on = 0, off = 0;
};

struct TokenTest : ::testing::Test {
    TokenManager tokens;
    Fired fired;
    int holder_a = 0, holder_b = 0;
    void SetUp() override {
        tokens.Activated.add([this] { ++fired.on; });
        tokens.Deactivated.add([this] { ++fired.off; });
    }
};

TEST_F(TokenTest, OneHolderTwiceIsReleasedByOneDeactivate) {
    tokens.Activate(&holder_a);
    tokens.Activate(&holder_a);
    EXPECT_EQ(fired.on, 1);
    // Both activations are stored, yet only the first raised a notice. The one Deactivate below
    // has to remove both entries, or the set would still be on.
    EXPECT_EQ(tokens.Tokens.size(), 2u);
    tokens.Deactivate(&holder_a);
    EXPECT_FALSE(tokens.IsActive());
    EXPECT_EQ(fired.off, 1);
    EXPECT_EQ(fired.on, 1);
}

TEST_F(TokenTest, StaysOnWhileAnotherHolderRemains) {
    tokens.SetActive(&holder_a, true);
    tokens.SetActive(&holder_b, true);
    // Clears the notice from holder_a's activation, so the sum below counts only what the release
    // raises.
    fired = {};
    tokens.SetActive(&holder_a, false);
    EXPECT_TRUE(tokens.IsActive());
    EXPECT_EQ(fired.on + fired.off, 0);
    EXPECT_EQ(tokens.Tokens, std::vector<const void*>{&holder_b});

    // A holder that holds nothing changes nothing, on or off.
    tokens.Deactivate(&holder_a);
    tokens.SetActive(&holder_b, false);
    EXPECT_EQ(fired.off, 1);
    tokens.Deactivate(&holder_b);
    EXPECT_EQ(fired.off, 1);
    EXPECT_FALSE(tokens.IsActive());
}

TEST(TimeCounter, ExpiresOncePerCountdownAndOnExtension) {
    TimeCounter t;
    int expired = 0;
    t.RunTimer(2, [&] { ++expired; });
    for (int i = 1; i <= 4; ++i) {
        t.Update(0.5f);
        // Four steps of 0.5 use up exactly 2, so reaching zero already counts as expired; no
        // overshoot is needed.
        EXPECT_EQ(expired, i == 4 ? 1 : 0) << "update " << i;
    }
    t.Update(0.5f);
    EXPECT_EQ(expired, 1);
    EXPECT_FLOAT_EQ(t.GetTimeRemaining(), -0.5f);

    // The remaining time goes from -0.5 to 0.5, so two steps of 0.25 end it again. Elapsed time
    // runs on through the extension: 2.5 + 0.5 = 3.
    t.AddExpiryTime(1);
    t.Update(0.25f);
    EXPECT_EQ(expired, 1);
    t.Update(0.25f);
    EXPECT_EQ(expired, 2);
    EXPECT_FLOAT_EQ(t.GetElapsedTime(), 3.0f);
    t.Update(0.25f);
    EXPECT_EQ(expired, 2);
}

TEST(TimeCounter, PauseKeepsTimeAndResetKeepsPauseState) {
    TimeCounter t;
    EXPECT_TRUE(t.IsPaused());  // a new counter stands still
    t.Update(1);
    EXPECT_EQ(t.GetElapsedTime(), 0);

    t.RunTimer(5);
    t.Update(1);
    t.Pause();
    t.Update(1);
    EXPECT_FLOAT_EQ(t.GetElapsedTime(), 1);
    t.Unpause();
    t.Update(1);
    EXPECT_FLOAT_EQ(t.GetElapsedTime(), 2);
    EXPECT_FLOAT_EQ(t.GetTimeRemaining(), 3);

    t.Stop();
    t.Reset();
    EXPECT_EQ(t.GetTimeRemaining(), 0);
    EXPECT_EQ(t.GetElapsedTime(), 0);
    EXPECT_TRUE(t.IsPaused());
    t.Start();
    t.Reset();
    EXPECT_FALSE(t.IsPaused());
    t.Update(10);
    EXPECT_EQ(t.GetTimeRemaining(), 0);  // no expiry in use

    t.SetExpiryTime(1);
    EXPECT_EQ(t.GetElapsedTime(), 0);
    EXPECT_FLOAT_EQ(t.GetTimeRemaining(), 1);
}

TEST(TimeCounter, CallbackJoinsOncePerRunTimer) {
    TimeCounter t;
    int calls = 0;
    TimeCounter::TimeUpDel cb = [&] { ++calls; };
    t.RunTimer(1, cb);
    t.RunTimer(1, cb);
    t.Update(1);
    EXPECT_EQ(calls, 2);

    // A fresh countdown fires once an update has seen it running.
    t.UnregisterTimeUpDel(cb);
    t.RunTimer(1);
    // The last countdown has already expired, and this single step takes the new one from 1 to 0
    // with no update in between that saw time left. The two halves below do fire, because the
    // first leaves 0.5.
    t.Update(1);
    EXPECT_EQ(calls, 2);
    t.RunTimer(1);
    t.Update(0.5f);
    t.Update(0.5f);
    EXPECT_EQ(calls, 3);

    // Each removal takes one registration; with none left, nothing fires.
    t.RegisterTimeUpDel(cb);
    t.UnregisterTimeUpDel(cb);
    t.UnregisterTimeUpDel(cb);
    t.RunTimer(1);
    t.Update(0.5f);
    t.Update(0.5f);
    EXPECT_EQ(calls, 3);
}

}  // namespace

/*
 * Checks the splash credit by stepping a simulated clock and reading back the GUI label calls that
 * the component issues. StepTo brings the time since `t0` to a chosen moment, and SplashCalls then
 * picks the labels out of the recorded calls. While the splash shows there are four, in a fixed
 * order: credit shadow, credit, version shadow, version. The tests index into that order, so a
 * change in drawing order breaks them all.
 */
#include "remaster/quellstar_splash_text.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/screen_ext.hpp"
#include "engine/ui/gui.hpp"
#include "tests/remaster/remaster_fix_fixture.hpp"

namespace {

using eng::ui::Gui;
using eng::ui::GuiCall;
using qs::QuellstarSplashText;
using remaster_fix_test::AddFix;
using remaster_fix_test::FixOptions;

// Steps to `t` seconds after the splash woke, in 1/64 s frames, then one frame that lands on it.
void StepTo(eng::Sim& sim, const QuellstarSplashText& splash, double t) {
    const double now = sim.clock().real_time_d() - splash.t0;
    if (t > now) sim.step(t - now);
}

// Returns copies, so a result stays valid when later frames change the record. Four calls are
// expected after every step, which means that the record holds one frame and does not pile up.
std::vector<GuiCall> SplashCalls() {
    std::vector<GuiCall> out;
    for (const GuiCall& c : Gui::calls())
        if (c.kind == GuiCall::Kind::Label) out.push_back(c);
    return out;
}

TEST(QuellstarSplashTextTest, TheTwoLinesAreShadowedCentredAndPlacedLowOnTheScreen) {
    eng::Sim sim(FixOptions(1280, 720));
    auto* splash = AddFix<QuellstarSplashText>(sim);
    StepTo(sim, *splash, 3);
    const std::vector<GuiCall> calls = SplashCalls();
    ASSERT_EQ(calls.size(), 4u);
    const eng::Rect credit{40, 576, 1200, 63};
    const eng::Rect version{40, 634.5f, 1200, 33.6f};
    struct Expect {
        const char* text;
        eng::Rect rect;
        eng::Color color;
        int size;
    };
    // On 1280 x 720 a 1200 wide box centred at 640 starts at x 40. Each shadow lies 2 pixels right
    // and down and comes first, so that the bright text covers it.
    const std::vector<Expect> expected = {
        {"Rebuilt by the Quellstar team", {42, 578, 1200, 63}, {0, 0, 0, 0.85f}, 45},
        {"Rebuilt by the Quellstar team", credit, {1, 1, 1, 1}, 45},
        {"AlphaV1.0", {42, 636.5f, 1200, 33.6f}, {0, 0, 0, 0.85f}, 21},
        {"AlphaV1.0", version, {1, 1, 1, 1}, 21},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_NEAR(calls[i].rect.x, expected[i].rect.x, 1e-3f);
        EXPECT_NEAR(calls[i].rect.y, expected[i].rect.y, 1e-3f);
        EXPECT_NEAR(calls[i].rect.w, expected[i].rect.w, 1e-3f);
        EXPECT_NEAR(calls[i].rect.h, expected[i].rect.h, 1e-3f);
        EXPECT_EQ(calls[i].color, expected[i].color);
        EXPECT_EQ(calls[i].style.font_size, expected[i].size);
        EXPECT_TRUE(calls[i].style.bold);
        EXPECT_EQ(calls[i].style.alignment, eng::ui::TextAnchor::MiddleCenter);
    }
    EXPECT_EQ(Gui::color(), eng::Color::white()) << "the GUI colour is restored";

    // The safe area's centre places the lines.
    eng::ScreenExt::set_safe_area({100, 0, 1000, 720});
    sim.step();
    // Call 1 is the credit itself. The centre is now 100 + 500 = 600, and half the box width takes
    // x to 0.
    EXPECT_NEAR(SplashCalls()[1].rect.x, 100 + 500 - 600, 1e-3f);
}

TEST(QuellstarSplashTextTest, ItFadesInAndOutOverSevenSecondsAndNeverShowsAgain) {
    eng::Sim sim(FixOptions());
    auto* splash = AddFix<QuellstarSplashText>(sim);
    struct Case {
        double t;
        float alpha;
    };
    // One second of fading at either end: 0.5 s in and 0.5 s before the seventh second both give
    // half alpha, and the shadow then has 0.85 * 0.5 = 0.425.
    for (const Case& c : std::vector<Case>{{0.5, 0.5f}, {3, 1}, {6.5, 0.5f}}) {
        SCOPED_TRACE(c.t);
        StepTo(sim, *splash, c.t);
        const std::vector<GuiCall> calls = SplashCalls();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_NEAR(calls[1].color.a, c.alpha, 1e-4f);
        EXPECT_NEAR(calls[0].color.a, 0.85f * c.alpha, 1e-4f);
    }
    StepTo(sim, *splash, 7.05);
    EXPECT_TRUE(SplashCalls().empty());
    sim.steps(64 * 3);
    EXPECT_TRUE(SplashCalls().empty());
}

TEST(QuellstarSplashTextTest, SizesFollowTheScreenHeightAndStylesFollowTheLargeSizeAlone) {
    struct Case {
        int height;
        int large, small;
    };
    // The sizes agree with height / 16 and height / 34 cut to whole numbers: 1080 gives 67.5 and
    // 31.8, so 67 and 31. For 240 that would be 15 and 7, and the lower bounds 18 and 12 apply.
    for (const Case& c : std::vector<Case>{{240, 18, 12}, {1080, 67, 31}, {608, 38, 17}}) {
        SCOPED_TRACE(c.height);
        eng::Sim sim(FixOptions(1280, c.height));
        auto* splash = AddFix<QuellstarSplashText>(sim);
        StepTo(sim, *splash, 1);
        ASSERT_EQ(SplashCalls().size(), 4u);
        EXPECT_EQ(SplashCalls()[1].style.font_size, c.large);
        EXPECT_EQ(SplashCalls()[3].style.font_size, c.small);
    }
    // 608 and 612 share the large size 38 but not the small one (17, 18): the styles stay.
    eng::Sim sim(FixOptions(1280, 608));
    auto* splash = AddFix<QuellstarSplashText>(sim);
    StepTo(sim, *splash, 1);
    sim.input().set_screen(1280, 612);
    sim.step();
    EXPECT_EQ(SplashCalls()[3].style.font_size, 17);
    sim.input().set_screen(1280, 1080);
    sim.step();
    EXPECT_EQ(SplashCalls()[1].style.font_size, 67);
    EXPECT_EQ(SplashCalls()[3].style.font_size, 31);
}

}  // namespace

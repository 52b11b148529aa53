// Touch phases, the mouse a touch drives, keys and screen size.
#include <gmock/gmock.h>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace {

using eng::Input;
using eng::TouchPhase;

// Keeps the order of touches(), so the tests check the order of the fingers along with their
// phases.
std::vector<TouchPhase> phases(const Input& in) {
    std::vector<TouchPhase> out;
    for (const eng::Touch& t : in.touches()) out.push_back(t.phase);
    return out;
}

TEST(Input, TouchPhasesFrameByFrame) {
    Input in;
    // Injected input becomes visible at the next snapshot, which stands for one frame.
    in.inject_touch_down(3, 10, 20);
    in.snapshot();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0)->finger_id, 3);
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Began);

    in.snapshot();  // held without moving: stationary, every frame
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Stationary);
    in.snapshot();
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Stationary);

    in.inject_touch_move(3, 15, 18);
    in.snapshot();
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Moved);
    // The delta is measured from the previous position: 15 - 10 = 5 and 18 - 20 = -2.
    EXPECT_EQ(in.touch(0)->delta.x, 5);
    EXPECT_EQ(in.touch(0)->delta.y, -2);
    EXPECT_EQ(in.touch(0)->position.x, 15);

    in.inject_touch_move(3, 15, 18);  // a move to the same place is no move
    in.snapshot();
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Stationary);

    in.inject_touch_up(3);
    in.snapshot();
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Ended);
    // An ended touch stays listed for exactly one snapshot, so its last phase can be read before
    // it goes.
    in.snapshot();
    EXPECT_EQ(in.touch_count(), 0);
}

TEST(Input, DownAndUpInOneFrameGiveBeganThenEnded) {
    Input in;
    // Both fingers go down and come up again before any snapshot. The end is held back one frame
    // so that Began is not lost.
    in.inject_touch_down(0, 1, 1);
    in.inject_touch_up(0);
    in.inject_touch_down(1, 5, 5);
    in.inject_touch_cancel(1);
    in.snapshot();
    EXPECT_THAT(phases(in), ::testing::ElementsAre(TouchPhase::Began, TouchPhase::Began));
    in.snapshot();
    // A cancel is delayed in the same way as a lift, but keeps its own phase.
    EXPECT_THAT(phases(in), ::testing::ElementsAre(TouchPhase::Ended, TouchPhase::Canceled));
    in.snapshot();
    EXPECT_EQ(in.touch_count(), 0);
}

TEST(Input, TheFirstTouchDrivesMouseButtonZero) {
    Input in;
    in.inject_touch_down(0, 100, 50);
    in.inject_touch_down(1, 300, 60);  // a second finger does not take over
    in.snapshot();
    EXPECT_TRUE(in.mouse_button_down(0));
    EXPECT_TRUE(in.mouse_button(0));
    EXPECT_EQ(in.mouse_position().x, 100);

    // Only finger 1 moves, so the mouse stays at finger 0's x of 100. The button is still held,
    // but its down flag lasted one frame.
    in.inject_touch_move(1, 310, 60);
    in.snapshot();
    EXPECT_FALSE(in.mouse_button_down(0));
    EXPECT_TRUE(in.mouse_button(0));
    EXPECT_EQ(in.mouse_position().x, 100);

    in.inject_touch_up(0);
    in.snapshot();
    EXPECT_TRUE(in.mouse_button_up(0));
    EXPECT_FALSE(in.mouse_button(0));
    in.snapshot();
    EXPECT_FALSE(in.mouse_button_up(0));
    EXPECT_FALSE(in.mouse_button(0));  // finger 1 is still held but began while 0 drove
}

TEST(Input, AnInjectedMouseEndsTouchEmulation) {
    Input in;
    // Mouse input comes first here, so the later touch at 100, 100 neither presses button 0 nor
    // moves the mouse from x 7.
    in.inject_mouse_move(7, 8);
    in.inject_mouse_button(1, true);
    in.snapshot();
    EXPECT_TRUE(in.mouse_button_down(1));
    EXPECT_TRUE(in.mouse_button(1));
    EXPECT_EQ(in.mouse_position().y, 8);

    in.inject_touch_down(0, 100, 100);
    in.snapshot();
    EXPECT_FALSE(in.mouse_button(0));
    EXPECT_EQ(in.mouse_position().x, 7);
    // Button 1 was pressed in an earlier frame: it still counts as held, but no longer as newly
    // pressed.
    EXPECT_FALSE(in.mouse_button_down(1));
    EXPECT_TRUE(in.mouse_button(1));

    in.inject_mouse_button(1, false);
    in.snapshot();
    EXPECT_TRUE(in.mouse_button_up(1));
    EXPECT_FALSE(in.mouse_button(1));
}

TEST(Input, KeysCountOnlyInTheirFrame) {
    // The capture has to exist before the keys are injected, since the unknown name is reported at
    // injection.
    eng::LogCapture capture;
    Input in;
    for (const char* k : {"escape", "menu", "return", "space", "a", "z", "0", "9"}) in.inject_key(k);
    in.inject_key("F1");
    // The eight names in the loop pass without an error; F1 causes the single one and is not
    // recorded as pressed.
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);
    in.snapshot();
    for (const char* k : {"escape", "menu", "return", "space", "a", "z", "0", "9"}) EXPECT_TRUE(in.key_pressed(k)) << k;
    EXPECT_FALSE(in.key_pressed("b"));
    EXPECT_FALSE(in.key_pressed("F1"));
    // Keys have no release call here: a press simply expires with the next snapshot.
    in.snapshot();
    EXPECT_FALSE(in.key_pressed("escape"));
    EXPECT_FALSE(in.any_key_pressed());
}

TEST(Input, ScreenSize) {
    Input in;
    // These are the defaults before set_screen is called. A new size applies at once, without a
    // snapshot.
    EXPECT_EQ(in.screen_width(), 1280);
    EXPECT_EQ(in.screen_height(), 720);
    in.set_screen(800, 480);
    EXPECT_EQ(in.screen_width(), 800);
}

}  // namespace

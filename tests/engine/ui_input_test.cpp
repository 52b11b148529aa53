// Touches through the UI camera, buttons, drag panels and the GUI pass.
#include <gtest/gtest.h>

#include "engine/content/make_asset.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/button_feedback.hpp"
#include "engine/ui/button_message.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/ui/widgets.hpp"

namespace {

using namespace eng;
using namespace eng::ui;

// One log for the whole test program: the function-local static outlives each Sim, so entries from
// several objects land in the order they were delivered. Tests compare the full list, so an extra
// or missing message fails them just as a wrong one does.
std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes down the messages it gets.
class Ear : public Behaviour {
public:
    // Tells apart entries from several listeners. Tests set it after add(), before any touch is
    // sent.
    std::string label = "ear";
    // Finger down and finger up arrive as the same message with a bool, logged as 1 for down and 0
    // for up.
    void on_press(const Value& down) { heard().push_back(label + ":press " + (down.as_bool() ? "1" : "0")); }
    void on_click() { heard().push_back(label + ":click"); }
    void on_confirm() { heard().push_back(label + ":confirm"); }
    // get_if gives null when the value holds another type, which is logged as "?". Only x is kept,
    // cut to an int, so the tests drag along the horizontal in whole pixels.
    void on_drag(const Value& d) {
        const Vec2* v = d.get_if<Vec2>();
        heard().push_back(label + ":drag " + (v ? std::to_string(int(v->x)) : "?"));
    }
    // Messages find their method by these strings, not by the C++ names. on_confirm is bound as
    // "Confirm", the name the button message test puts in function_name; changing a string here
    // silences that message.
    static void describe(TypeBuilder<Ear>& b) {
        b.method("OnPress", &Ear::on_press)
            .method("OnClick", &Ear::on_click)
            .method("OnDrag", &Ear::on_drag)
            .method("Confirm", &Ear::on_confirm);
    }
};

// Puts one label into each GUI pass it takes part in. The test tells instances apart by their
// text.
class Hud : public GuiBehaviour {
public:
    std::string text = "hud";
    void on_gui() override { Gui::label(Rect{10, 10, 100, 20}, text); }
    static void describe(TypeBuilder<Hud>& b) { b.base<GuiBehaviour>(); }
};

// Each test owns its Sim and builds its scene with these helpers. Tests that send touches call
// camera() first, since touches reach widgets through an EventCamera; the GUI pass and plain sound
// tests do without one.
class UiInputTest : public ::testing::Test {
protected:
    // Runs before each test. The log has to be emptied here because the static in heard() still
    // holds what the test before it wrote.
    void SetUp() override {
        register_engine_types();
        register_ui_types();
        register_type<Ear>("uitest.Ear");
        register_type<Hud>("uitest.Hud");
        heard().clear();
    }

    // An orthographic camera at z = -10 with one world unit per pixel; the screen's centre
    // (640, 360) looks at the world origin.
    EventCamera* camera(Sim& sim) {
        Object* c = sim.world().create_object("UICamera");
        c->set_local_position({0, 0, -10});
        auto* cam = c->add<Camera>();
        cam->orthographic = true;
        // Half the height of the view in world units. With a screen 720 pixels high this gives one
        // unit per pixel, so a widget at x = 20 is centred under pixel 660.
        cam->orthographic_size = 360;
        return c->add<EventCamera>();
    }

    // A 100×100 widget at (x, y) with a collider, `depth`, and an Ear.
    Object* widget(Sim& sim, const std::string& name, float x, float y, int depth, float z = 0) {
        // The collider is what a touch hits. At (0, 0) it covers pixels 590 to 690 across and 310
        // to 410 down, so the tests use (640, 360) as a hit and (100, 100) as a miss.
        Object* o = sim.world().create_object(name);
        o->set_local_position({x, y, z});
        auto* box = o->add<BoxCollider>();
        box->size = {100, 100, 1};
        // Depth sits on the sprite, not the collider. It decides between widgets that lie under
        // the same touch.
        o->add<Sprite>()->set_depth(depth);
        o->add<Ear>()->label = name;
        return o;
    }

    // Down and up get a frame each, so press and release are seen as separate events. The last
    // step runs one frame with no touch before the caller looks at the log or taps again.
    void tap(Sim& sim, float x, float y) {
        sim.touch_down(0, x, y);
        sim.step();
        sim.touch_up(0);
        sim.step();
        sim.step();
    }
};

TEST_F(UiInputTest, PressAndReleaseOverAButtonClicksEveryComponent) {
    Sim sim;
    camera(sim);
    Object* b = widget(sim, "Buy", 0, 0, 1);
    // A second listener on the same object. Each message goes to both components, in the order
    // they were added, before the next message is sent: both hear the press before either hears
    // the release.
    b->add<Ear>()->label = "second";
    sim.step();
    tap(sim, 640, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Buy:press 1", "second:press 1", "Buy:press 0", "second:press 0",
                                                 "Buy:click", "second:click"}));
}

TEST_F(UiInputTest, TouchesOverNoWidgetGoToTheFallthroughObject) {
    Sim sim;
    camera(sim);
    widget(sim, "Buy", 0, 0, 1);
    Object* catcher = sim.world().create_object("Catcher");
    catcher->add<Ear>()->label = "Catcher";
    sim.step();
    tap(sim, 100, 100);  // nothing set: the touch is lost
    EXPECT_TRUE(heard().empty());

    // The fallthrough object is set on the class, not on one camera. It needs no collider or
    // widget, as the catcher here has only an Ear.
    EventCamera::set_fallthrough(catcher);
    EXPECT_EQ(EventCamera::fallthrough(), catcher);
    tap(sim, 640, 360);  // a widget still takes its own touches
    tap(sim, 100, 100);
    // Begun over nothing and ended over the widget: a press, no click.
    sim.touch_down(0, 100, 100);
    sim.step();
    sim.touch_move(0, 640, 360);
    sim.step();
    sim.touch_up(0);
    sim.step();
    // The first three entries are the tap on Buy, the next three the tap on the catcher, and the
    // last two the crossing touch. That touch moved 540 px, yet the catcher gets no drag for it.
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"Buy:press 1", "Buy:press 0", "Buy:click", "Catcher:press 1", "Catcher:press 0",
                                        "Catcher:click", "Catcher:press 1", "Catcher:press 0"}));
    // Destroying the object must also clear the setting, or later touches would go to a dangling
    // pointer.
    sim.world().destroy_now(catcher);
    EXPECT_EQ(EventCamera::fallthrough(), nullptr);
}

TEST_F(UiInputTest, DraggingPastTheThresholdSendsDragsAndNoClick) {
    Sim sim;
    camera(sim);
    widget(sim, "List", 0, 0, 1);
    sim.step();
    sim.touch_down(0, 640, 360);
    sim.step();
    sim.touch_move(0, 670, 360);  // 30 px: still a press
    sim.step();
    sim.touch_move(0, 700, 360);  // 60 px from the press point
    // This frame passes the threshold, but the drag it sends holds the movement of this frame
    // alone: 700 - 670 = 30, not the 60 px since the press.
    sim.step();
    sim.touch_move(0, 710, 360);
    sim.step();
    sim.touch_up(0);
    sim.step();
    sim.step();
    // The first 30 px are not made up for later, so the drags add up to 40 of the 70 px travelled.
    // The release still sends its press 0, but having dragged rules out the click even though the
    // finger is still near the widget.
    EXPECT_EQ(heard(), (std::vector<std::string>{"List:press 1", "List:drag 30", "List:drag 10", "List:press 0"}));
}

TEST_F(UiInputTest, HigherDepthWinsDisabledButtonsTakeNothingAndRaycastFindsObjects) {
    Sim sim;
    EventCamera* ec = camera(sim);
    widget(sim, "Front", 0, 0, 1, -1);  // nearer the camera, lower depth
    // Centred under pixel 660 and so covering 610 to 710, which overlaps Front's 590 to 690. The
    // taps at 650 lie over both, and only the depth, 5 against 1, can favour Back, as its z puts
    // it farther from the camera.
    Object* back = widget(sim, "Back", 20, 0, 5, 1);
    auto* button = back->add<Button>();
    sim.step();
    tap(sim, 650, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Back:press 1", "Back:press 0", "Back:click"}));

    heard().clear();
    // Disabling the button switches off the collider of its object too. That takes Back out of the
    // way, so the same tap now reaches Front instead of being swallowed.
    button->set_is_enabled(false);
    EXPECT_FALSE(button->is_enabled());
    EXPECT_FALSE(back->get<BoxCollider>()->enabled());
    tap(sim, 650, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Front:press 1", "Front:press 0", "Front:click"}));

    // Both lookups pass over the disabled widget as touches do. One asks this camera, the other is
    // called on the class without naming a camera.
    EXPECT_EQ(ec->raycast({640, 360}), sim.world().find("Front"));
    EXPECT_EQ(EventCamera::find_under({640, 360}), sim.world().find("Front"));
    EXPECT_EQ(ec->raycast({100, 100}), nullptr);
}

TEST_F(UiInputTest, ReleasingElsewhereIsNoClickAndAMouseCountsAsATouch) {
    Sim sim;
    camera(sim);
    widget(sim, "Ok", 0, 0, 1);
    sim.step();
    sim.touch_down(0, 640, 360);
    sim.step();
    // Moves 20 px out and then back to 5 px from the press point. Neither frame passes the
    // threshold, so the small movement is not reported and the release still clicks.
    sim.touch_move(0, 660, 360);
    sim.step();
    sim.touch_move(0, 645, 360);  // back inside the threshold, but it moved: still no drag
    sim.step();
    sim.touch_up(0);
    sim.step();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Ok:press 1", "Ok:press 0", "Ok:click"}));

    heard().clear();
    sim.input().inject_mouse_move(640, 360);
    sim.input().inject_mouse_button(0, true);
    sim.step();
    // Move and release fall into one frame. The movement is handled first, giving a drag of 100 -
    // 640 = -540 and then the release; being far past the threshold and off the widget, it makes
    // no click.
    sim.input().inject_mouse_move(100, 100);
    sim.input().inject_mouse_button(0, false);
    sim.step();
    sim.step();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Ok:press 1", "Ok:drag -540", "Ok:press 0"}));
}

TEST_F(UiInputTest, AButtonMessageCallsItsOperationOnItsTargetWhenClicked) {
    Sim sim;
    camera(sim);
    Object* button = widget(sim, "Menu", 0, 0, 1);
    auto* message = button->add<ButtonMessage>();
    // The operation is looked up by its registered name, so this calls Ear::on_confirm. The
    // expected lists show it running after the Ear's own click, as the Ear was added first.
    message->function_name = "Confirm";
    Object* other = sim.world().create_object("Screen");
    other->add<Ear>()->label = "Screen";
    sim.step();

    // Without a target the button's own object is called.
    tap(sim, 640, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:press 1", "Menu:press 0", "Menu:click", "Menu:confirm"}));

    heard().clear();
    message->target = other->ref();
    tap(sim, 640, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:press 1", "Menu:press 0", "Menu:click", "Screen:confirm"}));

    heard().clear();
    // Only the forwarding stops. The Ear on the same object still hears the press, release and
    // click.
    message->set_enabled(false);
    tap(sim, 640, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:press 1", "Menu:press 0", "Menu:click"}));

    // A target gone since is not replaced by the button itself.
    heard().clear();
    message->set_enabled(true);
    // The reference is now set but dead, which must be told apart from one that was not set: an
    // empty target means the button's own object, a dead one means nobody.
    sim.world().destroy_now(other);
    tap(sim, 640, 360);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:press 1", "Menu:press 0", "Menu:click"}));

    // Naming the click itself on its own object clicks it once more and stops there.
    heard().clear();
    // Back to an empty reference, so the button's own object is the target again.
    message->target = {};
    message->function_name = "OnClick";
    tap(sim, 640, 360);
    // The first click comes from the touch, the second from the message. As the message component
    // sits on the object it calls, the second click reaches it too; if it answered that one as
    // well, the calls would not end.
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:press 1", "Menu:press 0", "Menu:click", "Menu:click"}));
}

TEST_F(UiInputTest, ButtonTintsItsWidgetByState) {
    Sim sim;
    camera(sim);
    Object* o = widget(sim, "Tint", 0, 0, 1);
    auto* b = o->add<Button>();
    b->pressed_color = Color::red();
    sim.step();
    Sprite* s = o->get<Sprite>();
    sim.touch_down(0, 640, 360);
    sim.step();
    EXPECT_EQ(s->color(), Color::red());
    EXPECT_TRUE(b->pressed());
    sim.touch_up(0);
    sim.step();
    // The release tints the sprite in the frame it is handled. The expected colours are read from
    // the button because the test sets only pressed_color.
    EXPECT_EQ(s->color(), b->default_color);
    b->set_is_enabled(false);
    // No step lies between the two lines: disabling recolours the widget at once.
    EXPECT_EQ(s->color(), b->disabled_color);
}

TEST_F(UiInputTest, DragPanelMovesContentsKeepsItsWindowAndSpringsBack) {
    Sim sim;
    camera(sim);
    Object* po = sim.world().create_object("Scroll");
    auto* panel = po->add<Panel>();
    panel->clipping = Clipping::SoftClip;
    // Centre x and y, then width and height: the window shows x from -150 to 150 in the panel's
    // own space.
    panel->clip_range = {0, 0, 300, 100};
    auto* drag = po->add<DragPanel>();
    auto* bar = sim.world().create_object("Bar")->add<ScrollBar>();
    drag->horizontal_scroll_bar = Ref<ScrollBar>(bar);
    Object* grid = sim.world().create_object("Grid", po);
    for (int i = 0; i < 6; ++i) {
        Object* cell = sim.world().create_object("cell" + std::to_string(i), grid);
        // Six cells of width 100, centred from -100 to 400, fill x from -150 to 450. The contents
        // are 600 wide and start flush with the window's left edge; cell 1 lies under the touch at
        // (640, 360).
        cell->set_local_position({-100.0f + 100.0f * float(i), 0, 0});
        cell->add<Sprite>();
        cell->add<BoxCollider>()->size = {100, 100, 1};
        // Passes the drags its cell receives on to the panel. It is given no panel here and has to
        // find the one above it.
        cell->add<DragContents>();
    }
    int started = 0, finished = 0;
    drag->drag_started.add([&] { ++started; });
    drag->drag_finished.add([&] { ++finished; });
    sim.step();
    EXPECT_FLOAT_EQ(bar->value, 0.0f);
    // The visible share of the contents: 300 of 600.
    EXPECT_FLOAT_EQ(bar->bar_size, 0.5f);

    sim.touch_down(0, 640, 360);
    sim.step();
    sim.touch_move(0, 590, 360);
    sim.step();
    sim.touch_move(0, 540, 360);
    sim.step();
    EXPECT_EQ(started, 1);
    // Two moves of 50 px each. Both count, since 50 px in the first frame is already past the
    // threshold.
    EXPECT_FLOAT_EQ(po->local_position().x, -100.0f) << "moves by each drag once past the threshold";
    // The clip range is relative to the panel's object, so it must shift by +100 when the object
    // moves by -100. Otherwise the window would slide along with the contents.
    EXPECT_FLOAT_EQ(panel->clip_range.x, 100.0f) << "the window stays where it was";
    // 100 of the 300 units that lie outside the window have been scrolled.
    EXPECT_NEAR(bar->value, 1.0f / 3.0f, 1e-4);

    // Dragged the wrong way past its start: it springs back inside the window on release.
    sim.touch_move(0, 740, 360);
    sim.step();
    sim.touch_up(0);
    sim.step();
    EXPECT_EQ(finished, 1);
    // The release has put a Spring on the panel's object, and it disables itself on arrival. From
    // -100 the last move of 200 px had taken the panel to +100, past the start.
    EXPECT_TRUE(sim.step_until([&] { return !po->get<Spring>()->enabled(); }));
    EXPECT_NEAR(po->local_position().x, 0.0f, 1e-3);
    EXPECT_NEAR(panel->clip_range.x, 0.0f, 0.05);
}

TEST_F(UiInputTest, GuiPassRecordsLabelsByDepthForTheFrame) {
    Sim sim;
    auto* late = sim.world().create_object("A")->add<Hud>();
    // Created second but expected first, so creation order alone cannot pass the check below; the
    // lower gui_depth has to win.
    auto* early = sim.world().create_object("B")->add<Hud>();
    late->text = "late";
    late->gui_depth = 2;
    early->text = "early";
    sim.step();  // the frame's own pass
    ASSERT_EQ(Gui::calls().size(), 2u);
    EXPECT_EQ(Gui::calls()[0].text, "early");
    EXPECT_EQ(Gui::calls()[1].text, "late");
    EXPECT_EQ(Gui::calls()[1].caller, late->ref());

    early->set_enabled(false);
    sim.step();
    // The list holds the calls of the latest frame only, so a disabled behaviour's label is gone
    // after one step.
    EXPECT_FALSE(Gui::shows("early"));
    EXPECT_TRUE(Gui::shows("late"));

    // Equal depths keep creation order, and once its lists have grown a pass takes nothing from
    // the heap (a stable sort's buffer would be one allocation a frame).
    auto* later = sim.world().create_object("C")->add<Hud>();
    later->text = "later";
    later->gui_depth = 2;
    early->set_enabled(true);
    sim.step();
    ASSERT_EQ(Gui::calls().size(), 3u);
    EXPECT_EQ(Gui::calls()[1].text, "late");
    EXPECT_EQ(Gui::calls()[2].text, "later");
    // Set up after a step that already recorded three labels, so growth of the lists to that size
    // is not counted.
    AllocationCounter counter;
    sim.steps(8);
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(UiInputTest, UiSoundPlaysOnTheListener) {
    Sim sim;
    Object* ears = sim.world().create_object("Listener");
    ears->add<AudioListener>();
    auto* clip = make_asset<AudioClip>();
    clip->length = 0.5f;
    // Takes no object: the sound is played from a source on the object that holds the
    // AudioListener, and that source is returned.
    AudioSource* src = play_sound(clip, 0.5f, 1);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(&src->object(), ears);
    EXPECT_TRUE(src->is_playing());
    // 40 steps of 1/64 s are 0.625 s, past the clip's 0.5 s.
    sim.steps(40);
    EXPECT_FALSE(src->is_playing());
    EXPECT_EQ(play_sound(nullptr), nullptr);
}

TEST_F(UiInputTest, AUiSoundOutlivesASourceDestroyedInTheSameFrame) {
    Sim sim;
    Object* ears = sim.world().create_object("Listener");
    ears->add<AudioListener>();
    auto* clip = make_asset<AudioClip>();
    clip->length = 0.5f;
    auto* loop = ears->add<AudioSource>();
    // destroy() waits until the step, unlike destroy_now(). The doomed source is still on the
    // object when the sound is asked for, and picking it would cut the sound off when it goes.
    sim.world().destroy(loop);
    AudioSource* src = play_sound(clip);
    ASSERT_NE(src, nullptr);
    EXPECT_NE(src, loop);
    sim.step();
    ASSERT_EQ(ears->get<AudioSource>(), src);
    EXPECT_TRUE(src->is_playing());
}

TEST_F(UiInputTest, TheToolkitSoundVolumeSilencesUiSoundsAtZero) {
    Sim sim;
    Object* ears = sim.world().create_object("Listener");
    ears->add<AudioListener>();
    auto* clip = make_asset<AudioClip>();
    clip->length = 0.5f;
    EXPECT_FLOAT_EQ(sound_volume(), 1);
    // The volume belongs to no Sim, so it carries over from one test to the next. At zero nothing
    // is played and no source is even added to the listener.
    set_sound_volume(0);
    EXPECT_EQ(play_sound(clip), nullptr);
    EXPECT_EQ(ears->get<AudioSource>(), nullptr);
    // Values above 1 are held at 1. This also brings the shared volume back to its default for the
    // tests that follow.
    set_sound_volume(3);
    EXPECT_FLOAT_EQ(sound_volume(), 1);
    AudioSource* src = play_sound(clip, 0.5f);
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->is_playing());
}

// The press feedback of a button: the scale holds while the finger is down and the click plays
// the sound; disabled, neither does anything, and disabling mid-press puts the scale back.
TEST_F(UiInputTest, ButtonScaleAndSoundGiveFeedbackOnlyWhileEnabled) {
    Sim sim;
    camera(sim);
    Object* ears = sim.world().create_object("Listener");
    ears->add<AudioListener>();
    Object* b = widget(sim, "Gun", 0, 0, 1);
    b->set_local_scale({2, 2, 1});
    auto* scale = b->add<ButtonScale>();
    // A factor on the object's own scale, not a replacement: 2 * 1.5 = 3 while pressed.
    scale->pressed = {1.5f, 1.5f, 1};
    auto* sound = b->add<ButtonSound>();
    auto* clip = make_asset<AudioClip>();
    clip->length = 0.25f;
    sound->audio_clip = clip;
    sim.step();
    // The listener has no source until the first sound, hence the null check. An ended clip leaves
    // the list, which lets the later checks expect false.
    auto heard_clip = [&] {
        const AudioSource* src = ears->get<AudioSource>();
        return src && !src->one_shot_clips().empty() && src->one_shot_clips().back() == clip;
    };

    sim.touch_down(0, 640, 360);
    sim.step();
    EXPECT_EQ(b->local_scale(), (Vec3{3, 3, 1}));
    EXPECT_FALSE(heard_clip()) << "the sound waits for the click";
    sim.touch_up(0);
    sim.step();
    EXPECT_EQ(b->local_scale(), (Vec3{2, 2, 1}));
    EXPECT_TRUE(heard_clip());
    // 0.5 s for a clip of 0.25 s. Without this wait the first click's sound would still be listed
    // and look like a second one.
    sim.steps(32);  // the clip has ended

    // Disabling while pressed: the release is no longer heard, so the scale goes back at once.
    sim.touch_down(0, 640, 360);
    sim.step();
    ASSERT_TRUE(scale->is_pressed());
    scale->set_enabled(false);
    EXPECT_EQ(b->local_scale(), (Vec3{2, 2, 1}));
    sound->set_enabled(false);
    sim.touch_up(0);
    sim.step();
    EXPECT_FALSE(heard_clip());

    // Disabled, a whole tap changes nothing; a target elsewhere takes the scale in its place.
    sim.touch_down(0, 640, 360);
    sim.step();
    EXPECT_EQ(b->local_scale(), (Vec3{2, 2, 1}));
    sim.touch_up(0);
    sim.step();
    EXPECT_FALSE(heard_clip());
    Object* icon = sim.world().create_object("Icon");
    // Set while the component is disabled, so that no press is under way when the target changes.
    // The icon starts at scale 1, so it goes to 1.5 and back to 1 while the button keeps its 2.
    scale->tween_target = icon->ref();
    scale->set_enabled(true);
    sim.touch_down(0, 640, 360);
    sim.step();
    EXPECT_EQ(icon->local_scale(), (Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(b->local_scale(), (Vec3{2, 2, 1}));
    sim.touch_up(0);
    sim.step();
    EXPECT_EQ(icon->local_scale(), (Vec3{1, 1, 1}));
}

}  // namespace

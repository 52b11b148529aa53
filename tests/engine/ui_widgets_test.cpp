// Widgets, containers, springs and tweens of the screen toolkit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"

namespace {

using namespace eng;
using namespace eng::ui;

class UiTest : public ::testing::Test {
protected:
    // Types must be registered before a test adds components or loads a scene: the scene test
    // names its component "ui.Label", and the property tests go through registered member names.
    void SetUp() override {
        register_engine_types();
        register_ui_types();
    }
};

TEST_F(UiTest, LabelKeepsMarkupShowsPlainTextAndMarksChanges) {
    Sim sim;
    Object* o = sim.world().create_object("Score");
    auto* label = o->add<Label>();
    // The label keeps the raw string and derives the shown one from it, so text() returns the tags
    // that visible_text() leaves out.
    label->set_text("[FF0000]Hit[-] 12");
    EXPECT_EQ(label->text(), "[FF0000]Hit[-] 12");
    EXPECT_EQ(label->visible_text(), "Hit 12");

    // The flag stays up until it is cleared, and the first set_text has raised it. Without this
    // the next check would see the old change.
    label->clear_changed();
    label->set_text("[FF0000]Hit[-] 12");
    EXPECT_FALSE(label->is_changed()) << "the same text is no change";
    label->set_text("Miss");
    EXPECT_TRUE(label->is_changed());

    struct Case {
        const char* in;
        const char* shown;
    };
    // An opening tag is removed only when it is closed and holds a full hex colour, in either
    // letter case. "[-]" goes wherever it stands, even when the tag before it was left in as plain
    // text.
    for (const Case& c : std::initializer_list<Case>{
             {"[00ff00]go[-]", "go"},
             {"[FF00]short[-]", "[FF00]short"},   // five hex digits is no tag
             {"[GG0000]bad", "[GG0000]bad"},      // not hex
             {"[FF0000", "[FF0000"},              // unclosed
             {"a[-", "a[-"},                      // cut-off end tag
             {"[FF0000][00FF00]x[-][-]y", "xy"},  // nested
             {"[b]bold[/b]", "[b]bold[/b]"},      // other brackets stay
         })
        EXPECT_EQ(Label::strip_markup(c.in), c.shown) << c.in;
}

TEST_F(UiTest, LabelEffectColourComesFromContentAndMarksChanges) {
    // The files exist only in the Sim's memory. The scene uses the field name effect_color and a
    // plain array of four numbers, while scripts reach the same member as effectColor.
    Sim sim({.files = {{"project.json", R"({"first_scene": "Boot"})"}, {"scenes/Boot.json", R"({"roots": [
                           {"name": "Plain", "components": [{"type": "ui.Label"}]},
                           {"name": "Outlined", "components": [{"type": "ui.Label",
                               "fields": {"effect_color": [0, 0.745, 1, 1]}}]}]})"}}});
    ASSERT_TRUE(sim.load_scene_now("Boot"));
    auto* plain = sim.world().find("Plain")->get<Label>();
    auto* outlined = sim.world().find("Outlined")->get<Label>();
    // Plain names no colour in the scene, so this is the default.
    EXPECT_EQ(plain->effect_color(), Color::black());
    EXPECT_EQ(outlined->effect_color(), (Color{0, 0.745f, 1, 1}));

    outlined->clear_changed();
    outlined->set_effect_color(Color{0, 0.745f, 1, 1});
    EXPECT_FALSE(outlined->is_changed()) << "the same colour is no change";
    // Writing by name has to go through the setter, not straight into the field; the check of
    // is_changed() below would fail otherwise.
    EXPECT_TRUE(outlined->set_property("effectColor", Value(Color::red())));
    EXPECT_EQ(outlined->effect_color(), Color::red());
    EXPECT_EQ(*outlined->get_property("effectColor").get_if<Color>(), Color::red());
    EXPECT_TRUE(outlined->is_changed());
}

TEST_F(UiTest, MembersAreReachableByTheirScriptNames) {
    Sim sim;
    Object* o = sim.world().create_object("W");
    auto* sprite = o->add<Sprite>();
    auto* label = sim.world().create_object("L")->add<Label>();
    auto* panel = sim.world().create_object("P")->add<Panel>();
    auto* tween = o->add<AlphaTween>();
    tween->set_enabled(false);

    // set_property reports whether the write was accepted, so a misspelt or unregistered name
    // shows up as false. No step is run in this test: each write must take effect at once.
    EXPECT_TRUE(sprite->set_property("spriteName", Value("btn_buy")));
    EXPECT_EQ(sprite->sprite_name(), "btn_buy");
    EXPECT_EQ(sprite->get_property("spriteName").as_string(), "btn_buy");
    EXPECT_TRUE(sprite->set_property("color", Value(Color{1, 0, 0, 0.5f})));
    EXPECT_EQ(*sprite->get_property("color").get_if<Color>(), (Color{1, 0, 0, 0.5f}));
    // The Value holds a double while the sprite stores a float. 0.25 is exact in both, so the
    // conversion loses nothing.
    EXPECT_TRUE(sprite->set_property("alpha", Value(0.25)));
    EXPECT_FLOAT_EQ(float(sprite->get_property("alpha").as_float()), 0.25f);
    EXPECT_TRUE(sprite->set_property("depth", Value(7)));
    EXPECT_EQ(sprite->depth(), 7);
    // No material was assigned, yet the property still answers with an asset handle, not with an
    // empty value.
    EXPECT_TRUE(sprite->get_property("material").is<AssetHandle>());

    EXPECT_TRUE(label->set_property("text", Value("Buy")));
    EXPECT_EQ(label->get_property("text").as_string(), "Buy");
    EXPECT_TRUE(label->is_changed());

    // Enums cross the script border as their integer value.
    EXPECT_TRUE(panel->set_property("clipping", Value(int(Clipping::SoftClip))));
    EXPECT_EQ(panel->clipping, Clipping::SoftClip);
    EXPECT_TRUE(panel->set_property("depthPass", Value(true)));
    EXPECT_TRUE(panel->depth_pass);
    EXPECT_TRUE(panel->set_property("alpha", Value(0.5)));
    EXPECT_FLOAT_EQ(panel->alpha, 0.5f);

    EXPECT_TRUE(tween->set_property("tweenGroup", Value(3)));
    EXPECT_EQ(tween->get_property("tweenGroup").as_int(), 3);
    EXPECT_TRUE(tween->set_property("from", Value(0.0)));
    EXPECT_TRUE(tween->set_property("to", Value(0.75)));
    EXPECT_FLOAT_EQ(tween->to, 0.75f);
    EXPECT_FLOAT_EQ(float(tween->get_property("from").as_float()), 0.0f);
}

TEST_F(UiTest, WidgetAlphaMultipliesThroughPanels) {
    Sim sim;
    Object* outer = sim.world().create_object("Outer");
    outer->add<Panel>()->alpha = 0.5f;
    Object* inner = sim.world().create_object("Inner", outer);
    inner->add<Panel>()->alpha = 0.5f;
    auto* w = sim.world().create_object("W", inner)->add<Sprite>();
    w->set_alpha(0.8f);
    // The widget's own alpha times that of each panel above it: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(w->final_alpha(), 0.2f);
}

TEST_F(UiTest, GridLaysOutChildrenWithAndWithoutInactiveOnes) {
    Sim sim;
    Object* g = sim.world().create_object("Grid");
    auto* grid = g->add<Grid>();
    grid->cell_width = 200;
    std::vector<Object*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(sim.world().create_object("c" + std::to_string(i), g));
        // Starts each child off the grid, with its own z. The layout must overwrite x and y but
        // leave z alone, which the expected positions check.
        kids.back()->set_local_position({-5, 9, float(i)});
    }
    kids[2]->set_active(false);
    int raised = 0;
    grid->repositioned.add([&] { ++raised; });

    grid->hide_inactive = true;
    grid->reposition();
    // Indexed by child. The -1 for the inactive child 2 is a filler the loop skips; children 3 and
    // 4 close the gap and take the slots at 400 and 600.
    float hidden[] = {0, 200, -1, 400, 600};
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(kids[size_t(i)]->local_position(), (Vec3{hidden[i], 0, float(i)})) << i;
    }

    grid->hide_inactive = false;
    // Asks for a layout in the next update instead of running one now. The grid clears the flag
    // once it has done so.
    grid->reposition_now = true;
    sim.step();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kids[size_t(i)]->local_position(), (Vec3{200.0f * float(i), 0, float(i)})) << i;
    EXPECT_FALSE(grid->reposition_now);
    // One call for each of the two layouts asked for. It is a lower bound, so a further layout
    // during the step does not fail the test.
    EXPECT_GE(raised, 2);

    grid->arrangement = Arrangement::Vertical;
    grid->cell_height = 50;
    // With a vertical arrangement a line is a column. Child 0 and child 1 fill the first one
    // downwards, at y = 0 and -50, and child 2 opens the next at x = 200.
    grid->max_per_line = 2;
    grid->reposition();
    EXPECT_EQ(kids[1]->local_position(), (Vec3{0, -50, 1}));
    EXPECT_EQ(kids[2]->local_position(), (Vec3{200, 0, 2})) << "wraps to the next column";
}

TEST_F(UiTest, SetActiveWakesTheWholeTreeButSwitchesOffOnlyTheTop) {
    Sim sim;
    Object* top = sim.world().create_object("Top");
    Object* mid = sim.world().create_object("Mid", top);
    Object* leaf = sim.world().create_object("Leaf", mid);
    mid->set_active(false);
    leaf->set_active(false);
    top->set_active(false);
    // The free function, not the method on Object. Switching on sets the flag on each object below
    // as well, as mid and leaf had been switched off on their own.
    set_active(top, true);
    EXPECT_TRUE(top->active_self() && mid->active_self() && leaf->active_self());
    EXPECT_TRUE(leaf->active_in_hierarchy());
    set_active(top, false);
    EXPECT_FALSE(top->active_self());
    // Switching off leaves the flags below untouched: mid keeps its own flag and is hidden only
    // through its parent.
    EXPECT_TRUE(mid->active_self());
}

TEST_F(UiTest, GroupedTogglesActAsRadioButtons) {
    Sim sim;
    auto* a = sim.world().create_object("A")->add<Toggle>();
    auto* b = sim.world().create_object("B")->add<Toggle>();
    auto* solo = sim.world().create_object("S")->add<Toggle>();
    // Toggles with the same group number exclude each other. solo keeps the default and stays
    // independent.
    a->group = b->group = 4;
    std::vector<std::string> seen;
    a->changed.add([&](bool v) { seen.push_back(std::string("a") + (v ? "1" : "0")); });
    b->changed.add([&](bool v) { seen.push_back(std::string("b") + (v ? "1" : "0")); });
    a->set_value(true);
    // Sent as a message, the way a touch would arrive, so the binding of "OnClick" is covered as
    // well.
    sim.world().send_message(&b->object(), "OnClick");
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(b->value());
    sim.world().send_message(&b->object(), "OnClick");
    EXPECT_TRUE(b->value()) << "a grouped toggle only turns on";
    // The old toggle is switched off before the new one reports itself on, so a listener does not
    // see two on at once. The second click on b changes nothing and raises nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a0", "b1"}));
    solo->on_click();
    solo->on_click();
    // Two clicks bring it back to off: without a group a click flips the value both ways.
    EXPECT_FALSE(solo->value());
}

// ---- springs

TEST_F(UiTest, SpringApproachesSnapsAndCallsBackOnce) {
    Sim sim;
    Object* o = sim.world().create_object("Panel");
    int done = 0;
    Spring* s = Spring::begin(o, {100, 0, 0}, 10);
    s->on_finished = [&] { ++done; };
    sim.clock().set_time_scale(0);  // springs run on unscaled time
    sim.step(1.0 / 64);
    // The spring closes the gap exponentially. After one frame of 1/64 s at strength 10 it has
    // covered 1 - e^(-0.156), about 14.5 of the 100 units.
    EXPECT_NEAR(o->local_position().x, 100 * (1 - std::exp(-10.0 / 64)), 1e-3);
    float last = o->local_position().x;
    int frames = 1;
    // The cap on frames turns a spring that does not settle into a failed check instead of a
    // hanging test.
    while (s->enabled() && frames < 1000) {
        sim.step(1.0 / 64);
        ++frames;
        // Each frame but the last must move closer. The last one snaps to the target and disables
        // the spring, so it is checked for an exact position below.
        if (s->enabled()) {
            EXPECT_GT(o->local_position().x, last);
            last = o->local_position().x;
        }
    }
    EXPECT_EQ(o->local_position(), (Vec3{100, 0, 0}));
    EXPECT_EQ(done, 1);
    // After 30 frames about 0.9 units are still left, so a spring that ended sooner would have
    // snapped from visibly far away.
    EXPECT_GT(frames, 30);
    sim.steps(5);
    EXPECT_EQ(done, 1);

    // Starting again on the same object takes up the same Spring: s stays valid and its callback
    // is kept, which is why finishing raises done to 2.
    Spring::begin(o, {0, 50, 0}, 10);
    sim.step();
    s->finish_now();
    EXPECT_EQ(o->local_position(), (Vec3{0, 50, 0}));
    EXPECT_EQ(done, 2);
    s->finish_now();
    EXPECT_EQ(done, 2) << "a finished spring does not finish again";
}

// ---- tweens

struct TweenScene {
    Object* o;
    Sprite* sprite;
    AlphaTween* tween;
};

// Fades a sprite from 0 to 1 in one second, which is 64 steps of 1/64 s, so n steps give an alpha
// of n / 64. The tween is disabled first so that it does not start before a test plays it.
TweenScene alpha_tween(Sim& sim) {
    Object* o = sim.world().create_object("Fade");
    auto* sprite = o->add<Sprite>();
    auto* t = o->add<AlphaTween>();
    t->set_enabled(false);
    t->from = 0;
    t->to = 1;
    t->duration = 1;
    return {o, sprite, t};
}

TEST_F(UiTest, AlphaTweenRunsOnUnscaledTimeFinishesOnceAndDisables) {
    Sim sim;
    auto [o, sprite, t] = alpha_tween(sim);
    sim.clock().set_time_scale(0);
    int once = 0, every = 0;
    // The true makes this a one-shot callback, dropped after its first call; the one below stays
    // for later runs.
    t->add_on_finished([&] { ++once; }, true);
    t->add_on_finished([&] { ++every; });
    t->play_forward();
    EXPECT_TRUE(t->enabled());
    EXPECT_GT(t->amount_per_step(), 0);
    // One step short of the end: 63 / 64. The next step reaches 1, calls back and disables the
    // tween.
    sim.steps(63);
    EXPECT_LT(sprite->alpha(), 1.0f);
    EXPECT_TRUE(t->enabled()) << "enabled while it runs";
    sim.step();
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 1);

    // From the finished end this turns the direction round and enables the tween again. The sign
    // of amount_per_step() carries the direction.
    t->toggle();
    EXPECT_TRUE(t->enabled());
    EXPECT_LT(t->amount_per_step(), 0);
    EXPECT_EQ(t->direction(), Direction::Reverse);
    sim.steps(32);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-4);
    sim.steps(32);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(once, 1) << "one-shot callbacks go after their call";
    EXPECT_EQ(every, 2);
}

TEST_F(UiTest, TweenRewindsFinishesAtOnceAndHonoursScaledTime) {
    Sim sim;
    auto [o, sprite, t] = alpha_tween(sim);
    int done = 0;
    t->add_on_finished([&] { ++done; });
    t->play_forward();
    sim.steps(32);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-4);
    // Rewinds without stopping. The tween is still enabled, so the 16 steps that follow bring it
    // to 16 / 64 = 0.25 with no new play call.
    t->reset_to_beginning();
    EXPECT_FLOAT_EQ(t->factor(), 0.0f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    sim.steps(16);
    EXPECT_NEAR(sprite->alpha(), 0.25f, 1e-4);

    // Jumps to the end the tween is heading for, applies that value, runs the callbacks and
    // disables it, all without a step.
    t->finish_now();
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(done, 1);

    // Moves the tween from unscaled to scaled time, so a time scale of 0 now holds it while it
    // stays enabled. The 64 steps after the scale returns to 1 are then the whole way back.
    t->real_time = false;
    t->play_reverse();
    sim.clock().set_time_scale(0);
    sim.steps(64);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f) << "scaled tweens stand still at time scale 0";
    EXPECT_TRUE(t->enabled());
    sim.clock().set_time_scale(1);
    sim.steps(64);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(UiTest, TweenIsMarkedSkippedByFinishNowUntilItsNextPlayToggleOrReset) {
    Sim sim;
    auto [o, sprite, t] = alpha_tween(sim);
    bool seenInCallback = false;
    auto* tween = t;  // clang does not capture structured bindings
    t->add_on_finished([&] { seenInCallback = tween->skipped(); });
    t->play_forward();
    sim.steps(64);
    EXPECT_FALSE(seenInCallback) << "a tween that ran out was not skipped";
    EXPECT_FALSE(t->skipped());
    // Pairs each call that must take the mark away with a name for the failure trace. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Clearer {
        const char* name;
        void (*clear)(Tween&);
    };
    const Clearer clearers[] = {{"play", [](Tween& w) { w.play_reverse(); }},
                                {"toggle", [](Tween& w) { w.toggle(); }},
                                {"reset", [](Tween& w) { w.reset_to_beginning(); }}};
    for (const Clearer& c : clearers) {
        SCOPED_TRACE(c.name);
        // Sets the direction afresh, as the call tested in the round before may have left the
        // tween running in reverse.
        t->play_forward();
        t->finish_now();
        // finish_now has to set the mark before it runs the callbacks, so that a callback can tell
        // a skipped tween from one that ran out.
        EXPECT_TRUE(seenInCallback) << "the finished callbacks see the mark";
        EXPECT_TRUE(t->skipped());
        c.clear(*t);
        EXPECT_FALSE(t->skipped());
    }
}

TEST_F(UiTest, ZeroDurationDelayStylesAndReceiver) {
    Sim sim;
    Object* o = sim.world().create_object("Mover");
    auto* pos = o->add<PositionTween>();
    pos->set_enabled(false);
    pos->to = {10, 0, 0};
    // There is no time to spread the movement over, so the first update has to go straight to the
    // end value.
    pos->duration = 0;
    pos->play_forward();
    sim.step();
    EXPECT_EQ(o->local_position(), (Vec3{10, 0, 0}));
    EXPECT_FALSE(pos->enabled()) << "duration 0 finishes on its first update";

    auto* scale = o->add<ScaleTween>();
    scale->set_enabled(false);
    scale->from = {1, 1, 1};
    scale->to = {3, 1, 1};
    scale->style = TweenStyle::PingPong;
    // 0.5 s is 32 steps, so after those the scale still has its starting value and the way forward
    // is just about to begin.
    scale->delay = 0.5f;
    scale->play_forward();
    sim.steps(32);
    EXPECT_FLOAT_EQ(o->local_scale().x, 1.0f) << "waits out its delay";
    // The default duration is one second: 64 steps take the scale from 1 to 3 and the other 32
    // bring it halfway back, to 2.
    sim.steps(64 + 32);
    EXPECT_NEAR(o->local_scale().x, 2.0f, 1e-3);
    EXPECT_LT(scale->amount_per_step(), 0) << "ping-pong turned back at the end";
    sim.steps(64 * 4);
    EXPECT_TRUE(scale->enabled()) << "ping-pong never finishes";
}

TEST_F(UiTest, TweensOfListsComponentsThenChildrenWithGroups) {
    Sim sim;
    Object* top = sim.world().create_object("Top");
    auto* a = top->add<AlphaTween>();
    auto* p = top->add<PositionTween>();
    Object* child = sim.world().create_object("Child", top);
    // The child is inactive, yet its tween has to be listed below: the search does not skip
    // objects that are switched off.
    child->set_active(false);
    auto* s = child->add<ScaleTween>();
    a->tween_group = 1;
    p->tween_group = 2;
    s->tween_group = 3;
    // Without children only the object's own tweens are listed, in the order they were added. With
    // children, theirs follow after them.
    EXPECT_EQ(tweens_of(top, false), (std::vector<Tween*>{a, p}));
    std::vector<Tween*> all = tweens_of(top, true);
    ASSERT_EQ(all, (std::vector<Tween*>{a, p, s}));
    std::vector<int> groups;
    for (Tween* t : all) groups.push_back(t->tween_group);
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3}));
}

TEST_F(UiTest, SpriteAnimationStepsThroughPrefixedSpritesOnScaledTime) {
    Sim sim;
    auto* atlas = make_asset<Atlas>();
    // Out of order on purpose, with one name that lacks the prefix: the animation must drop "idle"
    // and sort the rest to run_1, run_2, run_3.
    for (const char* n : {"run_2", "idle", "run_1", "run_3"}) atlas->sprites.push_back(AtlasSprite{n});
    Object* o = sim.world().create_object("Runner");
    auto* sprite = o->add<Sprite>();
    sprite->set_atlas(atlas);
    sprite->set_sprite_name("run_1");
    auto* anim = o->add<SpriteAnimation>();
    anim->name_prefix = "run_";
    anim->frame_rate = 8;  // a frame every 8 steps of 1/64 s
    anim->loop = false;

    // 7/64 s is just short of the 1/8 s a frame lasts, so the first sprite is still shown; the
    // step after this completes the frame.
    sim.steps(7);
    EXPECT_EQ(anim->frame_count(), 3) << "only the prefixed sprites, sorted by name";
    EXPECT_EQ(sprite->sprite_name(), "run_1");
    sim.step();
    EXPECT_EQ(sprite->sprite_name(), "run_2");
    sim.clock().set_time_scale(0);
    sim.steps(64);
    EXPECT_EQ(sprite->sprite_name(), "run_2") << "scaled time holds it";
    sim.clock().set_time_scale(1);
    // A full frame's worth of steps is needed again, because the 64 steps at time scale 0 added
    // nothing to the frame's time.
    sim.steps(8);
    EXPECT_EQ(sprite->sprite_name(), "run_3");
    sim.steps(8);
    EXPECT_EQ(sprite->sprite_name(), "run_3") << "a non-looping animation stops on its last frame";
    EXPECT_FALSE(anim->is_playing());

    anim->reset();
    // The first sprite is back at once, before any step.
    EXPECT_EQ(sprite->sprite_name(), "run_1");
    anim->loop = true;
    anim->play();
    // Three frames of 8 steps: run_2, run_3, then round to run_1.
    sim.steps(24);
    EXPECT_EQ(sprite->sprite_name(), "run_1") << "a looping one wraps to its first frame";
    EXPECT_TRUE(anim->is_playing());
    anim->pause();
    sim.steps(16);
    EXPECT_EQ(sprite->sprite_name(), "run_1");
    EXPECT_FALSE(anim->is_playing());
}

TEST_F(UiTest, CentreOnChildSpringsTheNearestChildToTheWindowCentreWhenADragFinishes) {
    Sim sim;
    Object* po = sim.world().create_object("Scroll");
    auto* panel = po->add<Panel>();
    panel->clipping = Clipping::SoftClip;
    panel->clip_range = {0, 0, 300, 100};
    auto* drag = po->add<DragPanel>();
    // With the limit on, releasing the panel could start a spring back inside the window, which
    // would compete with the one that centres a child.
    drag->restrict_within_panel = false;
    Object* grid = sim.world().create_object("Grid", po);
    std::vector<Object*> cells;
    for (int i = 0; i < 6; ++i) {
        cells.push_back(sim.world().create_object("cell" + std::to_string(i), grid));
        // Cell i sits at 100 * i, so cell 0 starts in the middle of the window and a panel at x =
        // -100 * i centres cell i.
        cells.back()->set_local_position({100.0f * float(i), 0, 0});
    }
    auto* centre = grid->add<CentreOnChild>();
    int finished = 0;
    centre->finished.add([&] { ++finished; });
    sim.step();
    // The first step already picks a child and raises finished, which is the first of the two
    // calls counted at the end.
    EXPECT_EQ(centre->centred_object(), cells[0]);

    // Dragged 230 to the left and released in one frame (as a quick flick arrives): cell 2 is 30
    // left of the window's centre, cell 3 70 right of it.
    drag->press(true);
    drag->drag({-230, 0});
    drag->press(false);
    EXPECT_EQ(centre->centred_object(), cells[2]);
    // The centring spring sits on the panel's object, not on the grid that holds the component,
    // since it is the panel that moves.
    ASSERT_TRUE(sim.step_until([&] { return !po->get<Spring>()->enabled(); }));
    // Cell 2 stands at 200 within the panel, so -200 brings it to the window's centre; the clip
    // range makes up for it with +200.
    EXPECT_NEAR(po->local_position().x, -200, 0.01);
    EXPECT_NEAR(panel->clip_range.x, 200, 0.05) << "the window stays where it was";
    EXPECT_EQ(finished, 2) << "once for the start, once for this drag";
}

}  // namespace

// Shared helpers: on-screen tests, list helpers, counters and stage lerpers, curves and tables,
// scene-tree walks, quality tests, animation helpers, random sources, the trail ramp, log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/lerpers.hpp"
#include "core/noise.hpp"
#include "core/ramp_length_scale.hpp"
#include "core/rv_country.hpp"
#include "core/rv_extensions.hpp"
#include "core/rv_maths.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/register.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using namespace qs;
namespace X = qs::RVExtensions;
using eng::Vec3;

// Registers the device, core and enemy types before each test, but builds no simulation: tests
// make their own, so they can choose screen size, quality level or files.
class ExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::register_device_types();
        register_core_types();
        register_enemies_types();
    }

    // A main camera at the origin looking along +z.
    static eng::Camera* main_camera(eng::World& w) {
        eng::Object* o = w.create_object("Main");
        o->set_tag("MainCamera");
        return o->add<eng::Camera>();
    }
    // The world point at viewport (vx, vy) at distance d in front of the main camera.
    static Vec3 at_viewport(float vx, float vy, float d) { return eng::Camera::main()->viewport_to_world({vx, vy, d}); }
};

TEST_F(ExtensionsTest, OnScreenCountsEdgesAndNeedsTheCameraInFront) {
    eng::Sim sim;
    EXPECT_FALSE(X::OnScreen(Vec3{0, 0, 10})) << "no main camera";
    main_camera(sim.world());

    EXPECT_TRUE(X::OnScreen(Vec3{0, 0, 10}));
    EXPECT_TRUE(X::OnScreen(at_viewport(1, 0.5f, 10))) << "the right edge counts";
    EXPECT_FALSE(X::OnScreen(at_viewport(1.01f, 0.5f, 10)));
    EXPECT_FALSE(X::OnScreen(Vec3{0, 0, -10})) << "behind the camera, x and y inside";

    // Centre off to the right, minimum corner inside.
    Vec3 edge = at_viewport(0.95f, 0.5f, 10);
    // The centre lies 2 to the right and the box is 4 wide, so its left side is back at the x of
    // edge. The near corner sits at depth 9.5, where the viewport x of 0.95 grows to about 0.974,
    // still inside.
    eng::Bounds wide(edge + Vec3{2, 0, 0}, Vec3{4, 1, 1});
    ASSERT_FALSE(X::OnScreen(wide.center));
    EXPECT_TRUE(X::OnScreen(wide));
    eng::Bounds away(Vec3{100, 0, 10}, Vec3{1, 1, 1});
    EXPECT_FALSE(X::OnScreen(away));
}

TEST_F(ExtensionsTest, OnScreenEnemyCountUsesSkinBoundsElsePosition) {
    eng::Sim sim({.files = core_test::base_files()});
    EXPECT_EQ(X::GetOnScreenEnemyCount(), 0) << "no camera, nothing on screen";
    main_camera(sim.world());
    AICoordinator* ai = AICoordinator::Instance();
    ASSERT_NE(ai, nullptr);

    auto enemy = [&](const char* name, Vec3 pos) {
        eng::Object* o = sim.world().create_object(name);
        o->set_position(pos);
        EnemyController* e = o->add<EnemyController>();
        // The count is taken from this list, so the helper adds each entry itself; no frame is
        // stepped that could do it.
        ai->AllEnemies.emplace_back(e);
        return o;
    };
    enemy("Plain", {0, 0, 10});  // no skin: its position is on screen
    enemy("Off", {100, 0, 10});  // no skin, off screen
    eng::Object* skinned = enemy("Skinned", {100, 0, 10});
    // Its skin sits under a child and reaches back onto the screen.
    eng::Object* body = sim.world().create_object("Body", skinned);
    auto* skin = body->add<eng::SkinnedMeshRenderer>();
    // The offset of -100 cancels the object's x of 100, which puts the skin around (0, 0, 10).
    // Judged by position alone the enemy would be off screen, and the count below would be 1
    // instead of 2.
    skin->set_local_bounds(eng::Bounds(Vec3{-100, 0, 0}, Vec3{1, 1, 1}));
    ASSERT_TRUE(X::OnScreen(skin->bounds()));

    EXPECT_EQ(X::GetOnScreenEnemyCount(), 2);
    // Destroying the object leaves its entry in AllEnemies, so the count has to test each entry
    // for life.
    sim.world().destroy_now(skinned);
    EXPECT_EQ(X::GetOnScreenEnemyCount(), 1) << "a dead enemy's entry is skipped";
}

TEST_F(ExtensionsTest, ListHelpers) {
    std::vector<int> v{3, 1, 1};
    // Min returns a pointer into the list, which lets the test tell the two equal 1s apart by
    // address. An empty or null list gives a null pointer.
    const int* m = X::Min(v, [](int x) { return float(x); });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, &v[1]) << "the earliest of equal minimums";
    EXPECT_EQ(X::Min(std::vector<int>{}, [](int x) { return float(x); }), nullptr);
    EXPECT_EQ(X::Min(static_cast<const std::vector<int>*>(nullptr), [](int x) { return float(x); }), nullptr);

    // Value 1 sits at indexes 1 and 2; the first is reported, and -1 stands for absent.
    EXPECT_EQ(X::Find(v, 1), 1);
    EXPECT_EQ(X::Find(v, 7), -1);
    EXPECT_EQ(*X::Last(v), 1);
    EXPECT_EQ(X::Last(std::vector<int>{}), nullptr);

    std::vector<std::shared_ptr<int>> list(2);
    // Asking for index 4 grows the list from 2 to 5 entries, the new ones null. The result refers
    // into the vector, so later growth would leave it dangling; the calls on index 3 below do not
    // grow it.
    std::shared_ptr<int>& got = X::GetSafe(list, 4);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(got, nullptr);
    std::shared_ptr<int>& made = X::GetSafeNew(list, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(list[3], made) << "the new object stays in the list";
    EXPECT_EQ(X::GetSafeNew(list, 3), made) << "an occupied entry is kept";

    std::vector<std::optional<int>> opts;
    // EnlargeNew fills the added slots with values, while SetSafe fills only its own: writing
    // index 3 of a list of 2 leaves index 2 empty.
    X::EnlargeNew(opts, 2);
    ASSERT_EQ(opts.size(), 2u);
    EXPECT_TRUE(opts[0].has_value());
    X::SetSafe(opts, 3, 9);
    EXPECT_EQ(opts.size(), 4u);
    EXPECT_FALSE(opts[2].has_value());
    EXPECT_EQ(opts[3], 9);

    int sum = 0;
    X::ForEachIf(
        v, [](int x) { return x > 1; }, [&](int x) { sum += x; });
    EXPECT_EQ(sum, 3);
}

TEST_F(ExtensionsTest, IntLerperCountsBothWaysAndFinishesOnTheTarget) {
    struct Case {
        int from, to;
        std::vector<int> shown;
    };
    // Steps of 0.25 finish in four calls, so the default timeToLerp is one second. With equal ends
    // the count is already on its target and finishes at the first call, long before that second
    // is over.
    for (const Case& c : {Case{0, 100, {25, 50, 75, 100}}, Case{100, 0, {75, 50, 25, 0}}, Case{5, 5, {5}}}) {
        IntLerper l;
        l.StartLerp(c.from, c.to);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            // Reset to a value no case shows, so a DoLerp that failed to write its result would be
            // noticed.
            int current = -1;
            bool done = l.DoLerp(0.25f, current);
            EXPECT_EQ(current, c.shown[i]) << c.from << "->" << c.to << " frame " << i;
            EXPECT_EQ(done, i + 1 == c.shown.size()) << c.from << "->" << c.to << " frame " << i;
        }
        EXPECT_FALSE(l.IsCounting());
    }

    IntLerper instant;
    instant.timeToLerp = 0;
    instant.StartLerp(0, 100);
    int current = 0;
    // Zero duration and zero elapsed time would make the fraction 0/0; the lerper must report the
    // target and finish instead.
    EXPECT_TRUE(instant.DoLerp(0.0f, current));
    EXPECT_EQ(current, 100);

    IntLerper skip;
    skip.StartLerp(0, 100);
    skip.SkipToTheEnd();
    // Skipping does not swallow the end: the next DoLerp, however short, still reports completion
    // once with the target.
    EXPECT_TRUE(skip.DoLerp(0.01f, current));
    EXPECT_EQ(current, 100);

    // The whole int range: no overflow of target - origin, and never past either end.
    IntLerper wide;
    // The distance is 4294967295, more than an int can hold.
    wide.StartLerp(INT32_MIN, INT32_MAX);
    EXPECT_FALSE(wide.DoLerp(0.5f, current));
    EXPECT_GT(current, INT32_MIN);
    EXPECT_LT(current, INT32_MAX);
    EXPECT_TRUE(wide.DoLerp(0.5f, current));
    EXPECT_EQ(current, INT32_MAX);
}

TEST_F(ExtensionsTest, FloatStagesLerperCarriesOvershootIntoTheNextStage) {
    // Returns a fresh chain for each case: 0 to 10 in one second, then 10 back to 0 in another.
    // AddStage takes only a target and a length; the start is the value where the chain stood.
    auto two_stages = [] {
        FloatStagesLerper l(0);
        l.AddStage(10, 1);  // from the current value 0
        l.AddStage(0, 1);
        l.StartAt(0);
        return l;
    };
    FloatStagesLerper a = two_stages();
    // The first stage uses 1 of the 1.5 seconds and the remaining 0.5 goes to the second, halfway
    // from 10 to 0, which gives 5.
    a.Update(1.5f);
    EXPECT_EQ(a.StageIndex(), 1);
    EXPECT_FLOAT_EQ(a.TimeInStage(), 0.5f);
    EXPECT_FLOAT_EQ(a.Value(), 5);

    FloatStagesLerper b = two_stages();
    b.Update(1.0f);
    EXPECT_EQ(b.StageIndex(), 0) << "exactly the duration stays in the stage";
    EXPECT_FLOAT_EQ(b.Value(), 10);
    EXPECT_FALSE(b.IsAtEnd());
    // Far more time than the last stage has left: the value holds at the final target and does not
    // run on.
    b.Update(5);
    EXPECT_TRUE(b.IsAtEnd());
    EXPECT_FLOAT_EQ(b.Value(), 0);
    b.Start();
    EXPECT_TRUE(b.IsAtBeginning());

    // Zero lengths stand at their targets; several are passed in one update.
    FloatStagesLerper z(0);
    z.AddStage(4, 0);
    z.AddStage(6, 0);
    z.AddStage(8, 1);
    z.Update(0);
    EXPECT_EQ(z.Value(), 4) << "a zero-length stage shows its target, never NaN";
    // Both zero-length stages are passed without using any time, so the whole 0.5 counts in the
    // third: halfway from 6 to 8 is 7.
    z.Update(0.5f);
    EXPECT_EQ(z.StageIndex(), 2);
    EXPECT_FLOAT_EQ(z.Value(), 7);

    // SetStage keeps the chain continuous.
    FloatStagesLerper s = two_stages();
    // A new target for stage 0 also moves the start of stage 1 from 10 to 20; otherwise the value
    // would jump where the stages meet.
    s.SetStage(0, 20, 2);
    EXPECT_EQ(s.Stages()[1].StartValue, 20);
    s.SetStage(7, 1, 1);  // outside the chain: nothing
    EXPECT_EQ(s.Stages().size(), 2u);

    Vector3StagesLerper v;
    v.AddStage({1, 2, 3}, 1);
    EXPECT_EQ(v.X.Stages().back().TargetValue, 1);
    EXPECT_EQ(v.Y.Stages().back().TargetValue, 2);
    EXPECT_EQ(v.Z.Stages().back().TargetValue, 3);
    // The three axes run as separate chains with equal lengths. Half of the one second takes z
    // from 0 to 1.5, half of its target 3.
    v.Update(0.5f);
    EXPECT_FLOAT_EQ(v.Value().z, 1.5f);
    EXPECT_FALSE(v.IsAtEnd());
    v.Update(1);
    EXPECT_TRUE(v.IsAtEnd());
}

TEST_F(ExtensionsTest, LogisticFunctionAndAspectTables) {
    EXPECT_EQ(RVMaths::GeneralisedLogisticFunction(0, 1, 1, 1, 1, 0, 0), 0.5f);
    // 1.0000005f is a different float from 1, yet the result must be exactly 0.5. At 1.00001f the
    // power is applied and gives about 0.5000035, so the cut-off lies between the two.
    EXPECT_EQ(RVMaths::GeneralisedLogisticFunction(0, 1, 1, 1.0000005f, 1, 0, 0), 0.5f) << "near 1 skips the power";
    EXPECT_NE(RVMaths::GeneralisedLogisticFunction(0, 1, 1, 1.00001f, 1, 0, 0), 0.5f);
    // With 2 as the fourth argument the base 2 is raised to -1/2.
    EXPECT_NEAR(RVMaths::GeneralisedLogisticFunction(0, 1, 1, 2, 1, 0, 0), 1 / std::sqrt(2.0f), 1e-6f);

    AspectRatioArrayVector3 table;
    table.DefaultValue = {0, 0, 1};
    {
        eng::Sim sim({.screen = {1920, 1080}});
        EXPECT_EQ(table.GetValue(), (Vec3{0, 0, 1})) << "no table";
        // 1920/1080 equals 16/9, so the second entry is chosen. The 2340/1080 screen below, about
        // 2.17, matches neither entry and falls back to DefaultValue.
        table.Array = {{{4, 3}, {4, 0, 0}}, {{16, 9}, {16, 0, 0}}};
        EXPECT_EQ(table.GetValue(), (Vec3{16, 0, 0}));
    }
    eng::Sim tall({.screen = {2340, 1080}});
    EXPECT_EQ(table.GetValue(), (Vec3{0, 0, 1}));
}

TEST_F(ExtensionsTest, TreeWalksAndSmallQueries) {
    eng::Sim sim;
    eng::World& w = sim.world();
    eng::Object* root = w.create_object("Root");
    eng::Object* mid = w.create_object("Mid", root);
    eng::Object* leaf = w.create_object("Leaf", mid);
    eng::Object* off = w.create_object("Off", root);
    // Hidden is not switched off itself; only its parent Off is.
    w.create_object("Hidden", off);
    off->set_active(false);

    // The separator stands before every name, the root's included.
    EXPECT_EQ(X::GetPath(*root, '/'), "/Root");
    EXPECT_EQ(X::GetPath(*leaf, '/'), "/Root/Mid/Leaf");
    EXPECT_EQ(X::GetPath(*leaf, '.'), ".Root.Mid.Leaf");
    EXPECT_EQ(X::FindRecursively(root, "Leaf"), leaf);
    // The starting object is itself a candidate, not only its descendants.
    EXPECT_EQ(X::FindRecursively(root, "Root"), root);
    EXPECT_EQ(X::FindRecursively(root, "Hidden"), nullptr) << "under an inactive child";
    EXPECT_EQ(X::FindRecursively(root, "Off"), nullptr);

    EXPECT_FALSE(X::IsTagValid(""));
    EXPECT_FALSE(X::IsTagValid("Untagged"));
    EXPECT_FALSE(X::IsTagValid(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(X::IsTagValid("Player"));

    eng::Object* holder = w.create_object("Holder");
    holder->set_position({5, 6, 7});
    // The quarter turn makes local and world axes differ, so the SetX check below can tell them
    // apart.
    holder->set_euler({0, 90, 0});
    eng::Object* item = w.create_object("Item");
    X::Attach(*holder, *item);
    EXPECT_EQ(item->parent(), holder);
    EXPECT_EQ(item->local_position(), (Vec3{}));
    EXPECT_NEAR(item->position().x, 5, 1e-5f);
    // Sets the world x. Writing the local x instead would slide the item along world z and leave
    // its world x at 5.
    X::SetX(*item, 1);
    EXPECT_NEAR(item->position().x, 1, 1e-5f);
    EXPECT_NEAR(item->position().z, 7, 1e-5f);

    // A curve without keys gives 0 instead of reading a last key that is not there.
    EXPECT_EQ(X::LastTime(eng::AnimationCurve{}), 0);
    EXPECT_EQ(X::LastTime(eng::AnimationCurve::linear(0, 0, 2.5f, 1)), 2.5f);
    EXPECT_EQ(X::GetEnumLastValue<RVCountry>(), 43);
    enum class Shuffled { A = 7, B = 2, C = 30, D = 4 };
    // Neither the last enumerator, D = 4, nor the last registered entry, B = 2, is the largest, so
    // taking the last of either order would fail.
    eng::register_enum<Shuffled>("test.Shuffled", {{"A", 7}, {"C", 30}, {"D", 4}, {"B", 2}});
    EXPECT_EQ(X::GetEnumLastValue<Shuffled>(), 30) << "by value, not by listing order";
    // This simulation was made without a screen size, so the value is its default.
    EXPECT_EQ(X::GetCurrentResolution(), (eng::Vec2{1280, 720}));

    sim.step(1);
    EXPECT_FLOAT_EQ(X::SecondsSince(sim.wall().utc_now().add_seconds(-30)), 30);

    eng::Object* lens = w.create_object("Lens");
    lens->set_position({1, 2, 3});
    auto* cam = lens->add<eng::Camera>();
    cam->field_of_view = 40;
    CameraTransform ct = X::GetCameraTransform(*cam);
    EXPECT_EQ(ct.Position, (Vec3{1, 2, 3}));
    EXPECT_EQ(ct.FOV, 40);
    // Right() is a rotation that turns +z towards +x, not a direction vector.
    EXPECT_NEAR(eng::rotate(RVMaths::Right(), Vec3{0, 0, 1}).x, 1, 1e-6f);
}

// Deliberately no engine type and never registered. The virtual destructor makes it polymorphic,
// which a dynamic_cast from a component to this unrelated base requires.
struct Marker {
    virtual ~Marker() = default;
};
struct Marked : eng::Behaviour, Marker {};

TEST_F(ExtensionsTest, InterfaceLookupsSeeActiveObjectsAndScanLazily) {
    eng::register_type<Marked>("test.Marked");
    eng::Sim sim;
    eng::Object* a = sim.world().create_object("A");
    eng::Object* child = sim.world().create_object("Child", a);
    Marked* inner = child->add<Marked>();
    // The component sits on the child, so the lookup on a alone finds nothing while the one
    // through the children does.
    EXPECT_EQ(X::GetInterfaceComponent<Marker>(*a), nullptr);
    EXPECT_EQ(X::GetInterfaceComponentInChildren<Marker>(*a), inner);
    child->set_active(false);
    EXPECT_EQ(X::GetInterfaceComponentInChildren<Marker>(*a), nullptr);

    auto objects = X::GetInterfaceObjects<Marker>();
    Marked* later = sim.world().create_object("B")->add<Marked>();  // made before enumeration
    // The scan runs here, not where the range was made. It therefore finds the Marked added in
    // between, and leaves out inner, whose object is inactive by now.
    std::vector<Marker*> seen(objects.begin(), objects.end());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], static_cast<Marker*>(later));

    // The first call creates the component, as a has none, and the second returns the same one.
    // EnsureComponentExists then finds it too, so the count stays at 1.
    Marked* own = X::GetOrCreateComponent<Marked>(*a);
    EXPECT_EQ(X::GetOrCreateComponent<Marked>(*a), own);
    X::EnsureComponentExists<Marked>(*own);
    EXPECT_EQ(X::GetInterfaceComponents<Marker>(*a).size(), 1u);
    int n = 0;
    // The trailing 5 is handed on to the callback for each component, so a duplicate on a would
    // make the sum 10.
    X::ForEachComponent<Marked>(
        *a, [&](Marked*, int step) { n += step; }, 5);
    EXPECT_EQ(n, 5);
}

TEST_F(ExtensionsTest, QualityLevelTests) {
    eng::Sim sim({.quality = 2});
    EXPECT_FALSE(X::AtLeastQualityLevel(3));
    EXPECT_TRUE(X::AtLeastQualityLevel(2));
    EXPECT_TRUE(X::LessThanOrEqualQualityLevel(2));
    EXPECT_FALSE(X::LowerQualityLevel(1));
    // With a list, one entry that passes is enough: level 2 is below 3 but not below 0 or 1.
    // MatchQualityLevel treats its list the same way.
    EXPECT_TRUE(X::LowerQualityLevel(std::vector<int>{0, 3}));
    EXPECT_FALSE(X::LowerQualityLevel(std::vector<int>{0, 1}));
    EXPECT_TRUE(X::MatchQualityLevel(2));
    EXPECT_TRUE(X::MatchQualityLevel(std::vector<int>{1, 2}));
    EXPECT_FALSE(X::MatchQualityLevel(std::vector<int>{1, 3}));
}

TEST_F(ExtensionsTest, AnimationHelpersSkipMissingPartsQuietlyButOne) {
    eng::Sim sim;
    eng::Object* bob = sim.world().create_object("Bob");
    auto* anim = bob->add<eng::Animation>();

    // AddAnimation is the one helper that reports a skipped call, naming what was absent; the
    // object does have its Animation component here.
    X::AddAnimation(bob, nullptr, 0, false);
    ASSERT_EQ(sim.log().size(), 1u);
    EXPECT_EQ(sim.log()[0].text, "[QS-DIAG] AddAnimation skipped: object=Bob clip=null hasAnimationComponent=True");
    X::PlayAnimation(bob, nullptr, 0, 0.2f, PlayMode::StopSameLayer, false);
    EXPECT_EQ(sim.log().size(), 1u) << "PlayAnimation logs nothing";

    auto* clip = eng::make_asset<eng::AnimationClip>();
    clip->name = "Punch";
    clip->length = 2;
    X::AddAnimation(nullptr, clip, 0, false);
    EXPECT_EQ(sim.log().back().text,
              "[QS-DIAG] AddAnimation skipped: object=null clip=Punch hasAnimationComponent=False");

    // The clip was never added to Bob, so PlayAnimation has to create the state itself, on the
    // given layer.
    X::PlayAnimation(bob, clip, 1, 0, PlayMode::StopSameLayer, false);
    eng::AnimationState* s = anim->state("Punch");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->layer, 1);
    EXPECT_TRUE(anim->is_playing("Punch"));
    // Moves the state to a time other than 0, so the 0 read after the second AddAnimation shows
    // that it was replaced. The checks look the state up again and do not reuse s.
    eng::anim::step_all(sim.world(), 0.5f);
    X::AddAnimation(bob, clip, 2, true);  // added again: a fresh state at time 0
    ASSERT_NE(anim->state("Punch"), nullptr);
    EXPECT_EQ(anim->state("Punch")->time(), 0);
    EXPECT_EQ(anim->state("Punch")->layer, 2);
}

TEST_F(ExtensionsTest, RandomSourcesAndNoise) {
    RandomNumberGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float x = a.GetValue();
        EXPECT_EQ(x, b.GetValue());
        EXPECT_GE(x, 0);
        // The value is the top 24 bits of a 32-bit output divided by 2^24. The largest,
        // 16777215/16777216, fits a float exactly, so nothing rounds up to 1.
        EXPECT_LT(x, 1);
        // The compound assignment does not short-circuit, so c advances on every pass and stays in
        // step with a.
        differs |= x != c.GetValue();
    }
    EXPECT_TRUE(differs);
    // The first output of mt19937 seeded 42 is 1608637542: the sequence is the standard one.
    EXPECT_EQ(RandomNumberGenerator(42).GetValue(), float(1608637542u >> 8) / 16777216.0f);
    MersenneTwister mt(3.5f);
    EXPECT_EQ(mt.GetValue(), 1);
    EXPECT_EQ(mt.randomSeed, 3.5f);

    eng::Sim sim;
    // Samples swing around 0 by half of each amplitude: 2, 4 and 0.5 give the limits 1, 2 and 0.25
    // checked below.
    PerlinNoiseWaveVector wave(3, {2, 4, 0.5f});
    // Starts inverted at the limits of x, so the first sample replaces both.
    float lo = 1, hi = -1;
    for (int i = 0; i < 2000; ++i) {
        wave.Update(1.0f / 64);
        Vec3 s = wave.Sample();
        EXPECT_LE(std::fabs(s.x), 1.0f);
        EXPECT_LE(std::fabs(s.y), 2.0f);
        EXPECT_LE(std::fabs(s.z), 0.25f);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_GT(hi - lo, 0.2f) << "the wave moves";
    EXPECT_EQ(PerlinNoise(3, 7), 0.5f) << "lattice points sit at the middle";
    // NaN coordinates give the middle value as well and do not spread into the result.
    EXPECT_EQ(PerlinNoise(NAN, 1), 0.5f);

    int plus = 0;
    for (int i = 0; i < 200; ++i) {
        float s = RVMaths::RandomSign();
        ASSERT_TRUE(s == 1 || s == -1);
        plus += s > 0;
    }
    // Wide on purpose, as the signs are random: 200 draws average 100 with a deviation of about 7,
    // so a fair source practically never leaves 50 to 150.
    EXPECT_GT(plus, 50);
    EXPECT_LT(plus, 150);
}

TEST_F(ExtensionsTest, TrailRampGrowsThenHolds) {
    eng::Sim sim;
    auto ramp_on = [&](float time) {
        eng::Object* o = sim.world().create_object("Trail");
        o->add<eng::ParticleSystem>();
        auto* r = o->add<RampLengthScaleOverTime>();
        // Set before the first step, while the component has not started yet; the zero case below
        // shows that the value is adjusted after that.
        r->transitionTime = time;
        return r;
    };
    RampLengthScaleOverTime* r = ramp_on(1);
    const eng::ParticleSystem* trail = r->object().get<eng::ParticleSystem>();
    sim.steps(32, 1.0 / 64);  // it starts and grows in the first frame
    // 32 frames of 1/64 make half a second, half of the transition from 1 to 2. The exact 2
    // further down shows that the growth is clamped.
    EXPECT_NEAR(trail->length_scale, 1.5f, 1e-4f);
    sim.steps(100);
    EXPECT_EQ(trail->length_scale, 2);

    RampLengthScaleOverTime* quick = ramp_on(0);
    sim.steps(2);
    // A transition time of 0 is raised to a small positive one, which keeps the growth rate
    // finite.
    EXPECT_EQ(quick->transitionTime, 0.001f);
    EXPECT_EQ(quick->lengthScale(), 2) << "one frame of growth reaches the end";

    // Without a particle system the component must run idle: the scale stays at its starting 1 and
    // nothing fails.
    auto* bare = sim.world().create_object("Bare")->add<RampLengthScaleOverTime>();
    sim.steps(3);
    EXPECT_FALSE(bare->hasRenderer());
    EXPECT_EQ(bare->lengthScale(), 1);
}

TEST_F(ExtensionsTest, TimedLogLines) {
    eng::Sim sim;
    // 96 frames of 1/64 add up to exactly 1.5 seconds, which the log lines print with two
    // decimals.
    sim.steps(96, 1.0 / 64);
    X::LogTime("hi");
    X::LogWarningTime("careful");
    EXPECT_EQ(sim.log().at(0).text, "1.50: hi");
    EXPECT_EQ(sim.log().at(0).level, eng::LogLevel::Info);
    EXPECT_EQ(sim.log().at(1).level, eng::LogLevel::Warning);
    // The error is announced before it is logged, time prefix included, while the other two lines
    // are read back from the log.
    sim.expect_error("1.50: broken");
    X::LogErrorTime("broken");
}

}  // namespace

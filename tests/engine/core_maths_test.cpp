/*
 * Pins down the numeric conventions of the maths library by comparing calls with values worked out
 * by hand: angles in degrees, x right, y up and z forward, clamped and unclamped interpolation,
 * and what comes back for degenerate input. Many tests run a table of cases through one loop, with
 * the case name or input in the failure message. The helpers near, same_rotation and angle_diff
 * supply the comparisons that plain equality cannot make, for rounded vectors, quaternions of
 * either sign and angles that wrap. The later tests cover matrices, boxes, colours, damping over
 * many small steps and animation curves.
 */
#include <gtest/gtest.h>

#include "engine/core/maths.hpp"

namespace eng {
namespace {

// Absolute, not relative: it suits the values of roughly 1 to 10 used here and would be too strict
// for very large ones.
constexpr float kTol = 1e-4f;

::testing::AssertionResult near(Vec3 a, Vec3 b, float tol = kTol) {
    // Each component is checked on its own. A NaN makes its comparison false, so it ends in the
    // failure branch.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Same rotation (q and -q included).
::testing::AssertionResult same_rotation(Quat a, Quat b, float tol_degrees = 0.01f) {
    float d = angle(a, b);
    if (d <= tol_degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}

// Goes through delta_angle so that 359.99 and 0 count as 0.01 apart, not 359.99.
float angle_diff(float a, float b) { return std::fabs(delta_angle(a, b)); }

TEST(Maths, ScalarHelpers) {
    // The calls run while the table is being built; the loop below only compares the stored
    // results.
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"repeat wraps negatives", repeat(-0.5f, 2.0f), 1.5f},
        {"repeat of a multiple", repeat(4.0f, 2.0f), 0.0f},
        {"ping_pong rising", ping_pong(0.5f, 2.0f), 0.5f},
        {"ping_pong falling", ping_pong(3.0f, 2.0f), 1.0f},
        {"ping_pong negative", ping_pong(-1.0f, 2.0f), 1.0f},
        {"delta_angle across 0", delta_angle(350.0f, 10.0f), 20.0f},
        {"delta_angle backwards", delta_angle(10.0f, 350.0f), -20.0f},
        {"delta_angle half turn", delta_angle(0.0f, 180.0f), 180.0f},
        {"delta_angle many turns", delta_angle(0.0f, 725.0f), 5.0f},
        {"lerp_angle across 0", lerp_angle(350.0f, 10.0f, 0.5f), 360.0f},
        {"lerp clamps", lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"lerp_unclamped extrapolates", lerp_unclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"inverse_lerp", inverse_lerp(2.0f, 4.0f, 3.0f), 0.5f},
        {"inverse_lerp clamps", inverse_lerp(2.0f, 4.0f, 10.0f), 1.0f},
        {"inverse_lerp reversed", inverse_lerp(4.0f, 2.0f, 3.5f), 0.25f},
        {"inverse_lerp empty range", inverse_lerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"move_towards stops at target", move_towards(1.0f, 1.5f, 2.0f), 1.5f},
        {"move_towards down", move_towards(1.0f, -5.0f, 2.0f), -1.0f},
        {"move_towards_angle short way", move_towards_angle(350.0f, 20.0f, 5.0f), 355.0f},
        {"sign of zero", sign(0.0f), 1.0f},
        {"sign negative", sign(-3.0f), -1.0f},
        {"clamp01", clamp01(-2.0f), 0.0f},
        {"clamp with int bounds", clamp(7.5f, 0, 5), 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
    // 1.0f + 1e-7f rounds to the very next float above 1, while 1.001f is thousands of float steps
    // away.
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_TRUE(approximately(0.0f, 0.0f));
}

TEST(Maths, VectorOperations) {
    Vec3 a{1, 2, 3}, b{4, -5, 6};
    EXPECT_EQ(a + b, (Vec3{5, -3, 9}));
    EXPECT_EQ(dot(a, b), 4 - 10 + 18);
    // The usual cross product formula; with x right, y up, z forward, right x up is forward.
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(scale(a, b), (Vec3{4, -10, 18}));
    // Taken per component, so the result can be a vector that is neither input: x and z come from
    // a, y from b.
    EXPECT_EQ(min(a, b), (Vec3{1, -5, 3}));
    EXPECT_EQ(max(a, b), (Vec3{4, 2, 6}));
    EXPECT_NEAR((Vec3{3, 0, 4}).length(), 5.0f, kTol);
    EXPECT_NEAR(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f, kTol);
    EXPECT_TRUE(near((Vec3{0, 0, 9}).normalized(), Vec3::forward()));
    EXPECT_EQ((Vec3{1e-6f, 0, 0}).normalized(), Vec3{});  // too short to have a direction
    // t = 2 is clamped to 1 and gives b. Unclamped, the next line gets a + 2 * (b - a), which in x
    // is 1 + 2 * 3 = 7.
    EXPECT_TRUE(near(lerp(a, b, 2.0f), b));
    EXPECT_TRUE(near(lerp_unclamped(a, b, 2.0f), Vec3{7, -12, 9}));

    // A step of 3 covers part of a distance of 10; over a distance of 1 it stops on the target and
    // does not pass it.
    EXPECT_TRUE(near(move_towards(Vec3{}, Vec3{10, 0, 0}, 3.0f), Vec3{3, 0, 0}));
    EXPECT_TRUE(near(move_towards(Vec3{}, Vec3{1, 0, 0}, 3.0f), Vec3{1, 0, 0}));

    EXPECT_NEAR(angle(Vec3::forward(), Vec3::right()), 90.0f, kTol);
    // The second vector has length 2, so this also shows that length does not affect the angle.
    EXPECT_NEAR(angle(Vec3::forward(), Vec3{0, 0, -2}), 180.0f, kTol);
    EXPECT_NEAR(angle(Vec3::forward(), Vec3{1, 0, 1}), 45.0f, kTol);
    // A zero vector has no direction. The result is exactly 0, where dividing by its length would
    // give NaN.
    EXPECT_EQ(angle(Vec3{}, Vec3::forward()), 0.0f);
    // A positive signed angle is the turn a positive angle_axis makes about the same axis.
    EXPECT_NEAR(signed_angle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, kTol);
    EXPECT_TRUE(near(Quat::angle_axis(90.0f, Vec3::up()) * Vec3::forward(), Vec3::right()));
    EXPECT_NEAR(signed_angle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, kTol);
    EXPECT_NEAR(signed_angle(Vec2::right(), Vec2::up()), 90.0f, kTol);

    // The axis need not be unit length: dot is 8, the axis's squared length is 4, and 8 / 4 times
    // (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(near(project(Vec3{3, 4, 5}, Vec3{0, 2, 0}), Vec3{0, 4, 0}));
    EXPECT_EQ(project(Vec3{3, 4, 5}, Vec3{}), Vec3{});
    EXPECT_TRUE(near(project_on_plane(Vec3{3, 4, 5}, Vec3::up()), Vec3{3, 0, 5}));
    // The part along the normal changes sign and the rest stays: y goes from -1 to 1, x is kept.
    EXPECT_TRUE(near(reflect(Vec3{1, -1, 0}, Vec3::up()), Vec3{1, 1, 0}));
    EXPECT_TRUE(near(clamp_length(Vec3{0, 10, 0}, 2.0f), Vec3{0, 2, 0}));
}

TEST(Maths, EulerOrderIsZThenXThenY) {
    struct Case {
        Vec3 euler, in, want;
    } cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw right
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},   // pitch down
        {{0, 0, 90}, Vec3::right(), Vec3::up()},       // roll
        // x before y: pitching forward down first, the yaw then leaves it pointing down.
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},
        // z before y: roll moves up to left, the yaw then turns left into forward.
        {{0, 90, 90}, Vec3::up(), Vec3::forward()},
        // z before x: roll moves up to left, which the pitch leaves alone.
        {{90, 0, 90}, Vec3::up(), Vec3::left()},
    };
    // The combined turns tell the orders apart. For (90, 90, 0), yaw first would send forward to
    // right, and the pitch about x would leave it there instead of pointing down.
    for (const Case& c : cases)
        EXPECT_TRUE(near(Quat::from_euler(c.euler) * c.in, c.want))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
}

TEST(Maths, EulerRoundTrip) {
    const Vec3 angles[] = {
        {0, 0, 0}, {30, 45, 60}, {10, 200, 300}, {350, 10, 270}, {80, 359, 1}, {275, 90, 180}, {0.5f, 0, 0},
    };
    // Each pitch here is less than 90 degrees from level, taking 350 as -10 and 275 as -85. Within
    // that range a rotation has a single triple, so the angles can be compared one by one.
    for (Vec3 e : angles) {
        Vec3 back = Quat::from_euler(e).euler();
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        EXPECT_LE(angle_diff(back.x, e.x), 0.01f);
        EXPECT_LE(angle_diff(back.y, e.y), 0.01f);
        EXPECT_LE(angle_diff(back.z, e.z), 0.01f);
    }
    // Negative and oversized input reads back in [0, 360).
    Vec3 wrapped = Quat::from_euler(Vec3{-30, 400, -90}).euler();
    // One full turn is added or removed: -30 + 360 = 330, 400 - 360 = 40, -90 + 360 = 270.
    EXPECT_NEAR(wrapped.x, 330.0f, 0.01f);
    EXPECT_NEAR(wrapped.y, 40.0f, 0.01f);
    EXPECT_NEAR(wrapped.z, 270.0f, 0.01f);
    // Pitch out of (-90, 90) reads back as the equivalent triple; the rotation is the same.
    for (Vec3 e : {Vec3{120, 30, 10}, Vec3{90, 30, 10}, Vec3{270, 45, 0}, Vec3{-90, 10, 20}}) {
        Vec3 back = Quat::from_euler(e).euler();
        // The angles themselves may differ: (120, 30, 10) is the same rotation as (60, 210, 190),
        // and at a pitch of 90 yaw and roll turn about one axis, so many triples fit. Only the
        // rotations can be compared.
        EXPECT_TRUE(same_rotation(Quat::from_euler(back), Quat::from_euler(e))) << e.x << "," << e.y << "," << e.z;
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // Values a hair below zero must not read back as 360.
    Vec3 tiny = Quat::from_euler(Vec3{0, -1e-6f, 0}).euler();
    // Floats near 360 are about 3e-5 apart, so adding 360 to -1e-6 rounds to exactly 360, outside
    // the half-open range.
    EXPECT_LT(tiny.y, 360.0f);
}

TEST(Maths, QuaternionOperations) {
    // Two rotations about unrelated axes, so that a swapped multiplication order shows up in the
    // checks below.
    Quat a = Quat::from_euler(20, 70, -15);
    Quat b = Quat::from_euler(-40, 10, 100);
    Vec3 v{1, 2, 3};
    // Composition: (a * b) * v turns by b first, then a.
    EXPECT_TRUE(near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(near(a.inverse() * (a * v), v));
    EXPECT_TRUE(same_rotation(a * a.inverse(), Quat::identity()));
    EXPECT_NEAR((a * v).length(), v.length(), kTol);

    // angle_axis and angle agree; a zero axis is no turn.
    EXPECT_NEAR(angle(Quat::identity(), Quat::angle_axis(37.0f, Vec3{1, 1, 0})), 37.0f, 1e-3f);
    // The cosine of half this angle is only about 1e-7 below 1, close to the float spacing there.
    // An angle taken from the cosine alone would miss the tolerance, so small turns need a more
    // careful formula.
    EXPECT_NEAR(angle(Quat::identity(), Quat::angle_axis(0.05f, Vec3::up())), 0.05f, 1e-3f);
    EXPECT_EQ(Quat::angle_axis(45.0f, Vec3{}), Quat::identity());
    float deg;
    Vec3 axis;
    // The axis goes in with length 5 and has to come back with length 1.
    Quat::angle_axis(120.0f, Vec3{0, 0, 5}).to_angle_axis(deg, axis);
    EXPECT_NEAR(deg, 120.0f, 1e-3f);
    EXPECT_TRUE(near(axis, Vec3::forward()));

    // Slerp: ends, halfway, clamp, and the short way round when b is given as -b.
    EXPECT_TRUE(same_rotation(slerp(a, b, 0.0f), a));
    EXPECT_TRUE(same_rotation(slerp(a, b, 1.0f), b));
    EXPECT_TRUE(same_rotation(slerp(a, b, 7.0f), b));
    Quat half = slerp(a, b, 0.5f);
    // Being half the full angle from a, and on the next line from b as well, puts the result on
    // the arc itself and at its middle.
    EXPECT_NEAR(angle(a, half), angle(a, b) * 0.5f, 1e-2f);
    EXPECT_NEAR(angle(half, b), angle(a, b) * 0.5f, 1e-2f);
    // Negating all four components gives the same rotation on the opposite side of the quaternion
    // sphere. Unless slerp flips one sign, it would travel the long way round and miss half.
    Quat minus_b{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(same_rotation(slerp(a, minus_b, 0.5f), half));
    Quat yaw90 = Quat::angle_axis(90.0f, Vec3::up());
    // Half of 90 degrees is a yaw of 45, which gives forward equal parts of x and z: sin 45 = cos
    // 45 = 0.7071.
    EXPECT_TRUE(near(slerp(Quat::identity(), yaw90, 0.5f) * Vec3::forward(), Vec3{0.70710678f, 0, 0.70710678f}));
    EXPECT_TRUE(same_rotation(slerp_unclamped(Quat::identity(), yaw90, 2.0f), Quat::angle_axis(180.0f, Vec3::up())));
    // The last argument is the largest step in degrees. 30 of the 90 are turned here; the 200 on
    // the next line is more than remains, so it lands on the target.
    EXPECT_TRUE(same_rotation(rotate_towards(Quat::identity(), yaw90, 30.0f), Quat::angle_axis(30.0f, Vec3::up())));
    EXPECT_TRUE(same_rotation(rotate_towards(Quat::identity(), yaw90, 200.0f), yaw90));
}

TEST(Maths, LookAndFromToRotation) {
    struct Case {
        Vec3 forward, up;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 2, 3}, {0, 1, 0}},
        {{0, 1, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{-2, -1, 0.5f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Neither argument has to be unit length, and up may lean towards forward, as in (0, 1, 1)
        // with up (0, 1, 0).
        Quat q = Quat::look_rotation(c.forward, c.up);
        SCOPED_TRACE(::testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        EXPECT_TRUE(near(q * Vec3::forward(), c.forward.normalized()));
        // The top stays on up's side, square to forward.
        Vec3 top = q * Vec3::up();
        EXPECT_NEAR(dot(top, c.forward.normalized()), 0.0f, kTol);
        // Being square to forward still allows a top that points the opposite way; the positive
        // dot product rules that out.
        EXPECT_GT(dot(top, c.up), 0.0f);
    }
    EXPECT_NEAR(Quat::look_rotation(Vec3::back()).euler().y, 180.0f, 0.01f);
    EXPECT_NEAR(Quat::look_rotation(Vec3{0, 1, 1}).euler().x, 315.0f, 0.01f);  // looking up is negative pitch
    // No direction to look in gives no turn, rather than a quaternion of NaNs.
    EXPECT_EQ(Quat::look_rotation(Vec3{}), Quat::identity());
    // Forward along up still looks the right way.
    EXPECT_TRUE(near(Quat::look_rotation(Vec3::up(), Vec3::up()) * Vec3::forward(), Vec3::up()));

    // Besides ordinary pairs, the list has two exact opposites and one equal pair. Their cross
    // product is zero and offers no axis, so a half turn needs some other perpendicular axis and
    // the equal pair needs no turn.
    for (auto [from, to] : {std::pair{Vec3::forward(), Vec3::right()}, std::pair{Vec3{1, 2, 3}, Vec3{-3, 0, 1}},
                            std::pair{Vec3::forward(), Vec3::back()}, std::pair{Vec3::right(), Vec3::left()},
                            std::pair{Vec3::up(), Vec3::up()}}) {
        Quat q = Quat::from_to_rotation(from, to);
        EXPECT_TRUE(near(q * from.normalized(), to.normalized()));
        // Landing on the target is not enough: a rotation with an extra twist about it would pass
        // the check above but turn further than the angle between the vectors.
        EXPECT_NEAR(angle(Quat::identity(), q), angle(from, to), 1e-2f);
    }
}

TEST(Maths, Mat4) {
    Vec3 t{1, -2, 3};
    Quat r = Quat::from_euler(10, 50, 80);
    Vec3 s{2, 0.5f, 3};
    // The order is scale, then rotate, then translate, as the expected t + r * scale(s, p) spells
    // out.
    Mat4 m = Mat4::trs(t, r, s);
    Vec3 p{0.3f, -1.5f, 4};
    EXPECT_TRUE(near(m.multiply_point3x4(p), t + r * scale(s, p)));
    EXPECT_TRUE(near(m.multiply_point(p), m.multiply_point3x4(p)));
    // A vector is a direction with a length, so the translation must not appear in it, unlike the
    // points above.
    EXPECT_TRUE(near(m.multiply_vector(p), r * scale(s, p)));
    EXPECT_TRUE(near((Mat4::translate(t) * Mat4::rotate(r) * Mat4::scale(s)).multiply_point(p), m.multiply_point(p)));

    Mat4 proj = Mat4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    // Covers affine and projective matrices, since a shortcut that inverts only the upper three
    // rows would fail on proj.
    for (const Mat4& x : {m, proj, Mat4::look_at(Vec3{4, 5, 6}, Vec3{}), Mat4::ortho(-3, 5, -2, 2, 0.1f, 50)}) {
        Mat4 id = x * x.inverse();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::identity().m[i], 1e-4f) << i;
    }
    // Rotation and translation leave volume alone, so only the scale counts: 2 * 0.5 * 3 = 3.
    EXPECT_NEAR(m.determinant(), s.x * s.y * s.z, 1e-4f);
    // Flattening y makes the determinant 0. The inverse is then sixteen exact zeros, not
    // infinities, so a caller can recognise it.
    Mat4 singular = Mat4::scale(Vec3{1, 0, 1});
    for (float v : singular.inverse().m) EXPECT_EQ(v, 0.0f);

    // Projection: near and far planes land on -1 and +1, the frustum edge on +1 in y.
    EXPECT_NEAR(proj.multiply_point(Vec3{0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.multiply_point(Vec3{0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // The 60 degrees are the full vertical angle. At depth 10 the top edge is therefore tan(30) *
    // 10, about 5.77, above the axis.
    EXPECT_NEAR(proj.multiply_point(Vec3{0, std::tan(30.0f * kDeg2Rad) * 10.0f, 10.0f}).y, 1.0f, 1e-4f);
    Mat4 o = Mat4::ortho(-3, 5, -2, 2, 0.1f, 50);
    // The arguments run left, right, bottom, top, near, far: x = 5 is the right edge, y = -2 the
    // bottom one and z = 50 the far plane.
    EXPECT_TRUE(near(o.multiply_point(Vec3{5, -2, 50}), Vec3{1, -1, 1}));

    // A view matrix puts the target straight ahead and world up on the screen's up side.
    Vec3 eye{4, 5, 6};
    Mat4 view = Mat4::look_at(eye, Vec3{});
    // The view looks along +z, so the target appears at a positive depth equal to its distance
    // from the eye, sqrt(77).
    EXPECT_TRUE(near(view.multiply_point(Vec3{}), Vec3{0, 0, eye.length()}));
    EXPECT_TRUE(near(view.multiply_point(eye), Vec3{}));
    EXPECT_GT(view.multiply_vector(Vec3::up()).y, 0.0f);

    // Fixes the layout: translation sits in the last column, and only transposing moves it to the
    // last row.
    EXPECT_EQ(Mat4::translate(t).column(3), (Vec4{1, -2, 3, 1}));
    EXPECT_EQ(Mat4::translate(t).transposed().row(3), (Vec4{1, -2, 3, 1}));
}

TEST(Maths, BoundsAndRays) {
    // The second argument is the full size, not the half extent, so a size of 2 about the origin
    // reaches from -1 to 1.
    Bounds b(Vec3{0, 0, 0}, Vec3{2, 2, 2});
    EXPECT_EQ(b.min(), (Vec3{-1, -1, -1}));
    EXPECT_EQ(b.size(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(b.contains(Vec3{1, 1, 1}));  // faces count
    EXPECT_FALSE(b.contains(Vec3{1.01f, 0, 0}));
    // The other box starts at x = 2 - 1 = 1, exactly on this one's face; moved to 2.1 it starts at
    // 1.1 and leaves a gap.
    EXPECT_TRUE(b.intersects(Bounds(Vec3{2, 0, 0}, Vec3{2, 2, 2})));  // touching
    EXPECT_FALSE(b.intersects(Bounds(Vec3{2.1f, 0, 0}, Vec3{2, 2, 2})));
    // Each axis is clamped by itself: 5 becomes 1, 0.5 is already inside, -3 becomes -1.
    EXPECT_TRUE(near(b.closest_point(Vec3{5, 0.5f, -3}), Vec3{1, 0.5f, -1}));
    EXPECT_NEAR(b.sqr_distance(Vec3{3, 0, 0}), 4.0f, kTol);

    Bounds grown = b;
    // Only the sides the point lies beyond move: max x to 3 and min y to -2. The other four stay.
    grown.encapsulate(Vec3{3, -2, 0});
    EXPECT_EQ(grown.min(), (Vec3{-1, -2, -1}));
    EXPECT_EQ(grown.max(), (Vec3{3, 1, 1}));
    grown.encapsulate(Bounds(Vec3{0, 0, 5}, Vec3{1, 1, 1}));
    // The added box reaches half its size past its centre: 5 + 0.5.
    EXPECT_EQ(grown.max().z, 5.5f);

    EXPECT_TRUE(near(Ray(Vec3{}, Vec3{0, 3, 0}).direction, Vec3::up()));
    // The direction is normalised on construction, so 4 means four units of length: z goes from 1
    // to 5, not to 9.
    EXPECT_TRUE(near(Ray(Vec3{1, 1, 1}, Vec3{0, 0, 2}).point(4), Vec3{1, 1, 5}));

    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {"straight on", Ray({-5, 0, 0}, {1, 0, 0}), true, 4},
        {"diagonal into a corner", Ray({-2, -2, -2}, {1, 1, 1}), true, std::sqrt(3.0f)},
        {"glancing a face", Ray({-5, 1, 0}, {1, 0, 0}), true, 4},
        {"passes above", Ray({-5, 1.5f, 0}, {1, 0, 0}), false, 0},
        {"points away", Ray({-5, 0, 0}, {-1, 0, 0}), false, 0},
        {"box behind on the line", Ray({5, 0, 0}, {1, 0, 0}), false, 0},
        {"from inside", Ray({0.5f, 0, 0}, {0, 0, 1}), true, 0},
        {"parallel outside the slab", Ray({-5, 0, 3}, {1, 0, 0}), false, 0},
        {"slanted miss", Ray({-5, 0, 0}, {1, 1, 0}), false, 0},
    };
    // The diagonal ray covers one unit on each axis, hence sqrt(3). The slanted one is already at
    // y = 4 when it reaches x = -1, well above the box. A start inside the box is a hit at
    // distance 0.
    for (const Case& c : cases) {
        // A value no hit can produce, so that a miss which writes to the distance is noticed.
        float d = -123.0f;
        EXPECT_EQ(b.intersect_ray(c.ray, d), c.hit) << c.what;
        if (c.hit)
            EXPECT_NEAR(d, c.distance, kTol) << c.what;
        else
            EXPECT_EQ(d, -123.0f) << c.what << ": a miss leaves distance alone";
    }
}

TEST(Maths, RectAndColor) {
    Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.center(), (Vec2{60, 45}));
    EXPECT_EQ(r.max(), (Vec2{110, 70}));
    EXPECT_TRUE(r.contains(Vec2{10, 20}));
    EXPECT_FALSE(r.contains(Vec2{110, 45}));  // max edge belongs to the neighbour
    EXPECT_TRUE(r.overlaps(Rect{100, 60, 20, 20}));
    // Sharing only the edge x = 110 is no overlap here, whereas touching Bounds do intersect.
    EXPECT_FALSE(r.overlaps(Rect{110, 20, 5, 5}));
    EXPECT_EQ(Rect::from_min_max(Vec2{1, 2}, Vec2{4, 6}), (Rect{1, 2, 3, 4}));

    Color c{1, 0.5f, 0, 0.25f};
    // Channels are rounded to nearest: 0.5 * 255 = 127.5 becomes 128, and 0.25 * 255 = 63.75
    // becomes 64.
    EXPECT_EQ(c.to_color32(), (Color32{255, 128, 0, 64}));
    // Channels outside 0 to 1 are clamped first; a bare cast of 510 or -255 to a byte would wrap.
    EXPECT_EQ((Color{2, -1, 0.5f, 1}).to_color32(), (Color32{255, 0, 128, 255}));
    for (int v : {0, 1, 127, 128, 254, 255}) {
        Color32 c32{uint8_t(v), uint8_t(255 - v), uint8_t(v), uint8_t(v)};
        // A byte must survive the trip through float. Cutting off instead of rounding could turn a
        // value that comes back slightly low into the byte below.
        EXPECT_EQ(c32.to_color().to_color32(), c32);
    }
    Color mid = lerp(Color::black(), Color::white(), 0.5f);
    EXPECT_NEAR(mid.r, 0.5f, kTol);
    EXPECT_EQ(mid.a, 1.0f);
    EXPECT_EQ(lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_EQ(lerp(Color32{0, 0, 0, 0}, Color32{200, 100, 50, 255}, 0.5f), (Color32{100, 50, 25, 128}));
}

TEST(Maths, SmoothDampConvergesWithoutOvershoot) {
    // The largest step, 0.5, is longer than the smooth time of 0.3, which is where a simple spring
    // step would shoot past the target. Each run covers ten seconds.
    for (float dt : {1.0f / 64, 1.0f / 8, 0.5f}) {
        float x = 0, v = 0;
        float peak = 0;
        for (int i = 0; i < int(10.0f / dt); ++i) {
            // v is both input and output. The same variable has to be passed on each step, or the
            // motion would lose its speed between calls.
            x = smooth_damp(x, 10.0f, v, 0.3f, std::numeric_limits<float>::infinity(), dt);
            peak = std::fmax(peak, x);
        }
        EXPECT_LE(peak, 10.0f) << dt;
        EXPECT_NEAR(x, 10.0f, 1e-3f) << dt;
    }
    // Most of the way there in about the smooth time.
    {
        float x = 0, v = 0;
        // 64 steps of 1/64 make one second, which equals the smooth time given.
        for (int i = 0; i < 64; ++i) x = smooth_damp(x, 1.0f, v, 1.0f, 100.0f, 1.0f / 64);
        EXPECT_GT(x, 0.5f);
        EXPECT_LT(x, 1.0f);
    }
    // max_speed caps the speed.
    {
        float x = 0, v = 0, last = 0;
        for (int i = 0; i < 64; ++i) {
            x = smooth_damp(x, 1000.0f, v, 0.1f, 5.0f, 1.0f / 64);
            // The change over one step times 64 is the speed per second; the small allowance
            // covers rounding in x.
            EXPECT_LE((x - last) * 64, 5.0f + 1e-3f);
            last = x;
        }
        // One second at a limit of 5 can cover at most 5 units. Passing 4 shows that the motion
        // does get near its limit.
        EXPECT_GT(x, 4.0f);
    }
    // No time, no move.
    {
        float v = 2;
        // With dt = 0, a velocity computed as change over time would divide by zero, so position
        // and velocity must both come back untouched.
        EXPECT_EQ(smooth_damp(3.0f, 10.0f, v, 0.3f, 100.0f, 0.0f), 3.0f);
        EXPECT_EQ(v, 2.0f);
    }
    // Vectors: from a velocity pointing away, still no overshoot past the target.
    {
        // The starting velocity points down while the target lies up and to the right, so the
        // motion has to turn round first.
        Vec3 x{}, v{0, -20, 0}, target{3, 4, 0};
        float worst = 0;
        for (int i = 0; i < 640; ++i) {
            x = smooth_damp(x, target, v, 0.25f, std::numeric_limits<float>::infinity(), 1.0f / 64);
            worst = std::fmax(worst, dot(x - target, target));  // positive = gone past along the line
        }
        EXPECT_LE(worst, 1e-4f);
        EXPECT_TRUE(near(x, target, 1e-3f));
    }
    // Angles take the short way round.
    {
        float a = 350, v = 0;
        for (int i = 0; i < 640; ++i) a = smooth_damp_angle(a, 10.0f, v, 0.2f, 1000.0f, 1.0f / 64);
        // From 350 the short way to 10 is +20 degrees. The result runs on to 370 and is not
        // wrapped back to 10.
        EXPECT_NEAR(a, 370.0f, 1e-2f);
    }
}

TEST(Maths, AnimationCurveEvaluation) {
    AnimationCurve lin = AnimationCurve::linear(0, 0, 2, 10);
    AnimationCurve ease = AnimationCurve::ease_in_out(0, 0, 1, 1);
    AnimationCurve flat = AnimationCurve::constant(0, 1, 7);
    // Three keys with given tangents: the middle one a peak.
    AnimationCurve peak({{0, 0, 0, 2}, {1, 1, 0, 0}, {2, 0, -2, 0}});
    struct Case {
        const char* what;
        const AnimationCurve* curve;
        float time, want;
    } cases[] = {
        {"linear at first key", &lin, 0, 0},
        {"linear at last key", &lin, 2, 10},
        {"linear between", &lin, 0.5f, 2.5f},
        {"linear clamps before", &lin, -3, 0},
        {"linear clamps after", &lin, 9, 10},
        {"ease at start", &ease, 0, 0},
        {"ease at middle", &ease, 0.5f, 0.5f},
        {"ease slow out", &ease, 0.25f, 0.15625f},
        {"ease slow in", &ease, 0.75f, 0.84375f},
        {"constant", &flat, 0.3f, 7},
        {"peak at key", &peak, 1, 1},
        {"peak rising", &peak, 0.5f, 0.75f},
        {"peak falling", &peak, 1.5f, 0.75f},
    };
    // Between keys the curve is a cubic shaped by the tangents. Ease at 0.25 is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625. The peak at 0.5 is the average 0.5 plus (2 - 0) / 8 from the tangents,
    // which makes 0.75.
    for (const Case& c : cases) EXPECT_NEAR(c.curve->evaluate(c.time), c.want, 1e-5f) << c.what;

    AnimationCurve wrap = lin;
    wrap.pre_wrap = CurveWrap::PingPong;
    wrap.post_wrap = CurveWrap::Loop;
    // The keys span 0 to 2 with a slope of 5. Time 2.5 wraps to 0.5, and 0.5 * 5 = 2.5.
    EXPECT_NEAR(wrap.evaluate(2.5f), 2.5f, 1e-5f);  // loops back to the start
    EXPECT_NEAR(wrap.evaluate(4.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(wrap.evaluate(-0.5f), 2.5f, 1e-5f);  // bounces off the start
    EXPECT_NEAR(wrap.evaluate(-1.5f), 7.5f, 1e-5f);
    // Mirrored at 0 this is 3.5, and mirrored again at 2 it becomes 4 - 3.5 = 0.5.
    EXPECT_NEAR(wrap.evaluate(-3.5f), 2.5f, 1e-5f);

    // An infinite tangent holds the value over its segment.
    AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}});
    // Fed into the cubic, the infinite tangent would give infinity or NaN. The jump happens
    // exactly at the next key's time.
    EXPECT_EQ(step.evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.evaluate(1.0f), 5.0f);

    // With no keys the value is 0; a single key gives its value at any time.
    EXPECT_EQ(AnimationCurve().evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({{5, 4, 0, 0}}).evaluate(-100), 4.0f);
}

TEST(Maths, AnimationCurveKeysStaySorted) {
    AnimationCurve c;
    // The return value is the index where the key ended up, so inserting at time 0 after time 2
    // gives 0 again.
    EXPECT_EQ(c.add_key(2, 20), 0);
    EXPECT_EQ(c.add_key(0, 0), 0);
    EXPECT_EQ(c.add_key(1, 10), 1);
    EXPECT_EQ(c.add_key(3, 30), 3);
    EXPECT_EQ(c.add_key(1, 99), -1);  // a key already sits there
    ASSERT_EQ(c.length(), 4u);
    // Values of 10 * i prove the order and also that the refused key did not overwrite 10 with 99.
    for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(c.keys[i].value, 10.0f * float(i));
    EXPECT_EQ(c.duration(), 3.0f);

    // Moving re-sorts: times 0, 1, 2, 3 become 1, 2, 2.5, 3, so the moved key is now at index 2.
    // Indices held from before a move may be stale.
    EXPECT_EQ(c.move_key(0, Keyframe{2.5f, 25, 0, 0}), 2);
    EXPECT_EQ(c.keys.front().time, 1.0f);
    // Another key already sits at time 3, so the move is refused and the key stays at time 1.
    // Removing index 0 below then leaves time 2 in front.
    EXPECT_EQ(c.move_key(0, Keyframe{3, 0, 0, 0}), -1);
    EXPECT_EQ(c.keys.size(), 4u);
    c.remove_key(0);
    c.remove_key(17);  // ignored
    EXPECT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys.front().time, 2.0f);

    AnimationCurve unsorted({{3, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}});
    EXPECT_EQ(unsorted.keys[0].time, 1.0f);
    EXPECT_EQ(unsorted.keys[2].time, 3.0f);
}

}  // namespace
}  // namespace eng

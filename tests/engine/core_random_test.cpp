/*
 * Checks the seeded generator in two ways: exact output for known seeds, and loose statistical
 * limits on ranges, points and shuffles. Each Random carries its whole stream in its own state, so
 * equal seeds replay equal results and the seeds fixed here make the statistical checks
 * repeatable. Those limits still depend on the order of draws: adding a draw to a test shifts the
 * later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <vector>

#include "engine/core/random.hpp"

namespace eng {
namespace {

TEST(Random, StreamIsPinnedPerSeed) {
    // Reference words from an independent implementation of splitmix64 + xoshiro128**: a
    // changed generator would silently change every seeded replay.
    struct Case {
        uint64_t seed;
        std::array<uint32_t, 4> words;
    } cases[] = {
        {1, {0x650941ba, 0x54d30301, 0x25d2f321, 0x3fabdca9}},
        {12345, {0x89f4befd, 0x94e95a78, 0x7a8293bc, 0xf0f3ccf8}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (uint32_t w : c.words) EXPECT_EQ(r.next_u32(), w) << c.seed;
    }

    Random a(7), b(7), other(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // Two streams may agree on single draws, so one difference in a hundred is enough.
        differs |= x != other.range(0, 1000);
    }
    EXPECT_TRUE(differs);

    // Saving the state resumes the stream exactly; reseeding restarts it.
    Random::State saved = a.state();
    float next = a.value();
    a.set_state(saved);
    EXPECT_EQ(a.value(), next);
    a.set_seed(1);
    EXPECT_EQ(a.next_u32(), 0x650941bau);
}

TEST(Random, IntRangeExcludesMax) {
    Random r(3);
    std::array<int, 10> hits{};
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(-3, 7);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 7);
        // Shifts -3..6 to the indices 0..9; the asserts above keep the index in bounds.
        ++hits[size_t(v + 3)];
    }
    for (int h : hits) {  // each 2000 expected; far outside means bias or a lost value
        EXPECT_GT(h, 1700);
        EXPECT_LT(h, 2300);
    }
    // An empty or reversed range returns its first argument, and a range one wide has a single
    // possible result.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(4, 5), 4);
    bool low_half = false, high_half = false;
    for (int i = 0; i < 64; ++i) {
        // The width is 2^32 - 1, which overflows a signed int, so the subtraction has to be done
        // unsigned.
        int v = r.range(INT_MIN, INT_MAX);
        EXPECT_NE(v, INT_MAX);
        (v < 0 ? low_half : high_half) = true;
    }
    EXPECT_TRUE(low_half && high_half);
}

TEST(Random, FloatRangesAreInclusive) {
    Random r(11);
    // Started at the opposite ends so that the draws pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float f = r.range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
    // Unlike the int version, reversed float bounds still give a value between the two.
    float swapped = r.range(2.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 2.0f);

    // An all-zero state would yield zeros forever; restoring one repairs it.
    Random stuck(0);
    stuck.set_state({{0, 0, 0, 0}});
    EXPECT_NE(stuck.next_u32() | stuck.next_u32() | stuck.next_u32(), 0u);
}

TEST(Random, GeometryAndShuffle) {
    Random r(5);
    int quadrants[4] = {};
    for (int i = 0; i < 4000; ++i) {
        Vec2 p = r.inside_unit_circle();
        ASSERT_LE(p.sqr_length(), 1.0f);
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
        ASSERT_LE(r.inside_unit_sphere().sqr_length(), 1.0f);
        ASSERT_NEAR(r.on_unit_sphere().length(), 1.0f, 1e-4f);
    }
    // About 1000 points are expected in each quadrant.
    for (int q : quadrants) EXPECT_GT(q, 800);

    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    std::vector<int> a = v, b = v;
    Random r1(42), r2(42);
    r1.shuffle(a);
    r2.shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, v);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives back the original, so the shuffle neither lost nor repeated an element.
    EXPECT_EQ(sorted, v);
    // Every element can land anywhere, including staying put.
    std::array<int, 3> first_counts{};
    for (int i = 0; i < 3000; ++i) {
        std::array<int, 3> small{0, 1, 2};
        r.shuffle(small);
        ++first_counts[size_t(small[0])];
    }
    // Each value should come first about 1000 times in 3000.
    for (int c : first_counts) EXPECT_GT(c, 850);
    std::vector<int> empty;
    // For an empty container size() - 1 wraps to a huge number, so a loop starting there must not
    // run.
    r.shuffle(empty);
}

}  // namespace
}  // namespace eng

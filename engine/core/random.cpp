/*
 * Produces the engine's repeatable random numbers, turning a seed or a saved state into integers,
 * floats and points. Everything draws from next_u32(), which advances the four shared state words,
 * so the order and number of calls decide every later result. The integer range and the point
 * samplers may reject draws and repeat, and so use up a varying number of steps.
 */
#include "engine/core/random.hpp"

namespace eng {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::set_seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix64(x), b = splitmix64(x);
    state_ = {{uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)}};
    // splitmix64 never yields four zero words from one seed, but a restored state could.
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

void Random::set_state(const State& s) {
    state_ = s;
    // All-zero words would stay zero for good, since the step only xors, shifts and rotates them,
    // and every draw would be 0.
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

uint32_t Random::next_u32() {
    uint32_t* s = state_.s;
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));  // 1 .. 2^32 - 1
    // Lemire's multiply-and-reject: no modulo bias, rarely a second draw.
    uint64_t m = uint64_t(next_u32()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // With span 6, 2^32 % 6 is 4, so lows 0 to 3 are redrawn and each result keeps equally
        // many draws. The threshold is below span, so the outer test skips this division when low
        // >= span.
        const uint32_t threshold = uint32_t((uint64_t(1) << 32) % span);
        while (low < threshold) {
            m = uint64_t(next_u32()) * span;
            low = uint32_t(m);
        }
    }
    // The high half of m lies in 0 .. span - 1; adding in 64 bits keeps a wide range from
    // overflowing int.
    return int(int64_t(min) + int64_t(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return float(next_u32() >> 8) * (1.0f / 16777215.0f);
}

float Random::range(float min, float max) {
    float v = value();
    // Returned directly because min + (max - min) can round to something other than max.
    if (v >= 1.0f) return max;
    float r = min + (max - min) * v;
    // Rounding must not step outside the range.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return clamp(r, lo, hi);
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        // Braces evaluate left to right, so x is always drawn before y and a seed repeats the same
        // point.
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqr_length() <= 1.0f) return p;
    }
}

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqr_length() <= 1.0f) return p;
    }
}

Vec3 Random::on_unit_sphere() {
    for (;;) {
        Vec3 p = inside_unit_sphere();
        float l = p.length();
        // Points near the centre are redrawn: dividing by a tiny length would magnify rounding, or
        // divide by zero.
        if (l > 1e-3f) return p / l;
    }
}

}  // namespace eng

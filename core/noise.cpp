/*
 * Computes smooth 2D gradient noise and moves points through it to get gently swinging values.
 * PerlinNoise hashes the four corners of the cell around a point into gradients and blends their
 * contributions. A wave built with a speed draws its start and velocity from the engine's random
 * stream; Update then moves it, and Sample reads the noise at its position without moving it. The
 * vector form combines three such waves.
 */
#include "core/noise.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/world/engine.hpp"

namespace qs {

namespace {

// Ken Perlin's reference permutation, doubled so lattice lookups never wrap by hand.
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps a sum into the 256 entries: the largest one, 255 + 255 + 1 = 511, reads entry
// 255.
int perm(int i) { return kPermutation[size_t(i & 255)]; }

float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the offset with one of eight gradients: the four axes and four diagonals,
// each of length 1, so the noise stays within about ±0.71.
float grad(int hash, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (hash & 7) {
        case 0: return x;
        case 1: return -x;
        case 2: return y;
        case 3: return -y;
        case 4: return d * (x + y);
        case 5: return d * (-x + y);
        case 6: return d * (x - y);
        default: return d * (-x - y);
    }
}

// Uniform in [0, 1) from the engine's stream.
float unit(eng::Random& r) { return float(r.next_u32() >> 8) * (1.0f / 16777216.0f); }

}  // namespace

float PerlinNoise(float x, float y) {
    // Infinite or NaN input has no cell that could be converted to int, so the midpoint is
    // returned.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 cells, so wrapping the cell index keeps far points defined.
    int xi = int(std::fmod(fx, 256.0f)) & 255, yi = int(std::fmod(fy, 256.0f)) & 255;
    // For x = -0.25 the cell is -1, wrapped to 255, and the offset is 0.75: measuring from the
    // floor keeps offsets in 0..1 for negative input too.
    float dx = x - fx, dy = y - fy;
    float u = fade(dx), v = fade(dy);
    // The first letter is the cell's x side and the second its y side, so ab is the corner at (0,
    // 1).
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = eng::lerp_unclamped(grad(aa, dx, dy), grad(ba, dx - 1, dy), u);
    float x2 = eng::lerp_unclamped(grad(ab, dx, dy - 1), grad(bb, dx - 1, dy - 1), u);
    float n = eng::lerp_unclamped(x1, x2, v);  // within ±0.71 for unit gradients
    // n = 0.707 maps to about 1 and n = -0.707 to about 0; the clamp catches rounding beyond them.
    return std::clamp(0.5f + n * 0.70710678f, 0.0f, 1.0f);
}

PerlinNoiseWave::PerlinNoiseWave(float speed) {
    eng::Random& r = eng::Engine::current().random();
    m_Position = {unit(r), unit(r)};
    eng::Vec3 on_sphere = r.on_unit_sphere();
    // The z part is dropped without renormalising: (0.6, 0, 0.8) at speed 10 drifts at (6, 0).
    m_Direction = eng::Vec2{on_sphere.x, on_sphere.y} * speed;
}

PerlinNoiseWaveVector::PerlinNoiseWaveVector(float speed, eng::Vec3 multiplier)
    : m_XWave(speed), m_YWave(speed), m_ZWave(speed), m_Multiplier(multiplier) {}

void PerlinNoiseWaveVector::Update(float deltaTime) {
    m_XWave.Update(deltaTime);
    m_YWave.Update(deltaTime);
    m_ZWave.Update(deltaTime);
}

eng::Vec3 PerlinNoiseWaveVector::Sample() const {
    // A multiplier of 2 and a sample of 0.75 give 2 * 0.25 = 0.5.
    return {m_Multiplier.x * (m_XWave.Sample() - 0.5f), m_Multiplier.y * (m_YWave.Sample() - 0.5f),
            m_Multiplier.z * (m_ZWave.Sample() - 0.5f)};
}

}  // namespace qs

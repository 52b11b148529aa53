#pragma once
// Noise waves for camera shake and seeded random sources for endless-mode choices.
#include <cstdint>
#include <random>

#include "engine/core/maths.hpp"

namespace qs {

// Two-dimensional gradient noise at (x, y), in 0..1 (0.5 on every lattice point).
float PerlinNoise(float x, float y);

// A point drifting through the noise plane; its sample swings smoothly in 0..1.
struct PerlinNoiseWave {
    eng::Vec2 m_Direction{};  // velocity in the noise plane
    eng::Vec2 m_Position{};

    PerlinNoiseWave() = default;
    // A random start point and direction from the engine's stream; the 2D speed lies between 0
    // and `speed`.
    explicit PerlinNoiseWave(float speed);
    void Update(float deltaTime) { m_Position += m_Direction * deltaTime; }
    float Sample() const { return PerlinNoise(m_Position.x, m_Position.y); }
};

// Three independent waves; each axis swings around 0 within half its multiplier.
struct PerlinNoiseWaveVector {
    PerlinNoiseWave m_XWave, m_YWave, m_ZWave;
    eng::Vec3 m_Multiplier{};

    PerlinNoiseWaveVector() = default;
    PerlinNoiseWaveVector(float speed, eng::Vec3 multiplier);
    void Update(float deltaTime);
    eng::Vec3 Sample() const;
};

// ---------------------------------------------------------------------------------------------
class Randomizer {
public:
    virtual ~Randomizer() = default;
    virtual float GetValue() = 0;
};

// A uniform stream in [0, 1) from its seed: the 32-bit Mersenne Twister, top 24 bits of each
// output, so one seed gives one sequence on every standard library.
class RandomNumberGenerator : public Randomizer {
public:
    explicit RandomNumberGenerator(int seed = 0) : MySeed(seed), random(uint32_t(seed)) {}
    float GetValue() override { return float(random() >> 8) * (1.0f / 16777216.0f); }

    int MySeed;
    std::mt19937 random;
};

// Keeps its seed; its value is always 1.
class MersenneTwister : public Randomizer {
public:
    explicit MersenneTwister(float seed = 0) : randomSeed(seed) {}
    float GetValue() override { return 1; }

    float randomSeed;
};

}  // namespace qs

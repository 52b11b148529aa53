#pragma once
// A seedable random stream: xoshiro128** seeded through splitmix64, so a seed gives the same
// numbers on every run and platform. One per Engine; game code never touches a global one.
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/core/maths.hpp"

namespace eng {

class Random {
public:
    struct State {
        uint32_t s[4];
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(uint64_t seed = 0) { set_seed(seed); }

    void set_seed(uint64_t seed);
    // The whole stream position, to save and resume it.
    State state() const { return state_; }
    void set_state(const State& s);

    uint32_t next_u32();

    // [min, max): max exclusive; min itself when max <= min. Unbiased over the whole int range.
    int range(int min, int max);
    // [min, max], both ends reachable.
    float range(float min, float max);
    // [0, 1], both ends reachable.
    float value();
    // Uniform over the disc of radius 1.
    Vec2 inside_unit_circle();
    // Uniform over the ball of radius 1.
    Vec3 inside_unit_sphere();
    // Uniform over the sphere of radius 1.
    Vec3 on_unit_sphere();

    // Fisher-Yates over a random-access range.
    template <class It>
    void shuffle(It first, It last) {
        auto n = last - first;
        for (auto i = n - 1; i > 0; --i) {
            auto j = range(0, static_cast<int>(i) + 1);
            using std::swap;
            swap(first[i], first[j]);
        }
    }
    template <class Container>
    void shuffle(Container& c) {
        shuffle(std::begin(c), std::end(c));
    }

private:
    State state_{};
};

}  // namespace eng

#pragma once
// Frame clocks. Time is kept in double so that long sessions do not lose precision; readers get
// float, which is what game code computes with.
#include <algorithm>

namespace eng {

class Clock {
public:
    static constexpr double kFixedDelta = 0.02;
    // A long stall (debugger, loading hitch) must not turn into a huge scaled step.
    static constexpr double kMaxScaledDelta = 1.0 / 3.0;

    // Scaled ("game") time and the scaled delta of this frame. Inside a fixed step the delta
    // reads as the fixed delta, so fixed hooks can use delta() as well.
    float time() const { return float(in_fixed_ ? fixed_time_ : time_); }
    float delta() const { return float(in_fixed_ ? kFixedDelta : delta_); }
    // The frame's scaled time, also inside fixed steps (timers and waits are due against it).
    double time_d() const { return time_; }

    // Sum of frame deltas, unaffected by the time scale.
    float unscaled_time() const { return float(unscaled_time_); }
    float unscaled_delta() const { return float(unscaled_delta_); }
    double unscaled_time_d() const { return unscaled_time_; }

    // Real time since start-up: the unscaled time plus whatever a fake (a movie player, say)
    // advanced on its own.
    float real_time_since_startup() const { return float(real_time_); }
    double real_time_d() const { return real_time_; }

    float time_scale() const { return float(scale_); }
    void set_time_scale(double scale);  // negative values are refused (logged, clamped to 0)

    float fixed_delta() const { return float(kFixedDelta); }
    float fixed_time() const { return float(fixed_time_); }

    // Moves real time alone, as a full-screen movie does while the game is suspended.
    void advance_real(double seconds) {
        if (seconds > 0) real_time_ += seconds;
    }

    // Engine side: step 1 of a frame.
    void begin_frame(double dt) {
        if (dt < 0) dt = 0;
        unscaled_delta_ = dt;
        unscaled_time_ += dt;
        real_time_ += dt;
        delta_ = std::min(dt, kMaxScaledDelta) * scale_;
        time_ += delta_;
        accumulator_ += delta_;
    }
    // Engine side: consumes one fixed step if enough scaled time has accumulated.
    bool take_fixed_step() {
        // A hair of tolerance, so that 0.02 s of accumulated float steps is not lost to rounding.
        if (accumulator_ + 1e-9 < kFixedDelta) return false;
        accumulator_ -= kFixedDelta;
        if (accumulator_ < 0) accumulator_ = 0;
        fixed_time_ += kFixedDelta;
        return true;
    }
    void set_in_fixed(bool on) { in_fixed_ = on; }
    bool in_fixed() const { return in_fixed_; }

private:
    double time_ = 0, delta_ = 0;
    double unscaled_time_ = 0, unscaled_delta_ = 0;
    double real_time_ = 0;
    double scale_ = 1;
    double accumulator_ = 0;
    double fixed_time_ = 0;
    bool in_fixed_ = false;
};

}  // namespace eng

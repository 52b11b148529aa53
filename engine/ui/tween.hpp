#pragma once
// Tweens: a factor runs from 0 to 1 (or back) over `duration`, eased by `method` (or shaped by
// `curve` when it has keys), and each kind samples it into its object. They run on unscaled time
// unless real_time is false, so menus keep moving while the game is paused at time scale 0.
//
// A tween is enabled while it runs. A Once tween that reaches the end of its direction samples
// that end, calls its finished callbacks, sends `call_when_finished` to `event_receiver` when
// both are set, and disables itself; Loop and PingPong tweens never finish.
#include <string>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

// The play rules that screen code applies to groups of tweens; the rules live with that code.
enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
enum class EnableCondition { DoNothing = 0, EnableThenPlay = 1, IgnoreDisabledState = 2 };
enum class DisableCondition { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };

class Tween : public Behaviour {
public:
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    AnimationCurve curve;  // applied to the eased factor when it has keys
    bool real_time = true;
    float delay = 0;  // seconds before the first step; counted again after reset_to_beginning
    float duration = 1;
    int tween_group = 0;
    Ref<Object> event_receiver;
    std::string call_when_finished;

    float factor() const { return factor_; }
    // Signed change of the factor per second: positive forward, negative in reverse.
    float amount_per_step() const;
    Direction direction() const { return amount_per_step() < 0 ? Direction::Reverse : Direction::Forward; }

    void play(bool forward);
    void play_forward() { play(true); }
    void play_reverse() { play(false); }
    // Reverses the direction and enables the tween.
    void toggle();
    // Puts the factor at the start of the current direction and samples it; the start delay
    // counts again from the next step.
    void reset_to_beginning();
    // Samples the end of the current direction and finishes as if it had got there.
    void finish_now();
    // The last finish came from finish_now() rather than from running out; the next play,
    // toggle or reset clears it, so listeners can tell a skipped animation from a played one.
    bool skipped() const { return skipped_; }
    // Eases the factor and hands it to the kind; `finished` tells it this is the end.
    void sample(float factor, bool finished);

    // Finished callbacks run over a snapshot of the list, in the order added; a one-shot
    // callback is dropped once it has run.
    void add_on_finished(Delegate<void()> callback, bool one_shot = false);
    bool remove_on_finished(const Delegate<void()>& callback);
    void clear_on_finished() { on_finished_.clear(); }

    void on_start() override;
    void on_update() override;

    static void describe(TypeBuilder<Tween>& b);

protected:
    // Applies the eased value (0-1, beyond for curves that overshoot) to the object.
    virtual void on_sample(float value, bool finished) = 0;

private:
    void finish();
    float eased(float f) const;

    struct Callback {
        Delegate<void()> fn;
        bool one_shot;
    };
    float factor_ = 0;
    float sign_ = 1;
    bool started_ = false;
    bool skipped_ = false;
    double start_time_ = 0;
    std::vector<Callback> on_finished_;
    std::vector<Callback> snapshot_;  // reused by finish()
};

// Local position.
class PositionTween : public Tween {
public:
    Vec3 from{}, to{};
    static void describe(TypeBuilder<PositionTween>& b);

protected:
    void on_sample(float v, bool finished) override;
};

// Local scale.
class ScaleTween : public Tween {
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};
    static void describe(TypeBuilder<ScaleTween>& b);

protected:
    void on_sample(float v, bool finished) override;
};

// Local rotation, between two sets of Euler degrees.
class RotationTween : public Tween {
public:
    Vec3 from{}, to{};
    static void describe(TypeBuilder<RotationTween>& b);

protected:
    void on_sample(float v, bool finished) override;
};

// Alpha of the widget on its object, else of its panel.
class AlphaTween : public Tween {
public:
    float from = 1, to = 1;
    float value() const;
    static void describe(TypeBuilder<AlphaTween>& b);

protected:
    void on_sample(float v, bool finished) override;
};

// Colour of the widget on its object.
class ColourTween : public Tween {
public:
    Color from = Color::white(), to = Color::white();
    static void describe(TypeBuilder<ColourTween>& b);

protected:
    void on_sample(float v, bool finished) override;
};

// The tweens on an object, in component order, then those below it in tree order when
// include_children (inactive objects too, so callers can switch them on before playing).
std::vector<Tween*> tweens_of(Object* object, bool include_children);

// 0-1 through an easing method.
float ease(TweenMethod method, float t);

}  // namespace eng::ui

#pragma once
// A button's press feedback: a scale while the finger is down and a sound on the click. Both
// hear the button's messages, which reach disabled components too, so each checks its own
// enabled flag: a disabled one gives no feedback, which is how a button looks inert.
#include "engine/audio/audio.hpp"
#include "engine/core/maths.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {

// Scales tween_target (its own object by default) by `pressed` while pressed, and back to the
// scale it had at the press once released or disabled.
class ButtonScale : public Behaviour {
public:
    Ref<Object> tween_target;
    Vec3 pressed{1.05f, 1.05f, 1.05f};

    bool is_pressed() const { return scaled_; }

    void on_disable() override;
    void on_press(const Value& down);

    static void describe(TypeBuilder<ButtonScale>& b);

private:
    Object* target() const;
    void restore();

    Vec3 rest_{1, 1, 1};
    bool scaled_ = false;
};

// Plays audio_clip through the toolkit (play_sound) on "OnClick".
class ButtonSound : public Behaviour {
public:
    AssetRef<AudioClip> audio_clip;
    float volume = 1;
    float pitch = 1;

    void on_click();

    static void describe(TypeBuilder<ButtonSound>& b);
};

}  // namespace eng::ui

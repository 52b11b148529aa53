#include "engine/ui/button_feedback.hpp"

#include "engine/ui/input.hpp"
#include "engine/world/world.hpp"

namespace eng::ui {

Object* ButtonScale::target() const {
    // A target set but gone since scales nothing rather than the button itself.
    return tween_target == Ref<Object>() ? &object() : tween_target.get();
}

void ButtonScale::restore() {
    if (!scaled_) return;
    scaled_ = false;
    if (Object* t = target()) t->set_local_scale(rest_);
}

// Disabled mid-press, the release that follows is not heard: the target would stay scaled.
void ButtonScale::on_disable() { restore(); }

void ButtonScale::on_press(const Value& down) {
    if (!down.as_bool()) {
        restore();
        return;
    }
    if (!enabled() || scaled_) return;
    Object* t = target();
    if (!t) return;
    rest_ = t->local_scale();
    t->set_local_scale(Vec3{rest_.x * pressed.x, rest_.y * pressed.y, rest_.z * pressed.z});
    scaled_ = true;
}

void ButtonScale::describe(TypeBuilder<ButtonScale>& b) {
    b.field("tween_target", &ButtonScale::tween_target)
        .field("pressed", &ButtonScale::pressed)
        .method("OnPress", &ButtonScale::on_press);
}

void ButtonSound::on_click() {
    if (enabled()) play_sound(audio_clip.get(), volume, pitch);
}

void ButtonSound::describe(TypeBuilder<ButtonSound>& b) {
    b.field("audio_clip", &ButtonSound::audio_clip)
        .field("volume", &ButtonSound::volume)
        .field("pitch", &ButtonSound::pitch)
        .method("OnClick", &ButtonSound::on_click);
}

}  // namespace eng::ui

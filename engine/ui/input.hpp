#pragma once
// Touches on screen widgets: the UI camera that turns them into messages, buttons, and UI sounds.
//
// Messages an EventCamera sends (through World::send_message, so every component of the object
// that has the method gets it):
//   "OnPress"(bool)  true when a touch begins over the object, false when it ends;
//   "OnDrag"(Vec2)   the touch's screen movement, on each move once it is more than
//                    drag_threshold pixels from where it went down;
//   "OnClick"()      after "OnPress"(false), when the touch never dragged and ends over the
//                    object it pressed.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {

// On a camera's object. Handles the frame's touches in its update (priority −1000, so before
// game updates). An injected mouse (one not mirrored from a touch) counts as one more touch.
class EventCamera : public Behaviour {
public:
    int32_t event_mask = -1;    // layers whose colliders take touches
    float drag_threshold = 40;  // pixels

    Camera* camera() const;
    // The object under a screen point through this camera, or none.
    Object* raycast(Vec2 screen_point) const;
    // The same through every enabled event camera, highest camera depth first.
    static Object* find_under(Vec2 screen_point);
    // The event camera handling the frame's touches (the first to update), or none.
    static EventCamera* current();

    // Where the touch being handled now stands (screen pixels), for receivers of its messages.
    static Vec2 current_touch_position();
    static int current_touch_id();
    // What the touch with this id pressed, or none.
    static Object* pressed_by(int touch_id);

    // The object that receives "OnPress" and "OnClick" of touches that begin over no widget
    // (a click when the touch also ends over none); none by default.
    static void set_fallthrough(Object* object);
    static Object* fallthrough();

    void on_update() override;

    static void describe(TypeBuilder<EventCamera>& b);

private:
    friend struct EventCameraAccess;
};

// A clickable widget. Its collider takes touches only while the button is enabled; it tints the
// widget on tween_target (its own object by default) with the colour of its state.
class Button : public Behaviour {
public:
    Ref<Object> tween_target;
    Color default_color = Color::white();
    Color hover_color{0.88f, 1, 0.94f, 1};
    Color pressed_color{0.72f, 0.72f, 0.72f, 1};
    Color disabled_color = Color::gray();

    bool is_enabled() const;
    // Also switches the object's collider, so a disabled button takes no touches.
    void set_is_enabled(bool on);
    bool pressed() const { return pressed_; }

    void on_start() override;
    void on_enable() override;
    void on_press(const Value& down);

    static void describe(TypeBuilder<Button>& b);

private:
    void tint(Color c);
    bool pressed_ = false;
};

// Plays a clip once on the listener's object (the first enabled AudioListener, else the main
// camera's object); none when there is neither or no clip. Returns the source it played on.
// The volume is scaled by the toolkit's sound volume; at 0 nothing plays and none is returned.
AudioSource* play_sound(AudioClip* clip, float volume = 1, float pitch = 1);

// The toolkit's sound volume, 0 to 1 (1 until set).
float sound_volume();
void set_sound_volume(float volume);

}  // namespace eng::ui

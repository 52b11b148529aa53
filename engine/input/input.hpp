#pragma once
// Touch, mouse and key state, snapshotted once a frame (step 2). Devices, tests and the
// script runner inject raw events between frames; game code reads only the snapshot, so
// everything in one frame sees the same input.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/maths.hpp"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // pixels from the bottom-left corner
    Vec2 delta;     // movement since the previous snapshot
};

// Key names the input layer knows: escape, menu, return, space, a-z, 0-9.
bool is_input_key(std::string_view name);

class Input {
public:
    Input();

    // ---- snapshot (what game code reads)
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return int(touches_.size()); }
    const Touch* touch(int index) const {
        return index >= 0 && index < int(touches_.size()) ? &touches_[size_t(index)] : nullptr;
    }

    // Mouse buttons 0-2: held now, pressed this frame, released this frame.
    bool mouse_button(int b) const { return valid(b) && held_[size_t(b)]; }
    bool mouse_button_down(int b) const { return valid(b) && down_[size_t(b)]; }
    bool mouse_button_up(int b) const { return valid(b) && up_[size_t(b)]; }
    Vec2 mouse_position() const { return mouse_pos_; }
    // True from the first mouse injection on: the mouse is a device of its own, no longer the
    // mirror of the first touch.
    bool mouse_injected() const { return mouse_injected_; }

    // Keys pressed this frame.
    bool key_pressed(std::string_view name) const;
    bool any_key_pressed() const { return keys_now_ != 0; }

    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }
    void set_screen(int w, int h) {
        screen_w_ = w;
        screen_h_ = h;
    }

    // ---- injection (applied at the next snapshot, in order)
    void inject_touch_down(int finger, float x, float y);
    void inject_touch_move(int finger, float x, float y);
    void inject_touch_up(int finger);
    void inject_touch_cancel(int finger);
    // Unknown key names are refused with an error line.
    void inject_key(std::string_view name);
    // From the first mouse injection on, touches stop driving mouse button 0.
    void inject_mouse_move(float x, float y);
    void inject_mouse_button(int button, bool down);

    // Engine side: step 2 of a frame.
    void snapshot();

    // Bit index of a key name, -1 when unknown.
    static int key_index(std::string_view name);

private:
    static bool valid(int b) { return b >= 0 && b < 3; }

    struct RawEvent {
        enum class Kind : uint8_t { Down, Move, Up, Cancel, MouseMove, MouseButton } kind;
        int id;  // finger or button
        float x, y;
        bool flag;
    };
    struct Finger {
        int id;
        Vec2 pos;
        Vec2 reported;  // position at the last snapshot
        bool began_pending;
        bool ended_pending;  // lifted (or cancelled) but not reported yet
        bool cancelled;
        bool reported_once;  // a Began has been shown
        bool moved;
        bool end_shown;  // the Ended (or Canceled) phase has been reported
    };

    void emulate_mouse_from_touch();

    std::vector<RawEvent> queue_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::array<bool, 3> held_{}, down_{}, up_{};
    std::array<bool, 3> raw_held_{};
    Vec2 mouse_pos_{};
    bool mouse_injected_ = false;
    int mouse_finger_ = -1;  // finger driving the emulated mouse
    uint64_t keys_queued_ = 0, keys_now_ = 0;
    int screen_w_ = 1280, screen_h_ = 720;
};

}  // namespace eng

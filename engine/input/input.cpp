/*
 * Collects raw finger, mouse and key events between frames and turns them, once per snapshot(),
 * into the state that readers see for that frame. Finger and mouse events wait in one queue and
 * are replayed in arrival order; keys skip the queue and gather in a bit mask. Finger records and
 * raw button states outlive a snapshot, while the touch list and the press and release flags are
 * rebuilt in each one. Until a mouse event is injected, the pointer and button 0 are derived from
 * the touch list, so that step must follow its rebuilding.
 */
#include "engine/input/input.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"

namespace eng {

namespace {
// The position here is the bit index. Letters start at bit 4, so a fifth name would share a bit
// with "a" unless the offsets in key_index move too.
constexpr std::string_view kNamedKeys[] = {"escape", "menu", "return", "space"};
}

// Named keys take bits 0-3, letters 4-29 and digits 30-39, so a 64-bit mask holds them all: "c"
// gives 6 and "7" gives 37. Capital letters are unknown.
int Input::key_index(std::string_view name) {
    for (size_t i = 0; i < std::size(kNamedKeys); ++i)
        if (name == kNamedKeys[i]) return int(i);
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return 4 + (c - 'a');
        if (c >= '0' && c <= '9') return 30 + (c - '0');
    }
    return -1;
}

bool is_input_key(std::string_view name) { return Input::key_index(name) >= 0; }

Input::Input() {
    queue_.reserve(64);
    fingers_.reserve(16);
    touches_.reserve(16);
}

bool Input::key_pressed(std::string_view name) const {
    int k = key_index(name);
    // The test for -1 comes first because shifting by a negative count is undefined.
    return k >= 0 && (keys_now_ >> k) & 1u;
}

void Input::inject_touch_down(int finger, float x, float y) {
    queue_.push_back({RawEvent::Kind::Down, finger, x, y, false});
}
void Input::inject_touch_move(int finger, float x, float y) {
    queue_.push_back({RawEvent::Kind::Move, finger, x, y, false});
}
// Lifting carries no position; the finger ends where it was last seen.
void Input::inject_touch_up(int finger) { queue_.push_back({RawEvent::Kind::Up, finger, 0, 0, false}); }
void Input::inject_touch_cancel(int finger) { queue_.push_back({RawEvent::Kind::Cancel, finger, 0, 0, false}); }

void Input::inject_key(std::string_view name) {
    int k = key_index(name);
    if (k < 0) {
        Log::error(fmt::format("unknown key name \"{}\" (known: escape, menu, return, space, a-z, 0-9)", name));
        return;
    }
    // Several presses of one key before a snapshot merge into one.
    keys_queued_ |= uint64_t(1) << k;
}

void Input::inject_mouse_move(float x, float y) {
    mouse_injected_ = true;
    queue_.push_back({RawEvent::Kind::MouseMove, 0, x, y, false});
}

void Input::inject_mouse_button(int button, bool down) {
    // Refused here because snapshot() uses the number as an array index without checking it again.
    if (!valid(button)) {
        Log::error(fmt::format("mouse button {} does not exist (0-2)", button));
        return;
    }
    mouse_injected_ = true;
    queue_.push_back({RawEvent::Kind::MouseButton, button, 0, 0, down});
}

void Input::snapshot() {
    // Fingers whose end was shown last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.end_shown; });

    down_ = {};
    up_ = {};
    for (const RawEvent& e : queue_) {
        // Mouse events run this lookup too, with a button number as id, but their cases ignore the
        // result.
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.id; });
        switch (e.kind) {
            case RawEvent::Kind::Down:
                if (it != fingers_.end() && !it->ended_pending) {
                    it->pos = {e.x, e.y};  // a second down of a held finger is only a move
                    it->moved = true;
                } else if (it == fingers_.end()) {
                    fingers_.push_back(Finger{e.id, {e.x, e.y}, {e.x, e.y}, true, false, false, false, false, false});
                }
                break;
            case RawEvent::Kind::Move:
                if (it != fingers_.end() && !it->ended_pending) {
                    it->pos = {e.x, e.y};
                    it->moved = true;
                }
                break;
            case RawEvent::Kind::Up:
            case RawEvent::Kind::Cancel:
                if (it != fingers_.end() && !it->ended_pending) {
                    // The first end wins: a cancel after a lift still reports Ended.
                    it->ended_pending = true;
                    it->cancelled = e.kind == RawEvent::Kind::Cancel;
                }
                break;
            case RawEvent::Kind::MouseMove: mouse_pos_ = {e.x, e.y}; break;
            case RawEvent::Kind::MouseButton: {
                size_t b = size_t(e.id);
                // Only a change of state counts, so a repeated press gives no second edge. A press
                // and release between two snapshots set both flags and leave the button not held.
                if (e.flag && !raw_held_[b]) down_[b] = true;
                if (!e.flag && raw_held_[b]) up_[b] = true;
                raw_held_[b] = e.flag;
                break;
            }
        }
    }
    queue_.clear();

    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.finger_id = f.id;
        t.position = f.pos;
        if (f.began_pending) {
            // Began is always shown on its own frame, even when the finger already lifted.
            t.phase = TouchPhase::Began;
            // A tap that starts and ends within one frame shows Began now, Ended at the next
            // snapshot, and is erased at the one after.
            f.began_pending = false;
            f.reported_once = true;
        } else if (f.ended_pending) {
            t.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.end_shown = true;
            t.delta = {f.pos.x - f.reported.x, f.pos.y - f.reported.y};
        } else if (f.moved && (f.pos.x != f.reported.x || f.pos.y != f.reported.y)) {
            t.phase = TouchPhase::Moved;
            t.delta = {f.pos.x - f.reported.x, f.pos.y - f.reported.y};
        } else {
            // Also reached when a finger moved and came back to the reported position within the
            // frame.
            t.phase = TouchPhase::Stationary;
        }
        f.reported = f.pos;
        f.moved = false;
        touches_.push_back(t);
    }

    if (mouse_injected_) {
        held_ = raw_held_;
    } else {
        emulate_mouse_from_touch();
    }

    // A key press lasts exactly one snapshot.
    keys_now_ = keys_queued_;
    keys_queued_ = 0;
}

void Input::emulate_mouse_from_touch() {
    const Touch* driver = nullptr;
    for (const Touch& t : touches_)
        if (t.finger_id == mouse_finger_) driver = &t;
    // A new driver is taken only from a first touch that has just begun, so when the driving
    // finger lifts, another finger already resting on the screen does not become the mouse.
    if (!driver && !touches_.empty() && touches_.front().phase == TouchPhase::Began) {
        driver = &touches_.front();
        mouse_finger_ = driver->finger_id;
    }
    if (!driver) {
        mouse_finger_ = -1;
        held_[0] = false;
        return;
    }
    mouse_pos_ = driver->position;
    switch (driver->phase) {
        case TouchPhase::Began:
            down_[0] = true;
            held_[0] = true;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: held_[0] = true; break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            up_[0] = true;
            held_[0] = false;
            mouse_finger_ = -1;
            break;
    }
}

}  // namespace eng

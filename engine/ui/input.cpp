/*
 * Turns the frame's touches and the mouse into messages on scene objects, and holds button
 * colouring and one-shot UI sounds. The first event camera to update in a frame claims the shared
 * per-engine touch state and passes the touches in turn to handle(), which keeps one Press per
 * touch id from Began to Ended or Canceled. Objects are found by find_under(), which asks the
 * enabled cameras in order and overwrites scratch lists in that same state. Messages go out in the
 * middle of this work, so receivers may destroy objects or the handling camera; both are held by
 * reference and checked again.
 */
#include "engine/ui/input.hpp"

#include <algorithm>
#include <climits>

#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace eng::ui {

namespace {

constexpr int kMouseId = -1;

// One touch from Began until Ended or Canceled. The pressed reference is empty when the touch hit
// nothing, yet the press is tracked until it ends.
struct Press {
    int id = 0;
    Ref<Object> pressed;
    Vec2 start;
    Vec2 last;
    bool dragging = false;
    bool fell_through = false;  // began over no widget and went to the fall-through object
};

// Per-engine touch state; the vectors keep their capacity, so steady frames allocate nothing.
struct TouchState {
    uint64_t frame = 0;
    Ref<Component> current;
    std::vector<Press> presses;
    std::vector<RaycastHit> hits;
    std::vector<EventCamera*> cameras;
    bool mouse_live = false;
    Vec2 mouse_last;
    Vec2 touch_pos;
    int touch_id = 0;
    Ref<Object> fallthrough;
};

TouchState& state() { return engine_local<TouchState>(); }

// Depth of the widget on the object or nearest above it; lowest for none.
int widget_depth(Object* o) {
    // A collider on a child without a widget of its own takes the depth of the nearest widget
    // above it.
    for (; o; o = o->parent())
        if (Widget* w = o->get<Widget>()) return w->depth();
    return INT_MIN;
}

// The pointer goes into st.presses, so it is good only until the next push_back or erase.
Press* find_press(TouchState& st, int id) {
    for (Press& p : st.presses)
        if (p.id == id) return &p;
    return nullptr;
}

void send(Object* o, std::string_view method, const Value& arg = {}) {
    if (o) o->world().send_message(o, method, arg);
}

void handle(TouchState& st, const EventCamera& cam, int id, TouchPhase phase, Vec2 pos, Vec2 delta) {
    // Set before anything is sent, so receivers can read them; they keep the last touch's values
    // afterwards.
    st.touch_pos = pos;
    st.touch_id = id;
    switch (phase) {
        case TouchPhase::Began: {
            Object* hit = EventCamera::find_under(pos);
            const bool fell = !hit && st.fallthrough.get();
            if (fell) hit = st.fallthrough.get();
            Press* p = find_press(st, id);
            // An id has one press at most: a second Began for an id still held overwrites the old
            // press.
            if (!p) {
                st.presses.push_back({});
                p = &st.presses.back();
            }
            *p = Press{id, hit ? hit->ref() : Ref<Object>(), pos, pos, false, fell};
            // Sent after the press is stored, so pressed_by() already answers inside the receiver.
            send(hit, "OnPress", Value(true));
            return;
        }
        case TouchPhase::Moved: {
            Press* p = find_press(st, id);
            if (!p) return;
            p->last = pos;
            // Once set, dragging stays set even if the touch returns to its start. With a
            // threshold of 40, moves of 30 and then 15 in one direction send only the second, as a
            // delta of 15; the first 30 are not made up.
            if (!p->dragging && distance(pos, p->start) > cam.drag_threshold) p->dragging = true;
            if (p->dragging && !p->fell_through) send(p->pressed.get(), "OnDrag", Value(delta));
            return;
        }
        case TouchPhase::Stationary: return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            Press* p = find_press(st, id);
            if (!p) return;
            // Copied because erase invalidates p, and erased before any message so receivers no
            // longer find this press.
            Press done = *p;
            st.presses.erase(st.presses.begin() + (p - st.presses.data()));
            Object* pressed = done.pressed.get();
            if (!pressed) return;
            send(pressed, "OnPress", Value(false));
            Object* under = EventCamera::find_under(pos);
            const bool still_over = done.fell_through ? under == nullptr : under == pressed;
            // The release handler may have destroyed the object, so the reference is read again
            // before the click. A canceled touch gets the release but no click.
            if (phase == TouchPhase::Ended && !done.dragging && still_over && done.pressed.get())
                send(pressed, "OnClick");
            return;
        }
    }
}

}  // namespace

// ---- event camera

Camera* EventCamera::camera() const { return object().get<Camera>(); }

// Presses already begun keep the object they fell through to; a change here affects later ones.
void EventCamera::set_fallthrough(Object* object) { state().fallthrough = object ? object->ref() : Ref<Object>(); }

Object* EventCamera::fallthrough() { return state().fallthrough.get(); }

Object* EventCamera::raycast(Vec2 screen_point) const {
    Camera* cam = camera();
    if (!cam || !cam->is_active_and_enabled()) return nullptr;
    Rect px = cam->pixel_rect();
    // All four edges count as inside the camera's rectangle.
    if (screen_point.x < px.x || screen_point.y < px.y || screen_point.x > px.x + px.w || screen_point.y > px.y + px.h)
        return nullptr;
    TouchState& st = state();
    Ray ray = cam->screen_point_to_ray(screen_point);
    Physics::raycast_all(ray, st.hits, cam->far_clip, uint32_t(event_mask));
    Object* best = nullptr;
    int best_depth = INT_MIN;
    // Hits come nearest first, so the first of the highest depth is also the nearest of it.
    for (const RaycastHit& h : st.hits) {
        Object* o = h.object();
        if (!o || !o->active_in_hierarchy()) continue;
        int d = widget_depth(o);
        // The !best test lets a hit with no widget, at INT_MIN, win while nothing else is found.
        // With depths 2, 5, 5 in hit order the first 5 wins, since an equal depth doesn't replace
        // it.
        if (!best || d > best_depth) {
            best = o;
            best_depth = d;
        }
    }
    return best;
}

Object* EventCamera::find_under(Vec2 screen_point) {
    World& w = Engine::current().world();
    const TypeInfo* t = type_of<EventCamera>();
    if (!t) return nullptr;
    TouchState& st = state();
    st.cameras.clear();
    for (Component* c : w.live_of(*t)) {
        auto* e = static_cast<EventCamera*>(c);
        if (e && e->is_active_and_enabled() && e->camera()) st.cameras.push_back(e);
    }
    // Cameras of equal depth keep the order live_of gave. The first camera with a hit decides, so
    // camera depth outranks widget depth across cameras.
    std::stable_sort(st.cameras.begin(), st.cameras.end(),
                     [](EventCamera* a, EventCamera* b) { return a->camera()->depth > b->camera()->depth; });
    for (EventCamera* e : st.cameras)
        if (Object* o = e->raycast(screen_point)) return o;
    return nullptr;
}

EventCamera* EventCamera::current() {
    TouchState& st = state();
    // A camera recorded in an earlier frame doesn't count, so this is null until a camera has
    // claimed the current frame.
    if (st.frame != Engine::current().frame_count()) return nullptr;
    return static_cast<EventCamera*>(st.current.get());
}

Vec2 EventCamera::current_touch_position() { return state().touch_pos; }
int EventCamera::current_touch_id() { return state().touch_id; }

Object* EventCamera::pressed_by(int touch_id) {
    Press* p = find_press(state(), touch_id);
    return p ? p->pressed.get() : nullptr;
}

void EventCamera::on_update() {
    Engine& e = Engine::current();
    TouchState& st = state();
    // One camera handles the frame's touches for all of them.
    if (st.frame == e.frame_count() && st.current.get()) return;
    // Claimed before any touch is handled, so current() works in receivers and cameras updating
    // later return at once.
    st.frame = e.frame_count();
    st.current = ref();
    Ref<Component> self = ref();
    const Input& in = e.input();
    for (size_t i = 0; i < in.touches().size(); ++i) {
        // Copied, and the size is read again on each turn, because receivers run inside handle().
        const Touch t = in.touches()[i];
        handle(st, *this, t.finger_id, t.phase, t.position, t.delta);
        // A receiver may have destroyed this camera, and then its members must not be used again.
        if (!self) return;
    }
    // Only a mouse of its own counts as one more touch; one mirrored from a touch is that touch.
    if (!in.mouse_injected()) return;
    Vec2 mp = in.mouse_position();
    if (!st.mouse_live) {
        if (in.mouse_button_down(0)) {
            st.mouse_live = true;
            st.mouse_last = mp;
            handle(st, *this, kMouseId, TouchPhase::Began, mp, {});
        }
    } else {
        // A move goes out ahead of a release in the same frame, so the release is judged with the
        // drag state up to date.
        if (mp != st.mouse_last) {
            Vec2 d = mp - st.mouse_last;
            st.mouse_last = mp;
            handle(st, *this, kMouseId, TouchPhase::Moved, mp, d);
        }
        // The second test ends a press whose button-up wasn't seen while live: if the button goes
        // down and up within one frame, Began is handled in that frame and Ended in the next.
        if (self && (in.mouse_button_up(0) || !in.mouse_button(0))) {
            st.mouse_live = false;
            handle(st, *this, kMouseId, TouchPhase::Ended, mp, {});
        }
    }
}

void EventCamera::describe(TypeBuilder<EventCamera>& b) {
    b.priority(-1000)
        .field("event_mask", &EventCamera::event_mask)
        .field("drag_threshold", &EventCamera::drag_threshold);
}

// ---- button

bool Button::is_enabled() const {
    if (!enabled()) return false;
    // Without a collider the component's own flag decides alone; with one, both must be on.
    Collider* c = object().get<Collider>();
    return !c || c->enabled();
}

void Button::set_is_enabled(bool on) {
    if (Collider* c = object().get<Collider>()) c->set_enabled(on);
    if (!on) {
        // Cleared here because on_press ignores the later release once the button is disabled.
        pressed_ = false;
        tint(disabled_color);
    }
    set_enabled(on);
}

void Button::tint(Color c) {
    // A target without a widget is left alone; the colour doesn't fall back to the button's own
    // widget.
    Object* o = tween_target ? tween_target.get() : &object();
    if (Widget* w = o->get<Widget>()) w->set_color(c);
}

void Button::on_start() { tint(is_enabled() ? default_color : disabled_color); }

void Button::on_enable() {
    // Before the start the colour is left to on_start, which also covers a button that begins
    // disabled.
    if (started()) tint(default_color);
}

void Button::on_press(const Value& down) {
    if (!is_enabled()) return;
    pressed_ = down.as_bool();
    tint(pressed_ ? pressed_color : default_color);
}

void Button::describe(TypeBuilder<Button>& b) {
    b.field("tween_target", &Button::tween_target)
        .field("default_color", &Button::default_color)
        .field("hover_color", &Button::hover_color)
        .field("pressed_color", &Button::pressed_color)
        .field("disabled_color", &Button::disabled_color)
        .property("isEnabled", &Button::is_enabled, &Button::set_is_enabled)
        .method("OnPress", &Button::on_press);
}

// ---- sound

namespace {
struct UiSoundSettings {
    float volume = 1;
};
}  // namespace

float sound_volume() { return engine_local<UiSoundSettings>().volume; }
void set_sound_volume(float volume) { engine_local<UiSoundSettings>().volume = clamp01(volume); }

AudioSource* play_sound(AudioClip* clip, float volume, float pitch) {
    // Scaled before the test, so either volume at 0 stops the sound: 0.5 asked for at a toolkit
    // volume of 0.5 plays at 0.25.
    volume *= sound_volume();
    if (!clip || volume <= 0) return nullptr;
    World& w = Engine::current().world();
    Object* host = nullptr;
    for (AudioListener* l : w.find_all<AudioListener>())
        if (l->is_active_and_enabled()) {
            host = &l->object();
            break;
        }
    if (!host)
        if (Camera* c = Camera::main()) host = &c->object();
    if (!host) return nullptr;
    // A source whose destruction is pending (a loop stopped this frame) would take the sound
    // with it at the end of the frame.
    AudioSource* src = nullptr;
    for (Component* c : host->components())
        if (auto* s = dynamic_cast<AudioSource*>(c); s && !s->destroying()) {
            src = s;
            break;
        }
    if (!src) {
        src = host->add<AudioSource>();
        if (!src) return nullptr;
        // Keeps the new source from starting by itself; play_once below starts the sound.
        src->play_on_awake = false;
    }
    // Set on each call, as a reused source still holds the pitch of an earlier sound.
    src->pitch = pitch;
    src->play_once(clip, volume);
    return src;
}

}  // namespace eng::ui

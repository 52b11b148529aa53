#pragma once
// Containers and motion: grids that lay their children out, draggable panels with scroll bars,
// springs that ease an object to a target, and centring a dragged list on its nearest child.
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {

class Panel;

// ---------------------------------------------------------------------------------------------
enum class Arrangement { Horizontal, Vertical };

// The n-th laid-out child goes to (n × cell_width, 0) or (0, −n × cell_height), wrapping to a
// new row (or column) after max_per_line when that is above 0; each child keeps its z.
class Grid : public Behaviour {
public:
    Arrangement arrangement = Arrangement::Horizontal;
    float cell_width = 200;
    float cell_height = 200;
    int max_per_line = 0;
    bool sorted = false;  // by name instead of child order
    bool hide_inactive = true;
    bool reposition_now = false;  // lays out at the grid's next update
    Event<> repositioned;

    void reposition();

    void on_start() override;
    void on_update() override;

    static void describe(TypeBuilder<Grid>& b);

private:
    std::vector<Object*> order_;  // reused between layouts
};

// ---------------------------------------------------------------------------------------------
// A bar whose value (0-1) says where a dragged list stands; bar_size is the visible share.
class ScrollBar : public Behaviour {
public:
    float value = 0;
    float bar_size = 1;
    Event<float> changed;

    void set_value(float v);

    static void describe(TypeBuilder<ScrollBar>& b);
};

// Moves the panel on its object (and so its contents) as touches drag it, along `scale`'s axes,
// keeping the panel's visible window where it was. Children forward their presses and drags
// here with DragContents (or the panel's own collider takes them).
class DragPanel : public Behaviour {
public:
    Vec3 scale{1, 0, 0};  // how much a drag moves along each axis (1, 0, 0: horizontal only)
    float momentum_amount = 35;
    bool restrict_within_panel = true;
    Ref<ScrollBar> horizontal_scroll_bar;
    Ref<ScrollBar> vertical_scroll_bar;
    Event<> drag_started;
    Event<> drag_finished;

    bool dragging() const { return pressed_; }
    Vec3 momentum() const { return momentum_; }

    // The touch went down (true) or up (false) on the panel or its contents.
    void press(bool down);
    // Screen movement of the touch while pressed.
    void drag(Vec2 delta);
    // Moves by a local offset, keeping the visible window.
    void move_relative(Vec3 offset);
    // Springs back so the contents fill the clip window where they can; true when it had to.
    bool restrict_now(bool instant);
    // Bounds of the widgets below the panel, in its local frame.
    Bounds content_bounds() const;
    // Scroll bar values from where the contents stand against the clip window.
    void update_scrollbars();
    // Places the contents from scroll bar values (0-1 each).
    void set_drag_amount(float x, float y);

    Panel* panel() const;

    // Where reset_position() puts the contents, as scroll amounts (0-1 each, 0 the start).
    Vec2 relative_position_on_reset{};
    // Stops any motion and places the contents at relative_position_on_reset.
    void reset_position();

    void on_start() override;
    void on_update() override;
    void on_press(const Value& down) { press(down.as_bool()); }
    void on_drag(const Value& delta);

    static void describe(TypeBuilder<DragPanel>& b);

private:
    bool pressed_ = false;
    Vec3 momentum_{};
    Vec3 last_position_{};
    bool updating_bars_ = false;
};

// On a widget inside a draggable panel: forwards its presses and drags to the panel (the given
// one, else the nearest above).
class DragContents : public Behaviour {
public:
    Ref<DragPanel> panel;

    DragPanel* target() const;
    void on_press(const Value& down);
    void on_drag(const Value& delta);

    static void describe(TypeBuilder<DragContents>& b);
};

// ---------------------------------------------------------------------------------------------
// Eases its object's local (or world) position to a target on unscaled time:
// p += (target − p) × (1 − e^(−strength × dt)) each frame; within 0.01 units it snaps there,
// disables itself and calls its finished callback once.
class Spring : public Behaviour {
public:
    Vec3 target{};
    float strength = 10;
    bool world_space = false;
    Delegate<void()> on_finished;  // called once per run, then kept for the next begin()

    // Adds a spring to the object if it has none, aims it and enables it.
    static Spring* begin(Object* object, Vec3 target, float strength);
    // Jumps to the target and finishes.
    void finish_now();

    void on_update() override;

    static void describe(TypeBuilder<Spring>& b);

private:
    Vec3 position() const;
    void place(Vec3 p);
    void finish();
};

// ---------------------------------------------------------------------------------------------
// On the grid or list inside a draggable panel: springs the panel so the child nearest the
// centre of its clip window sits on that centre; recentres by itself when a drag finishes.
class CentreOnChild : public Behaviour {
public:
    float spring_strength = 8;
    Event<> finished;

    Object* centred_object() const { return centred_.get(); }
    void recenter();
    // Centres the nearest child at once, without springing there.
    void recenter_now();
    // Springs so that `child` is centred.
    void centre_on(Object* child);

    void on_start() override;
    void on_destroy() override;

    static void describe(TypeBuilder<CentreOnChild>& b);

private:
    void on_drag_finished();
    void spring_done() { finished.raise(); }
    DragPanel* drag_panel() const;
    Ref<Object> centred_;
    Ref<DragPanel> hooked_;
};

}  // namespace eng::ui

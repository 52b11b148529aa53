/*
 * Lays out lists and slides draggable ones behind a clip window. A touch reaches DragPanel through
 * press() and drag(), directly or forwarded by DragContents; move_relative() then shifts the
 * object and moves clip_range the opposite way, so the contents slide while the window stays. On
 * release the panel may start a Spring to pull the contents back, then raises drag_finished, on
 * which CentreOnChild aims that same Spring at the nearest child. A Spring changes only the
 * transform, so DragPanel::on_update() finds its movement by comparing the position with
 * last_position_, which move_relative() keeps current for its own moves.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace eng::ui {

namespace {

const Clock& clock() { return Engine::current().clock(); }

}  // namespace

// ---- grid

void Grid::reposition() {
    order_.clear();
    for (Object* c : object().children())
        if (!hide_inactive || c->active_self()) order_.push_back(c);
    // Children with equal names keep their child order.
    if (sorted)
        std::stable_sort(order_.begin(), order_.end(), [](Object* a, Object* b) { return a->name() < b->name(); });
    int n = 0;
    for (Object* c : order_) {
        // With max_per_line 3 and cells of 200, child n = 5 has along 2 and across 1: (400, −200)
        // when horizontal, (200, −400) when vertical. A maximum of 0 or less gives one endless
        // line and avoids dividing by zero.
        int along = max_per_line > 0 ? n % max_per_line : n;
        int across = max_per_line > 0 ? n / max_per_line : 0;
        Vec3 p = c->local_position();
        if (arrangement == Arrangement::Horizontal)
            c->set_local_position({cell_width * float(along), -cell_height * float(across), p.z});
        else
            c->set_local_position({cell_width * float(across), -cell_height * float(along), p.z});
        ++n;
    }
    // The flag and the scroll bars are brought up to date first, so listeners of repositioned see
    // the finished layout.
    reposition_now = false;
    if (DragPanel* d = object().get_in_parent<DragPanel>()) d->update_scrollbars();
    repositioned.raise();
}

void Grid::on_start() { reposition(); }

void Grid::on_update() {
    // Setting the flag several times before this update costs one layout.
    if (reposition_now) reposition();
}

void Grid::describe(TypeBuilder<Grid>& b) {
    b.field("arrangement", &Grid::arrangement)
        .field("cell_width", &Grid::cell_width)
        .field("cell_height", &Grid::cell_height)
        .field("max_per_line", &Grid::max_per_line)
        .field("sorted", &Grid::sorted)
        .field("hide_inactive", &Grid::hide_inactive)
        .field("reposition_now", &Grid::reposition_now)
        .property(
            "repositionNow", [](const Grid& g) { return g.reposition_now; },
            [](Grid& g, bool on) { g.reposition_now = on; })
        .method("Reposition", &Grid::reposition);
}

// ---- scroll bar

void ScrollBar::set_value(float v) {
    v = clamp01(v);
    // Compared after clamping, so pushing past an end (1.2 on a bar already at 1) raises nothing.
    // The value is stored before the event, so listeners read the new one.
    if (v == value) return;
    value = v;
    changed.raise(v);
}

void ScrollBar::describe(TypeBuilder<ScrollBar>& b) {
    b.field("value", &ScrollBar::value)
        .field("bar_size", &ScrollBar::bar_size)
        .property(
            "scrollValue", [](const ScrollBar& s) { return s.value; }, &ScrollBar::set_value)
        .property(
            "barSize", [](const ScrollBar& s) { return s.bar_size; }, [](ScrollBar& s, float v) { s.bar_size = v; });
}

// ---- drag panel

Panel* DragPanel::panel() const { return object().get<Panel>(); }

Bounds DragPanel::content_bounds() const {
    Bounds out;
    bool any = false;
    Vec3 corners[4];
    for (Widget* w : object().get_all_in_children<Widget>()) {
        w->world_corners(corners);
        for (Vec3 c : corners) {
            // Measured in the panel's own frame, where moving the panel leaves the bounds as they
            // are and only clip_range shifts.
            Vec3 local = object().inverse_transform_point(c);
            // The first corner starts the box, so the default Bounds adds no point of its own to
            // it. With no widgets that default is returned.
            if (!any) {
                out = Bounds(local, Vec3{});
                any = true;
            } else {
                out.encapsulate(local);
            }
        }
    }
    return out;
}

void DragPanel::move_relative(Vec3 offset) {
    object().set_local_position(object().local_position() + offset);
    // The window is already kept for this move: a spring that starts before the next update
    // (a release in the frame of the last drag) must not count it again.
    last_position_ += offset;
    // For an unrotated panel at scale 1, moving it by 10 and its window by −10 leaves the window
    // where it was in the parent.
    if (Panel* p = panel()) {
        p->clip_range.x -= offset.x;
        p->clip_range.y -= offset.y;
    }
    update_scrollbars();
}

void DragPanel::press(bool down) {
    if (!is_active_and_enabled()) return;
    if (down) {
        // The touch takes over: coasting and any spring on this object stop at once. A spring
        // stopped this way doesn't call on_finished.
        momentum_ = {};
        pressed_ = true;
        if (Spring* s = object().get<Spring>()) s->set_enabled(false);
        drag_started.raise();
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    // Comes before drag_finished on purpose of order: a CentreOnChild listener re-aims the same
    // spring, so its target replaces the one set here.
    if (restrict_within_panel) restrict_now(false);
    drag_finished.raise();
}

void DragPanel::drag(Vec2 delta) {
    if (!is_active_and_enabled() || !pressed_) return;
    Vec3 offset{delta.x * scale.x, delta.y * scale.y, 0};
    move_relative(offset);
    // With the default amount of 35, a drag of 10 adds 10 × 0.35 × 0.67 = 2.345. Momentum builds
    // up over the whole drag, as on_update doesn't wear it down while pressed.
    momentum_ = lerp(momentum_, momentum_ + offset * (0.01f * momentum_amount), 0.67f);
}

void DragPanel::on_drag(const Value& delta) {
    // Values of another type are ignored.
    if (const Vec2* d = delta.get_if<Vec2>()) drag(*d);
}

bool DragPanel::restrict_now(bool instant) {
    Panel* p = panel();
    if (!p || p->clipping == Clipping::None) return false;
    Bounds b = content_bounds();
    Rect clip = p->clip_rect();
    Vec3 lo = b.min(), hi = b.max();
    auto fit = [](float lo_c, float hi_c, float lo_w, float hi_w) {
        // Contents wider than the window keep its edges covered; narrower ones sit at its start.
        float size_c = hi_c - lo_c, size_w = hi_w - lo_w;
        // Contents from 120 to 500 in a window from 100 to 300 return −20, which closes the gap at
        // the start.
        if (size_c > size_w) {
            if (lo_c > lo_w) return lo_w - lo_c;
            if (hi_c < hi_w) return hi_w - hi_c;
            return 0.0f;
        }
        // Moved only when they stick out: in a window from 100 to 300, contents at 50 to 150
        // return 50, while contents at 150 to 250 return 0 and stay.
        if (lo_c < lo_w) return lo_w - lo_c;
        if (hi_c > hi_w) return hi_w - hi_c;
        return 0.0f;
    };
    Vec3 offset{scale.x != 0 ? fit(lo.x, hi.x, clip.x, clip.x + clip.w) : 0,
                scale.y != 0 ? fit(lo.y, hi.y, clip.y, clip.y + clip.h) : 0, 0};
    // Offsets shorter than 0.001 count as fitting, so rounding errors start no spring.
    if (offset.sqr_length() < 1e-6f) return false;
    momentum_ = {};
    if (instant) {
        move_relative(offset);
    } else {
        Vec3 start = object().local_position();
        Spring* s = Spring::begin(&object(), start + offset, 13);
        (void)s;
        // The clip window follows the spring as it moves the panel (see on_update).
    }
    // Also true when the spring has only been started and the contents are still out of place.
    return true;
}

void DragPanel::update_scrollbars() {
    // set_value raises changed, and a listener that answers with set_drag_amount would come back
    // here through move_relative; the flag ends that loop.
    if (updating_bars_) return;
    Panel* p = panel();
    if (!p) return;
    updating_bars_ = true;
    Bounds b = content_bounds();
    Rect clip = p->clip_rect();
    auto bar = [](ScrollBar* s, float lo_c, float hi_c, float lo_w, float hi_w) {
        if (!s) return;
        float content = hi_c - lo_c, window = hi_w - lo_w;
        // Contents that fit have nowhere to scroll, and leaving here keeps the division below away
        // from zero.
        if (content <= window || content <= 0) {
            s->bar_size = 1;
            s->set_value(0);
            return;
        }
        s->bar_size = window / content;
        // Contents from 0 to 1000 behind a window from 300 to 700 give a size of 0.4 and a value
        // of 300 / 600 = 0.5. Values beyond the ends are clamped by set_value.
        s->set_value((lo_w - lo_c) / (content - window));
    };
    bar(horizontal_scroll_bar.get(), b.min().x, b.max().x, clip.x, clip.x + clip.w);
    // Vertical lists read from the top.
    if (ScrollBar* v = vertical_scroll_bar.get()) {
        float content = b.max().y - b.min().y, window = clip.h;
        if (content <= window || content <= 0) {
            v->bar_size = 1;
            v->set_value(0);
        } else {
            v->bar_size = window / content;
            // Measured from the upper edges, as y grows upwards: contents from −1000 to 0 with the
            // window's top at −300 and a height of 400 give 300 / 600 = 0.5.
            v->set_value((b.max().y - (clip.y + clip.h)) / (content - window));
        }
    }
    updating_bars_ = false;
}

void DragPanel::set_drag_amount(float x, float y) {
    Panel* p = panel();
    if (!p) return;
    Bounds b = content_bounds();
    Rect clip = p->clip_rect();
    Vec3 offset{};
    float cw = b.max().x - b.min().x, ch = b.max().y - b.min().y;
    // The inverse of the bar values: contents from 0 to 1000, a window from 0 to 400 and x = 0.5
    // give an offset of −300, which puts the window at 300. An axis whose contents fit isn't
    // moved.
    if (cw > clip.w) offset.x = (clip.x - b.min().x) - clamp01(x) * (cw - clip.w);
    // The sign is opposite to x because the contents must rise to show what lies further down.
    if (ch > clip.h) offset.y = (clip.y + clip.h - b.max().y) + clamp01(y) * (ch - clip.h);
    move_relative(offset);
}

void DragPanel::reset_position() {
    momentum_ = {};
    if (Spring* s = object().get<Spring>()) s->set_enabled(false);
    set_drag_amount(relative_position_on_reset.x, relative_position_on_reset.y);
    last_position_ = object().local_position();
}

void DragPanel::on_start() {
    // The starting point for on_update; without it the first spring would count the panel's whole
    // position as movement.
    last_position_ = object().local_position();
    update_scrollbars();
}

void DragPanel::on_update() {
    // While a spring is active it owns the motion, so this branch returns before any momentum is
    // applied.
    if (Spring* s = object().get<Spring>(); s && s->is_active_and_enabled()) {
        // A spring moves the transform alone; keep the visible window in place.
        if (Panel* p = panel()) {
            Vec3 moved = object().local_position() - last_position_;
            p->clip_range.x -= moved.x;
            p->clip_range.y -= moved.y;
        }
        last_position_ = object().local_position();
        update_scrollbars();
        return;
    }
    // With no spring active, moves made by other code are taken in here without touching
    // clip_range, so the window travels with them.
    last_position_ = object().local_position();
    if (pressed_ || momentum_.sqr_length() < 1e-4f) return;
    // Momentum dies away after a release, on unscaled time.
    float dt = clock().unscaled_delta();
    // What is added to the position is taken from the momentum, so the panel coasts about as far
    // as the momentum is long at any frame rate. At 1/60 s a step is 1 − e^(−0.15), about 14% of
    // what is left.
    Vec3 step = momentum_ * (1 - std::exp(-9.0f * dt));
    momentum_ -= step;
    move_relative(step);
    // The tail is cut off here, and only now are the contents pulled back if they coasted past an
    // edge.
    if (momentum_.sqr_length() < 1e-4f) {
        momentum_ = {};
        if (restrict_within_panel) restrict_now(false);
    }
    last_position_ = object().local_position();
}

void DragPanel::describe(TypeBuilder<DragPanel>& b) {
    // OnPress and OnDrag are the names EventCamera sends, so a panel with a collider of its own
    // takes touches without DragContents.
    b.field("scale", &DragPanel::scale)
        .field("momentum_amount", &DragPanel::momentum_amount)
        .field("restrict_within_panel", &DragPanel::restrict_within_panel)
        .field("horizontal_scroll_bar", &DragPanel::horizontal_scroll_bar)
        .field("vertical_scroll_bar", &DragPanel::vertical_scroll_bar)
        .field("relative_position_on_reset", &DragPanel::relative_position_on_reset)
        .property("isDragging", &DragPanel::dragging)
        .method("OnPress", &DragPanel::on_press)
        .method("OnDrag", &DragPanel::on_drag)
        .method("UpdateScrollbars", &DragPanel::update_scrollbars)
        .method("RestrictWithinBounds", [](DragPanel& d) { return d.restrict_now(false); });
}

// ---- drag contents

DragPanel* DragContents::target() const {
    if (DragPanel* p = panel.get()) return p;
    return object().get_in_parent<DragPanel>();
}

void DragContents::on_press(const Value& down) {
    // A panel on this same object gets the message itself; forwarding it as well would count each
    // press and drag twice.
    if (DragPanel* p = target(); p && &p->object() != &object()) p->press(down.as_bool());
}

void DragContents::on_drag(const Value& delta) {
    if (DragPanel* p = target(); p && &p->object() != &object()) p->on_drag(delta);
}

void DragContents::describe(TypeBuilder<DragContents>& b) {
    b.field("panel", &DragContents::panel)
        .method("OnPress", &DragContents::on_press)
        .method("OnDrag", &DragContents::on_drag);
}

// ---- spring

Spring* Spring::begin(Object* object, Vec3 target, float strength) {
    if (!object) return nullptr;
    Spring* s = object->get_or_add<Spring>();
    if (!s) return nullptr;
    // An existing spring keeps its world_space and on_finished, so the target must be in the space
    // it already uses, and a callback from an earlier run is called again unless replaced.
    s->target = target;
    s->strength = strength;
    s->set_enabled(true);
    return s;
}

Vec3 Spring::position() const { return world_space ? object().position() : object().local_position(); }

void Spring::place(Vec3 p) {
    if (world_space)
        object().set_position(p);
    else
        object().set_local_position(p);
}

void Spring::finish() {
    place(target);
    // Disabled before the callback, so a callback that calls begin() again leaves the spring
    // running.
    set_enabled(false);
    on_finished.invoke();
}

void Spring::finish_now() {
    // A spring that has already stopped isn't finished twice, so its callback isn't repeated.
    if (!enabled()) return;
    finish();
}

void Spring::on_update() {
    float dt = clock().unscaled_delta();
    Vec3 p = position();
    // The exponential makes the motion independent of frame rate: at strength 10, 0.1 s covers 1 −
    // e^(−1), about 63% of the way, in one step or in ten.
    p += (target - p) * (1 - std::exp(-strength * dt));
    // finish() places the object exactly on the target, so the nearly arrived p is never applied.
    if ((target - p).length() < 0.01f) return finish();
    place(p);
}

void Spring::describe(TypeBuilder<Spring>& b) {
    b.field("target", &Spring::target)
        .field("strength", &Spring::strength)
        .field("world_space", &Spring::world_space)
        .method("Finish", &Spring::finish_now);
}

// ---- centre on child

DragPanel* CentreOnChild::drag_panel() const { return object().get_in_parent<DragPanel>(); }

void CentreOnChild::on_start() {
    if (DragPanel* d = drag_panel()) {
        // Remembers which panel got the delegate, since the nearest panel above may be a different
        // one by the time of on_destroy.
        hooked_ = Ref<DragPanel>(d);
        d->drag_finished.add(Delegate<void()>::bind(this, &CentreOnChild::on_drag_finished));
    }
    recenter();
}

void CentreOnChild::on_destroy() {
    // The delegate is bound to this component, so it has to leave the event before the component
    // goes. The reference is empty if the panel went first.
    if (DragPanel* d = hooked_.get())
        d->drag_finished.remove(Delegate<void()>::bind(this, &CentreOnChild::on_drag_finished));
}

void CentreOnChild::on_drag_finished() {
    if (is_active_and_enabled()) recenter();
}

void CentreOnChild::recenter() {
    DragPanel* d = drag_panel();
    if (!d) return;
    Panel* p = d->panel();
    if (!p) return;
    // clip_range's x and y are the window's centre in the panel's frame, brought to world space to
    // compare with the children.
    Vec3 centre = d->object().transform_point({p->clip_range.x, p->clip_range.y, 0});
    Object* best = nullptr;
    float best_d = INFINITY;
    for (Object* c : object().children()) {
        if (!c->active_in_hierarchy()) continue;
        float dist = (c->position() - centre).sqr_length();
        // On equal distances the earlier child wins. With no active child best stays null, and
        // centre_on then does nothing.
        if (dist < best_d) {
            best_d = dist;
            best = c;
        }
    }
    centre_on(best);
}

void CentreOnChild::recenter_now() {
    recenter();
    if (!centred_.get()) return;
    DragPanel* d = drag_panel();
    Spring* s = d ? d->object().get<Spring>() : nullptr;
    if (!s || !s->enabled()) return;
    // Moved as a drag would, so the clip window stays where it is.
    s->set_enabled(false);
    d->move_relative(s->target - d->object().local_position());
    // Disabling the spring skips its callback, so the finished event is raised by hand.
    spring_done();
}

void CentreOnChild::centre_on(Object* child) {
    DragPanel* d = drag_panel();
    if (!d || !child) return;
    Panel* p = d->panel();
    if (!p) return;
    Object& po = d->object();
    Vec3 centre = po.transform_point({p->clip_range.x, p->clip_range.y, 0});
    Vec3 offset = po.inverse_transform_point(child->position()) - po.inverse_transform_point(centre);
    // The panel's scale serves only as a switch here: an axis it doesn't scroll along keeps its
    // place, whatever the child's position on it.
    offset = Vec3{offset.x * (d->scale.x != 0 ? 1.0f : 0.0f), offset.y * (d->scale.y != 0 ? 1.0f : 0.0f), 0};
    // Recorded before the motion starts, so centred_object() already names the child while the
    // panel is on its way.
    centred_ = child->ref();
    // The offset is in the panel's frame, but its position is in the parent's, hence the scaling
    // and rotation. A child 200 to the right of the centre moves an unrotated panel by −200 at
    // scale 1, and by −400 at scale 2.
    Spring* s = Spring::begin(&po, po.local_position() - rotate(po.local_rotation(), scale(offset, po.local_scale())),
                              spring_strength);
    s->on_finished = Delegate<void()>::bind(this, &CentreOnChild::spring_done);
}

void CentreOnChild::describe(TypeBuilder<CentreOnChild>& b) {
    b.field("spring_strength", &CentreOnChild::spring_strength)
        .property("centeredObject", [](const CentreOnChild& c) { return c.centred_; })
        .method("Recenter", &CentreOnChild::recenter);
}

}  // namespace eng::ui

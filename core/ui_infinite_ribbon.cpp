/*
 * Places the children at cell spacing, then on each update moves at most one end cell past the
 * other end to keep the row balanced about the panel's clip centre. on_start finds the drag panel
 * and does the first layout. Updates carry out a requested layout before wrapping, so the wrap
 * works from the new positions. A wrap changes local positions only, not the order of the
 * children.
 */
#include "core/ui_infinite_ribbon.hpp"

#include <algorithm>
#include <cmath>

#include "engine/types/types.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"

namespace qs {

void UIInfiniteRibbon::Reposition() {
    if (!mStarted) {
        // The panel is looked up in on_start, so a layout before that could not refresh the
        // scrollbars; the flag defers it.
        repositionNow = true;
        return;
    }
    Layout();
}

eng::Vec2 UIInfiniteRibbon::GetCenter() const {
    const eng::ui::DragPanel* drag = mDrag.get();
    const eng::ui::Panel* panel = drag ? drag->panel() : nullptr;
    if (!panel) return {};
    return eng::Vec2{panel->clip_range.x, panel->clip_range.y};
}

void UIInfiniteRibbon::on_start() {
    eng::Object* parent = object().parent();
    eng::ui::DragPanel* drag = parent ? parent->get_in_parent<eng::ui::DragPanel>() : nullptr;
    mDrag = drag ? eng::Ref<eng::ui::DragPanel>(drag) : eng::Ref<eng::ui::DragPanel>();
    mStarted = true;
    Layout();
}

void UIInfiniteRibbon::on_update() {
    if (repositionNow) {
        repositionNow = false;
        Layout();
    }
    Wrap();
}

void UIInfiniteRibbon::Layout() {
    int n = 0;
    for (eng::Object* child : object().children()) {
        // A hidden child is passed over without advancing n, so it leaves no gap: with 200-wide
        // cells and the second of three hidden, the others sit at 0 and 200.
        if (hideInactive && !child->active_self()) continue;
        const eng::Vec3 p = child->local_position();
        if (arrangement == Arrangement::Horizontal)
            child->set_local_position(eng::Vec3{float(n) * cellWidth, 0, p.z});
        else
            child->set_local_position(eng::Vec3{0, -float(n) * cellHeight, p.z});
        ++n;
    }
    if (eng::ui::DragPanel* drag = mDrag.get()) drag->update_scrollbars();
}

void UIInfiniteRibbon::Wrap() {
    eng::ui::DragPanel* drag = mDrag.get();
    const eng::ui::Panel* panel = drag ? drag->panel() : nullptr;
    if (!panel) return;
    const auto& children = object().children();
    if (children.size() < 2) return;
    sorted_.assign(children.begin(), children.end());
    // Stable, as the cells' order of equals matters, and in place: a settled ribbon frame takes
    // no buffer.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        eng::Object* cell = sorted_[i];
        const float at = Axis(cell->position());
        size_t j = i;
        // The strict comparison stops at equal positions, which keeps their order; a row already
        // sorted costs one comparison per cell.
        for (; j > 0 && at < Axis(sorted_[j - 1]->position()); --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = cell;
    }

    // The clip centre in the ribbon's own frame, where the cells' local positions live.
    const eng::Vec3 centreWorld =
        panel->object().transform_point(eng::Vec3{panel->clip_range.x, panel->clip_range.y, 0});
    const float centre = Axis(object().inverse_transform_point(centreWorld));
    eng::Object* first = sorted_.front();
    eng::Object* last = sorted_.back();
    const float dFirst = std::fabs(Axis(first->local_position()) - centre);
    const float dLast = std::fabs(Axis(last->local_position()) - centre);
    // Cells 200 wide at 0 to 600 with the centre at 410 give distances 410 and 190; the difference
    // of 220 sends the first cell to 800. The ends are then 210 and 390 away, a difference of 180,
    // so the cell does not jump straight back.
    if (std::fabs(dFirst - dLast) > Cell()) {
        const bool horizontal = arrangement == Arrangement::Horizontal;
        const eng::Vec3 step = horizontal ? eng::Vec3{Cell(), 0, 0} : eng::Vec3{0, Cell(), 0};
        if (dFirst > dLast) {
            const eng::Vec3 p = first->local_position();
            eng::Vec3 to = last->local_position() + step;
            to.z = p.z;
            first->set_local_position(to);
        } else {
            const eng::Vec3 p = last->local_position();
            eng::Vec3 to = first->local_position() - step;
            to.z = p.z;
            last->set_local_position(to);
        }
        // The bars measure every widget below the panel: only a wrap changes what they show.
        drag->update_scrollbars();
    }
}

void UIInfiniteRibbon::describe(eng::TypeBuilder<UIInfiniteRibbon>& b) {
    b.field("arrangement", &UIInfiniteRibbon::arrangement)
        .field("cellWidth", &UIInfiniteRibbon::cellWidth)
        .field("cellHeight", &UIInfiniteRibbon::cellHeight)
        .field("hideInactive", &UIInfiniteRibbon::hideInactive);
}

}  // namespace qs

#pragma once
// The children of a scrolling panel laid out in a row (or column) that wraps around: whenever the
// cells on one end stray further from the panel's centre than those on the other by more than a
// cell, the far end cell jumps to the other end, so the list scrolls without end.
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/ui/layout.hpp"
#include "engine/world/world.hpp"

namespace qs {

class UIInfiniteRibbon : public eng::Behaviour {
public:
    enum class Arrangement : int { Horizontal = 0, Vertical = 1 };
    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    bool hideInactive = true;
    bool repositionNow = false;
    bool mStarted = false;

    // Lays the children out again; asked before the ribbon starts, it is done on the next frame.
    void Reposition();
    // The centre of the clip rectangle of the draggable panel holding the ribbon; zero without
    // a panel.
    eng::Vec2 GetCenter() const;
    eng::ui::DragPanel* Panel() const { return mDrag.get(); }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<UIInfiniteRibbon>& b);

private:
    void Layout();
    // Moves at most one end cell; nothing without a panel.
    void Wrap();
    float Axis(eng::Vec3 v) const { return arrangement == Arrangement::Horizontal ? v.x : v.y; }
    float Cell() const { return arrangement == Arrangement::Horizontal ? cellWidth : cellHeight; }

    eng::Ref<eng::ui::DragPanel> mDrag;
    std::vector<eng::Object*> sorted_;  // reused every frame
};

}  // namespace qs

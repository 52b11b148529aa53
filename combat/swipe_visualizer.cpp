/*
 * Draws three views of the touch stream: sector lines around the touched point, a trail behind the
 * finger and the stroke as a line. Each component registers with the input facade in on_create,
 * unregisters in on_destroy and turns screen positions into world points through
 * ScreenToWorldAhead. The sector lines and the stroke share one on/off flag, which they read again
 * whenever a touch begins. The trail ignores that flag and is switched by touches and a named
 * timer instead.
 */
#include "combat/swipe_visualizer.hpp"

#include <cmath>

#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "combat/swipe_detector.hpp"
#include "core/debug_manager.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"

namespace qs {

// A camera on the object itself goes before the main one.
eng::Vec3 ScreenToWorldAhead(const eng::Object& self, eng::Vec2 position, float depth) {
    const eng::Camera* cam = self.get<eng::Camera>();
    if (!cam) cam = eng::Camera::main();
    if (!cam) return {position.x, position.y, depth};
    return cam->screen_to_world({position.x, position.y, depth});
}

// ---- sector lines

namespace {
// One flag for both debug components, off until SetDebugLines or the toggle changes it.
struct DebugLinesState {
    bool on = false;
};
// Adding and removing the display both build their delegate here, so that the two name the same
// target and method.
eng::Delegate<void()> draw_debug_of(SwipeDetectorDebugLines* lines) {
    return eng::Delegate<void()>::bind(lines, &SwipeDetectorDebugLines::DrawDebug);
}
}  // namespace

bool SwipeDetectorDebugLines::DebugLines() { return eng::engine_local<DebugLinesState>().on; }
void SwipeDetectorDebugLines::SetDebugLines(bool on) { eng::engine_local<DebugLinesState>().on = on; }

void SwipeDetectorDebugLines::ToggleSwipeLines() {
    // Only the lines of this object change at once; components on other objects pick the flag up
    // at their next touch-down.
    SetDebugLines(!DebugLines());
    ShowLines(DebugLines());
    if (auto* stroke = object().get<SwipeVisualizerDebug>()) stroke->ChangeDebugState(DebugLines());
}

void SwipeDetectorDebugLines::DrawDebug() {
    // The debug manager never calls its displays, so the button is never drawn; a drawing build
    // would offer "Toggle Swipe Lines" here and call ToggleSwipeLines.
}

void SwipeDetectorDebugLines::BuildLines() {
    eng::World& world = object().world();
    eng::Object* container = world.create_object("LineContainer", &object());
    m_Container = eng::Ref<eng::Object>(container);
    SwipeDetector* detector = SwipeDetector::Instance();
    if (!detector) return;
    // Adds one unit-long line from the container's origin at the given angle, counted from the x
    // axis: 90 degrees ends at about (0, 1, 0).
    auto add_line = [&](float degrees) {
        eng::Object* line =
            LineTemplate ? eng::instantiate(world, *LineTemplate, container) : world.create_object("Line", container);
        auto* r = line->get_or_add<eng::LineRenderer>();
        if (!r) return;
        const float rad = degrees * eng::kDeg2Rad;
        // Local points let the lines follow the container when OnTouchBegan moves it.
        r->use_world_space = false;
        r->set_position_count(2);
        r->set_position(0, {});
        r->set_position(1, {std::cos(rad), std::sin(rad), 0});
    };
    // The first minimum and then each maximum: settings of 0 to 45 and 45 to 90 give lines at 0,
    // 45 and 90, so a border shared by neighbours is drawn once.
    if (!detector->Swipes.empty()) add_line(detector->Swipes.front().MinimumAngle);
    for (const SwipeSetting& s : detector->Swipes) add_line(s.MaximumAngle);
}

void SwipeDetectorDebugLines::ShowLines(bool on) {
    if (eng::Object* c = m_Container.get())
        for (eng::Object* line : c->children())
            if (auto* r = line->get<eng::LineRenderer>()) r->set_enabled(on);
}

void SwipeDetectorDebugLines::OnTouchBegan(eng::Vec2 position) {
    // Built at the first touch, and again if the container has been destroyed since.
    if (!m_Container.get()) BuildLines();
    ShowLines(DebugLines());
    if (eng::Object* c = m_Container.get()) c->set_position(ScreenToWorldAhead(object(), position, 1));
}

void SwipeDetectorDebugLines::on_create() {
    InputFacade::RegisterListener(this);
    if (DebugManager* dm = DebugManager::Instance()) {
        dm->AddDebugDisplay(draw_debug_of(this));
        debug_registered_ = true;
    }
}

void SwipeDetectorDebugLines::on_destroy() {
    InputFacade::UnRegisterListener(this);
    // The display is taken off only if on_create managed to add it.
    if (debug_registered_)
        if (DebugManager* dm = ExistingInstance<DebugManager>()) dm->RemoveDebugDisplay(draw_debug_of(this));
}

void SwipeDetectorDebugLines::describe(eng::TypeBuilder<SwipeDetectorDebugLines>& b) {
    b.field("LineTemplate", &SwipeDetectorDebugLines::LineTemplate)
        .method("ToggleSwipeLines", &SwipeDetectorDebugLines::ToggleSwipeLines);
}

// ---- trail

void SwipeVisualizer::DisableTrail() {
    if (eng::Object* t = m_Trail.get()) t->set_active(false);
}

void SwipeVisualizer::Place(eng::Vec2 position) {
    if (eng::Object* t = m_Trail.get()) t->set_position(ScreenToWorldAhead(object(), position, 2));
}

void SwipeVisualizer::OnTouchBegan(eng::Vec2 position) {
    // Moved before it is shown, so the trail does not appear at the place of the last touch.
    Place(position);
    if (eng::Object* t = m_Trail.get()) t->set_active(true);
    // Drops the timer of the previous touch. With a LeaveTime of 0.6, a touch ending at 1.0 would
    // otherwise hide the trail at 1.6, even if a new touch began at 1.3.
    cancel_invoke("DisableTrail");
}

void SwipeVisualizer::OnTouchMoved(eng::Vec2 position) { Place(position); }

// The timer goes by name, so this string, the one in cancel_invoke and the one in describe have to
// stay the same.
void SwipeVisualizer::OnTouchEnded(eng::Vec2) { invoke("DisableTrail", LeaveTime); }

void SwipeVisualizer::on_create() { InputFacade::RegisterListener(this); }

// The trail is made here but touches are heard from on_create on, so the touch handlers must cope
// with an empty m_Trail.
void SwipeVisualizer::on_start() {
    eng::World& world = object().world();
    eng::Object* trail = TrailTemplate ? eng::instantiate(world, *TrailTemplate) : world.create_object("SwipeTrail");
    m_Trail = eng::Ref<eng::Object>(trail);
}

void SwipeVisualizer::on_destroy() {
    InputFacade::UnRegisterListener(this);
    // The trail was created without a parent, so it has to be destroyed explicitly.
    if (eng::Object* t = m_Trail.get()) object().world().destroy(t);
}

void SwipeVisualizer::describe(eng::TypeBuilder<SwipeVisualizer>& b) {
    b.field("LeaveTime", &SwipeVisualizer::LeaveTime)
        .field("TrailTemplate", &SwipeVisualizer::TrailTemplate)
        .method("DisableTrail", &SwipeVisualizer::DisableTrail);
}

// ---- stroke line

eng::LineRenderer* SwipeVisualizerDebug::Line() const { return object().get<eng::LineRenderer>(); }

void SwipeVisualizerDebug::SetVertexCount(int count) {
    // A negative count is taken as zero, which also makes OnTouchMoved ignore moves until the next
    // touch-down.
    m_VertexCount = count < 0 ? 0 : count;
    if (eng::LineRenderer* l = Line()) l->set_position_count(m_VertexCount);
}

// Leaves the shared flag alone, so the choice lasts only until the next touch-down sets the line
// from DebugLines again.
void SwipeVisualizerDebug::ChangeDebugState(bool on) {
    if (eng::LineRenderer* l = Line()) l->set_enabled(on);
}

void SwipeVisualizerDebug::OnTouchBegan(eng::Vec2 position) {
    m_LastVertex = ScreenToWorldAhead(object(), position, 1);
    SetVertexCount(1);
    if (eng::LineRenderer* l = Line()) {
        l->set_position(0, m_LastVertex);
        l->set_enabled(SwipeDetectorDebugLines::DebugLines());
    }
}

void SwipeVisualizerDebug::OnTouchMoved(eng::Vec2 position) {
    if (m_VertexCount == 0) return;  // no stroke began
    const eng::Vec3 p = ScreenToWorldAhead(object(), position, 1);
    // Measured from the last kept vertex, so small moves add up: with a minimum of 0.01 and steps
    // of 0.004 along a line, the third step, at 0.012, adds a point.
    if (eng::distance(p, m_LastVertex) <= MinDistanceBetweenPoints) return;
    m_LastVertex = p;
    // The line has to grow before the new slot can be written: from one vertex to two, the point
    // goes to index 1.
    SetVertexCount(m_VertexCount + 1);
    if (eng::LineRenderer* l = Line()) l->set_position(m_VertexCount - 1, p);
}

void SwipeVisualizerDebug::on_create() {
    InputFacade::RegisterListener(this);
    ChangeDebugState(SwipeDetectorDebugLines::DebugLines());
}

void SwipeVisualizerDebug::on_destroy() { InputFacade::UnRegisterListener(this); }

void SwipeVisualizerDebug::describe(eng::TypeBuilder<SwipeVisualizerDebug>& b) {
    b.field("MinDistanceBetweenPoints", &SwipeVisualizerDebug::MinDistanceBetweenPoints)
        .property("VertexCount", &SwipeVisualizerDebug::VertexCount, &SwipeVisualizerDebug::SetVertexCount)
        .method("ChangeDebugState",
                [](SwipeVisualizerDebug& d, const eng::Value& v) { d.ChangeDebugState(v.as_int() != 0); });
}

}  // namespace qs

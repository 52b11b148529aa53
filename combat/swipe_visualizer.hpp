#pragma once
// Debug views of the touch stream: the direction sectors around the touched point, a trail that
// follows the finger, and the stroke as a line. Each is a touch listener of the facade from its
// creation to its destruction.
#include "combat/input_listeners.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Camera;
class LineRenderer;
}  // namespace eng

namespace qs {

// The sector lines of the swipe detector, shown only while DebugLines is set.
class SwipeDetectorDebugLines : public eng::Behaviour, public TouchInputListener {
public:
    eng::TemplateRef LineTemplate;  // one line; a plain line when missing

    static bool DebugLines();
    static void SetDebugLines(bool on);

    // The "Toggle Swipe Lines" button of DrawDebug: flips DebugLines and shows or hides the
    // lines, and the stroke line of a SwipeVisualizerDebug on the same object.
    void ToggleSwipeLines();
    void DrawDebug();

    eng::Object* LineContainer() const { return m_Container.get(); }

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2) override {}
    void OnTouchEnded(eng::Vec2) override {}

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<SwipeDetectorDebugLines>& b);

private:
    void BuildLines();
    void ShowLines(bool on);

    eng::Ref<eng::Object> m_Container;
    bool debug_registered_ = false;
};

// A trail that follows the finger and fades LeaveTime after the touch ends.
class SwipeVisualizer : public eng::Behaviour, public TouchInputListener {
public:
    float LeaveTime = 0.6f;
    eng::TemplateRef TrailTemplate;

    eng::Object* Trail() const { return m_Trail.get(); }
    void DisableTrail();  // the named timer

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2 position) override;
    void OnTouchEnded(eng::Vec2 position) override;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<SwipeVisualizer>& b);

private:
    void Place(eng::Vec2 position);

    eng::Ref<eng::Object> m_Trail;
};

// The stroke as a line of world points one unit in front of the camera.
class SwipeVisualizerDebug : public eng::Behaviour, public TouchInputListener {
public:
    float MinDistanceBetweenPoints = 0.01f;

    int VertexCount() const { return m_VertexCount; }
    void SetVertexCount(int count);  // also resizes the line
    // Shows or hides the line; meant for a debug control.
    void ChangeDebugState(bool on);

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2 position) override;
    void OnTouchEnded(eng::Vec2) override {}

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<SwipeVisualizerDebug>& b);

private:
    eng::LineRenderer* Line() const;

    eng::Vec3 m_LastVertex{};
    int m_VertexCount = 0;
};

// A screen position turned into a world point `depth` units in front of the camera of `self`
// (or the main camera); without any camera the point stays in screen units at that depth.
eng::Vec3 ScreenToWorldAhead(const eng::Object& self, eng::Vec2 position, float depth);

}  // namespace qs

/*
 * Collects the points of one touch stroke and asks the gesture recogniser about the whole stroke
 * after each move, so a circle is reported while the finger is still down. Touches arrive through
 * InputFacade, which on_start registers with and on_destroy leaves. Without a platform recogniser,
 * a fallback that never matches is used.
 */
#include "combat/circle_detector.hpp"

#include "combat/input_facade.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"

namespace qs {

void GestureGlyph::describe(eng::TypeBuilder<GestureGlyph>& b) {
    b.field("Name", &GestureGlyph::Name).field("Points", &GestureGlyph::Points);
}

void GestureSet::describe(eng::TypeBuilder<GestureSet>& b) { b.field("Glyphs", &GestureSet::Glyphs); }

namespace {
struct NoRecognizer {
    eng::NeverGestureRecognizer never;
};
}  // namespace

eng::GestureRecognizer& CircleGestureDetector::Recognizer() {
    if (eng::GestureRecognizer* g = eng::platform().gestures) return *g;
    return eng::engine_local<NoRecognizer>().never;
}

void CircleGestureDetector::OnTouchBegan(eng::Vec2 position) {
    m_Points.clear();  // keeps its capacity: a stroke after the first allocates nothing
    m_Points.push_back(position);
    m_StartedGesture = true;
}

void CircleGestureDetector::OnTouchMoved(eng::Vec2 position) {
    if (!m_StartedGesture) return;
    m_Points.push_back(position);
    const eng::GestureMatch match = Recognizer().recognise(m_Points);
    if (match.matched && match.name == "Circle") {
        // Cleared before the callback, so the rest of the stroke is ignored and each touch reports
        // at most one circle.
        m_StartedGesture = false;
        if (OnCircleGesture) OnCircleGesture();
    }
}

void CircleGestureDetector::OnTouchEnded(eng::Vec2) {}

void CircleGestureDetector::on_start() {
    // Recognisers that take no gesture set are left as they are. The set is handed over before
    // registering, so it is in place for the first touch.
    if (auto* user = dynamic_cast<GestureSetUser*>(&Recognizer())) user->UseGestureSet(CircleGestureSet.get());
    InputFacade::RegisterListener(this);
    registered_ = true;
}

void CircleGestureDetector::on_destroy() {
    if (registered_) InputFacade::UnRegisterListener(this);
}

void CircleGestureDetector::describe(eng::TypeBuilder<CircleGestureDetector>& b) {
    b.field("CircleGestureSet", &CircleGestureDetector::CircleGestureSet);
}

}  // namespace qs

#pragma once
// Recognises a circle drawn with one finger. The recogniser is the platform's shape-gesture
// service; the detector hands it the designer's gesture set once, then the whole stroke after
// every move, and relies only on the name of the glyph it recognises.
#include <functional>
#include <string>
#include <vector>

#include "combat/input_listeners.hpp"
#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "engine/platform/fakes.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// One glyph of a gesture set: a name and its template stroke.
struct GestureGlyph {
    std::string Name;
    std::vector<eng::Vec2> Points;

    static void describe(eng::TypeBuilder<GestureGlyph>& b);
};

// Designer data of the recogniser, handed over as it is.
class GestureSet : public eng::Asset {
public:
    std::vector<GestureGlyph> Glyphs;

    static void describe(eng::TypeBuilder<GestureSet>& b);
};

// A recogniser that wants the gesture set before it classifies strokes.
class GestureSetUser {
public:
    virtual ~GestureSetUser() = default;
    virtual void UseGestureSet(const GestureSet* set) = 0;
};

class CircleGestureDetector : public SingletonBehaviour<CircleGestureDetector>, public TouchInputListener {
public:
    eng::AssetRef<GestureSet> CircleGestureSet;
    // Raised once per stroke when a circle is recognised.
    std::function<void()> OnCircleGesture;

    // The platform's recogniser; without one, a recogniser that never matches.
    static eng::GestureRecognizer& Recognizer();

    bool StartedGesture() const { return m_StartedGesture; }
    const std::vector<eng::Vec2>& Points() const { return m_Points; }

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2 position) override;
    void OnTouchEnded(eng::Vec2 position) override;

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<CircleGestureDetector>& b);

private:
    bool m_StartedGesture = false;
    std::vector<eng::Vec2> m_Points;
    bool registered_ = false;
};

}  // namespace qs

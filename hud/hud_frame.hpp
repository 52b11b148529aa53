#pragma once
// The small parts of the HUD's frame: the pause menu's titles, a button that hides itself and the
// frame-rate colour of the debug read-out.
#include <string>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

// Titles the pause menu with the tower and floor being played, in capitals.
class HUDPauseMenu : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> TowerNameLabel;
    eng::Ref<eng::ui::Label> FloorNameLabel;

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDPauseMenu>& b);
};

// Deactivates its own object when it starts.
class HUDHidePauseButton : public eng::Behaviour {
public:
    void on_start() override;
};

// Only the colour has behaviour: nothing draws the read-out.
class HUDDebugDisplay : public eng::Behaviour {
public:
    float lastTime = 0;
    int NumFrames = 0;
    std::string Text;
    eng::Color TextColor = eng::Color::white();
    eng::Rect TextRect;

    // Green from 30 frames a second, yellow from 25, red below.
    static eng::Color GetFrameRateColor(float framesPerSecond);
};

}  // namespace qs

#pragma once
// The HUD's objective score bar: it fills as the score climbs towards the floor's great cut-off,
// moves a tracker along with the fill and lights three star markers as the score passes the
// low, medium and great cut-offs, telling the scene's state machine of each. A static bar shows
// full with every marker.
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Sprite;
}
}  // namespace eng

namespace qs {

class ScoreManager;

class HUDObjectiveScoreBar : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Sprite> progressBar;               // fill = score / great cut-off
    std::vector<eng::Ref<eng::ui::Sprite>> filledStars;  // 0 low, 1 medium, 2 great
    std::vector<bool> wantFilledStars;                   // one per marker
    eng::Ref<eng::Object> trackerObject;                 // may be none
    eng::Ref<eng::Object> widthGuide;                    // its x scale is the bar's length
    eng::Vec3 trackerHomePosition{};                     // the tracker's local position at fill 0
    eng::Vec3 trackerCurrentPosition{};
    bool isStatic = false;
    // The floor whose cut-offs the bar uses, 0-based.
    int district = 0;
    int tower = 0;
    int floor = 0;
    // Kept as authored without map data.
    float greatScoreThreshold = 0;
    float averageScoreThreshold = 0;
    float lowScoreThreshold = 0;
    eng::Ref<eng::fsm::Fsm> fsm;

    void SetFloorInfo(int d, int t, int f) {
        district = d;
        tower = t;
        floor = f;
    }
    // The floor's cut-offs, when the map data has the floor.
    void FillLabels();
    void SetStaticFill();
    void CalculateFill();
    void DoFill(float /*newScore*/) { CalculateFill(); }
    float Fill() const { return fill_; }

    void on_enable() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDObjectiveScoreBar>& b);

private:
    void Send(const char* event);
    float fill_ = 0;
    eng::Ref<ScoreManager> subscribed_;
};

}  // namespace qs

#pragma once
// The HUD's objective score bar, in its least form: it keeps the floor the objective manager
// hands it. The bar, its star markers and the floor's cut-offs come with the objective panels'
// HUD.
#include "engine/world/world.hpp"

namespace qs {

class HUDObjectiveScoreBar : public eng::Behaviour {
public:
    // The floor whose cut-offs the bar uses, 0-based.
    int district = 0;
    int tower = 0;
    int floor = 0;

    void SetFloorInfo(int d, int t, int f) {
        district = d;
        tower = t;
        floor = f;
    }
};

}  // namespace qs

#pragma once
// The HUD's combo notice, in its least form: it registers with the combo recogniser when it
// starts, unregisters when destroyed, and keeps what each announced combo shows (its name in
// capitals and, outside endless levels, its points). Slots, sounds and tweens come with the HUD.
#include <memory>
#include <string>
#include <vector>

#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Combo;

class HUDComboNotifier : public eng::Behaviour {
public:
    struct Shown {
        std::shared_ptr<Combo> combo;
        std::string name;  // localised, in capitals
        bool showsPoints = false;
        int points = 0;  // reward amount × the profile's combo score multiplier
    };
    std::vector<Shown> shown;

    // Announces one combo; run on the caller's component. Completes in its first step.
    eng::Routine PushDisplayCombo(std::shared_ptr<Combo> combo);

    void on_start() override;
    void on_destroy() override;
};

}  // namespace qs

#pragma once
// The countdown to the next weekly leaderboard reset: days, hours, minutes and seconds in up to
// four labels, written at once when it is switched on and every second while it stays on.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The time to the next weekly boundary on the service's clock, in whole seconds split as a time
// span is: whole days, then hours 0-23, minutes and seconds 0-59.
struct WeeklyResetCountdown {
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    static WeeklyResetCountdown Now();
};

class WeeklyCrownsCountdown : public eng::Behaviour {
public:
    static constexpr std::string_view UpdateTimerName = "UpdateLabels";

    eng::Ref<eng::ui::Label> daysLabel;
    eng::Ref<eng::ui::Label> hoursLabel;
    eng::Ref<eng::ui::Label> minutesLabel;
    eng::Ref<eng::ui::Label> secondsLabel;

    void on_enable() override;
    // The engine leaves a disabled component's timers running.
    void on_disable() override;

    void UpdateLabels();

    static void describe(eng::TypeBuilder<WeeklyCrownsCountdown>& b);
};

}  // namespace qs

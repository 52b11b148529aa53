#pragma once
// The short wait nearly every front-end button keeps between a press and its action, so the
// press animation and sound can play first. It counts real time, so it runs on while the game
// is paused at time scale 0.
namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendDelayTrigger {
public:
    float time = 0;             // the delay, seconds
    bool isTriggering = false;  // counting down
    float timeToTrigger = 0;    // seconds left
    float timeDelta = 0;        // real time of the last reading

    // Starts the countdown unless it is running, so repeated presses do not restart it.
    void Set();
    // Counts down the real time since the last reading; true once the time left is below 0
    // (and from then on, until Reset). Always false while not running.
    bool IsTriggered();
    // Stops the countdown.
    void Reset() {
        isTriggering = false;
        timeToTrigger = 0;
    }
    bool IsSet() const { return isTriggering; }
    bool IsInstant() const { return timeToTrigger <= 0; }

    static void describe(eng::TypeBuilder<FrontendDelayTrigger>& b);
};

// Marks the triggers used where the time scale may be 0 (pause menu, HUD, messages); it counts
// exactly like its base.
class FrontendDelayTriggerIgnoreTimescale : public FrontendDelayTrigger {
public:
    static void describe(eng::TypeBuilder<FrontendDelayTriggerIgnoreTimescale>& b);
};

void register_frontend_delay_types();

}  // namespace qs

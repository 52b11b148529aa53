#pragma once
// The pause menu's quit button: a press starts its delay, which counts real time, so it runs on
// at time scale 0; when it runs out the level ends as quit, resumed first when asked to.
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendExitLevel : public eng::Behaviour {
public:
    FrontendDelayTriggerIgnoreTimescale delay;
    bool UnpauseGame = false;

    void OnClick() { delay.Set(); }
    // Resumes play when asked to and the floor timer stands paused, then quits the level.
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendExitLevel>& b);
};

// A results-screen button that has the level manager prompt for endless mode once its real-time
// delay runs out.
class FrontendPromptEndlessMode : public eng::Behaviour {
public:
    FrontendDelayTriggerIgnoreTimescale delay;

    void OnClick() { delay.Set(); }
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendPromptEndlessMode>& b);
};

// A results-screen button that asks the in-game messaging for the floor-complete message, the
// endless one after an endless run. Its delay is the scene's; a button switched off while its
// delay runs still asks, at once, so leaving the screen early does not lose the message.
class FrontendRequestIGMButton : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;
    float igmDelay = 0;  // seconds the manager waits before the message
    bool forEndless = false;

    void OnClick() { delay.Set(); }
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendRequestIGMButton>& b);
};

}  // namespace qs

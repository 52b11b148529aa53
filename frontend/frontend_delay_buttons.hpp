#pragma once
// The buttons that wait a short real-time delay between a press ("OnClick") and their action, so
// the press animation and sound play first. Each starts its countdown on a press and acts on the
// first frame the countdown has run out; the forms with an instant check act inside the press
// when the delay is 0, and the forms that fire on disable act at once when switched off or
// deactivated mid-countdown.
//
// "The component is enabled" in an action reads the component's own switch: deactivating the
// object mid-countdown runs the whole action, switching the component off runs only what does
// not depend on it.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The pattern packaged for subclasses: acts through Trigger after the delay, never on disable.
class FrontendBehaviourWithDelay : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;

    virtual void InnerStart() {}
    virtual void InnerUpdate() {}
    virtual void Trigger() = 0;

    void OnClick();
    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendBehaviourWithDelay>& b);
};

// Forwards a press to another object.
class FrontendArbitaryButtonRedirect : public eng::Behaviour {
public:
    eng::Ref<eng::Object> redirectTarget;
    FrontendDelayTrigger delay;

    void OnClick();
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendArbitaryButtonRedirect>& b);

private:
    void Fire();
};

// Switches a list of objects on, off or over.
class FrontendArbitaryEnabler : public eng::Behaviour {
public:
    enum class Action { Enable = 0, Disable = 1, Toggle = 2 };
    struct EnablableThing {
        eng::Ref<eng::Object> stateChanger;
        Action action = Action::Enable;
        static void describe(eng::TypeBuilder<EnablableThing>& b);
    };

    std::vector<EnablableThing> stateChangers;
    FrontendDelayTrigger delay;

    void OnClick();
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendArbitaryEnabler>& b);

private:
    void Fire();
};

// Forwards a press to several objects, in list order.
class FrontendArbitaryRedirectSequence : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Object>> redirectTargets;
    FrontendDelayTrigger delay;

    void OnClick();
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendArbitaryRedirectSequence>& b);

private:
    void Fire();
};

// Opens, closes or flips a panel. Without the instant check a delay of 0 acts on the next frame;
// a countdown still running when it is switched on again is dropped.
class FrontendPanelEnabling : public eng::Behaviour {
public:
    enum class Action { Enable = 0, Disable = 1, Toggle = 2 };

    eng::Ref<eng::Object> panel;
    Action action = Action::Enable;
    FrontendDelayTrigger delay;

    // The weapon customiser's subclass replaces both.
    virtual void StartUp();
    virtual void OnClick();

    void on_start() override { StartUp(); }
    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendPanelEnabling>& b);

protected:
    void Fire();
};

// A press that only waits; switched off mid-countdown it forgets the press.
class FrontendDeviceCheck : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;

    bool IsIpod4() const { return false; }

    void OnClick();
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendDeviceCheck>& b);
};

}  // namespace qs

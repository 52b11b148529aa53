#pragma once
// What starts a message graph and what answers its panel: a click starts a real-time countdown
// (a second click while it runs changes nothing), and when it runs out every state machine on
// the graph's object hears the component's event, in component order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class IGMEntryPoint : public eng::Behaviour {
public:
    std::string entryPointEventName;
    eng::Ref<eng::Object> igmFsmObject;
    FrontendDelayTriggerIgnoreTimescale delay;
    // The machines found on igmFsmObject at the last trigger.
    std::vector<eng::fsm::Fsm*> fsms;

    eng::Object* IgmFsmObject() const { return igmFsmObject.get(); }
    void SetIgmFsmObject(eng::Object* object) { igmFsmObject = eng::Ref<eng::Object>(object); }

    void OnClick() { delay.Set(); }
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<IGMEntryPoint>& b);
};

// The message panel's plain answer; the Yes and No buttons send their own events.
class IGMDisplayButton : public eng::Behaviour {
public:
    eng::Ref<eng::Object> igmFsmObject;
    FrontendDelayTriggerIgnoreTimescale delay;
    std::vector<eng::fsm::Fsm*> fsms;

    void OnClick() { delay.Set(); }
    void Trigger();
    virtual std::string_view EventName() const { return "DoAction"; }

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<IGMDisplayButton>& b);
};

class IGMDisplayYesButton : public IGMDisplayButton {
public:
    std::string_view EventName() const override { return "DoYesAction"; }
    static void describe(eng::TypeBuilder<IGMDisplayYesButton>& b);
};

class IGMDisplayNoButton : public IGMDisplayButton {
public:
    std::string_view EventName() const override { return "DoNoAction"; }
    static void describe(eng::TypeBuilder<IGMDisplayNoButton>& b);
};

}  // namespace qs
